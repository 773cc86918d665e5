#include "npc/npc_registry.h"

#include <unordered_set>

#include "platform/game.h"

std::unordered_map<uint, NpcState> npcStates;

void onNpcDestroyed(uint shipID) {
  const auto it = npcStates.find(shipID);
  if (it == npcStates.end()) return;
  if (it->second.missionNpc) ConPrint(L"SERVER NPC died\n");
  npcStates.erase(it);
}

void pruneNpcStates() {
  std::unordered_set<uint> existing;
  for (CObject* object = CObject::FindFirst(CObject::CSHIP_OBJECT); object; object = CObject::FindNext()) {
    if (object->cobject_class() == CObject::CSHIP_OBJECT) existing.insert(static_cast<CShip*>(object)->get_id());
  }
  for (auto it = npcStates.begin(); it != npcStates.end();) {
    if (existing.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.missionNpc) ConPrint(L"SERVER NPC removed from npcStates\n");
    it = npcStates.erase(it);
  }
}
