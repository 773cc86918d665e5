// The five database settings, read from the [SQL] section of config.cfg at
// start-up and used by every store operation. Empty until read; nothing
// checks them (a wrong value shows up as a database error).
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

extern std::string SQLServerIP;        // host of the database server
extern std::string SQLServerPort;      // TCP port, kept as text
extern std::string SQLServerUser;      // user name
extern std::string SQLServerPass;      // password; a secret, never printed
extern std::string SQLServerDatabase;  // schema selected after connecting

// True once a [SQL] section of the last load held all five database keys,
// whether or not the database then answered. While it is false no store
// operation is tried: each ends at once as failed, and says nothing.
extern bool databaseReady;

// SQLKeepConnection of [SQL]: true keeps one connection open between store
// operations; false (the default) opens one per operation.
extern bool SQLKeepConnection;

// SQLWriteBehind of [SQL]: true queues the writes for a worker thread with a
// connection of its own (db/write_behind.h); it goes before SQLKeepConnection.
extern bool SQLWriteBehind;

// SQLWriteQueueLimit of [SQL]: how many operations the write-behind queue
// holds before a new write waits for room.
extern std::size_t SQLWriteQueueLimit;
constexpr std::size_t kDefaultWriteQueueLimit = 100000;

// SQLConnectTimeout of [SQL]: the longest wait for a new connection to be
// made and logged in (the connector's OPT_CONNECT_TIMEOUT), every connection
// of every mode.
extern std::chrono::seconds SQLConnectTimeout;
constexpr std::chrono::seconds kDefaultConnectTimeout{10};

// SQLReadTimeout of [SQL]: the longest wait for one answer of the server on an
// open connection, and for the server to take what is sent
// (OPT_READ_TIMEOUT and OPT_WRITE_TIMEOUT); a statement still without an
// answer then fails. The installed connector waits the limit once per
// answer, with no tries of its own after it; the kept connection tries an
// operation's first statement once more on a new connection, so that an
// operation waits up to twice the limit there.
extern std::chrono::seconds SQLReadTimeout;
constexpr std::chrono::seconds kDefaultReadTimeout{30};

// SQLServerIdentity of [SQL]: the name this game server's queued writes are
// counted under in the database (vexa_applied_writes); empty (the default)
// for serverIdentity()'s own (db/server_identity.h). Two servers on one
// database must differ.
extern std::string SQLServerIdentity;

// SQLJournal of [SQL]: the file of the write journal of write-behind mode (a
// Windows path, relative to the server's folder); empty for none.
extern std::string SQLJournal;
inline constexpr const char* kDefaultJournal = ".\\flhook_plugins\\VEXA\\write_journal.bin";
// SQLJournalSyncMs of [SQL]: the longest time a journaled write waits before
// the worker makes the file durable (what a crash of the machine may lose).
extern std::chrono::milliseconds SQLJournalSyncMs;
inline constexpr std::chrono::milliseconds kDefaultJournalSync{200};

// The longest limit the two time limits take.
constexpr std::chrono::seconds kLongestTimeLimit{86400};

// Back to the values at load: the five settings empty, one connection per
// operation, the default queue limit and time limits.
void resetDatabaseSettings();

// The database as the console and the admin commands name it:
// user@host:port/schema, a setting that shows the password masked in it as
// the reports of database errors mask it.
std::string databaseAddress();

// The connection mode the settings select, in words: "one connection per
// operation", "kept connection" or "write-behind queue".
const char* connectionModeName();
