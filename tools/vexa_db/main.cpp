// vexa-db: brings the database of a VEXA server to the schema this build
// needs and checks it.
//
//   vexa-db migrate --config PATH [--migrations DIR]
//   vexa-db check   --config PATH [--migrations DIR]
//
// PATH is the plugin's config.cfg; its [SQL] section names the database.
// Without --migrations the migrations built into the program are used.
// Exit codes: 0 done or consistent, 1 problems found, 2 cannot run.
#include <cppconn/connection.h>
#include <cppconn/driver.h>
#include <cppconn/exception.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "config_file.h"
#include "db/secret_mask.h"
#include "migrations.h"
#include "schema_tool.h"

namespace {

constexpr int kCannotRun = 2;

int cannotRun(const std::string& why) {
  std::cerr << "vexa-db: " << why << "\n";
  return kCannotRun;
}

int usage() {
  return cannotRun("usage: vexa-db migrate|check --config PATH [--migrations DIR]");
}

std::unique_ptr<sql::Connection> connectTo(const DbLogin& login) {
  sql::ConnectOptionsMap options;
  options["hostName"] = sql::SQLString("tcp://" + login.host + ":" + login.port);
  options["userName"] = sql::SQLString(login.user);
  options["password"] = sql::SQLString(login.password);
  options["OPT_CHARSET_NAME"] = sql::SQLString("utf8mb4");
  options["characterSetResults"] = sql::SQLString("utf8mb4");
  std::unique_ptr<sql::Connection> connection(get_driver_instance()->connect(options));
  connection->setSchema(login.schema);
  return connection;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string job = argv[1];
  std::string configPath, migrationsFolder;
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return usage();
    if (option == "--config") {
      configPath = argv[++i];
    } else if (option == "--migrations") {
      migrationsFolder = argv[++i];
    } else {
      return usage();
    }
  }
  if ((job != "migrate" && job != "check") || configPath.empty()) return usage();

  std::ifstream file(configPath, std::ios::binary);
  if (!file) return cannotRun("cannot read the config " + configPath);
  std::ostringstream text;
  text << file.rdbuf();
  std::string missing;
  const std::optional<DbLogin> login = loginFromConfig(text.str(), missing);
  if (!login) return cannotRun(configPath + ": [SQL] lacks " + missing);

  std::vector<Migration> migrations;
  try {
    migrations = migrationsFolder.empty() ? builtInMigrations() : loadMigrations(migrationsFolder);
  } catch (const std::runtime_error& error) {
    return cannotRun(error.what());
  }

  std::cout << "database " << shownAddress(*login) << "\n";
  std::unique_ptr<sql::Connection> connection;
  try {
    connection = connectTo(*login);
  } catch (const sql::SQLException& error) {
    return cannotRun("cannot connect: " + maskPassword(error.what(), login->password));
  }
  try {
    if (job == "migrate") return migrateDatabase(*connection, migrations, login->password, std::cout);
    return checkDatabase(*connection, migrations, std::cout);
  } catch (const sql::SQLException& error) {
    return cannotRun("database error: " + maskPassword(error.what(), login->password));
  }
}
