// The five database settings, read from the [SQL] section of config.cfg at
// start-up and used by every store operation. Empty until read; nothing
// checks them (a wrong value shows up as a database error).
#pragma once

#include <string>

extern std::string SQLServerIP;        // host of the database server
extern std::string SQLServerPort;      // TCP port, kept as text
extern std::string SQLServerUser;      // user name
extern std::string SQLServerPass;      // password; a secret, never printed
extern std::string SQLServerDatabase;  // schema selected after connecting

// SQLKeepConnection of [SQL]: true keeps one connection open between store
// operations; false (the default) opens one per operation.
extern bool SQLKeepConnection;

// Back to the values at load: the five settings empty, one connection per
// operation.
void resetDatabaseSettings();

// The database as the console and the admin commands name it:
// user@host:port/schema, a setting that shows the password masked in it as
// the reports of database errors mask it.
std::string databaseAddress();

// The connection mode the settings select, in words: "one connection per
// operation" or "kept connection".
const char* connectionModeName();
