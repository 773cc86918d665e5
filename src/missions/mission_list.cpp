/*
 * Builds the launcher's mission text from three sources in a fixed order: the character's trade
 * offers at the client's current base, his PvE offers there, then the bounties from the store.
 * Temporary ItemWriter objects append straight to one shared string, which leaves as a single
 * payload at the end. The numbers in MissionID are positions counted from 1 within each kind, not
 * stored IDs, so they hold only as long as the order of the underlying list.
 */
#include "missions/mission_list.h"

#include <string>

#include "channel/client_channel.h"
#include "channel/launcher_text.h"
#include "channel/layout.h"
#include "common/player.h"
#include "db/bounty_store.h"
#include "db/db_text.h"
#include "db/store_memory.h"
#include "missions/mission_names.h"
#include "missions/mission_state.h"
#include "platform/game.h"

namespace {

// Message 77 separates fields by ";", items by "|" and each key from its
// value by ":".
constexpr std::string_view kMissionListSeparators = ";|:";

// "key:value" fields joined by ";", the item closed by "|"; a value that
// holds a separator (a pilot named "E;Reward:9|") has it replaced.
class ItemWriter {
 public:
  explicit ItemWriter(std::string& text) : text_(text) {}
  ItemWriter& field(const char* key, const std::string& value) {
    if (!first_) text_ += ';';
    first_ = false;
    text_ += key;
    text_ += ':';
    text_ += launcherValue(value, kMissionListSeparators);
    return *this;
  }
  ItemWriter& field(const char* key, long long value) { return field(key, std::to_string(value)); }
  // The temporary dies at the end of its statement, after the last field() of the chain, so the
  // item closes itself: "MissionID:T1;...;GoodAmount:5|".
  ~ItemWriter() { text_ += '|'; }

 private:
  std::string& text_;
  bool first_ = true;
};

// Appends nothing for a kind without an entry at this base.
void appendOffers(std::string& text, const CharacterMissions& missions, uint baseID) {
  if (const auto* trade = tradeOffersAt(missions, baseID)) {
    int n = 0;
    for (const TradeMission& offer : *trade) {
      ItemWriter(text)
          .field("MissionID", "T" + std::to_string(++n))
          .field("TradeGood", wstos(goodName(offer.good.nickname)))
          .field("TargetBase", wstos(baseName(offer.destinationBaseId)))
          .field("Jumps", offer.jumps)
          .field("Reward", offer.reward)
          .field("GoodAmount", offer.amount);
    }
  }
  if (const auto* pve = pveOffersAt(missions, baseID)) {
    int n = 0;
    for (const PveMission& offer : *pve) {
      ItemWriter(text)
          .field("MissionID", "PVE" + std::to_string(++n))
          .field("Type", offer.kind)
          .field("EnemyFaction", wstos(factionName(offer.enemyFaction)))
          .field("Waves", offer.waves)
          .field("Reward", offer.reward)
          .field("NPCsPerWave", offer.npcsPerWave);
    }
  }
}

}  // namespace

void sendMissionList(uint clientID) {
  uint baseID = 0;
  pub::Player::GetBase(clientID, baseID);
  std::string text;
  // A character without mission state skips only the offers; bounties are still listed.
  if (const CharacterMissions* missions = findMissions(activeCharacterFile(clientID)))
    appendOffers(text, *missions, baseID);
  int n = 0;
  // When listBounties() yields no value, the message goes out without bounties.
  for (const BountyEntry& bounty : listBounties().value_or(std::vector<BountyEntry>())) {
    ItemWriter(text)
        .field("MissionID", "PVP" + std::to_string(++n))
        .field("Type", bounty.kind)
        .field("Charname", wstos(wideFromDb(bounty.charname)))
        .field("Reward", bounty.credits);
  }
  sendPayload(clientID, kPayloadMissions, text.empty() ? "No missions available." : text);
}
