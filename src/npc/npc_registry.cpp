#include "npc/npc_registry.h"

#include "platform/game.h"
#include "util/console.h"

std::unordered_map<uint, NpcState> npcStates;

namespace {
unsigned pruneCount = 0;  // the number of the last prune, the mark it leaves
}  // namespace

void resetNpcRegistry() {
  npcStates.clear();
  pruneCount = 0;
}

void onNpcDestroyed(uint shipID) {
  const auto it = npcStates.find(shipID);
  if (it == npcStates.end()) return;
  if (it->second.missionNpc) consoleDebug(L"SERVER NPC died\n");
  npcStates.erase(it);
}

void pruneNpcStates() {
  // Each prune marks the entries whose ship it meets on one walk over the
  // server's ships; when every entry was met there is nothing to forget.
  const unsigned thisPrune = ++pruneCount;
  std::size_t seen = 0;
  for (CObject* object = CObject::FindFirst(CObject::CSHIP_OBJECT); object; object = CObject::FindNext()) {
    if (object->cobject_class() != CObject::CSHIP_OBJECT) continue;
    const auto it = npcStates.find(static_cast<CShip*>(object)->get_id());
    if (it == npcStates.end() || it->second.seenAtPrune == thisPrune) continue;
    it->second.seenAtPrune = thisPrune;
    ++seen;
  }
  if (seen == npcStates.size()) return;
  for (auto it = npcStates.begin(); it != npcStates.end();) {
    if (it->second.seenAtPrune == thisPrune) {
      ++it;
      continue;
    }
    if (it->second.missionNpc) consoleDebug(L"SERVER NPC removed from npcStates\n");
    it = npcStates.erase(it);
  }
}
