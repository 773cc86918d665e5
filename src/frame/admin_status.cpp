/*
 * Answers the status command by reading settings, counters and registry sizes from many parts of
 * the plugin and writing them as lines of one reply. statusCommand hands that reply to
 * reportSettings and reportDatabase in turn, so the order of the calls is the order of the lines.
 * reportDatabase stops early when no database is configured and adds the queue, worker and journal
 * lines only in write-behind mode. The code keeps no state of its own: the numbers are gathered
 * anew for each command.
 */
#include "frame/admin_status.h"

#include <cstddef>
#include <unordered_set>

#include "channel/client_channel.h"
#include "common/callback_boundary.h"
#include "common/guards.h"
#include "common/ledger.h"
#include "common/player.h"
#include "db/connection.h"
#include "db/database_ping.h"
#include "db/schema_version.h"
#include "db/server_identity.h"
#include "db/settings.h"
#include "db/write_behind.h"
#include "frame/plugin.h"
#include "frame/plugin_version.h"
#include "frame/settings.h"
#include "frame/startup.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

// Clients in game with a character selected.
std::size_t onlineCharacters() {
  std::size_t count = 0;
  // Client ids start at 1 and MAX_CLIENT_ID is itself a valid id, hence the inclusive bound.
  for (uint client = 1; client <= MAX_CLIENT_ID; ++client) {
    if (isPlayerInGame(client, false) && !activeCharacterName(client).empty()) ++count;
  }
  return count;
}

// The in-memory mission state in three numbers.
struct MissionCounts {
  std::size_t boards = 0;  // (character, base) pairs with at least one offer
  std::size_t trade = 0;   // accepted trade missions
  std::size_t pve = 0;     // accepted PvE missions and encounters
};

MissionCounts missionCounts() {
  MissionCounts counts;
  for (const auto& [charfile, missions] : missionsByCharacter) {
    // One set per character, so a base offering both kinds counts once. With trade offers at bases
    // 5 and 7 and PvE offers at 7 the character adds 2, not 3; another character with offers at
    // base 7 adds its own 1. Bases whose offer list is empty are left out.
    std::unordered_set<uint> bases;
    for (const auto& [base, offers] : missions.tradeOffers)
      if (!offers.empty()) bases.insert(base);
    for (const auto& [base, offers] : missions.pveOffers)
      if (!offers.empty()) bases.insert(base);
    counts.boards += bases.size();
    if (!isEmpty(missions.activeTrade)) ++counts.trade;
    if (!isEmpty(missions.activePve)) ++counts.pve;
  }
  return counts;
}

// "12.3 ms" from nanoseconds, to a tenth of a millisecond.
std::wstring milliseconds(int64_t nanos) {
  // Integer division cuts off and does not round: 12,390,000 ns gives 123 tenths, shown as 12.3
  // ms, and anything under 100,000 ns shows as 0.0 ms.
  const int64_t tenths = nanos / 100'000;
  return formatText(L"{}.{} ms", tenths / 10, tenths % 10);
}

// The switch has no default, which lets a compiler warn when WorkerState gains a value without a
// name here; the "?" at the end covers a value outside the enum.
const wchar_t* workerStateName(WorkerState state) {
  switch (state) {
    case WorkerState::running:
      return L"running";
    case WorkerState::waitingForDatabase:
      return L"waiting for the database";
    case WorkerState::stopping:
      return L"stopping";
    case WorkerState::stopped:
      return L"stopped";
  }
  return L"?";
}

// "3 d 04:05:06" from nanoseconds.
std::wstring duration(int64_t nanos) {
  // Whole seconds are split by division and remainder. 273,906 s gives 3 days, 76 hours % 24 = 4,
  // 4565 minutes % 60 = 5 and 6 seconds: "3 d 04:05:06". Only the days can grow without limit.
  const int64_t seconds = nanos / 1'000'000'000;
  const auto twoDigits = [](int64_t n) { return (n < 10 ? L"0" : L"") + std::to_wstring(n); };
  return formatText(L"{} d {}:{}:{}", seconds / 86400, twoDigits(seconds / 3600 % 24),
                    twoDigits(seconds / 60 % 60), twoDigits(seconds % 60));
}

// The settings in force that are not the database's.
void reportSettings(AdminReply& reply) {
  // An empty path means no log file, so size and count are left out then. The shift by 20 turns
  // bytes into whole MiB: 10,485,760 becomes 10.
  const std::string log = logPath();
  if (log.empty())
    reply.line(L"log file: none");
  else
    reply.line(formatText(L"log file: {} (a new file after {} MiB, {} files kept)", stows(log),
                          logFileBytes() >> 20, logFilesKept()));
  reply.line(consoleDebugShown() ? L"console: every line" : L"console: without the lines that trace events");
  const std::wstring set = guardsSet();
  reply.line(set.empty() ? std::wstring(L"guards: none (every guard at its default)") : L"guards: " + set);
  reply.line(ledgerEnabled ? L"ledger: on" : L"ledger: off");
}

void reportDatabase(AdminReply& reply) {
  // Without a configured database the report ends here, before the ping and the other database
  // calls.
  if (!databaseReady) {
    reply.line(L"database: not configured (no complete [SQL] section)");
    return;
  }
  reply.line(L"database: " + stows(databaseAddress()));
  reply.line(L"database schema: " + schemaVersionText());
  reply.line(L"connection mode: " + stows(connectionModeName()));
  reply.line(formatText(L"time limits: {} s to connect, {} s for an answer", SQLConnectTimeout.count(),
                        SQLReadTimeout.count()));
  // The queue, the worker and the journal have something to tell only in write-behind mode;
  // otherwise the report goes straight on to the ping.
  if (writeBehindActive()) {
    reply.line(formatText(L"write queue: {} operations waiting (at most {})", queuedStoreOperations(),
                          SQLWriteQueueLimit) +
               (writeBehindWaitsForDatabase() ? L", tried again until the database answers" : L""));
    reply.line(formatText(L"write worker: {}, {} writes in {} commits since it started",
                          workerStateName(writeBehindState()), writeBehindWritesCommitted(),
                          writeBehindCommits()));
    reply.line(formatText(L"write sequence: {} queued, {} applied, as server {}", lastQueuedSequence(),
                          appliedSequence(), stows(serverIdentity())));
    // An empty optional means that no journal is kept, which gets a line of its own. The part
    // about notes appears only when there are some.
    if (const std::optional<WriteJournalState> journal = writeJournalState())
      reply.line(formatText(L"write journal: {} writes", journal->records) +
                 (journal->notes ? formatText(L" and {} notes of characters", journal->notes) : L"") +
                 formatText(L" ({} bytes) in {}, made durable within {} ms", journal->bytes,
                            stows(journal->path), SQLJournalSyncMs.count()));
    else
      reply.line(L"write journal: none (a crash of the server loses the writes still queued)");
  }
  // The ping is made once and its result used for both the answer and the round trip, so the two
  // lines belong to the same try. The round trip is shown also when no answer came.
  const DatabasePing ping = pingDatabase();
  if (ping.answered) {
    reply.line(L"database answers: yes");
  } else {
    reply.line(L"database answers: no" + (ping.error.empty() ? L"" : L" (" + stows(ping.error) + L")"));
    // fromMemory is called only when the ping failed in write-behind mode, where operations may
    // still be waiting in the queue.
    if (writeBehindActive()) reply.fromMemory();
  }
  reply.line(L"database round trip: " + milliseconds(ping.roundTripNanos));
  reply.line(formatText(L"database errors since the start: {}", reportedSqlErrors()));
  if (!lastReportedSqlError().empty()) reply.line(L"last database error: " + lastReportedSqlError());
}

}  // namespace

void statusCommand(AdminReply& reply, AdminArguments arguments) {
  if (!arguments.empty()) return reply.error(L"usage: vexa status");
  reply.line(pluginEnabled ? L"plugin: enabled" : L"plugin: disabled");
  if (!disabledReason().empty()) reply.line(L"why disabled: " + disabledReason());
  reply.line(std::wstring(L"version: ") + kPluginVersion);
  reply.line(L"up: " + duration(nanosSinceStartUp()) + L" since the plugin was loaded");
  reply.line(L"settings file: " + stows(kSettingsPath));
  reportSettings(reply);
  reportDatabase(reply);
  // One walk over the missions fills all three numbers, so it is made once ahead of the lines that
  // use them.
  const MissionCounts missions = missionCounts();
  reply.line(formatText(L"online characters: {}", onlineCharacters()));
  reply.line(formatText(L"mission boards: {}", missions.boards));
  reply.line(formatText(L"active trade missions: {}", missions.trade));
  reply.line(formatText(L"active PvE missions: {}", missions.pve));
  reply.line(formatText(L"NPC registry entries: {}", npcStates.size()));
  reply.line(formatText(L"pending launcher messages: {}", pendingMessages.size()));
  reply.line(formatText(L"waypoints: {}", waypointEntries.size()));
  reply.line(formatText(L"errors caught since the load: {}", unexpectedErrorCount()));
  if (!lastUnexpectedError().empty()) reply.line(L"last error: " + lastUnexpectedError());
  reply.ok();
}
