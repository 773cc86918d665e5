// vexa-db: brings the database of a VEXA server to the schema this build
// needs and checks it.
//
//   vexa-db migrate --config PATH [--migrations DIR] [--user NAME [--password-file FILE]]
//   vexa-db check   --config PATH [--migrations DIR] [--user NAME [--password-file FILE]]
//
// PATH is the plugin's config.cfg; its [SQL] section names the database and
// the plugin's login. --user logs in as NAME instead, with the password
// asked on the terminal or, with --password-file, the one of the [client]
// group of that MariaDB option file. Without --migrations the migrations
// built into the program are used.
// Exit codes: 0 done or consistent, 1 problems found, 2 cannot run (also a
// right that the database refused).
#include <cppconn/connection.h>
#include <cppconn/exception.h>

#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "config_file.h"
#include "db/secret_mask.h"
#include "migrations.h"
#include "refused_right.h"
#include "schema_tool.h"
#include "tool_login.h"

namespace {

constexpr int kCannotRun = 2;

int cannotRun(const std::string& why) {
  std::cerr << "vexa-db: " << why << "\n";
  return kCannotRun;
}

int usage() {
  return cannotRun(
      "usage: vexa-db migrate|check --config PATH [--migrations DIR] [--user NAME [--password-file FILE]]");
}

// What the command line asks for.
struct Options {
  std::string job, configPath, migrationsFolder, user, passwordFile;
};

// The options of `argv`; nullopt when they are not a valid command line.
std::optional<Options> optionsOf(int argc, char** argv) {
  if (argc < 2) return std::nullopt;
  Options options;
  options.job = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string* value = option == "--config"          ? &options.configPath
                         : option == "--migrations"    ? &options.migrationsFolder
                         : option == "--user"          ? &options.user
                         : option == "--password-file" ? &options.passwordFile
                                                       : nullptr;
    if (value == nullptr) return std::nullopt;
    *value = argv[++i];
  }
  if (options.job != "migrate" && options.job != "check") return std::nullopt;
  if (options.configPath.empty()) return std::nullopt;
  if (!options.passwordFile.empty() && options.user.empty()) return std::nullopt;
  return options;
}

// The rights of the README that `job` needs, as its lines name them.
std::string rightsOf(const std::string& job) {
  return job == "migrate" ? "the migration rights" : "the rights";
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = optionsOf(argc, argv);
  if (!options) return usage();

  std::string error;
  std::optional<DbLogin> login = configLogin(options->configPath, error);
  if (!login) return cannotRun(error);
  // The plugin's password stays masked where a setting repeats it, whoever
  // logs in.
  const std::string configPassword = login->password;
  const auto shown = [&](const std::string& text) {
    return maskPassword(maskPassword(text, login->password), configPassword);
  };

  std::vector<Migration> migrations;
  try {
    migrations =
        options->migrationsFolder.empty() ? builtInMigrations() : loadMigrations(options->migrationsFolder);
  } catch (const std::runtime_error& error) {
    return cannotRun(error.what());
  }

  if (!options->user.empty()) login->user = options->user;
  std::cout << "database " << shown(shownAddress(*login)) << std::endl;
  if (!options->user.empty() &&
      !takePassword(*login, options->passwordFile, shown(login->user + "@" + login->host + ":" + login->port),
                    error))
    return cannotRun(error);

  const std::string user = shown(login->user), schema = shown(login->schema);
  std::unique_ptr<sql::Connection> connection;
  try {
    connection = logIn(*login);
  } catch (const sql::SQLException& error) {
    if (isRefusedLogin(error.getErrorCode()))
      return cannotRun("the user " + user + " may not log in at " + shown(login->host + ":" + login->port) +
                       ": a wrong password, or no such user for this host (see the grants of the README)");
    return cannotRun("cannot connect: " + shown(error.what()));
  }
  try {
    connection->setSchema(login->schema);
  } catch (const sql::SQLException& error) {
    if (refusedRight(error.getErrorCode(), error.what(), "USE " + login->schema))
      return cannotRun("the user " + user + " may not use the database " + schema + " (grant " +
                       rightsOf(options->job) + " of the README)");
    return cannotRun("cannot connect: " + shown(error.what()));
  }
  try {
    if (options->job == "migrate")
      return migrateDatabase(*connection, migrations, login->password, std::cout);
    return checkDatabase(*connection, migrations, std::cout);
  } catch (const RightRefused& refused) {
    std::cout.flush();
    return cannotRun("the user " + user + " may not " + refused.right() + " in " + schema + " (needed by " +
                     refused.neededBy() + "; grant " + rightsOf(options->job) + " of the README)");
  } catch (const sql::SQLException& error) {
    return cannotRun("database error: " + shown(error.what()));
  }
}
