/*
 * Turns a write record into database work by looking its kind up in one table gathered from the
 * stores. submitWrite either queues the record or runs it at once through applyWrite, which takes
 * its statement or function from that table. The observer and the refusal handlers are shared
 * state set through the setters here; submitWrite and noteCommittedWrite tell the observer of
 * writes, and answerRefusedWrite tells it of refusals before a handler or the console answers.
 */
#include "db/store_writes.h"

#include <array>
#include <stdexcept>

#include "db/account_store.h"
#include "db/bounty_store.h"
#include "db/character_deletion_store.h"
#include "db/db_text.h"
#include "db/ledger_store.h"
#include "db/mission_store.h"
#include "db/progress_store.h"
#include "db/store_operation.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "platform/host.h"
#include "util/console.h"
#include "util/operator_text.h"
#include "util/text_format.h"

namespace {

// One more than the last kind, so that kLastWriteKind itself is a valid index.
constexpr std::size_t kKinds = kLastWriteKind + 1;

// Every store's write statements by kind; built once.
const std::array<const WriteStatement*, kKinds>& writeTable() {
  static const std::array<const WriteStatement*, kKinds> table = [] {
    std::array<const WriteStatement*, kKinds> byKind{};
    // Kinds that no store lists stay null; if two stores listed the same kind, the later one here
    // would win. The table keeps pointers, so the stores' entries must outlive it.
    for (std::span<const WriteStatement> store :
         {progressWrites(), bountyWrites(), accountWrites(), systemWrites(), ledgerWrites(), missionWrites(),
          characterDeletionWrites()})
      for (const WriteStatement& entry : store) byKind[static_cast<std::size_t>(entry.kind)] = &entry;
    return byKind;
  }();
  return table;
}

const WriteStatement& entryOf(WriteKind kind) {
  const WriteStatement* entry = writeStatementOf(kind);
  if (!entry) throw std::invalid_argument(std::string("no statement for ") + writeKindName(kind));
  return *entry;
}

// Set during the statics' start (memory registers itself), so these must be
// in place before any of them runs.
constinit WriteObserver observer;
constinit std::array<RefusalHandler, kKinds> refusalHandlers{};
constinit RefusalHandler defaultRefusalHandler = nullptr;

}  // namespace

const WriteStatement* writeStatementOf(WriteKind kind) {
  const auto index = static_cast<std::size_t>(kind);
  return index < kKinds ? writeTable()[index] : nullptr;
}

void applyWrite(const StoreSession& db, const WriteRecord& record) {
  const WriteStatement& entry = entryOf(record.kind);
  // A function takes precedence; the statement may then be null and is not read.
  if (entry.run) {
    entry.run(db, record);
    return;
  }
  db.update(entry.statement, record.values);
}

WriteOutcome submitWrite(WriteRecord record) {
  // Nothing is tried, queued or journaled without a database to write to.
  if (!databaseReady) return WriteOutcome::refused;
  if (writeBehindActive()) {
    // The observer must come first: the next line moves the record away.
    if (observer.written) observer.written(record);
    queueWrite(std::move(record));
    return WriteOutcome::queued;
  }
  // The work returns true, so a false result can only be the failure value given below.
  const auto run = [&](StoreSession& db) {
    applyWrite(db, record);
    return true;
  };
  // The store operation catches only sql::SQLException, so WriteNotCovered passes through it,
  // rolling back an open transaction on the way, and is answered here. The std::invalid_argument
  // of entryOf is not caught and reaches the caller.
  try {
    // A write of several statements is whole or not at all.
    const bool stored =
        entryOf(record.kind).run ? runStoreTransaction(false, run) : runStoreOperation(false, run);
    return stored ? WriteOutcome::stored : WriteOutcome::refused;
  } catch (const WriteNotCovered& notCovered) {
    consoleWarning(notCoveredLine(notCovered.what()));
    return WriteOutcome::refused;
  }
}

std::wstring notCoveredLine(const std::string& what) {
  return L"VEXA: " + escapeControls(wideFromDb(what)) + L"\n";
}

void setWriteObserver(WriteObserver newObserver) {
  observer = newObserver;
}

void noteCommittedWrite(const WriteRecord& record) {
  if (observer.written && writeBehindActive()) observer.written(record);
}

// A null handler puts the kind back on the default answer.
void setRefusalHandler(WriteKind kind, RefusalHandler handler) {
  refusalHandlers[static_cast<std::size_t>(kind)] = handler;
}

void answerRefusedWrite(const WriteRecord& record) {
  if (observer.refused) observer.refused(record);
  if (RefusalHandler handler = refusalHandlers[static_cast<std::size_t>(record.kind)]) {
    handler(record);
  } else if (defaultRefusalHandler) {
    defaultRefusalHandler(record);
  } else {
    consoleError(refusedWriteLine(record));
  }
}

void setDefaultRefusalHandler(RefusalHandler handler) {
  defaultRefusalHandler = handler;
}

std::wstring refusedWriteLine(const WriteRecord& record) {
  const WriteAbout& about = record.about;
  std::wstring line = L"VEXA: the database refused " + stows(writeKindName(record.kind));
  if (!about.charname.empty())
    line += L" for " + escapeControls(wideFromDb(about.charname));
  else if (!about.charfile.empty())
    line += L" for the character of file " + escapeControls(wideFromDb(about.charfile));
  // Zero amounts are left out, negative ones are shown. 200 credits and 50 XP give " (200 credits,
  // 50 XP)", 50 XP alone " (50 XP)", and neither gives no brackets.
  std::wstring amounts;
  if (about.credits != 0) amounts += formatText(L"{} credits", about.credits);
  if (about.xp != 0) amounts += (amounts.empty() ? L"" : L", ") + formatText(L"{} XP", about.xp);
  if (!amounts.empty()) line += L" (" + amounts + L")";
  return line + L"; it is not stored\n";
}
