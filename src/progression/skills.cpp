#include "progression/skills.h"

#include "db/progress_store.h"
#include "frame/player.h"
#include "navigation/best_path.h"
#include "platform/game.h"

namespace {

using std::to_wstring;

// The cost rows of the four skills, always read together before anything is shown.
struct AllSkillSettings {
  SkillSettings tradeCreditsBoost;
  SkillSettings autoTradeWaypoint;
  SkillSettings pveKillReward;
  SkillSettings waypointBot;
};

AllSkillSettings readAllSkillSettings() {
  AllSkillSettings all;
  all.tradeCreditsBoost = getSkillSettings("tradecreditsboost");
  all.autoTradeWaypoint = getSkillSettings("autotradewaypoint");
  all.pveKillReward = getSkillSettings("pvekillreward");
  all.waypointBot = getSkillSettings("waypointbot");
  return all;
}

void reply(uint clientID, const std::wstring& text) { PrintUserCmdText(clientID, text); }

// A skill with levels ends at its last cost row; past it nothing is sold.
bool refusePastMaxLevel(uint clientID, int level, const wchar_t* displayName) {
  if (level < kMaxSkillLevel) return false;
  reply(clientID, std::wstring(L"Skill '") + displayName + L"' is already at its highest level (" +
                      to_wstring(kMaxSkillLevel) + L").");
  return true;
}

void upgradeTradeCreditsBoost(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  SkillLevels levels = getSkills(charfile);
  const int64_t xp = getXp(charfile);
  if (refusePastMaxLevel(clientID, levels.tradecreditsboost, L"Trade Credits Boost")) return;
  const int newLevel = levels.tradecreditsboost + 1;
  const int32_t cost = costForLevel(settings, newLevel);
  if (xp >= static_cast<int64_t>(cost)) {
    subtractXp(charfile, cost);
    levels.tradecreditsboost = newLevel;
    saveSkills(levels);
    reply(clientID, L"Skill 'Trade Credits Boost' upgraded to level " + to_wstring(newLevel) + L".");
  } else {
    reply(clientID, L"Not enough XP to level up. Required: " + to_wstring(cost) + L" XP, Available: " +
                        to_wstring(xp) + L" XP.");
  }
}

void activateAutoTradeWaypoint(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  SkillLevels levels = getSkills(charfile);
  const int64_t xp = getXp(charfile);
  if (levels.autotradewaypoint > 0) {
    reply(clientID, L"Skill 'Trade AutoWaypoint' already Enabled.");
    return;
  }
  const int32_t cost = costForLevel(settings, 1);
  if (xp >= static_cast<int64_t>(cost)) {
    subtractXp(charfile, cost);
    levels.autotradewaypoint = 1;
    saveSkills(levels);
    reply(clientID, L"Skill 'Trade AutoWaypoint' Enabled.");
  } else {
    reply(clientID, L"Not enough XP to activate. Required: " + to_wstring(cost) + L" XP, Available: " +
                        to_wstring(xp) + L" XP.");
  }
}

void upgradePveKillReward(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  SkillLevels levels = getSkills(charfile);
  const int64_t xp = getXp(charfile);
  if (refusePastMaxLevel(clientID, levels.pvekillreward, L"PVE Kill Reward Boost")) return;
  const int newLevel = levels.pvekillreward + 1;
  const int32_t cost = costForLevel(settings, newLevel);
  if (xp >= static_cast<int64_t>(cost)) {
    subtractXp(charfile, cost);
    levels.pvekillreward = newLevel;
    saveSkills(levels);
    reply(clientID, L"Skill 'PVE Kill Reward Boost' upgraded to level " + to_wstring(newLevel) + L".");
  } else {
    reply(clientID, L"Not enough XP to level up. Required: " + to_wstring(cost) + L"XP, Available: " +
                        to_wstring(xp) + L"XP.");
  }
}

void activateWaypointBot(const std::string& charfile, uint clientID, const SkillSettings& settings) {
  SkillLevels levels = getSkills(charfile);
  const int64_t xp = getXp(charfile);
  if (levels.waypointbot > 0) {
    reply(clientID, L"Skill 'Waypoint Bot' already Enabled.");
    return;
  }
  const int newLevel = levels.waypointbot + 1;
  const int32_t cost = costForLevel(settings, newLevel);
  if (xp >= static_cast<int64_t>(cost)) {
    subtractXp(charfile, cost);
    levels.waypointbot = newLevel;
    saveSkills(levels);
    reply(clientID, L"Skill 'Waypoint Bot' upgraded to level " + to_wstring(newLevel) + L".");
  } else {
    reply(clientID, L"Not enough XP to level up. Required: " + to_wstring(cost) + L"XP, Available: " +
                        to_wstring(xp) + L"XP.");
  }
}

void printSkillList(uint clientID, const SkillLevels& levels, int64_t xp, const AllSkillSettings& settings) {
  reply(clientID, L"Current XP: " + to_wstring(xp));
  reply(clientID, L"[PVE1] Trade Credits Boost: Level " + to_wstring(levels.tradecreditsboost) +
                      L", XP needed for next level: " +
                      to_wstring(costForLevel(settings.tradeCreditsBoost, levels.tradecreditsboost + 1)));
  if (levels.autotradewaypoint > 0) {
    reply(clientID, L"[PVE2] Trade AutoWaypoint: Enabled");
  } else {
    reply(clientID, L"[PVE2] Trade AutoWaypoint: Disabled, XP needed for activation: " +
                        to_wstring(costForLevel(settings.autoTradeWaypoint, 1)) + L" XP");
  }
  reply(clientID, L"[PVE3] PVE Kill Reward Boost: Level " + to_wstring(levels.pvekillreward) +
                      L", XP needed for next level: " +
                      to_wstring(costForLevel(settings.pveKillReward, levels.pvekillreward + 1)));
  if (levels.waypointbot > 0) {
    reply(clientID, L"[PVE4] WayPoint Bot: Enabled");
  } else {
    reply(clientID, L"[PVE4] WayPoint Bot: Disabled, XP needed for activation: " +
                        to_wstring(costForLevel(settings.waypointBot, 1)) + L" XP");
  }
  reply(clientID, L"Type '/skill <skill>' to level up skills. Example: /skill PVE1");
}

}  // namespace

void charCommand(uint clientID) {
  const std::string charfile = activeCharacterFile(clientID);
  const std::string skillTree = getSkillTree(charfile);
  const int64_t xp = getXp(charfile);
  const SkillLevels levels = getSkills(charfile);
  reply(clientID, skillTree == "PLAYER_PVE" ? L"This is a PVE Character" : L"This is a PVP Character");
  reply(clientID, L"Current XP: " + to_wstring(xp));
  if (levels.tradecreditsboost > 0)
    reply(clientID, L"Trade Credits Boost Level: " + to_wstring(levels.tradecreditsboost));
  if (levels.autotradewaypoint > 0) reply(clientID, L"Trade AutoWaypoint Enabled");
  if (levels.pvekillreward > 0) reply(clientID, L"PVE Kill Reward Boost Level: " + to_wstring(levels.pvekillreward));
  if (levels.waypointbot > 0) reply(clientID, L"WayPointBot Enabled");
  reply(clientID, L"For a list of skills and their levels, type '/skill'.");
}

void skillCommand(uint clientID, const std::wstring& argument) {
  const std::string charfile = activeCharacterFile(clientID);
  const SkillLevels levels = getSkills(charfile);
  const int64_t xp = getXp(charfile);
  const AllSkillSettings settings = readAllSkillSettings();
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

void sendTradeWaypoint(uint clientID, uint targetBaseID) {
  if (getSkills(activeCharacterFile(clientID)).autotradewaypoint == 0) return;
  uint currentBaseID = 0;
  pub::Player::GetBase(clientID, currentBaseID);
  if (currentBaseID == 0) return;
  const Universe::IBase* target = Universe::get_base(targetBaseID);
  const Universe::IBase* current = Universe::get_base(currentBaseID);
  if (!target || !current) return;
  RoutePoint start{{}, current->iSystemID};
  RoutePoint end{{}, target->iSystemID};
  Matrix orientation;
  pub::SpaceObj::GetLocation(current->iSpaceObjID, start.position, orientation);
  pub::SpaceObj::GetLocation(target->iSpaceObjID, end.position, orientation);
  requestBestPath(clientID, start, end);
}

bool charUserCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  charCommand(clientID);
  return true;
}

bool skillUserCommand(uint clientID, const std::wstring&, const std::wstring& arguments, const wchar_t*) {
  skillCommand(clientID, arguments);
  return true;
}
