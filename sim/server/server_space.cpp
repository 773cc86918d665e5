// Space: docking, launching, moving, groups, targets, NPC ships, destruction.
#include <algorithm>
#include <string>

#include "game/modules.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/text.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

void notice(const std::string& text) {
  transcript().add("server", text);
}

// Gives "3" for a client in the menu or not connected, and "3 Name" once a character is selected.
std::string who(uint clientID) {
  const ClientState* c = connectedClient(clientID);
  return std::to_string(clientID) + (c && !c->character.empty() ? " " + toUtf8(c->character) : "");
}

std::string at(const Vector& v) {
  return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// Only the diagonal is set here; the other elements keep what Matrix's own initialisation gives
// them.
Matrix identity() {
  Matrix m;
  for (int i = 0; i < 3; ++i) m.data[i][i] = 1.0f;
  return m;
}

// A ship ID other than 0 means in space. landOnBase and launch keep shipID and baseID exclusive:
// each sets one and clears the other.
ClientState& requireInSpace(uint clientID) {
  ClientState& c = requirePlayer(clientID);
  if (!c.shipID) throw ActionError("client " + std::to_string(clientID) + " is docked");
  return c;
}

// A launched ship appears this far from the base's dock object.
constexpr float kLaunchDistance = 500.0f;

}  // namespace

// An unknown base throws before anything changes. Selection, docking, ForceLand and the return
// after a destroyed ship all end here, so this is where the ship goes and the event is raised.
void landOnBase(uint clientID, uint baseID) {
  ClientState& c = requirePlayer(clientID);
  const BaseRecord* base = baseByID(baseID);
  if (!base) throw ActionError("there is no base " + std::to_string(baseID));
  if (c.shipID) world().ships.erase(c.shipID);
  c.shipID = 0;
  c.baseID = baseID;
  c.systemID = base->info->iSystemID;
  // The saved base follows each landing. It is where the next selection starts and where
  // destroyShip sends the player back to.
  if (CharacterRecord* record = activeCharacter(clientID)) record->baseID = baseID;
  notice(who(clientID) + " enters " + base->info->nickname);
  pluginHost().raise<void (*)(uint, uint)>(PLUGIN_HkIServerImpl_BaseEnter_AFTER, baseID, clientID);
  runDeferred();
}

// The dock target is a base (its dock object) or any object of the ship's
// system (base ID 0). The dock goes through the code at server.dll 0x2C24C.
void dock(uint clientID, const std::string& target) {
  ClientState& c = requireInSpace(clientID);
  ShipState& s = *ship(c.shipID);
  uint baseID = 0, dockID = 0;
  std::string targetName = target;
  // Base nicknames are tried first. Any other name is turned into an object ID by CreateID, and
  // then baseID stays 0, which later means docking without entering a base.
  if (const BaseRecord* base = baseByNickname(target)) {
    if (base->info->iSystemID != s.systemID)
      throw ActionError(base->info->nickname + " is in " + systemName(base->info->iSystemID) +
                        ", the ship in " + systemName(s.systemID));
    baseID = base->info->iBaseID;
    dockID = base->info->iSpaceObjID;
    targetName = base->info->nickname;
  } else {
    const SolarState* object = solar(CreateID(target.c_str()));
    if (!object || object->systemID != s.systemID)
      throw ActionError("there is no base or object " + target + " in " + systemName(s.systemID));
    dockID = object->id;
  }
  // The dock happens unless the code behind a jump returns false. With the original bytes in place
  // the flag stays true, and it also does after the error for unknown bytes.
  bool flag = true;
  if (void* entry = jumpTarget(serverModule(), offsets::kDockFlagTest)) {
    flag = reinterpret_cast<GameCode::DockEntry>(entry)(
        s.object->game.get() ? static_cast<CShip*>(s.object->game.get()) : nullptr, dockID, baseID, flag);
  } else if (!holdsOriginalCode(serverModule(), offsets::kDockFlagTest)) {
    transcript().add("error", "server.dll+0x2C24C holds neither the game's code nor a jump to known code");
  }
  if (!flag) {
    notice("the dock of " + who(clientID) + " at " + targetName + " does not happen");
  } else if (baseID) {
    // landOnBase erases the ship, so s must not be used from here on.
    landOnBase(clientID, baseID);
  } else {
    notice(who(clientID) + " docks with " + targetName + " (no base)");
  }
  runDeferred();
}

void launch(uint clientID) {
  ClientState& c = requirePlayer(clientID);
  if (!c.baseID) throw ActionError("client " + std::to_string(clientID) + " is in space");
  // Copied because c.baseID is cleared below, while the notice still needs the base.
  const uint baseID = c.baseID;
  // The event is raised while the player is still docked, so a stopped launch has nothing to undo.
  if (pluginHost().raise<void (*)(uint, uint)>(PLUGIN_HkIServerImpl_LocationExit, baseID, clientID)) {
    notice("the launch of " + who(clientID) + " was stopped");
    runDeferred();
    return;
  }
  const BaseRecord* base = baseByID(baseID);
  const SolarState* dockObject = base ? solar(base->info->iSpaceObjID) : nullptr;
  const uint shipID = newObjectID();
  ShipState& s = world().ships[shipID];
  s.id = shipID;
  s.owner = clientID;
  s.systemID = c.systemID;
  // Without a base or dock object the launch starts from the origin. The distance is taken along z
  // only: a dock object at (1000, 0, 2000) puts the ship at (1000, 0, 1500).
  s.position = dockObject ? dockObject->position : Vector{};
  s.position.z -= kLaunchDistance;
  s.orientation = identity();
  // The ship uses the reputation ID that selectCharacter made, so each launch in a session keeps
  // the same feelings.
  s.reputation = c.reputation;
  s.object = makeShipObject(shipID);
  c.shipID = shipID;
  c.baseID = 0;
  notice(who(clientID) + " launches from " + baseName(baseID) + " in ship " + std::to_string(shipID) +
         " at " + at(s.position));
  runDeferred();
}

void jump(uint clientID, const std::string& systemNickname) {
  ClientState& c = requireInSpace(clientID);
  const SystemRecord* system = systemByNickname(systemNickname);
  if (!system) throw ActionError("there is no system " + systemNickname);
  ShipState& s = *ship(c.shipID);
  // The ship and the client each hold the system and have to change together: dock reads the
  // ship's, launch the client's.
  s.systemID = c.systemID = system->info->id;
  s.position = Vector{};
  // The old target was chosen in the system the ship has left.
  s.target = 0;
  notice(who(clientID) + " jumps to " + system->info->nickname);
  runDeferred();
}

// The ship is at the new position at once, in the same system and with its target kept.
void fly(uint clientID, const Vector& position) {
  ClientState& c = requireInSpace(clientID);
  ship(c.shipID)->position = position;
  notice(who(clientID) + " flies to " + at(position));
  runDeferred();
}

void setTarget(uint clientID, uint objectID) {
  ClientState& c = requireInSpace(clientID);
  // ID 0 clears the target. Any other ID must be a ship or a solar, which is checked before the
  // old target is replaced.
  if (objectID && !ship(objectID) && !solar(objectID))
    throw ActionError("there is no object " + std::to_string(objectID));
  ship(c.shipID)->target = objectID;
  notice(who(clientID) + (objectID ? " targets " + std::to_string(objectID) : " targets nothing"));
}

// All clients are checked before any group changes, so a bad ID leaves the groups as they were.
// Duplicates are dropped: {1, 1} counts as one member and only makes client 1 leave its group.
void formGroup(const std::vector<uint>& requested) {
  std::vector<uint> members;
  for (uint id : requested) {
    requireClient(id);
    if (std::find(members.begin(), members.end(), id) == members.end()) members.push_back(id);
  }
  auto& clients = world().clients;
  for (uint id : members) {
    // Leaving: the others stay a group while they are at least two.
    std::vector<uint> rest = clients[id].group;
    rest.erase(std::remove(rest.begin(), rest.end(), id), rest.end());
    clients[id].group.clear();
    for (uint other : rest) clients[other].group = rest.size() >= 2 ? rest : std::vector<uint>{};
  }
  if (members.size() < 2) return;
  // Each member holds the full list, including itself, so leaving has to update the lists of all
  // the others.
  for (uint id : members) clients[id].group = members;
  std::string list;
  for (uint id : members) list += (list.empty() ? "" : ", ") + std::to_string(id);
  notice("group " + list);
}

uint placeNpc(uint systemID, const Vector& position, const std::string& faction) {
  if (!systemByID(systemID)) throw ActionError("there is no system " + std::to_string(systemID));
  const uint shipID = newObjectID();
  const int rep = newReputation();
  if (const ReputationGroup* group = groupByNickname(faction))
    world().reputations[rep].affiliation = group->id;
  else
    world().reputations[rep];
  // The owner is not set here, and that is how removeShip and destroyShip tell this ship from a
  // player's.
  ShipState& s = world().ships[shipID];
  s.id = shipID;
  s.systemID = systemID;
  s.position = position;
  s.orientation = identity();
  s.reputation = rep;
  s.object = makeShipObject(shipID);
  notice("npc ship " + std::to_string(shipID) + " in " + systemName(systemID) + " at " + at(position) +
         (faction.empty() ? "" : " of " + faction));
  return shipID;
}

void removeShip(uint shipID) {
  const ShipState* s = ship(shipID);
  if (!s) throw ActionError("there is no ship " + std::to_string(shipID));
  // A player's ship is also recorded in the client's shipID, which would then name a ship that is
  // gone. This path raises no ship-destroyed event, unlike destroyShip.
  if (s->owner) throw ActionError("ship " + std::to_string(shipID) + " is a player's");
  world().ships.erase(shipID);
  notice("ship " + std::to_string(shipID) + " is gone");
}

void removeSolar(uint solarID) {
  const SolarState* s = solar(solarID);
  // Solars without the created flag cannot be removed, just as restartServer keeps them.
  if (!s || !s->created) throw ActionError("there is no created solar " + std::to_string(solarID));
  world().solars.erase(solarID);
  notice("solar " + std::to_string(solarID) + " is gone");
}

void destroyShip(uint shipID, uint inflictorID, DamageCause cause) {
  ShipState* s = ship(shipID);
  if (!s) throw ActionError("there is no ship " + std::to_string(shipID));
  DamageList damage;
  damage.cause = cause;
  damage.inflictorID = inflictorID;
  auto* object = static_cast<CShip*>(s->object->game.get());
  const uint owner = s->owner;
  notice("ship " + std::to_string(shipID) + (owner ? " of " + who(owner) : "") + " is destroyed (cause " +
         std::to_string(static_cast<int>(cause)) + ", by " + std::to_string(inflictorID) + ")");
  // The event comes before the ship is erased, so callbacks get a ship that still exists. If one
  // stops it, the ship, its owner's state and all targets stay as they are.
  if (pluginHost().raise<void (*)(DamageList*, CShip*, uint)>(PLUGIN_ShipDestroyed, &damage, object, 1u)) {
    runDeferred();
    return;
  }
  world().ships.erase(shipID);
  for (auto& [id, other] : world().ships)
    if (other.target == shipID) other.target = 0;
  if (owner) {
    ClientState& c = world().clients[owner];
    // Cleared first, so that landOnBase does not try to erase the ship again. If the saved base is
    // unknown, the player is left with neither ship nor base.
    c.shipID = 0;
    const CharacterRecord* record = activeCharacter(owner);
    if (record && baseByID(record->baseID)) landOnBase(owner, record->baseID);
  }
  runDeferred();
}

}  // namespace sim
