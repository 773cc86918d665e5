// How every store operation reaches the database: one new connection per
// operation, owned by the operation, and the one way a caught database error
// is reported.
#pragma once

#include <cppconn/connection.h>
#include <cppconn/exception.h>
#include <cppconn/prepared_statement.h>
#include <cppconn/resultset.h>
#include <cppconn/statement.h>

#include <memory>
#include <string>

// Ownership of the connector's objects: released on every path.
using DbConnection = std::unique_ptr<sql::Connection>;
using DbStatement = std::unique_ptr<sql::PreparedStatement>;
using DbPlainStatement = std::unique_ptr<sql::Statement>;
using DbResult = std::unique_ptr<sql::ResultSet>;

// A new open connection to "tcp://" SQLServerIP ":" SQLServerPort with
// SQLServerUser / SQLServerPass, schema SQLServerDatabase selected. Throws
// sql::SQLException when the server cannot be reached or refuses.
DbConnection openDbConnection();

// Prepares `statement` on the connection.
DbStatement prepare(sql::Connection& connection, const char* statement);

// The start-up test: probes table con_test and finishes the console line
// with "done\n"; false (and the error reported) when that fails.
bool testDbConnection();

// The console report of a caught database error: "SQLException: " and the
// message, then "\n". The database password never appears in it.
void reportSqlError(const std::string& message);

// The message of a database error with the database password cut out, for
// every report of an error (console or standard error).
std::string withoutSecret(const std::string& message);
