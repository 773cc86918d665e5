#include "npc/npc_registry.h"

#include <algorithm>
#include <vector>

#include "platform/game.h"

std::unordered_map<uint, NpcState> npcStates;

void resetNpcRegistry() {
  npcStates.clear();
}

void onNpcDestroyed(uint shipID) {
  const auto it = npcStates.find(shipID);
  if (it == npcStates.end()) return;
  if (it->second.missionNpc) ConPrint(L"SERVER NPC died\n");
  npcStates.erase(it);
}

void pruneNpcStates() {
  // A sorted list of the IDs: one allocation, and a binary search per entry.
  std::vector<uint> existing;
  existing.reserve(npcStates.size());
  for (CObject* object = CObject::FindFirst(CObject::CSHIP_OBJECT); object; object = CObject::FindNext()) {
    if (object->cobject_class() == CObject::CSHIP_OBJECT)
      existing.push_back(static_cast<CShip*>(object)->get_id());
  }
  std::sort(existing.begin(), existing.end());
  for (auto it = npcStates.begin(); it != npcStates.end();) {
    if (std::binary_search(existing.begin(), existing.end(), it->first)) {
      ++it;
      continue;
    }
    if (it->second.missionNpc) ConPrint(L"SERVER NPC removed from npcStates\n");
    it = npcStates.erase(it);
  }
}
