// The game objects of ships and solars, their inspection objects, the walk
// over all objects of a class, and the server's interface to the clients.
#include <cstring>
#include <vector>

#include "game/world.h"
#include "output/transcript.h"
#include "platform/game.h"

namespace sim {
namespace {

// Keeps only the ID and looks the ship up on each call, so the answers follow the current state,
// and the owner reads as 0 once the ship is gone.
class ShipObject final : public CShip {
 public:
  explicit ShipObject(uint id) : id_(id) {}
  uint get_id() const override { return id_; }
  uint GetOwnerPlayer() const override {
    const ShipState* s = ship(id_);
    return s ? s->owner : 0;
  }
  // A target that no longer exists is dropped.
  void VerifyTarget() override {
    ShipState* s = ship(id_);
    // A target may be a ship or a solar, so it is cleared only when both lookups fail.
    if (s && s->target && !ship(s->target) && !solar(s->target)) s->target = 0;
  }

 private:
  uint id_;
};

class SolarObject final : public CSimple {
 public:
  explicit SolarObject(uint id) : id_(id) {}
  Class cobject_class() const override { return CSOLAR_OBJECT; }
  uint get_id() const override { return id_; }

 private:
  uint id_;
};

IObjInspectImpl* inspectOf(uint objectID) {
  if (ShipState* s = ship(objectID)) return s->object->inspect.get();
  if (SolarState* s = solar(objectID)) return s->object->inspect.get();
  return nullptr;
}

// Serves ships and solars alike. The player and target questions look only among the ships, so a
// solar is never a player and never has a target.
class Inspect final : public IObjInspectImpl {
 public:
  Inspect(uint id, CObject* object) : id_(id), object_(object) {}
  uint get_id() const override { return id_; }
  bool is_player() const override {
    const ShipState* s = ship(id_);
    return s && s->owner != 0;
  }
  CObject* cobject() override { return object_; }
  // 0 and the target's inspection object; 1 and nullptr when nothing is targeted.
  int get_target(IObjInspectImpl*& target) override {
    const ShipState* s = ship(id_);
    target = s && s->target ? inspectOf(s->target) : nullptr;
    return target ? 0 : 1;
  }

 private:
  uint id_;
  // Not owned: it points to the `game` member of the same SimObject.
  CObject* object_;
};

struct ObjectWalk {
  std::vector<uint> ids;
  std::size_t next = 0;
  CObject::Class objectClass = CObject::CSHIP_OBJECT;
};
// There is one walk for all callers, so a new FindFirst ends the walk in progress, even one over
// another class.
ObjectWalk walk;

// Any class but the ship class is looked up among the solars; FindFirst collects no IDs for other
// classes, so none reach this point.
CObject* objectOf(uint id, CObject::Class objectClass) {
  if (objectClass == CObject::CSHIP_OBJECT) {
    ShipState* s = ship(id);
    return s ? s->object->game.get() : nullptr;
  }
  SolarState* s = solar(id);
  return s ? s->object->game.get() : nullptr;
}

class ClientInterface final : public IClientImpl {
 public:
  bool Send_FLPACKET_SERVER_CREATESOLAR(uint clientID, FLPACKET_CREATESOLAR& notice) override {
    uint32_t solarID;
    // The solar's ID is taken from the first four bytes of the notice; memcpy reads them without
    // needing alignment.
    std::memcpy(&solarID, notice.bytes, sizeof solarID);
    if (!connectedClient(clientID)) return false;
    transcript().add("solar-notice " + std::to_string(clientID), "solar " + std::to_string(solarID),
                     clientID);
    return true;
  }
};

}  // namespace

// The game object must be made first, because the inspection object takes a raw pointer to it.
// Both live on the heap under the SimObject, so that pointer stays valid when the returned
// unique_ptr is moved.
std::unique_ptr<SimObject> makeShipObject(uint id) {
  auto object = std::make_unique<SimObject>();
  object->game = std::make_unique<ShipObject>(id);
  object->inspect = std::make_unique<Inspect>(id, object->game.get());
  return object;
}

std::unique_ptr<SimObject> makeSolarObject(uint id) {
  auto object = std::make_unique<SimObject>();
  object->game = std::make_unique<SolarObject>(id);
  object->inspect = std::make_unique<Inspect>(id, object->game.get());
  return object;
}

}  // namespace sim

// The walk takes a snapshot of the object IDs; objects that go during the walk
// are skipped.
CObject* CObject::FindFirst(Class objectClass) {
  auto& walk = sim::walk;
  // Drops the IDs of the last walk and sets the position back to 0.
  walk = {};
  walk.objectClass = objectClass;
  if (objectClass == CSHIP_OBJECT) {
    for (const auto& [id, s] : sim::world().ships) walk.ids.push_back(id);
  } else if (objectClass == CSOLAR_OBJECT) {
    for (const auto& [id, s] : sim::world().solars) walk.ids.push_back(id);
  }
  return FindNext();
}

CObject* CObject::FindNext() {
  auto& walk = sim::walk;
  while (walk.next < walk.ids.size()) {
    // The position moves on before the lookup, so a missing object is passed over once and for
    // all. With a snapshot of 3, 5, 8 and 5 gone, the calls give 3, 8 and then nullptr.
    if (CObject* object = sim::objectOf(walk.ids[walk.next++], walk.objectClass)) return object;
  }
  return nullptr;
}

bool GetShipInspect(uint objectID, IObjInspectImpl*& inspect, uint& unused) {
  // Both outputs are set on failure too: `inspect` is then nullptr.
  unused = 0;
  inspect = sim::inspectOf(objectID);
  return inspect != nullptr;
}

IObjInspectImpl* HkGetInspect(uint clientID) {
  const sim::ClientState* c = sim::connectedClient(clientID);
  // A ship ID of 0 means that the client has no ship at the moment, which gives the same nullptr
  // as a client that is not connected.
  if (!c || !c->shipID) return nullptr;
  return sim::inspectOf(c->shipID);
}

IClientImpl* GetClientInterface() {
  // One instance serves all clients and stays owned here; the client is chosen by the ID passed to
  // each call.
  static sim::ClientInterface instance;
  return &instance;
}
