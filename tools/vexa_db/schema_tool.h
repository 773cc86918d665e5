// The two jobs of vexa-db on an open connection: bringing a database to the
// newest migration, and comparing it with what that migration makes. Both
// write their report to `out` and return the program's exit code: 0 done or
// consistent, 1 a problem found (reported). A statement that the server
// refuses for want of a right throws RightRefused (refused_right.h), naming
// the statement or migration that needed it.
#pragma once

#include <cppconn/connection.h>

#include <ostream>
#include <string>
#include <vector>

#include "migrations.h"

// The version table's own statement; the first migrate creates it.
extern const char* const kVersionTableStatement;

// Applies the migrations after the recorded version in order and records
// each. A database without the version table gets it first, with the
// versions its tables show (see detectedVersion). A migration whose statement
// fails has the undo of its statements that ran run, last first, and
// migrating stops there with the version and the data as they were (and
// when a refused right stopped it, RightRefused follows the undo).
// `password` is masked in every message.
int migrateDatabase(sql::Connection& connection, const std::vector<Migration>& migrations,
                    const std::string& password, std::ostream& out);

// Lists every table and column of the newest migration that the database
// lacks, and the recorded version; 1 when anything is missing or the version
// is not the newest. The advice to migrate is given only where migrating
// mends it: tables that fit no version are left to a person.
int checkDatabase(sql::Connection& connection, const std::vector<Migration>& migrations, std::ostream& out);

// The version that the tables of a database without the version table show
// (`present`: its tables with their columns): the highest N such that the
// tables created and the columns added by migrations 1 to N all exist and
// none of a later migration does; -1 (with `problem` set) when the tables fit
// no version.
int detectedVersion(const SchemaModel& present, const std::vector<Migration>& migrations,
                    std::string& problem);
