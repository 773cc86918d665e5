#include "missions/trade_progress.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "common/ledger.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "missions/mission_board.h"
#include "missions/mission_state.h"
#include "missions/stored_missions.h"
#include "platform/game.h"
#include "util/text_format.h"

namespace {

constexpr int kTradeXp = 1000;
constexpr int kBonusPerLevel = 10000;
constexpr std::size_t kRefilledBoard = 3;

// The character's active trade mission when the event at the client's base
// with this good counts for it; null otherwise. Creates no mission state.
TradeMission* countingMission(uint clientID, uint goodID) {
  CharacterMissions* missions = findMissions(activeCharacterFile(clientID));
  if (!missions || isEmpty(missions->activeTrade)) return nullptr;
  TradeMission& mission = missions->activeTrade;
  uint baseID = 0;
  pub::Player::GetBase(clientID, baseID);
  if (baseID != mission.destinationBaseId) return nullptr;
  if (CreateID(mission.good.nickname.c_str()) != goodID) return nullptr;
  return &mission;
}

bool sameOffer(const TradeMission& a, const TradeMission& b) {
  return a.good.nickname == b.good.nickname && a.destinationBaseId == b.destinationBaseId &&
         a.destinationSystemId == b.destinationSystemId && a.jumps == b.jumps && a.reward == b.reward &&
         a.amount == b.amount && a.offeringBaseId == b.offeringBaseId;
}

// The completed offer leaves the board it was accepted from, so that it
// cannot be taken again; the destination board loses every offer of the same
// good to the same base, then gets new offers up to three.
void updateBoards(uint clientID, CharacterMissions& missions, const TradeMission& done) {
  if (auto board = missions.tradeOffers.find(done.offeringBaseId); board != missions.tradeOffers.end()) {
    auto& offers = board->second;
    auto offer = std::find_if(offers.begin(), offers.end(),
                              [&](const TradeMission& candidate) { return sameOffer(candidate, done); });
    if (offer != offers.end()) offers.erase(offer);
  }
  std::vector<TradeMission>& offers = missions.tradeOffers[done.destinationBaseId];
  std::erase_if(offers, [&](const TradeMission& offer) {
    return offer.good.nickname == done.good.nickname && offer.destinationBaseId == done.destinationBaseId;
  });
  while (offers.size() < kRefilledBoard) {
    std::vector<TradeMission> added = generateTradeMissions(clientID, done.destinationBaseId, 1);
    if (added.empty()) break;
    offers.insert(offers.end(), added.begin(), added.end());
  }
}

// The delivered balance moved by a sale (+) or purchase (-) of `count` units,
// kept where the units outstanding still fit an int.
int movedBalance(const TradeMission& mission, int64_t count) {
  constexpr int64_t kMost = std::numeric_limits<int>::max();
  const int64_t lowest = std::max<int64_t>(std::numeric_limits<int>::min(), mission.amount - kMost);
  return static_cast<int>(std::clamp<int64_t>(mission.delivered + count, lowest, kMost));
}

}  // namespace

void onGoodSold(const SGFGoodSellInfo& sale, uint clientID) {
  TradeMission* mission = countingMission(clientID, sale.iArchID);
  if (!mission) return;
  mission->delivered = movedBalance(*mission, sale.iCount);
  keepTradeMission(activeCharacterFile(clientID), *mission);
  if (mission->delivered < mission->amount) {
    PrintUserCmdText(clientID,
                     formatText(L"Goods delivered. Remaining: {}.", mission->amount - mission->delivered));
    return;
  }
  completeTradeMission(clientID);
}

void onGoodBought(const SGFGoodBuyInfo& purchase, uint clientID) {
  TradeMission* mission = countingMission(clientID, purchase.iGoodID);
  if (!mission) return;
  // Units bought here were not brought from elsewhere: they are taken back
  // even before anything was delivered, so buying the goods at the
  // destination and selling them straight back delivers nothing.
  mission->delivered = movedBalance(*mission, -int64_t{purchase.iCount});
  keepTradeMission(activeCharacterFile(clientID), *mission);
  const int remaining = mission->amount - mission->delivered;
  if (remaining > 0)
    PrintUserCmdText(clientID, formatText(L"Goods purchased. Remaining delivery: {}.", remaining));
}

void completeTradeMission(uint clientID) {
  const std::wstring name = activeCharacterName(clientID);
  const std::string charfile = activeCharacterFile(clientID);
  CharacterMissions* found = findMissions(charfile);
  if (!found || isEmpty(found->activeTrade)) return;
  CharacterMissions& missions = *found;
  const TradeMission done = missions.activeTrade;

  const int level = valueOrEnd(getSkills(charfile)).tradecreditsboost;  // ends before anything is paid
  PrintUserCmdText(clientID, formatText(L"Mission completed! Reward: {} Credits.", done.reward));
  int total = done.reward;
  if (level > 0) {
    const int bonus = level * kBonusPerLevel;
    total = done.reward + bonus;
    PrintUserCmdText(
        clientID,
        formatText(L"Additional {} Credits earned from Trade Credits Boost Skill Level {}.", bonus, level));
    PrintUserCmdText(clientID, formatText(L"Total Reward: {} Credits.", total));
  }
  const std::string detail =
      std::to_string(done.amount) + " " + done.good.nickname + " to " + done.destinationBaseNickname;
  const LedgerBatch ledgerLines;
  const int64_t paid = payCredits(clientID, total);
  recordRewardPaid(charfile, name, LedgerKind::TradeReward, LedgerKind::TradeBonus, paid, done.reward,
                   detail);
  grantXp(charfile, name, kTradeXp, "trade mission: " + detail);
  PrintUserCmdText(clientID, formatText(L"Earned 1000 XP! Current XP: {}", getXp(charfile).value_or(0)));
  updateBoards(clientID, missions, done);
  missions.activeTrade = {};
  keepTradeMission(charfile, missions.activeTrade);
}
