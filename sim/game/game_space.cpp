// Space objects: locations, ship and solar creation, health, reputations of
// objects, and the AI operations submitted for them.
#include <cstring>
#include <string>

#include "game/modules.h"
#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/game.h"

namespace pub::StateGraph {
// A state graph of the game's AI, known by its name.
class IStateGraph {
 public:
  explicit IStateGraph(const char* graphName) : name(graphName) {}
  // Compared by get_state_graph and copied into the submitted state by SubmitState.
  std::string name;
};
}  // namespace pub::StateGraph

namespace {

std::string position(const Vector& v) {
  return "(" + sim::number(v.x) + ", " + sim::number(v.y) + ", " + sim::number(v.z) + ")";
}

}  // namespace

namespace pub::SpaceObj {

// Looks among the ships first, then the solars. For an unknown ID it returns 1 and leaves both
// outputs as they were, so the caller must check the result before using them.
int GetLocation(uint objectID, Vector& position, Matrix& orientation) {
  if (const sim::ShipState* s = sim::ship(objectID)) {
    position = s->position;
    orientation = s->orientation;
    return 0;
  }
  if (const sim::SolarState* s = sim::solar(objectID)) {
    position = s->position;
    orientation = s->orientation;
    return 0;
  }
  return 1;
}

int Create(uint& shipID, const ShipInfo& info) {
  auto& w = sim::world();
  // The new ID is the key in the ship map, and the object is made from it only after the state has
  // been entered and filled.
  shipID = sim::newObjectID();
  sim::ShipState& s = w.ships[shipID];
  s.id = shipID;
  s.systemID = info.iSystem;
  s.position = info.vPos;
  s.orientation = info.mOrientation;
  s.reputation = info.iRep;
  s.object = sim::makeShipObject(shipID);
  // The whole ShipInfo is kept with the ID, because the ship state takes over only some of its
  // fields; archetype and loadout, for example, are found here.
  w.createdShips.push_back({shipID, info});
  sim::transcript().add("spawn", "ship " + std::to_string(shipID) + " in " + sim::systemName(info.iSystem) +
                                     " at " + ::position(info.vPos) + " archetype " +
                                     std::to_string(info.iShipArchetype) + " loadout " +
                                     std::to_string(info.iLoadout) + " rep " + std::to_string(info.iRep));
  return 0;
}

int CreateSolar(uint& solarID, const SolarInfo& info) {
  auto& w = sim::world();
  solarID = sim::newObjectID();
  sim::SolarState& s = w.solars[solarID];
  s.id = solarID;
  s.systemID = info.iSystemID;
  s.position = info.vPos;
  s.orientation = info.mOrientation;
  s.reputation = info.iRep;
  // The nickname is a fixed array that may be filled to its last byte without a closing zero.
  // strnlen stops at the array's size, so such a name is taken whole and nothing beyond it is
  // read.
  s.nickname.assign(info.cNickName, strnlen(info.cNickName, sizeof info.cNickName));
  s.created = true;
  s.object = sim::makeSolarObject(solarID);
  // Read at the moment of creation, so each created solar records whether the branch was patched
  // just then. After resetModules the byte is 0x74 and the transcript shows "74"; a patched byte
  // shows its new value.
  const unsigned char patchByte = sim::serverModule().bytes[sim::offsets::kCreateSolarBranch];
  w.createdSolars.push_back({solarID, info, patchByte});
  char branch[8];
  std::snprintf(branch, sizeof branch, "%02X", patchByte);
  sim::transcript().add("spawn", "solar " + std::to_string(solarID) + " \"" + s.nickname + "\" in " +
                                     sim::systemName(info.iSystemID) + " at " + ::position(info.vPos) +
                                     " archetype " + std::to_string(info.iArchID) + " loadout " +
                                     std::to_string(info.iLoadoutID) + " rep " + std::to_string(info.iRep) +
                                     " (server.dll+0x2A62A = " + branch + ")");
  return 0;
}

// Stores the value as given, without limiting it to a range. Ships are tried before solars, and an
// unknown ID changes nothing and returns 1.
int SetRelativeHealth(uint objectID, float health) {
  if (sim::ShipState* s = sim::ship(objectID)) {
    s->health = health;
    return 0;
  }
  if (sim::SolarState* s = sim::solar(objectID)) {
    s->health = health;
    return 0;
  }
  return 1;
}

// Anything that is not a ship is passed to GetSolarRep, which also settles the unknown case:
// reputation 0 and result 1.
int GetRep(uint objectID, int& reputation) {
  if (const sim::ShipState* s = sim::ship(objectID)) {
    reputation = s->reputation;
    return 0;
  }
  return GetSolarRep(objectID, reputation);
}

int GetSolarRep(uint objectID, int& reputation) {
  if (const sim::SolarState* s = sim::solar(objectID)) {
    reputation = s->reputation;
    return 0;
  }
  reputation = 0;
  return 1;
}

}  // namespace pub::SpaceObj

namespace pub::StateGraph {

// The graphs the game's AI knows; nullptr for other names.
const IStateGraph* get_state_graph(const char* name, int) {
  // Built once and kept for the life of the program. The addresses must stay valid because
  // setStateGraph stores the bare pointer in the parameter bytes. Names are compared exactly, so
  // "fighter" finds nothing.
  static const IStateGraph graphs[] = {IStateGraph("FIGHTER"), IStateGraph("TRANSPORT"),
                                       IStateGraph("GUNBOAT"), IStateGraph("CRUISER"),
                                       IStateGraph("NOTHING")};
  if (!name) return nullptr;
  for (const auto& g : graphs)
    if (g.name == name) return &g;
  return nullptr;
}

}  // namespace pub::StateGraph

namespace pub::AI {

SetPersonalityParams::SetPersonalityParams() {
  // Zeroed so that stateGraph() reads a null pointer until setStateGraph has been called.
  std::memset(bytes, 0, sizeof bytes);
}

void SetPersonalityParams::setStateGraph(const StateGraph::IStateGraph* graph) {
  // The pointer lies at byte 12 and takes 4 or 8 bytes depending on the build. Since 12 is not a
  // multiple of 8, it is copied bytewise here and in stateGraph() instead of being accessed in
  // place.
  std::memcpy(bytes + 12, &graph, sizeof graph);
}

const StateGraph::IStateGraph* SetPersonalityParams::stateGraph() const {
  const StateGraph::IStateGraph* graph;
  std::memcpy(&graph, bytes + 12, sizeof graph);
  return graph;
}

// The submission is recorded before the object is looked up, so an unknown ID still leaves a state
// and a transcript entry although the result is 1. Only a null op returns without a trace.
int SubmitState(uint shipID, const SetPersonalityParams* op) {
  if (!op) return 1;
  sim::SubmittedState state;
  state.objectID = shipID;
  const StateGraph::IStateGraph* graph = op->stateGraph();
  state.stateGraph = graph ? graph->name : "";
  // The length comes from the destination, so op->bytes must be at least as long as the array in
  // SubmittedState.
  std::memcpy(state.bytes.data(), op->bytes, state.bytes.size());
  sim::world().aiStates.push_back(state);
  sim::transcript().add("ai", "object " + std::to_string(shipID) + " state graph " +
                                  (state.stateGraph.empty() ? "none" : state.stateGraph));
  return sim::ship(shipID) || sim::solar(shipID) ? 0 : 1;
}

}  // namespace pub::AI
