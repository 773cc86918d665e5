#include "db/settings.h"

std::string SQLServerIP;
std::string SQLServerPort;
std::string SQLServerUser;
std::string SQLServerPass;
std::string SQLServerDatabase;
bool SQLKeepConnection = false;

void resetDatabaseSettings() {
  SQLServerIP.clear();
  SQLServerPort.clear();
  SQLServerUser.clear();
  SQLServerPass.clear();
  SQLServerDatabase.clear();
  SQLKeepConnection = false;
}

std::string databaseAddress() {
  return SQLServerUser + "@" + SQLServerIP + ":" + SQLServerPort + "/" + SQLServerDatabase;
}

const char* connectionModeName() {
  return SQLKeepConnection ? "kept connection" : "one connection per operation";
}
