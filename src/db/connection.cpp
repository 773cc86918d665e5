#include "db/connection.h"

#include <cppconn/driver.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>

#include "db/db_text.h"
#include "db/kept_connection.h"
#include "db/settings.h"
#include "db/store_operation.h"
#include "db/write_behind.h"
#include "platform/host.h"
#include "util/console.h"
#include "util/operator_text.h"

namespace {

constexpr const char* kTestStatement = "SELECT * FROM con_test;";

// The database's text is UTF-8 (db/db_text.h), declared as utf8mb4 for
// what the plugin sends and for the results. A single-byte code page could
// not carry every name the game allows: a character outside it would become
// "?" and two different names would meet in one row.
constexpr const char* kConnectionCharset = "utf8mb4";

// A server's message is UTF-8 (the results' character set) and is widened as
// such. Any other text is widened with the standard conversion of the
// current locale; a text that the locale cannot read is widened byte by
// byte, as the single-byte C locale of the server's runtime does.
std::wstring widen(const std::string& text) {
  // Well-formed UTF-8 comes back unchanged from the round trip.
  std::wstring utf8 = wideFromDb(text);
  if (dbText(utf8) == text) return utf8;
  const size_t length = std::mbstowcs(nullptr, text.c_str(), 0);
  if (length != static_cast<size_t>(-1)) {
    std::wstring wide(length, L'\0');
    std::mbstowcs(wide.data(), text.c_str(), length + 1);
    return wide;
  }
  std::wstring wide;
  wide.reserve(text.size());
  for (unsigned char c : text) wide += static_cast<wchar_t>(c);
  return wide;
}

using Clock = std::chrono::steady_clock;

// A database error whose message names the time limit that ended it.
class TimeLimitError final : public sql::SQLException {
 public:
  using sql::SQLException::SQLException;
};

// The connector's errors of a wait that ran out while connecting: no TCP
// connection made (2002 from MariaDB's client library, 2003 from MySQL's), or
// no answer on it (2013, also during the log-in).
constexpr int kConnectWaitErrors[] = {2002, 2003, 2013};
// The same on an open connection: no answer to a statement (2013), or the
// server did not take what was sent (2006).
constexpr int kReadWaitErrors[] = {2006, 2013};
// How much earlier than its limit the connector may give up a wait.
constexpr std::chrono::milliseconds kLimitSlack{100};

// Runs `step` and passes on its database error. An error of `waitErrors` that
// came when `limit` had passed is the limit's: its message then ends with
// " (no answer within SETTING = N s)" (a CommitOutcomeUnknown stays one). An
// error that names a limit already is passed on as it is.
template <typename Step, std::size_t N>
auto withinLimit(const char* setting, std::chrono::seconds limit, const int (&waitErrors)[N], Step&& step) {
  const Clock::time_point start = Clock::now();
  try {
    return step();
  } catch (const TimeLimitError&) {
    throw;
  } catch (const sql::SQLException& error) {
    const bool waitError =
        std::find(std::begin(waitErrors), std::end(waitErrors), error.getErrorCode()) != std::end(waitErrors);
    if (!waitError || Clock::now() - start < limit - kLimitSlack) throw;
    const std::string message = std::string(error.what()) + " (no answer within " + setting + " = " +
                                std::to_string(limit.count()) + " s)";
    // A COMMIT without an answer stays one whose outcome is unknown.
    if (const auto* unknown = dynamic_cast<const CommitOutcomeUnknown*>(&error))
      throw CommitOutcomeUnknown(message, *unknown);
    throw TimeLimitError(message, error.getSQLState(), error.getErrorCode());
  }
}

// Runs an operation's `work` on `connection`; an answer that did not come
// within SQLReadTimeout is named in its error.
void runWithinReadLimit(const std::function<void(sql::Connection&)>& work, sql::Connection& connection) {
  withinLimit("SQLReadTimeout", SQLReadTimeout, kReadWaitErrors, [&] { work(connection); });
}

// A new open connection with the current settings and time limits, schema
// selected.
std::unique_ptr<sql::Connection> connectToServer() {
  return openConnection(currentConnectionSettings());
}

// The kept connection and what it was opened with; lent to one operation at a
// time.
struct KeptSlot {
  std::unique_ptr<KeptConnection> connection;
  ConnectionSettings settings;
  bool lent = false;
};

KeptSlot& keptSlot() {
  // The connector's driver comes first, so that at exit the kept connection is
  // closed before the driver goes.
  static sql::Driver* const driver = get_driver_instance();
  static KeptSlot slot;
  (void)driver;
  return slot;
}

// One new connection per operation, owned by the operation.
class OwnConnectionMode final : public ConnectionMode {
 public:
  void run(const std::function<void(sql::Connection&)>& work) override {
    closeKeptConnection();
    const std::unique_ptr<sql::Connection> connection = connectToServer();
    runWithinReadLimit(work, *connection);
  }
  void runTransaction(const std::function<void(sql::Connection&)>& work) override {
    run([&](sql::Connection& connection) { runInTransaction(connection, work); });
  }
};

// The kept connection, lent to the operation for its duration.
class KeptConnectionMode final : public ConnectionMode {
 public:
  void run(const std::function<void(sql::Connection&)>& work) override {
    KeptSlot& slot = keptSlot();
    if (slot.lent) {
      const std::unique_ptr<sql::Connection> connection = connectToServer();
      runWithinReadLimit(work, *connection);
      return;
    }
    if (slot.connection && !(slot.settings == currentConnectionSettings())) slot.connection.reset();
    if (slot.connection) {
      slot.connection->beginOperation();
    } else {
      slot.connection = std::make_unique<KeptConnection>(connectToServer(), &connectToServer);
      slot.settings = currentConnectionSettings();
    }
    slot.lent = true;
    try {
      runWithinReadLimit(work, *slot.connection);
    } catch (...) {
      slot.lent = false;
      slot.connection.reset();
      throw;
    }
    slot.lent = false;
  }
  // A failed transaction ends with an error, which closes the kept connection
  // (see run()): its open transaction never reaches the next operation.
  void runTransaction(const std::function<void(sql::Connection&)>& work) override {
    run([&](sql::Connection& connection) { runInTransaction(connection, work); });
  }
};

}  // namespace

ConnectionMode& keptConnectionMode() {
  static KeptConnectionMode kept;
  return kept;
}

namespace {
bool connectionShared = false;  // a SharedConnectionScope lives
}  // namespace

ConnectionMode& currentConnectionMode() {
  static OwnConnectionMode own;
  if (SQLWriteBehind) return writeBehindConnectionMode();
  if (SQLKeepConnection || connectionShared) return keptConnectionMode();
  return own;
}

SharedConnectionScope::SharedConnectionScope() {
  connectionShared = true;
}

SharedConnectionScope::~SharedConnectionScope() {
  connectionShared = false;
  if (!SQLKeepConnection && !SQLWriteBehind) closeKeptConnection();
}

ConnectionSettings currentConnectionSettings() {
  return {SQLServerIP,       SQLServerPort,     SQLServerUser, SQLServerPass,
          SQLServerDatabase, SQLConnectTimeout, SQLReadTimeout};
}

std::unique_ptr<sql::Connection> openConnection(const ConnectionSettings& settings) {
  sql::Driver* driver = get_driver_instance();
  sql::ConnectOptionsMap options;
  options["hostName"] = sql::SQLString("tcp://" + settings.ip + ":" + settings.port);
  options["userName"] = sql::SQLString(settings.user);
  options["password"] = sql::SQLString(settings.password);
  options["OPT_CHARSET_NAME"] = sql::SQLString(kConnectionCharset);
  options["characterSetResults"] = sql::SQLString(kConnectionCharset);
  // The connector takes these as int; the settings keep them in range.
  options["OPT_CONNECT_TIMEOUT"] = static_cast<int>(settings.connectTimeout.count());
  options["OPT_READ_TIMEOUT"] = static_cast<int>(settings.readTimeout.count());
  options["OPT_WRITE_TIMEOUT"] = static_cast<int>(settings.readTimeout.count());
  // Selected at the log-in, without a statement of its own.
  options["schema"] = sql::SQLString(settings.schema);
  return std::unique_ptr<sql::Connection>(withinLimit("SQLConnectTimeout", settings.connectTimeout,
                                                      kConnectWaitErrors,
                                                      [&] { return driver->connect(options); }));
}

std::unique_ptr<sql::Connection> openOwnConnection() {
  return connectToServer();
}

void closeKeptConnection() {
  KeptSlot& slot = keptSlot();
  if (!slot.lent) slot.connection.reset();
}

void DbStatementRelease::operator()(sql::PreparedStatement* statement) const {
  if (auto* read = dynamic_cast<KeptStatement*>(statement))
    read->giveBack();
  else
    delete statement;
}

DbStatement prepare(sql::Connection& connection, const char* statement) {
  if (auto* kept = dynamic_cast<KeptConnection*>(&connection))
    if (KeptStatement* read = kept->lendRead(statement)) return DbStatement(read);
  return DbStatement(connection.prepareStatement(statement));
}

bool testDbConnection() {
  return runStoreOperation(false, [](StoreSession& db) {
    db.update(kTestStatement, {});
    consoleInfo(std::wstring(L"done\n"));
    return true;
  });
}

namespace {

unsigned sqlErrorCount = 0;     // reports printed by printSqlError
std::wstring lastSqlErrorText;  // the last of them, masked and escaped

// The two console prints of an error report; `shown` is already masked.
void printSqlError(const std::string& shown) {
  ++sqlErrorCount;
  // A server's message may quote a value a player chose.
  lastSqlErrorText = escapeControls(widen(shown));
  consoleError(L"SQLException: " + lastSqlErrorText);
  consoleError(std::wstring(L"\n"));
}

}  // namespace

const sql::SQLException& notConfiguredError() {
  static const sql::SQLException error("no database is configured (no complete [SQL] section)", "", 0);
  return error;
}

void reportSqlError(const sql::SQLException& error) {
  if (&error == &notConfiguredError()) return;
  printSqlError(withoutSecret(error));
}

void reportSqlError(const std::string& message) {
  printSqlError(withoutSecret(message));
}

const std::wstring& lastReportedSqlError() {
  return lastSqlErrorText;
}

unsigned reportedSqlErrors() {
  return sqlErrorCount;
}
