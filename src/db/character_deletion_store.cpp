/*
 * Deletes a character's rows from five tables as one write. deleteCharacterRows() submits a record
 * whose single value is the file name, and kWrites ties the record's kind to runDeleteRows(),
 * which binds that value to each statement in turn.
 */
#include "db/character_deletion_store.h"

#include "db/store_operation.h"

namespace {

// The tables that key a character's rows by his file name, bind: charfile.
constexpr const char* kDeleteRows[] = {
    "DELETE FROM mp_chars WHERE charfile = ?",   "DELETE FROM mp_kills WHERE charfile = ?",
    "DELETE FROM skills WHERE charfile = ?",     "DELETE FROM vexa_active_missions WHERE charfile = ?",
    "DELETE FROM bountyhunt WHERE charfile = ?",
};

void runDeleteRows(const StoreSession& db, const WriteRecord& record) {
  // Index 0 must match the order of values in deleteCharacterRows().
  const std::string& charfile = textValue(record, 0);
  for (const char* statement : kDeleteRows) db.update(statement, {charfile});
}

constexpr WriteStatement kWrites[] = {
    {WriteKind::characterDeleted, nullptr, runDeleteRows},
};

}  // namespace

WriteOutcome deleteCharacterRows(const std::string& charfile, const std::string& charname) {
  return submitWrite({WriteKind::characterDeleted, {charfile}, aboutCharacter(charfile, charname)});
}

std::span<const WriteStatement> characterDeletionWrites() {
  return kWrites;
}
