// The two ways a store operation reaches the database (db/store_operation.h
// runs it): by default one new connection per operation, owned by the
// operation; with SQLKeepConnection one connection kept open between
// operations. The kept connection is opened at the first operation, and again
// when the settings changed since it was opened; it reconnects once at an
// operation's first exchange when the server has gone away meanwhile; it is
// closed when an operation ends by an error, so that nothing of a failed
// operation (an open transaction, a temporary table) reaches the next one; an
// operation inside another one gets a connection of its own. Every
// connection waits at most SQLConnectTimeout to be made and SQLReadTimeout for
// each answer; an operation that met a limit names it in its error. And the
// one way a caught database error is reported.
#pragma once

#include <cppconn/connection.h>
#include <cppconn/exception.h>
#include <cppconn/prepared_statement.h>
#include <cppconn/resultset.h>
#include <cppconn/statement.h>

#include <chrono>
#include <memory>
#include <string>

#include "db/secret_mask.h"

// Releases a prepared statement: deletes it, or gives a read statement of the
// kept connection back to it.
struct DbStatementRelease {
  void operator()(sql::PreparedStatement* statement) const;
};

// Ownership of the connector's objects: released on every path.
using DbStatement = std::unique_ptr<sql::PreparedStatement, DbStatementRelease>;
using DbPlainStatement = std::unique_ptr<sql::Statement>;
using DbResult = std::unique_ptr<sql::ResultSet>;

// What a connection is opened with: the [SQL] settings of one moment.
struct ConnectionSettings {
  std::string ip, port, user, password, schema;
  std::chrono::seconds connectTimeout{0}, readTimeout{0};
  bool operator==(const ConnectionSettings&) const = default;
};

// The settings of this moment (SQLServerIP, SQLServerPort, ...,
// SQLConnectTimeout, SQLReadTimeout).
ConnectionSettings currentConnectionSettings();

// A new open connection, owned by the caller, to "tcp://" ip ":" port with
// user / password, schema selected, waiting at most connectTimeout for the
// connection and readTimeout for each answer on it. Throws sql::SQLException
// when the server cannot be reached or refuses; when it did not answer within
// a limit, the message ends with " (no answer within SETTING = N s)".
std::unique_ptr<sql::Connection> openConnection(const ConnectionSettings& settings);

// The same with the settings of this moment.
std::unique_ptr<sql::Connection> openOwnConnection();

// Closes the kept connection, if there is one.
void closeKeptConnection();

// While one lives, the operations of the mode of one connection per operation
// run on the kept connection instead, which is closed when it ends: a burst
// of operations (the start-up's) logs in once. The other modes are as they
// are. One at a time.
class SharedConnectionScope {
 public:
  SharedConnectionScope();
  ~SharedConnectionScope();
  SharedConnectionScope(const SharedConnectionScope&) = delete;
  SharedConnectionScope& operator=(const SharedConnectionScope&) = delete;
};

// Prepares `statement` on the connection. On the kept connection a read
// (SELECT) is prepared once and then lent to each operation that runs it.
DbStatement prepare(sql::Connection& connection, const char* statement);

// The start-up test: probes table con_test and finishes the console line
// with "done\n"; false (and the error reported) when that fails.
bool testDbConnection();

// The console report of a caught database error: "SQLException: " and its
// message, then "\n". The database password never appears in it.
// An error of notConfiguredError is not reported: nothing was tried.
void reportSqlError(const sql::SQLException& error);

// The same report of a message whose error is not at hand: masked as if the
// message could repeat data.
void reportSqlError(const std::string& message);

// How many database errors have been reported on the console so far; a
// caller compares two readings to learn whether its work met one.
unsigned reportedSqlErrors();

// The error a store operation ends with, untried, while no database is
// configured (databaseReady of db/settings.h is false).
const sql::SQLException& notConfiguredError();

// The message of the last of them, as the console showed it; empty while none.
const std::wstring& lastReportedSqlError();
