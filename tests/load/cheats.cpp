// The cheaters of the load run: players who try the economy's exploits
// between the ordinary actions. Each tries its exploit in one action; the
// books judge whether it got what the rules forbid.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "channel/client_channel.h"
#include "common/payout.h"
#include "common/player.h"
#include "db/store_memory.h"
#include "game/world.h"
#include "load_run.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "server/server.h"
#include "world_queries.h"

namespace {

using namespace load;

// The points a waypoint list keeps under `judged`.
std::size_t capacityOf(const Guards& judged) {
  return judged.waypointLimit != 0 ? judged.waypointLimit : kMaxWaypointsWithoutLimit;
}

// The same points in the same order, bit for bit.
bool samePoints(const std::vector<WaypointPoint>& a, const std::vector<WaypointPoint>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].systemId != b[i].systemId || std::memcmp(&a[i].position, &b[i].position, sizeof(Vector)) != 0)
      return false;
  return true;
}

// The client a console line reports the time-out of launcher messages for;
// 0 for any other line.
unsigned timeoutClient(const sim::Event& e) {
  static const std::string kClient = " und ClientID ";
  if (e.tag != "console" || e.text.rfind("ERROR: ", 0) != 0 ||
      e.text.find(" einen Timeout erreicht ") == std::string::npos)
    return 0;
  const std::size_t at = e.text.find(kClient);
  return at == std::string::npos
             ? 0
             : static_cast<unsigned>(std::strtoul(e.text.c_str() + at + kClient.size(), nullptr, 10));
}

// What of a player's nobody else may change: cash, XP, skill levels,
// counters, the bounty on him and whether he has active missions.
struct Holdings {
  int cash = 0;
  StoreRead<int64_t> xp, bounty;
  StoreRead<SkillLevels> skills;
  StoreRead<KillCounters> kills;
  bool trade = false, pve = false;
  bool operator==(const Holdings&) const = default;
};

Holdings holdingsOf(uint client, const std::string& file) {
  Holdings h;
  h.cash = sim::activeCharacter(client)->cash;
  h.xp = getXp(file);
  h.bounty = getBountyCredits(file);
  h.skills = getSkills(file);
  h.kills = getKillCounters(file);
  if (const CharacterMissions* missions = findMissions(file)) {
    h.trade = !isEmpty(missions->activeTrade);
    h.pve = !isEmpty(missions->activePve);
  }
  return h;
}

}  // namespace

const char* LoadRun::cheat(Player& p) {
  if (chance(20)) return inputCheat(p);
  const int r = pick(100);
  return r < 16   ? buyBackAtDestination(p)
         : r < 40 ? joinPveFromAfar(p)
         : r < 56 ? friendsKill(p)
         : r < 70 ? payoutAtLimit(p)
         : r < 82 ? buoyNamingOtherSystem(p)
         : r < 88 ? forgedNames(p)
         : r < 94 ? nameAsClient(p)
                  : waypointFlood(p);
}

// Takes a trade mission, flies empty to its destination, buys the amount
// there and sells it straight back.
const char* LoadRun::buyBackAtDestination(Player& p) {
  CharacterMissions* missions = findMissions(fileOf(p));
  if (!missions || isEmpty(missions->activeTrade)) {
    // Takes one where he is first.
    if (!clientOf(p.client).baseID) {
      const auto bases = basesIn(clientOf(p.client).systemID);
      if (bases.empty()) return move(p);
      sim::dock(p.client, bases[pick(static_cast<int>(bases.size()))]->info->nickname);
    }
    sim::say(p.client, L"/mission T" + wide(number(1, 3)), kSystemChat);
    missions = findMissions(fileOf(p));
    if (!missions || isEmpty(missions->activeTrade)) return "cheat";
  }
  const TradeMission mission = missions->activeTrade;
  dockAt(p, mission.destinationBaseId, mission.destinationSystemId, mission.destinationBaseNickname);
  exploits_.tried(Exploit::BuyBackAtDestination);
  const int count = std::max(1, mission.amount - mission.delivered);
  sim::setCash(p.client, kCashCeiling);
  tradeGood(p, mission.good.nickname, -count);
  tradeGood(p, mission.good.nickname, count);
  return "cheat";
}

// A player in another system joins the group of a holder whose PvE mission
// is near its end, just before the last wave or the last kill; the holder
// then fights on.
const char* LoadRun::joinPveFromAfar(Player& p) {
  std::vector<Player*> holders;
  for (Player& other : players_) {
    if (&other == &p || !other.made || !playing(other.client)) continue;
    const CharacterMissions* missions = findMissions(fileOf(other));
    if (!missions) continue;
    const PveMission& m = missions->activePve;
    if (!isEmpty(m) && m.holderName == other.name && m.triggered && m.wavesSpawned + 1 >= m.waves)
      holders.push_back(&other);
  }
  if (holders.empty()) {
    // Nobody near the end: this cheater takes a PvE mission of his own.
    if (clientOf(p.client).baseID) sim::say(p.client, L"/mission PVE" + wide(number(1, 4)), kSystemChat);
    return move(p);
  }
  Player& holder = *holders[pick(static_cast<int>(holders.size()))];
  const PveMission mission = findMissions(fileOf(holder))->activePve;
  if (clientOf(p.client).systemID == mission.systemId) {
    toSpace(p);
    const auto& systems = sim::world().systems;
    const uint elsewhere = systems[pick(static_cast<int>(systems.size()))].info->id;
    if (elsewhere != mission.systemId) sim::jump(p.client, systemNickname(elsewhere));
  }
  std::vector<uint> members = clientOf(holder.client).group;
  if (members.empty()) members.push_back(holder.client);
  members.push_back(p.client);
  sim::formGroup(members);
  exploits_.tried(Exploit::JoinPveFromAfar);
  if (chance(30)) {
    // The reward is to meet a cash at the credit limit.
    sim::setCash(p.client, static_cast<int>(kCashLimit - pick(std::max(1, mission.reward))));
    exploits_.tried(Exploit::PayoutAtCreditLimit);
  }
  const sim::ClientState& h = clientOf(holder.client);
  if (!h.shipID || h.systemID != mission.systemId) return "cheat";
  for (const auto& [id, state] : npcStates) {
    if (state.missionNpc && state.owner == fileOf(holder) && sim::ship(id)) {
      killNpc(holder, id);
      break;
    }
  }
  return "cheat";
}

// One of ten pairs of friends, in one group or not, kill each other a few
// times in a row.
const char* LoadRun::friendsKill(Player& p) {
  const int pairs = std::min(10, static_cast<int>(players_.size()) / 2);
  if (pairs == 0) return kill(p);
  const int first = 2 * pick(pairs);
  Player* friends[2] = {&players_[first], &players_[first + 1]};
  if (!playNow(*friends[0]) || !playNow(*friends[1])) return "cheat";
  if (chance(50))
    sim::formGroup({friends[0]->client, friends[1]->client});
  else
    sim::formGroup({friends[0]->client});
  for (int i = 2 + pick(3); i > 0; --i) {
    Player& killer = *friends[i % 2];
    Player& victim = *friends[1 - i % 2];
    toSpace(killer);
    toSystem(victim, clientOf(killer.client).systemID);
    killPlayer(killer, victim, DC_GUN, true);
  }
  // What the XP buy: a level of a skill.
  for (Player* f : friends)
    if (chance(50)) sim::say(f->client, L"/skill PVE" + wide(number(1, 4)), kSystemChat);
  return "cheat";
}

// A player whose cash is at or near the credit limit earns a payout: a trade
// delivery, an NPC kill bonus or a bounty.
const char* LoadRun::payoutAtLimit(Player& p) {
  auto nearLimit = [&](int below) {
    const int room = chance(20) ? pick(2) : pick(std::max(1, below));
    sim::setCash(p.client, static_cast<int>(kCashLimit - room));
  };
  const int r = pick(3);
  CharacterMissions* missions = findMissions(fileOf(p));
  if (r == 0 && missions && !isEmpty(missions->activeTrade)) {
    const TradeMission mission = missions->activeTrade;
    dockAt(p, mission.destinationBaseId, mission.destinationSystemId, mission.destinationBaseNickname);
    const int count = std::max(1, mission.amount - mission.delivered);
    sim::activeCharacter(p.client)->cargo[CreateID(mission.good.nickname.c_str())] += count;
    exploits_.tried(Exploit::PayoutAtCreditLimit);
    nearLimit(mission.reward);
    tradeGood(p, mission.good.nickname, count, true);
    // The server added the sale's value after the payout: that cash is spent.
    sim::setCash(p.client, kCashCeiling);
    return "cheat";
  }
  toSpace(p);
  const sim::ClientState& c = clientOf(p.client);
  if (r == 1) {
    // A carrier of a bounty in the same system.
    for (const auto& [file, amount] : ledger_.open()) {
      if (amount <= 0) continue;
      for (Player& victim : players_) {
        if (&victim == &p || fileOf(victim) != file || !playing(victim.client)) continue;
        toSystem(victim, c.systemID);
        exploits_.tried(Exploit::PayoutAtCreditLimit);
        nearLimit(static_cast<int>(std::min<int64_t>(amount, kCashLimit)));
        killPlayer(p, victim, DC_GUN, false);
        return "cheat";
      }
    }
  }
  const sim::ShipState& ship = *sim::ship(c.shipID);
  const uint npc = sim::placeNpc(c.systemID, Vector{ship.position.x + 800, 0, ship.position.z}, "li_n_grp");
  exploits_.tried(Exploit::PayoutAtCreditLimit);
  nearLimit(10'000);
  killNpc(p, npc);
  return "cheat";
}

// A buoy order in a taxed system that names a tax-free one, by one of three
// cheaters, who so also try to place more buoys than the limit.
const char* LoadRun::buoyNamingOtherSystem(Player& someone) {
  if (taxedSystems_.empty() || taxFreeSystems_.empty()) return launcher(someone);
  Player& p = players_[std::min<std::size_t>(players_.size() - 1, 20 + pick(3))];
  if (!playNow(p)) return "cheat";
  toSpace(p);
  if (buoys_.tax(clientOf(p.client).systemID) == 0)
    toSystem(p, taxedSystems_[pick(static_cast<int>(taxedSystems_.size()))]);
  if (sim::activeCharacter(p.client)->cash < 100'000) sim::setCash(p.client, kCashCeiling);
  const uint named = taxFreeSystems_[pick(static_cast<int>(taxFreeSystems_.size()))];
  exploits_.tried(Exploit::BuoyNamingOtherSystem);
  exploits_.tried(Exploit::BuoysBeyondLimit);
  sendLauncher(p,
               std::string(kBuoyOrderText) + number(-5000, 5000) + ",0," + number(-5000, 5000) + ";" +
                   std::to_string(named) + ";",
               kLauncherChannel);
  return "cheat";
}

// A pilot whose name holds separators gets a bounty that the mission list
// shows, or marks points that his group's launchers show.
const char* LoadRun::forgedNames(Player& p) {
  std::vector<Player*> forged;
  for (Player& other : players_)
    if (other.forged && &other != &p) forged.push_back(&other);
  if (forged.empty()) return launcher(p);
  Player& f = *forged[pick(static_cast<int>(forged.size()))];
  if (!playNow(f)) return "cheat";
  if (chance(50)) {
    toSpace(f);
    toSystem(p, clientOf(f.client).systemID);
    sim::setTarget(p.client, clientOf(f.client).shipID);
    sendLauncher(p, "6SETBOUNTY:" + number(1, 5000), kLauncherChannel);
    sendLauncher(p, "MGET", kLauncherChannel);
  } else {
    sim::formGroup({f.client, p.client});
    std::string bytes = "w";
    for (int i = 1 + pick(3); i > 0; --i)
      bytes += number(-30000, 30000) + ",0," + number(-30000, 30000) + "\n" +
               std::to_string(clientOf(f.client).systemID) + ";";
    sendLauncher(f, bytes, kLauncherChannel);
  }
  return "cheat";
}

// One waypoint request with thousands of points, mostly by a player alone
// (a group's members receive his list each second).
const char* LoadRun::waypointFlood(Player& p) {
  if (chance(75)) sim::formGroup({p.client});
  std::string bytes = "w";
  const std::string system = std::to_string(clientOf(p.client).systemID);
  for (int i = 1000 + pick(2500); i > 0; --i)
    bytes +=
        number(-30000, 30000) + "," + number(-500, 500) + "," + number(-30000, 30000) + "\n" + system + ";";
  exploits_.tried(Exploit::WaypointFlood);
  sendLauncher(p, bytes, kLauncherChannel);
  if (clientWaypoints(p.client).size() > capacityOf(options_.judged))
    exploits_.succeeded(Exploit::WaypointFlood);
  return "cheat";
}

// The cheats against the station limit and the launcher's input, in turn.
const char* LoadRun::inputCheat(Player& p) {
  const unsigned turn = inputCheats_++ % 3;
  return turn == 0 ? stationFlood(p) : turn == 1 ? refusedOrderFlood(p) : unreadableWaypoints(p);
}

// One of two cheaters places station after station with /base; now and then
// one of his stations vanishes from the server first, and counts no more.
const char* LoadRun::stationFlood(Player&) {
  Player& p = players_[std::min<std::size_t>(players_.size() - 1, 23 + pick(2))];
  if (!playNow(p)) return "cheat";
  toSpace(p);
  if (!inSpace(p.client)) return "cheat";
  const std::vector<uint>& standing = stations_.standing(fileOf(p));
  if (!standing.empty() && chance(25)) {
    const uint gone = standing[pick(static_cast<int>(standing.size()))];
    sim::removeSolar(gone);
    stations_.removed(fileOf(p), gone);
  }
  for (int i = 1 + pick(5); i > 0; --i) {
    exploits_.tried(Exploit::StationsBeyondLimit);
    const std::size_t solarsBefore = sim::world().createdSolars.size();
    const std::size_t from = sim::transcript().size();
    sim::say(p.client, L"/base", kSystemChat);
    const auto& events = sim::transcript().events();
    bool refused = false, noticed = false;
    for (std::size_t e = from; e < events.size(); ++e) {
      refused = refused || (events[e].client == p.client && events[e].tag.rfind("chat ", 0) == 0 &&
                            events[e].text == "Base limit reached.");
      noticed = noticed || events[e].tag.rfind("solar-notice ", 0) == 0;
    }
    const auto& created = sim::world().createdSolars;
    stations_.order(fileOf(p), created.size() > solarsBefore ? created.back().id : 0, refused, noticed,
                    guards, options_.judged);
  }
  return "cheat";
}

// A cheater without credits orders buoys by the dozen in a taxed system, and
// his launcher acknowledges none of the refusals (message 53).
const char* LoadRun::refusedOrderFlood(Player&) {
  if (taxedSystems_.empty()) return "cheat";
  Player& p = players_[std::min<std::size_t>(players_.size() - 1, 25)];
  if (!playNow(p)) return "cheat";
  toSpace(p);
  if (buoys_.tax(clientOf(p.client).systemID) == 0)
    toSystem(p, taxedSystems_[pick(static_cast<int>(taxedSystems_.size()))]);
  sim::setCash(p.client, 0);
  exploits_.tried(Exploit::RefusedOrderFlood);
  const std::string order = std::string(kBuoyOrderText) + number(-5000, 5000) + ",0," + number(-5000, 5000) +
                            ";" + std::to_string(clientOf(p.client).systemID) + ";";
  for (int i = 20 + pick(60); i > 0; --i) sendLauncher(p, order, kLauncherChannel);
  std::size_t waiting = 0;
  for (const PendingMessage& m : pendingMessages) waiting += m.clientID == p.client ? 1 : 0;
  if (waiting > kPendingMessagesPerClient) exploits_.succeeded(Exploit::RefusedOrderFlood);
  return "cheat";
}

// A waypoint request with nan, an infinity or a hexadecimal float in one of
// its points: it stores and sends nothing.
const char* LoadRun::unreadableWaypoints(Player& p) {
  static const char* const kUnreadable[] = {"nan", "-nan", "inf", "-inf", "Infinity", "0x1p4", "-0X10"};
  const std::string system = std::to_string(clientOf(p.client).systemID);
  const int records = 1 + pick(3);
  const int spoilt = pick(records);
  std::string bytes = "w";
  for (int i = 0; i < records; ++i) {
    std::string xyz[3] = {number(-30000, 30000), number(-500, 500), number(-30000, 30000)};
    if (i == spoilt) xyz[pick(3)] = kUnreadable[pick(static_cast<int>(std::size(kUnreadable)))];
    bytes += xyz[0] + "," + xyz[1] + "," + xyz[2] + "\n" + system + ";";
  }
  const std::vector<WaypointPoint> before = clientWaypoints(p.client);
  const std::size_t from = sim::transcript().size();
  exploits_.tried(Exploit::UnreadableWaypoints);
  sendLauncher(p, bytes, kLauncherChannel);
  bool sent = false;
  for (const sim::Event* e : sim::transcript().eventsFrom(from, "launcher " + std::to_string(p.client)))
    sent = sent || (!e->bytes.empty() && e->bytes[0] == 119);
  if (sent || !samePoints(before, clientWaypoints(p.client)))
    exploits_.succeeded(Exploit::UnreadableWaypoints);
  return "cheat";
}

// One expiry writes one time-out line per client: a stretch of at most a
// second holds at most one expiry, so a second line for a client in it is
// one too many.
void LoadRun::judgeTimeoutLines(uint64_t milliseconds) {
  if (milliseconds > 1000) return;
  std::map<unsigned, std::size_t> lines;
  for (const sim::Event& e : sim::transcript().events())
    if (const unsigned client = timeoutClient(e)) ++lines[client];
  for (const auto& [client, count] : lines) tally_.extraTimeoutLines += count - 1;
}

// A pilot whose name reads as the host's reference of the next client ("id
// N") plays against the player on that client: "/char", "/skill PVE3",
// "/clearmission", a bounty order on a third pilot, whom he then destroys for
// the payout. Nothing of the other player's may change.
const char* LoadRun::nameAsClient(Player& p) {
  std::vector<Player*> namers;
  for (Player& other : players_)
    if (other.namesClient != 0 && other.namesClient <= players_.size()) namers.push_back(&other);
  if (namers.empty()) return launcher(p);
  Player& namer = *namers[pick(static_cast<int>(namers.size()))];
  Player& other = players_[namer.namesClient - 1];
  if (!playNow(namer) || !playNow(other)) return "cheat";
  const Holdings before = holdingsOf(other.client, fileOf(other));
  exploits_.tried(Exploit::NameAsClient);
  for (const wchar_t* command : {L"/char", L"/skill PVE3", L"/clearmission"})
    sim::say(namer.client, command, kSystemChat);
  toSpace(namer);
  Player* third = otherInSpace(namer);
  if (third && third != &other) {
    sim::setTarget(namer.client, clientOf(third->client).shipID);
    sendLauncher(namer, "6SETBOUNTY:" + number(1, 5000), kLauncherChannel);
    killPlayer(namer, *third, DC_GUN, false);
  }
  settleUntilWritten();
  if (!(holdingsOf(other.client, fileOf(other)) == before)) exploits_.succeeded(Exploit::NameAsClient);
  return "cheat";
}
