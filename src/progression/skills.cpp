/*
 * The skill command either buys the next level of one skill or prints the list with costs. The
 * four purchases share one function, steered by a rule for each skill that names the level member,
 * the limit and the reply texts. A purchase is recorded in the ledger once the store accepts it;
 * if the write is refused later, a separate handler tells the player and records the opposite
 * amount. The trade waypoint is a use of a bought skill: it works only with that skill and from a
 * base.
 */
#include "progression/skills.h"

#include "common/ledger.h"
#include "common/player.h"
#include "db/db_text.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/store_writes.h"
#include "navigation/best_path.h"
#include "platform/game.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

// The cost rows of the four skills, always read together before anything is shown.
struct AllSkillSettings {
  // Each member has to be filled from the row of its own skill, since the purchases and the list
  // take their prices from here by member.
  SkillSettings tradeCreditsBoost;
  SkillSettings autoTradeWaypoint;
  SkillSettings pveKillReward;
  SkillSettings waypointBot;
};

// One row that cannot be read ends the whole command through valueOrEnd, so no list with missing
// prices is shown and no purchase begins.
AllSkillSettings costsOfAllSkills() {
  AllSkillSettings all;
  all.tradeCreditsBoost = valueOrEnd(getSkillSettings("tradecreditsboost"));
  all.autoTradeWaypoint = valueOrEnd(getSkillSettings("autotradewaypoint"));
  all.pveKillReward = valueOrEnd(getSkillSettings("pvekillreward"));
  all.waypointBot = valueOrEnd(getSkillSettings("waypointbot"));
  return all;
}

// The answer to a purchase the store could not make.
constexpr const wchar_t* kUpgradeFailed = L"Skill upgrade failed, nothing was spent. Please try again later.";

void reply(uint clientID, const std::wstring& text) {
  PrintUserCmdText(clientID, text);
}

// How one skill is upgraded and what the replies say.
struct UpgradeRule {
  // Selects the level inside SkillLevels, so that one function can read and raise whichever skill
  // the rule names.
  int32_t SkillLevels::*level;
  const wchar_t* name;    // the display name in the replies
  bool onOff;             // refused once enabled; otherwise capped at the last level
  bool activationTexts;   // "Enabled." / "Not enough XP to activate." instead of the level texts
  const wchar_t* xpUnit;  // " XP" or "XP": two skills write their refusal without the blank
};

const UpgradeRule kTradeCreditsBoost{&SkillLevels::tradecreditsboost, L"Trade Credits Boost", false, false,
                                     L" XP"};
const UpgradeRule kAutoTradeWaypoint{&SkillLevels::autotradewaypoint, L"Trade AutoWaypoint", true, true,
                                     L" XP"};
const UpgradeRule kPveKillReward{&SkillLevels::pvekillreward, L"PVE Kill Reward Boost", false, false, L"XP"};
// This skill is on/off but uses the level texts, so a purchase answers "upgraded to level 1." and
// a second try "already Enabled."
const UpgradeRule kWaypointBot{&SkillLevels::waypointbot, L"Waypoint Bot", true, false, L"XP"};

// Reads levels and XP afresh and spends the next level's cost when the XP
// cover it (a 64-bit comparison): XP and level are written together or not at
// all. A skill with levels ends at its last cost row; past it nothing is sold.
// XP that cannot be read sell nothing.
void upgradeSkill(const std::string& charfile, uint clientID, const SkillSettings& settings,
                  const UpgradeRule& rule) {
  // This is a local copy of all levels. The write takes the whole set with one level raised, so
  // the others must hold their current values.
  SkillLevels levels = valueOrEnd(getSkills(charfile));
  const StoreRead<int64_t> readXp = getXp(charfile);
  // A failed read is kept apart from 0 XP, which would otherwise be answered with "Not enough XP"
  // and a false balance.
  if (!readXp) {
    reply(clientID, kUpgradeFailed);
    return;
  }
  const int64_t xp = *readXp;
  // A reference into the copy: raising it below changes the set that is handed to the store.
  int32_t& level = levels.*rule.level;
  const std::wstring skill = formatText(L"Skill '{}'", rule.name);
  if (rule.onOff && level > 0) {
    reply(clientID, skill + L" already Enabled.");
    return;
  }
  if (!rule.onOff && level >= kMaxSkillLevel) {
    reply(clientID, formatText(L"{} is already at its highest level ({}).", skill, kMaxSkillLevel));
    return;
  }
  // The price is that of the level being bought: at level 3 the cost row of level 4 applies.
  const int32_t newLevel = level + 1;
  const int32_t cost = costForLevel(settings, newLevel);
  // XP equal to the cost are enough: 500 XP buy a level that costs 500 and leave 0.
  if (xp >= static_cast<int64_t>(cost)) {
    level = newLevel;
    const std::wstring name = activeCharacterName(clientID);
    // The level was raised only in the local copy, so a write that is not kept needs no undoing
    // here. The ledger line and the good news have to wait for this answer.
    if (!kept(buySkillLevel(levels, cost, dbText(name)))) {
      reply(clientID, kUpgradeFailed);
      return;
    }
    // The cost is widened to 64 bits before it is negated and stands as a negative XP amount, the
    // counterpart of the refund line written for a refused purchase.
    recordLedger(charfile, name, LedgerKind::SkillPurchase, 0, -int64_t{cost},
                 dbText(rule.name) + " level " + std::to_string(newLevel));
    reply(clientID, rule.activationTexts ? skill + L" Enabled."
                                         : formatText(L"{} upgraded to level {}.", skill, newLevel));
  } else {
    reply(clientID,
          formatText(L"{} Required: {}{}, Available: {}{}.",
                     rule.activationTexts ? L"Not enough XP to activate." : L"Not enough XP to level up.",
                     cost, rule.xpUnit, xp, rule.xpUnit));
  }
}

void upgradeTradeCreditsBoost(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  upgradeSkill(charfile, clientID, settings, kTradeCreditsBoost);
}

void activateAutoTradeWaypoint(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  upgradeSkill(charfile, clientID, settings, kAutoTradeWaypoint);
}

void upgradePveKillReward(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  upgradeSkill(charfile, clientID, settings, kPveKillReward);
}

void activateWaypointBot(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  upgradeSkill(charfile, clientID, settings, kWaypointBot);
}

// Prints only from its arguments and reads nothing itself. Skills with levels show the price of
// the level after the current one; on/off skills show the price of level 1, and only while they
// are off.
void printSkillList(uint clientID, const SkillLevels& levels, int64_t xp, const AllSkillSettings& settings) {
  reply(clientID, formatText(L"Current XP: {}", xp));
  reply(clientID, formatText(L"[PVE1] Trade Credits Boost: Level {}, XP needed for next level: {}",
                             levels.tradecreditsboost,
                             costForLevel(settings.tradeCreditsBoost, levels.tradecreditsboost + 1)));
  if (levels.autotradewaypoint > 0) {
    reply(clientID, L"[PVE2] Trade AutoWaypoint: Enabled");
  } else {
    reply(clientID, formatText(L"[PVE2] Trade AutoWaypoint: Disabled, XP needed for activation: {} XP",
                               costForLevel(settings.autoTradeWaypoint, 1)));
  }
  reply(clientID,
        formatText(L"[PVE3] PVE Kill Reward Boost: Level {}, XP needed for next level: {}",
                   levels.pvekillreward, costForLevel(settings.pveKillReward, levels.pvekillreward + 1)));
  if (levels.waypointbot > 0) {
    reply(clientID, L"[PVE4] WayPoint Bot: Enabled");
  } else {
    reply(clientID, formatText(L"[PVE4] WayPoint Bot: Disabled, XP needed for activation: {} XP",
                               costForLevel(settings.waypointBot, 1)));
  }
  reply(clientID, L"Type '/skill <skill>' to level up skills. Example: /skill PVE1");
}

}  // namespace

// All reads come before the first reply. Unreadable XP show as 0 and an unreadable skill tree
// takes the PVP text, but unreadable levels end the command with nothing printed.
void charCommand(uint clientID) {
  const std::string charfile = activeCharacterFile(clientID);
  const std::string skillTree = getSkillTree(charfile).value_or(std::string());
  const int64_t xp = getXp(charfile).value_or(0);
  const SkillLevels levels = valueOrEnd(getSkills(charfile));
  // Only the exact text PLAYER_PVE gives the PVE line; an empty or other tree gives the PVP one.
  reply(clientID, skillTree == "PLAYER_PVE" ? L"This is a PVE Character" : L"This is a PVP Character");
  reply(clientID, formatText(L"Current XP: {}", xp));
  if (levels.tradecreditsboost > 0)
    reply(clientID, formatText(L"Trade Credits Boost Level: {}", levels.tradecreditsboost));
  if (levels.autotradewaypoint > 0) reply(clientID, L"Trade AutoWaypoint Enabled");
  if (levels.pvekillreward > 0)
    reply(clientID, formatText(L"PVE Kill Reward Boost Level: {}", levels.pvekillreward));
  if (levels.waypointbot > 0) reply(clientID, L"WayPointBot Enabled");
  reply(clientID, L"For a list of skills and their levels, type '/skill'.");
}

void skillCommand(uint clientID, const std::wstring& argument) {
  const std::string charfile = activeCharacterFile(clientID);
  // Levels and XP read here serve the list alone. A purchase reads its own again in upgradeSkill,
  // so it does not decide on these values.
  const SkillLevels levels = valueOrEnd(getSkills(charfile));
  const int64_t xp = getXp(charfile).value_or(0);
  const AllSkillSettings settings = costsOfAllSkills();
  // The comparison is exact, including letter case: "pve1", an empty argument or an extra blank
  // leads to the list and buys nothing.
  if (argument == L"PVE1") {
    upgradeTradeCreditsBoost(charfile, clientID, settings.tradeCreditsBoost);
  } else if (argument == L"PVE2") {
    activateAutoTradeWaypoint(charfile, clientID, settings.autoTradeWaypoint);
  } else if (argument == L"PVE3") {
    upgradePveKillReward(charfile, clientID, settings.pveKillReward);
  } else if (argument == L"PVE4") {
    activateWaypointBot(charfile, clientID, settings.waypointBot);
  } else {
    printSkillList(clientID, levels, xp, settings);
  }
}

// Sends a route from the base the player is docked at to the target base. It ends silently when
// the skill is off, the player is not docked or a base is unknown, so a caller gets no sign that
// nothing was sent.
void sendTradeWaypoint(uint clientID, uint targetBaseID) {
  if (valueOrEnd(getSkills(activeCharacterFile(clientID))).autotradewaypoint == 0) return;
  // Starts at 0 so that a player who is in space, for whom no base is filled in, is recognised
  // below.
  uint currentBaseID = 0;
  pub::Player::GetBase(clientID, currentBaseID);
  if (currentBaseID == 0) return;
  const Universe::IBase* target = Universe::get_base(targetBaseID);
  const Universe::IBase* current = Universe::get_base(currentBaseID);
  if (!target || !current) return;
  // Only the systems are set here; the positions stay empty until the location calls below fill
  // them.
  RoutePoint start{{}, current->iSystemID};
  RoutePoint end{{}, target->iSystemID};
  // The location call demands an orientation. Both calls write to the same one because it is not
  // used.
  Matrix orientation;
  // The start is the base's own object in space, as a docked player has no ship there to measure
  // from.
  pub::SpaceObj::GetLocation(current->iSpaceObjID, start.position, orientation);
  pub::SpaceObj::GetLocation(target->iSpaceObjID, end.position, orientation);
  requestBestPath(clientID, start, end);
}

bool charUserCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  charCommand(clientID);
  return true;
}

// The text after the command is passed on unchanged, so it must be a skill identifier and nothing
// else to buy.
bool skillUserCommand(uint clientID, const std::wstring&, const std::wstring& arguments, const wchar_t*) {
  skillCommand(clientID, arguments);
  return true;
}

// Handles a purchase that was queued, and answered as done, before the database refused it. The
// failure text corrects that earlier answer.
void answerRefusedSkillPurchase(const WriteRecord& record) {
  consoleError(refusedWriteLine(record));
  const WriteAbout& purchase = record.about;
  // The player may have left since the purchase; then the client number is 0 and only the console
  // and the ledger get the news.
  if (const uint clientID = clientOfCharacterFile(purchase.charfile)) reply(clientID, kUpgradeFailed);
  // The sign is turned so that the line cancels the purchase: an XP change of -300 is recorded as
  // +300.
  recordLedger(purchase.charfile, wideFromDb(purchase.charname), LedgerKind::SkillRefund, 0, -purchase.xp,
               "not stored");
}
