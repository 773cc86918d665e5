// How every store operation reaches the database: by default one new
// connection per operation, owned by the operation; with SQLKeepConnection one
// connection kept open between operations. And the one way a caught database
// error is reported.
#pragma once

#include <cppconn/connection.h>
#include <cppconn/exception.h>
#include <cppconn/prepared_statement.h>
#include <cppconn/resultset.h>
#include <cppconn/statement.h>

#include <memory>
#include <string>

#include "db/secret_mask.h"

class KeptConnection;

// A store operation's hold on its connection for the operation's duration.
// One connection per operation: it owns a new connection and closes it at the
// end. Kept connection: it borrows the kept one and gives it back at the end;
// when the operation ends by an error the kept connection is closed, so that
// nothing of a failed operation (an open transaction, a temporary table)
// reaches the next one.
class DbConnection {
 public:
  explicit DbConnection(std::unique_ptr<sql::Connection> owned);
  explicit DbConnection(KeptConnection& kept);
  DbConnection(const DbConnection&) = delete;
  DbConnection& operator=(const DbConnection&) = delete;
  ~DbConnection();

  sql::Connection& operator*() const { return *connection_; }
  sql::Connection* operator->() const { return connection_; }

 private:
  std::unique_ptr<sql::Connection> owned_;
  sql::Connection* connection_;
  bool kept_;
  int uncaughtAtStart_;  // errors in flight when the operation began
};

// Releases a prepared statement: deletes it, or gives a read statement of the
// kept connection back to it.
struct DbStatementRelease {
  void operator()(sql::PreparedStatement* statement) const;
};

// Ownership of the connector's objects: released on every path.
using DbStatement = std::unique_ptr<sql::PreparedStatement, DbStatementRelease>;
using DbPlainStatement = std::unique_ptr<sql::Statement>;
using DbResult = std::unique_ptr<sql::ResultSet>;

// The connection of one store operation: a new open connection to "tcp://"
// SQLServerIP ":" SQLServerPort with SQLServerUser / SQLServerPass, schema
// SQLServerDatabase selected. With SQLKeepConnection it is the kept connection
// (opened first when there is none, or when the settings changed since it was
// opened); it reconnects once at the operation's first exchange when the
// server has gone away meanwhile. Throws sql::SQLException when the server
// cannot be reached or refuses.
DbConnection openDbConnection();

// Closes the kept connection, if there is one.
void closeKeptConnection();

// Prepares `statement` on the connection. On the kept connection a read
// (SELECT) is prepared once and then lent to each operation that runs it.
DbStatement prepare(sql::Connection& connection, const char* statement);

// The start-up test: probes table con_test and finishes the console line
// with "done\n"; false (and the error reported) when that fails.
bool testDbConnection();

// The console report of a caught database error: "SQLException: " and its
// message, then "\n". The database password never appears in it.
void reportSqlError(const sql::SQLException& error);

// The same report of a message whose error is not at hand: masked as if the
// message could repeat data.
void reportSqlError(const std::string& message);
