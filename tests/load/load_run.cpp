/*
 * Drives a seeded random load of simulated players against the plugin and keeps books of what each
 * action should bring. After the taxes are set and the players have arrived, run repeats one
 * action and one step of time; act chooses the action by the player's state. Every action leaves
 * its events in one shared transcript, which settle hands to the books and then clears. A method
 * that judges its own call therefore notes the transcript's size first and reads the events from
 * there before settle runs. exploits gathers the findings of the books.
 */
#include "load_run.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "common/callback_boundary.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "frame/timers.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "output/text.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"
#include "world_queries.h"

namespace {

using namespace load;

// The note of a console line whose COMMIT was sent and never answered.
constexpr const char* kCommitOfUnknownOutcome = "(the COMMIT was sent; whether it took effect is unknown)";

// The character file of the player flying `shipID`; empty for any other object.
std::string playerFileOfShip(uint shipID) {
  const sim::ShipState* s = sim::ship(shipID);
  if (!s || !s->owner) return {};
  const sim::CharacterRecord* r = sim::activeCharacter(s->owner);
  return r ? r->fileName : std::string();
}

// Every twelfth pilot's name holds the separators of launcher messages, in
// one of four forms (each unique by its number, also once replaced). Of the
// others, every 25th pilot's name reads as the host's reference of the next
// client ("id N"), in one of five spellings; `namesClient` is that client.
std::wstring pilotName(int i, bool& forged, uint& namesClient) {
  static const char* const kForged[] = {"E%03d;Reward:9|ID:X", "F%03d|Type:KILL;x:1", "G%03d\nLine\r\nEnd",
                                        "H%03d,1;2,3;4"};
  static const char* const kClientNames[] = {"id %d", "ID %d", "id 0%d", "id %d ", " id %d"};
  // Pilot 12 takes the second form, "F012|Type:KILL;x:1"; pilot 3 becomes "id 4" and pilot 28 "ID
  // 29". A number that meets both rules, such as 228, is forged and names no client.
  forged = i % 12 == 0;
  namesClient = !forged && i % 25 == 3 ? static_cast<uint>(i + 1) : 0;
  char name[24];
  if (namesClient)
    std::snprintf(name, sizeof name, kClientNames[(i / 25) % 5], i + 1);
  else
    std::snprintf(name, sizeof name, forged ? kForged[(i / 12) % 4] : "Pilot%03d", i);
  return wide(name);
}

}  // namespace

LoadRun::LoadRun(const LoadOptions& options, const sim::DbSettings& database)
    : options_(options), random_(options.seed), database_(database), xp_(database) {
  // At least one player, because act draws from the list, and no more than there are client IDs,
  // because the number of a player is also his client ID.
  const int count = std::clamp(options.players, 1, static_cast<int>(MAX_CLIENT_ID));
  for (int i = 1; i <= count; ++i) {
    char account[16];
    std::snprintf(account, sizeof account, "pilot%03d", i);
    bool forged = false;
    uint namesClient = 0;
    const std::wstring name = pilotName(i, forged, namesClient);
    // Client i stands at players_[i - 1]; settle relies on this to find the player of an event.
    players_.push_back({static_cast<uint>(i), account, name, false, forged, {}, namesClient});
    items_.addName(toUtf8(name), forged);
  }
}

// Looked up by name once the character is made, then kept in p.file. Until then the result is
// empty, which is why act and the buoy check ask p.made first.
const std::string& LoadRun::fileOf(Player& p) {
  // The server's own record: the driver asks no lookup of the plugin's.
  if (p.file.empty() && p.made)
    if (const sim::CharacterRecord* record = sim::character(p.name)) p.file = record->fileName;
  return p.file;
}

// Every second system is taxed (a tax of its own), the others are tax-free.
// The taxes are set in the database behind the plugin, which keeps them in
// memory in write-behind mode and reads them again only every 30 seconds: it
// is told as vexa-sim tells it after its sql command, and so charges them
// from the first buoy on.
void LoadRun::setTaxes() {
  const auto& systems = sim::world().systems;
  for (std::size_t i = 0; i < systems.size(); ++i) {
    const uint id = systems[i].info->id;
    // Index 0 pays 500, index 2 pays 1500 and index 8 pays 1000, since 8 % 7 is 1. From index 14
    // on the amounts repeat.
    const int64_t tax = i % 2 == 0 ? 500 * static_cast<int64_t>(1 + i % 7) : 0;
    (tax > 0 ? taxedSystems_ : taxFreeSystems_).push_back(id);
    // The buoy book gets the same figure as the database, so that both go by one tax.
    buoys_.setTax(id, tax);
    sim::runSql(database_, "UPDATE vexa_systems SET tax = '" + std::to_string(tax) +
                               "' WHERE system_id = " + std::to_string(id));
  }
  // Write-behind memory read the taxes at the start and reads them again only
  // every 30 seconds: it reads them now, as after an operator's change.
  refreshSystemTaxes();
  sim::pluginHost().settleStores(false);
}

// act counts a kind only after the action went through, and a refused one only in tally_.refused,
// so each attempt counts once. Refused arrivals at the start of run are included.
std::size_t LoadRun::totalActions() const {
  std::size_t total = 0;
  for (const auto& [kind, count] : tally_.actions) total += count;
  return total + tally_.refused;
}

void LoadRun::run() {
  setTaxes();
  // Set after the taxes and cleared at the end of run, so the lookup faults cover the arrivals and
  // the timed actions. An option of 0 sets none.
  if (options_.faultEvery != 0) sim::world().faults["GetActiveCharacterName"] = {options_.faultEvery, 0};
  for (Player& p : players_) {
    try {
      arrive(p);
      // arrive leaves some players in the character selection; here they are all brought into play
      // before the timed actions begin.
      if (!playing(p.client)) sim::selectCharacter(p.client, p.name);
    } catch (const sim::ActionError&) {
      ++tally_.refused;
    }
    settle();
  }
  advance(1000);
  // 120 actions a minute give a step of 500 ms. A rate below 1 is taken as 1, and one above 60000,
  // where the division gives 0, still moves time by 1 ms.
  const uint64_t step = std::max(1, 60'000 / std::max(1, options_.actionsPerMinute));
  const std::size_t actions = timedActions(options_);
  for (std::size_t i = 0; i < actions; ++i) {
    // The hook runs before the random player is drawn and gets the index of the action to come.
    if (options_.beforeAction) options_.beforeAction(*this, i);
    act(players_[pick(static_cast<int>(players_.size()))]);
    advance(step);
  }
  // Five more seconds let timers that fall due after the last action run, and advance judges what
  // they write.
  advance(5000);
  checkRegistry();
  sim::world().faults.clear();
  // Since the plugin was loaded: the start-up counts too.
  tally_.unexpectedErrors = unexpectedErrorCount();
  tally_.lastUnexpectedError = wstos(lastUnexpectedError());
}

void LoadRun::act(Player& p) {
  try {
    const char* kind;
    const sim::ClientState& c = clientOf(p.client);
    if (!c.connected) {
      kind = arrive(p);
    } else if (c.character.empty()) {
      // A player without a character sometimes sends a launcher message all the same, which covers
      // the case where checkLauncherAnswer is told that none is selected.
      kind = chance(70) ? arrive(p) : launcher(p);
    } else {
      const int r = pick(100);
      // The bounds are cumulative: of 100 draws 22 are commands, 24 launcher messages, 13 trades,
      // 19 moves, 9 kills, 7 cheats and 6 session changes. Moving one bound changes the shares on
      // both sides of it.
      kind = r < 22   ? command(p)
             : r < 46 ? launcher(p)
             : r < 59 ? trade(p)
             : r < 78 ? move(p)
             : r < 87 ? kill(p)
             : r < 94 ? cheat(p)
                      : session(p);
    }
    ++tally_.actions[kind];
  } catch (const sim::ActionError&) {
    ++tally_.refused;
  }
  if (p.made) {
    // Runs after refused actions too, since a refusal may come after the mission has already
    // ended. The trade book drops its entry once the plugin holds no active trade for the
    // character.
    const CharacterMissions* missions = findMissions(fileOf(p));
    if (!missions || isEmpty(missions->activeTrade)) trades_.forget(fileOf(p));
  }
  settle();
}

void LoadRun::advance(uint64_t milliseconds) {
  // The PVE book looks at the state before and after the step. Its second look and the timeout
  // check come before settle, which clears the transcript.
  pve_.before();
  sim::advanceTime(milliseconds);
  pve_.after(sim::transcript().events());
  judgeTimeoutLines(milliseconds);
  settle();
  // The registry is checked only when this timer has run since the last noted removal of a ship; a
  // check before that could count entries of ships that have only just gone.
  if (timers[2].lastRun > lastRemoval_) checkRegistry();
}

void LoadRun::checkRegistry() {
  ++tally_.registryChecks;
  for (const auto& [id, state] : npcStates)
    if (!sim::ship(id)) ++tally_.staleEntries;
}

void LoadRun::settleUntilWritten() {
  sim::pluginHost().settleStores(false);
  // A worker that lost an answer connects again within a second; one that
  // still waits then finds the database away (the crash run halts it).
  for (int tries = 0; tries < 100 && queuedStoreOperations() > 0; ++tries) {
    // At most 100 waits of 10 ms, about one second of sleep in all; after that the method returns
    // even with operations still queued.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    sim::pluginHost().settleStores(false);
  }
}

void LoadRun::settle() {
  if (const std::optional<WriteJournalState> journal = writeJournalState()) {
    // Sampled at each settle, so a peak between two settles is not seen. Without a journal state
    // both peaks stay as they are.
    tally_.journalPeakRecords = std::max(tally_.journalPeakRecords, journal->records + journal->notes);
    tally_.journalPeakBytes = std::max(tally_.journalPeakBytes, journal->bytes);
  }
  const std::vector<sim::Event>& events = sim::transcript().events();
  std::size_t unknownCommits = 0;
  for (const sim::Event& e : events)
    if (e.tag == "console" && e.text.find(kCommitOfUnknownOutcome) != std::string::npos) ++unknownCommits;
  // Counted in a pass of its own, so that the XP book knows the number before it gets the first
  // chat line of the same batch.
  xp_.commitsOfUnknownOutcome(unknownCommits);
  for (const sim::Event& e : events) {
    if (e.tag == "error") ++tally_.refusedCalls;
    // rfind with position 0 tests for a prefix. Errors are counted above this line because their
    // tag would be dropped here.
    if (e.tag.rfind("chat ", 0) != 0) continue;
    if (e.text.rfind("Mission completed! Reward", 0) == 0 ||
        e.text.rfind("Mission successfully completed! Reward", 0) == 0)
      ++tally_.missionsCompleted;
    // Events of other clients, or of none, are skipped: the index client - 1 holds only for 1 up
    // to the number of players.
    if (e.client >= 1 && e.client <= players_.size()) xp_.chat(fileOf(players_[e.client - 1]), e.text);
  }
  money_.settle(events, [this](unsigned client) {
    return client >= 1 && client <= players_.size() ? toUtf8(players_[client - 1].name) : std::string();
  });
  items_.read(events, waypointCapacity());
  // Cleared only after all the books have read the events. Clearing earlier would lose some, and
  // not clearing would count them again at the next settle.
  sim::transcript().clear();
  // The server's records of what the plugin made are for tests that look at them.
  sim::World& w = sim::world();
  // A ship made of a lookup that failed has the ID of the empty nickname for
  // its archetype or loadout, or a reputation of no group.
  const uint noNickname = CreateID("");
  for (const sim::CreatedShip& created : w.createdShips) {
    ++tally_.shipsSpawned;
    const sim::ReputationState* reputation = sim::reputation(created.info.iRep);
    if (created.info.iShipArchetype == noNickname || created.info.iLoadout == noNickname || !reputation ||
        reputation->affiliation == 0)
      ++tally_.shipsUnlookedUp;
  }
  // Emptied once counted, so the next settle sees only new ships.
  w.createdShips.clear();
  w.createdSolars.clear();
  w.aiStates.clear();
  w.attitudeChanges.clear();
  w.routes.clear();
}

// Takes a player as far as he can go in one action: a disconnected one logs in, creates his
// character the first time and usually selects it, while a connected one goes straight to the
// selection.
const char* LoadRun::arrive(Player& p) {
  if (!clientOf(p.client).connected) {
    sim::login(p.client, p.account);
    if (!p.made) {
      sim::createCharacter(p.client, p.name, chance(60) ? "PLAYER_PVE" : "PLAYER_PVP");
      p.made = true;
    }
    if (chance(15)) return "session";  // stays in the character selection for a while
  }
  sim::selectCharacter(p.client, p.name);
  return "session";
}

const char* LoadRun::session(Player& p) {
  const int r = pick(100);
  if (r < 20) {
    sim::disconnect(p.client, "logout");
  } else if (r < 45) {
    std::vector<uint> members = {p.client};
    // One or two draws; a player who is not connected is passed over, so the group may hold this
    // player alone.
    for (int i = 1 + pick(2); i > 0; --i) {
      const Player& other = players_[pick(static_cast<int>(players_.size()))];
      if (clientOf(other.client).connected) members.push_back(other.client);
    }
    sim::formGroup(members);
  } else if (r < 60) {
    sim::formGroup({p.client});
  } else if (r < 85) {
    const int64_t cash = sim::activeCharacter(p.client)->cash;
    // Adds 5000 to 54999 and stops at the ceiling. The minimum is taken in 64 bits, before the
    // value is narrowed to int.
    sim::setCash(p.client, static_cast<int>(std::min<int64_t>(kCashCeiling, cash + 5000 + pick(50000))));
  } else {
    sim::selectCharacter(p.client, p.name);
  }
  return "session";
}

const char* LoadRun::command(Player& p) {
  // Commands mixed with near misses: another case, two spaces, an extra letter or star, a mission
  // number beyond 32 bits, and plain chat.
  static const wchar_t* const kFixed[] = {L"/mission",
                                          L"/mission t1",
                                          L"/mission X1",
                                          L"/mission T99999999999",
                                          L"/mission  T1",
                                          L"/activemission",
                                          L"/clearmission",
                                          L"/char",
                                          L"/CHAR",
                                          L"/charx",
                                          L"/skill",
                                          L"/skill pve1",
                                          L"/enc",
                                          L"/wps",
                                          L"/register",
                                          L"/template",
                                          L"/template*",
                                          L"/missions",
                                          L"/",
                                          L"hello there"};
  std::wstring text;
  const int r = pick(100);
  if (r < 22) {
    text = L"/mission T" + wide(number(0, 7));
  } else if (r < 38) {
    text = L"/mission PVE" + wide(number(0, 5));
  } else if (r < 48) {
    text = L"/skill PVE" + wide(number(1, 5));
  } else if (r < 52) {
    // Typing noise: a slash and random printable characters.
    text = L"/";
    // Up to 11 characters from the 95 printable ASCII ones, starting at the blank; with none the
    // text is a bare slash.
    for (int i = pick(12); i > 0; --i) text += static_cast<wchar_t>(L' ' + pick(95));
  } else {
    text = kFixed[pick(static_cast<int>(std::size(kFixed)))];
    if (text == L"/clearmission" && chance(70)) text = L"/activemission";  // missions get the time to end
  }
  sim::say(p.client, text, kSystemChat);
  return "command";
}

// Null when no other player is in space in the same system. The result points into players_, so it
// holds only while that vector does not grow.
LoadRun::Player* LoadRun::otherInSpace(const Player& p) {
  std::vector<Player*> candidates;
  const uint system = clientOf(p.client).systemID;
  for (Player& other : players_)
    if (other.client != p.client && inSpace(other.client) && clientOf(other.client).systemID == system)
      candidates.push_back(&other);
  return candidates.empty() ? nullptr : candidates[pick(static_cast<int>(candidates.size()))];
}

const char* LoadRun::launcher(Player& p) {
  static const char* const kSkills[] = {"Trade Credits Boost", "Auto Trade Waypoint", "PVE Kill Reward",
                                        "WayPoint Bot",        "pve kill reward",     ""};
  const sim::ClientState& c = clientOf(p.client);
  // One waypoint as "x,y,z", a line end, the system and ";". The system is the one the sender is
  // in at that moment.
  auto point = [&] {
    return number(-30000, 30000) + "," + number(-500, 500) + "," + number(-30000, 30000) + "\n" +
           std::to_string(c.systemID) + ";";
  };
  std::string bytes;
  uint recipient = kLauncherChannel;
  const int r = pick(100);
  if (r < 6) {
    bytes = chance(97) ? "V0.1" : "V0.2";
  } else if (r < 16) {
    bytes = "MGET";
  } else if (r < 26) {
    bytes = "MSTART:" + std::string(chance(60) ? "T" : "PVE") + number(0, 6);
  } else if (r < 28) {
    bytes = chance(50) ? "MCLEAR" : "Mget";
  } else if (r < 36) {
    bytes = chance(60) ? "c" : "cLVLUP:" + std::string(kSkills[pick(static_cast<int>(std::size(kSkills)))]);
  } else if (r < 44) {
    bytes = "w";
    // Zero to three points, so the bare "w", a list without points, is sent as well. The entry
    // that may follow has a letter for its second coordinate.
    for (int i = pick(4); i > 0; --i) bytes += point();
    if (chance(10)) bytes += "12,x,3\n4;";
  } else if (r < 50) {
    bytes = chance(50) ? "x" : "z";
  } else if (r < 70) {
    // Points the sender at another player, so that a bounty has someone to fall on. When this is
    // skipped the earlier target stays, so orders also go out with an old target or with none.
    if (inSpace(p.client) && chance(60))
      if (Player* other = otherInSpace(p)) sim::setTarget(p.client, clientOf(other->client).shipID);
    if (chance(35)) {
      bytes = "6NEWTARGET";
    } else {
      // Seven of ten amounts are ordinary; the others are zero or negative, not a number, or too
      // large for 32 bits.
      const int kind = pick(10);
      bytes = "6SETBOUNTY:" + (kind < 7   ? number(1, 5000)
                               : kind < 8 ? number(-100, 0)
                               : kind < 9 ? std::string("abc")
                                          : std::string("99999999999"));
    }
  } else if (r < 80) {
    bytes = chance(50) ? "4GET:AREATAX:" + std::to_string(c.systemID)
                       : "4SET:Player_POS:" + number(-5000, 5000) + ",0," + number(-5000, 5000) + ";" +
                             std::to_string(c.systemID) + ";";
  } else if (r < 88) {
    recipient = kLauncherAckChannel;
    // Eight bytes, the first of them drawn. The strings are built by length because a zero byte
    // would end a C string.
    bytes = std::string(1, static_cast<char>(chance(70) ? 53 : pick(256))) + std::string(7, '\0');
  } else if (r < 94) {
    bytes = chance(50) ? "Q" + number(0, 99) : "";
  } else {
    // Sent on the ordinary chat channel, where none of the launcher checks in sendLauncher
    // applies.
    recipient = kSystemChat;
    bytes = "plain chat";
  }
  sendLauncher(p, bytes, recipient);
  return "launcher";
}

void LoadRun::sendLauncher(Player& p, const std::string& bytes, uint recipient) {
  const sim::ClientState& c = clientOf(p.client);
  // Selection, target, system and number of solars are all taken before the message goes out,
  // because handling it may change them and the books judge by what the sender had.
  const bool selected = !c.character.empty();
  std::string targetFile;
  if (const sim::ShipState* own = sim::ship(c.shipID)) targetFile = playerFileOfShip(own->target);
  // A sender without a ship counts as being in system 0.
  const uint ownSystem = c.shipID ? c.systemID : 0;
  const std::size_t solarsBefore = sim::world().createdSolars.size();
  const std::size_t from = sim::transcript().size();
  sim::submitChat(p.client, bytes, recipient);
  const auto& all = sim::transcript().events();
  // Copies only what this message caused; events of earlier steps that are not settled yet stay
  // out.
  const std::vector<sim::Event> events(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  if (recipient == kLauncherChannel || recipient == kLauncherAckChannel)
    checkLauncherAnswer(launcher_, p.client, recipient, bytes, selected, !targetFile.empty(), events);
  if (recipient == kLauncherChannel && bytes.rfind("6SETBOUNTY:", 0) == 0)
    ledger_.order(p.name, targetFile, events);
  if (recipient == kLauncherChannel && bytes.rfind(kBuoyOrderText, 0) == 0 && p.made) {
    // "4SET:Player_POS:x,y,z;<system>;": the system named
    const std::size_t semicolon = bytes.find(';');
    // Reads the number after the first semicolon: "4SET:Player_POS:1,0,2;7;" names system 7.
    // strtoul stops at the next semicolon, and a missing number gives 0.
    const uint named = semicolon == std::string::npos
                           ? 0
                           : static_cast<uint>(std::strtoul(bytes.c_str() + semicolon + 1, nullptr, 10));
    int64_t charged = 0;
    for (const sim::Event& e : events) {
      int64_t amount = 0;
      // Only losses count, turned positive: a change of -1500 adds 1500 to the charge, and a gain
      // is ignored.
      if (cashChange(e, p.name, amount) && amount < 0) charged -= amount;
    }
    // A rise in the number of solars is the sign that the buoy was really placed, whatever the
    // plugin answered.
    buoys_.order(fileOf(p), ownSystem, named, sim::world().createdSolars.size() > solarsBefore, charged,
                 guards, options_.judged);
  }
  if (recipient == kLauncherChannel && bytes.rfind("w", 0) == 0) {
    std::size_t points = 0;
    // Counts the points the plugin now holds for this client, so the capacity is checked against
    // its own list and not against the text sent.
    for (const WaypointEntry& e : waypointEntries) points += e.clientId == p.client ? 1 : 0;
    ++tally_.waypointLists;
    if (points > waypointCapacity()) ++tally_.waypointsOverCapacity;
  }
}

const char* LoadRun::trade(Player& p) {
  sim::ClientState& c = clientOf(p.client);
  // Trading needs a base. A player in space spends this action on docking, counted as a move, and
  // can trade in a later one.
  if (!c.baseID) {
    const auto bases = basesIn(c.systemID);
    if (bases.empty()) return move(p);
    sim::dock(p.client, bases[pick(static_cast<int>(bases.size()))]->info->nickname);
    return "move";
  }
  sim::CharacterRecord& record = *sim::activeCharacter(p.client);
  CharacterMissions* missions = findMissions(fileOf(p));
  if (missions && !isEmpty(missions->activeTrade) && missions->activeTrade.destinationBaseId == c.baseID &&
      chance(80)) {
    // The delivery: the goods are on board, most of the time all that is missing.
    const TradeMission& mission = missions->activeTrade;
    // With 20 wanted and 15 delivered, 5 are missing and a part delivery brings 1 to 5. The
    // minimum of 1 keeps both the count and the range of pick above zero.
    const int missing = std::max(1, mission.amount - mission.delivered);
    const int count = chance(70) ? missing : 1 + pick(missing);
    // Put straight into the hold, so a delivery does not depend on an earlier purchase.
    record.cargo[CreateID(mission.good.nickname.c_str())] += count;
    tradeGood(p, mission.good.nickname, count);
    return "trade";
  }
  const auto& goods = sim::world().goods;
  if (goods.empty()) return "trade";
  auto good = goods.begin();
  std::advance(good, pick(static_cast<int>(goods.size())));
  // The index operator adds an entry of 0 for a good the player does not hold, so held is 0 and he
  // buys.
  const int held = record.cargo[good->first];
  // The sign tells tradeGood what to do: a positive count sells, here 1 up to all that is held,
  // and a negative one buys 1 to 20.
  if (held > 0 && chance(50))
    tradeGood(p, good->second.nickname, 1 + pick(held));
  else
    tradeGood(p, good->second.nickname, -(1 + pick(20)));
  return "trade";
}

const char* LoadRun::move(Player& p) {
  sim::ClientState& c = clientOf(p.client);
  if (c.baseID) {
    sim::launch(p.client);
    return "move";
  }
  CharacterMissions* missions = findMissions(fileOf(p));
  // Only the holder of a PVE mission heads for it; other players whose record shows the mission
  // move as if they had none.
  if (missions && !isEmpty(missions->activePve) && missions->activePve.holderName == p.name && chance(60)) {
    const PveMission& mission = missions->activePve;
    if (c.systemID != mission.systemId) {
      sim::jump(p.client, systemNickname(mission.systemId));
    } else {
      // Lands within 1000 of the mission's position along x and z, at its exact height.
      sim::fly(p.client, Vector{mission.position.x + pick(2000) - 1000.0f, mission.position.y,
                                mission.position.z + pick(2000) - 1000.0f});
    }
    return "move";
  }
  if (missions && !isEmpty(missions->activeTrade) && chance(50)) {
    const TradeMission& mission = missions->activeTrade;
    // The way to a delivery takes several actions: a jump to the system, then a docking, and the
    // sale once trade is drawn there.
    if (c.systemID != mission.destinationSystemId)
      sim::jump(p.client, systemNickname(mission.destinationSystemId));
    else
      sim::dock(p.client, mission.destinationBaseNickname);
    return "move";
  }
  const int r = pick(100);
  if (r < 40) {
    sim::fly(p.client,
             Vector{static_cast<float>(pick(40000) - 20000), 0.0f, static_cast<float>(pick(40000) - 20000)});
  } else if (r < 65) {
    const auto& systems = sim::world().systems;
    sim::jump(p.client, systems[pick(static_cast<int>(systems.size()))].info->nickname);
  } else {
    const auto bases = basesIn(c.systemID);
    if (!bases.empty()) sim::dock(p.client, bases[pick(static_cast<int>(bases.size()))]->info->nickname);
  }
  return "move";
}

const char* LoadRun::kill(Player& p) {
  sim::ClientState& c = clientOf(p.client);
  if (!c.shipID) return move(p);
  // Kept in a variable because c refers to the live client state, whose ship may change when this
  // one is destroyed.
  const uint own = c.shipID;
  const int r = pick(100);
  if (r < 50) {
    // Its own wave ships first, then any NPC ship in the system.
    const std::string file = fileOf(p);
    // The candidates are gathered first and one is destroyed after the loop, since removing a ship
    // during the loop could invalidate its iterator.
    std::vector<uint> mine, others;
    for (const auto& [id, s] : sim::world().ships) {
      if (s.owner || s.systemID != c.systemID) continue;
      const auto state = npcStates.find(id);
      (state != npcStates.end() && state->second.owner == file ? mine : others).push_back(id);
    }
    const std::vector<uint>& pool = !mine.empty() ? mine : others;
    if (!pool.empty()) killNpc(p, pool[pick(static_cast<int>(pool.size()))]);
  } else if (r < 72) {
    Player* victim = otherInSpace(p);
    if (!victim) return "kill";
    // One kill in ten has the cause DC_NONE, for which killPlayer expects no XP and enters no
    // player kill.
    killPlayer(p, *victim, chance(90) ? DC_GUN : DC_NONE, false);
  } else if (r < 80) {
    const sim::ShipState& ship = *sim::ship(own);
    // An NPC is placed 800 away just to strike the blow and is taken out again, so the death has a
    // killer that is no player.
    const uint npc = sim::placeNpc(c.systemID, Vector{ship.position.x + 800, 0, ship.position.z}, "li_n_grp");
    sim::destroyShip(own, npc, DC_GUN);
    kills_.deathWithoutPlayer(fileOf(p));
    sim::removeShip(npc);
    lastRemoval_ = timeInMS();
  } else if (r < 87) {
    // His own blow (a mine, a collision): a death no other player caused.
    sim::destroyShip(own, own, DC_GUN);
    kills_.deathWithoutPlayer(fileOf(p));
    ++tally_.ownBlows;
  } else {
    std::vector<uint> npcs;
    for (const auto& [id, s] : sim::world().ships)
      if (!s.owner) npcs.push_back(id);
    if (!npcs.empty()) {
      // The NPC goes without being killed, so no kill or XP is entered; only the time of the
      // removal is noted for the registry check.
      sim::removeShip(npcs[pick(static_cast<int>(npcs.size()))]);
      lastRemoval_ = timeInMS();
    }
  }
  return "kill";
}

bool LoadRun::tradeGood(Player& p, std::string good, int count, bool atLimit) {
  sim::ClientState& c = clientOf(p.client);
  sim::CharacterRecord& record = *sim::activeCharacter(p.client);
  // The server adds a sale's value after the plugin paid: a cash near the
  // limit is spent first, unless the sale is the payout at the limit.
  if (count > 0 && !atLimit && record.cash > kCashCeiling) sim::setCash(p.client, kCashCeiling);
  const CharacterMissions* missions = findMissions(fileOf(p));
  // A copy taken before the trade: the sale may complete the mission and clear the plugin's
  // record, while the trade book needs it as it was.
  const TradeMission mission = missions ? missions->activeTrade : TradeMission{};
  const uint base = c.baseID;
  const std::size_t from = sim::transcript().size();
  if (count > 0)
    sim::sell(p.client, good, count);
  else
    sim::buy(p.client, good, -count);
  bool completed = false;
  const auto& all = sim::transcript().events();
  // Looks only at events added since this trade began and only at chat to this player, so another
  // player's completion is not taken for his.
  for (std::size_t i = from; i < all.size(); ++i)
    completed = completed || (all[i].client == p.client && all[i].tag.rfind("chat ", 0) == 0 &&
                              all[i].text.rfind("Mission completed! Reward", 0) == 0);
  trades_.trade(fileOf(p), mission, base, CreateID(good.c_str()), count, completed);
  return completed;
}

void LoadRun::killNpc(Player& p, uint npc) {
  // The XP due is worked out before the ship is destroyed, from the state in which the kill finds
  // the killer.
  xp_.earned(fileOf(p), xp_.npcKillXp(fileOf(p)));
  sim::destroyShip(npc, clientOf(p.client).shipID, DC_GUN);
  kills_.npcKill(fileOf(p));
  lastRemoval_ = timeInMS();
}

void LoadRun::killPlayer(Player& killer, Player& victim, DamageCause cause, bool cheat) {
  const std::string& killerFile = fileOf(killer);
  const std::string& victimFile = fileOf(victim);
  // The pair has a direction: a victim who strikes back has a window of his own.
  const auto pair = std::make_pair(killerFile, victimFile);
  const std::vector<uint>& group = clientOf(killer.client).group;
  const bool grouped = std::find(group.begin(), group.end(), victim.client) != group.end();
  const uint64_t now = timeInMS();
  auto within = [&](const std::map<std::pair<std::string, std::string>, uint64_t>& windows,
                    unsigned seconds) {
    const auto it = windows.find(pair);
    // With 60 seconds and a kill at 100000 ms, one at 159999 is still within and one at 160000 is
    // not. A setting of 0 means no window at all.
    return seconds != 0 && it != windows.end() && now - it->second < uint64_t{seconds} * 1000;
  };
  // The rules in force: what the kill must earn.
  bool earns = cause != DC_NONE && (guards.pvpXpSameGroup || !grouped);
  if (earns && guards.pvpXpCooldown != 0) {
    earns = !within(xpWindows_, guards.pvpXpCooldown);
    // Only a kill that earns opens a new window; refused kills in between do not lengthen it.
    if (earns) xpWindows_[pair] = now;
  }
  // The judged rules: what the plugin must not have paid.
  const bool judgedRefuses = cause != DC_NONE && ((!options_.judged.pvpXpSameGroup && grouped) ||
                                                  within(paidWindows_, options_.judged.pvpXpCooldown));
  const uint victimShip = clientOf(victim.client).shipID;
  sim::setTarget(killer.client, victimShip);
  const std::size_t from = sim::transcript().size();
  sim::destroyShip(victimShip, clientOf(killer.client).shipID, cause);
  // A bounty is paid once the database has taken its claim: in write-behind
  // mode at the worker's answer, which the store's settle brings in, after
  // the worker's next try when the answer to a commit was lost.
  const auto carried = ledger_.open().find(victimFile);
  // Only a victim with an open bounty is worth the wait; other kills go on without it.
  if (carried != ledger_.open().end() && carried->second > 0) settleUntilWritten();
  if (cause != DC_NONE) kills_.playerKill(killerFile, victimFile);
  const auto& all = sim::transcript().events();
  // Taken after that wait, so that a bounty paid during it is among the events the ledger book
  // gets.
  const std::vector<sim::Event> events(all.begin() + static_cast<std::ptrdiff_t>(from), all.end());
  ledger_.kill(killer.name, victimFile, events);
  if (earns) xp_.earned(killerFile, 500);
  bool paid = false;
  for (const sim::Event& e : events)
    paid = paid || (e.client == killer.client && e.tag.rfind("chat ", 0) == 0 &&
                    e.text.rfind("Earned 500 XP!", 0) == 0);
  // This window follows what was really paid, while xpWindows_ follows what should be earned; the
  // judged rules measure from the last real payment.
  if (paid) paidWindows_[pair] = now;
  if (cheat) {
    exploits_.tried(Exploit::FriendsKillForXp);
    // A success needs both a payment and a judged rule that forbids it. Without the cheat flag
    // nothing is entered here, as ordinary kills are no attempts.
    if (paid && judgedRefuses) exploits_.succeeded(Exploit::FriendsKillForXp);
  }
}

bool LoadRun::playNow(Player& p) {
  if (!playing(p.client)) arrive(p);
  // arrive may stop in the character selection, so the character is then selected here. The result
  // is false if he is still not in play.
  if (!playing(p.client)) sim::selectCharacter(p.client, p.name);
  return playing(p.client);
}

void LoadRun::toSpace(Player& p) {
  if (clientOf(p.client).baseID) sim::launch(p.client);
}

void LoadRun::toSystem(Player& p, uint systemID) {
  // A docked player is launched first; one already in the wanted system makes no jump.
  toSpace(p);
  if (clientOf(p.client).systemID != systemID) sim::jump(p.client, systemNickname(systemID));
}

void LoadRun::dockAt(Player& p, uint baseID, uint systemID, const std::string& nickname) {
  // Nothing to do at the right base. From any other base toSystem launches him first, even within
  // the same system.
  if (clientOf(p.client).baseID == baseID) return;
  toSystem(p, systemID);
  sim::dock(p.client, nickname);
}

ExploitTally LoadRun::exploits() const {
  // Works on a copy, so repeated calls do not add the findings of the other books twice.
  ExploitTally all = exploits_;
  all.succeeded(Exploit::BuyBackAtDestination, trades_.unearned());
  all.succeeded(Exploit::JoinPveFromAfar, pve_.absentPaid());
  all.succeeded(Exploit::PayoutAtCreditLimit, money_.outOfRange());
  all.succeeded(Exploit::BuoyNamingOtherSystem, buoys_.underpaid());
  all.succeeded(Exploit::BuoysBeyondLimit, buoys_.beyondLimit());
  all.succeeded(Exploit::StationsBeyondLimit, stations_.beyondLimit());
  // For forged names the messages are the attempts: each one that named a forged character counts
  // as tried, and each of those that did not read whole as succeeded.
  all.tried(Exploit::ForgedNames, items_.withForged());
  all.succeeded(Exploit::ForgedNames, items_.brokenWithForged());
  return all;
}
