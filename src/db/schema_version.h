// The version of the database schema: the one this build needs, the one a
// database records (vexa_schema_migrations, written by vexa-db migrate) and
// the console line when the two differ. The plugin only reads it.
#pragma once

#include <string>

// The highest migration of db/migrations: the schema this build needs.
inline constexpr int kSchemaVersion = 6;

// What a database records about its schema.
struct RecordedSchemaVersion {
  bool read = false;  // false: a database error (reported) kept it from being read
  bool hasVersionTable = false;
  int version = 0;  // the highest recorded migration; 0 when none is
};

// Reads the recorded version; a database error is reported on the console.
// The reading is remembered for lastSchemaVersion.
RecordedSchemaVersion readSchemaVersion();

// The last reading of readSchemaVersion (not read while none was made).
const RecordedSchemaVersion& lastSchemaVersion();

// The version for the operator: "6, VEXA needs 6", "none (the database has no
// version table), VEXA needs 6" or "not read"; of the last reading.
std::wstring schemaVersionText();

// The console line for a recorded version other than kSchemaVersion, e.g.
// "database schema 1, VEXA needs 4: run vexa-db migrate\n"; empty when it is
// kSchemaVersion or could not be read.
std::wstring schemaVersionLine(const RecordedSchemaVersion& recorded);
