/*
 * Reads the highest recorded migration and words it for two uses: a status text that is never
 * empty, and a console line that is empty when the versions match or nothing could be read. Each
 * read replaces the one remembered reading, which the status text draws on, while the console line
 * works from the reading passed in.
 */
#include "db/schema_version.h"

#include "db/store_operation.h"

namespace {
RecordedSchemaVersion lastReading;
}

const RecordedSchemaVersion& lastSchemaVersion() {
  return lastReading;
}

std::wstring schemaVersionText() {
  if (!lastReading.read) return L"not read";
  const std::wstring needs = L", VEXA needs " + std::to_wstring(kSchemaVersion);
  if (!lastReading.hasVersionTable) return L"none (the database has no version table)" + needs;
  return std::to_wstring(lastReading.version) + needs;
}

RecordedSchemaVersion readSchemaVersion() {
  // One statement: a database without the version table answers it with
  // "no such table", which is an answer, not an error.
  return lastReading = runStoreOperationOr(
             [](const sql::SQLException& error) {
               RecordedSchemaVersion recorded;
               // The address comparison keeps the not-configured error out of this branch whatever
               // its code, so it is not mistaken for a database without a version table.
               if (error.getErrorCode() == 1146 && &error != &notConfiguredError()) {  // ER_NO_SUCH_TABLE
                 recorded.read = true;
                 return recorded;
               }
               reportSqlError(error);
               return recorded;
             },
             [](StoreSession& session) {
               RecordedSchemaVersion recorded;
               recorded.read = true;
               recorded.hasVersionTable = true;
               // MAX over an empty table is NULL, which COALESCE turns into 0.
               recorded.version =
                   session.query("SELECT COALESCE(MAX(version), 0) FROM vexa_schema_migrations", {},
                                 [](sql::ResultSet& rows) { return rows.next() ? rows.getInt(1) : 0; });
               return recorded;
             });
}

std::wstring schemaVersionLine(const RecordedSchemaVersion& recorded) {
  if (!recorded.read) return {};
  const std::wstring needs = L", VEXA needs " + std::to_wstring(kSchemaVersion) + L": ";
  if (!recorded.hasVersionTable)
    return L"database schema without a version" + needs + L"run vexa-db migrate\n";
  // With kSchemaVersion at 6, a recorded 4 asks for the migration and a recorded 7 for a newer
  // VEXA.
  if (recorded.version == kSchemaVersion) return {};
  const std::wstring start = L"database schema " + std::to_wstring(recorded.version) + needs;
  if (recorded.version > kSchemaVersion) return start + L"update VEXA\n";
  return start + L"run vexa-db migrate\n";
}
