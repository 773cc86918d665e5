// vexa-report: the economy of a VEXA server as its ledger tells it, and the
// characters whose ledger looks like a cheat.
//
//   vexa-report --config PATH [--since 24h|7d|DATE] [--html FILE] [--admin-above N]
//               [--user NAME [--password-file FILE]] [--gnuplot PROGRAM]
//
// PATH is the plugin's config.cfg; its [SQL] section names the database and
// the login, as for vexa-db (--user and --password-file as there). It only
// reads: SELECT on vexa_ledger and mp_chars. --since takes the last hours or
// days up to the ledger's newest row, or everything from a date on; without
// it, the whole ledger. --html also writes the page with the charts, which
// PROGRAM (default gnuplot) draws. --admin-above flags admin XP changes larger
// than N. Exit codes: 0 nothing flagged, 1 something flagged, 2 cannot run.
#include <cppconn/connection.h>
#include <cppconn/exception.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "db/secret_mask.h"
#include "economy.h"
#include "flags.h"
#include "html_report.h"
#include "ledger_read.h"
#include "refused_right.h"
#include "text_report.h"
#include "tool_login.h"

namespace {

constexpr int kCannotRun = 2;

int cannotRun(const std::string& why) {
  std::cerr << "vexa-report: " << why << "\n";
  return kCannotRun;
}

int usage() {
  return cannotRun(
      "usage: vexa-report --config PATH [--since 24h|7d|DATE] [--html FILE] [--admin-above N] "
      "[--user NAME [--password-file FILE]] [--gnuplot PROGRAM]");
}

// What the command line asks for.
struct Options {
  std::string configPath, since, html, user, passwordFile, adminAbove, gnuplot = "gnuplot";
};

// The options of `argv`; nullopt when they are not a valid command line.
std::optional<Options> optionsOf(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return std::nullopt;
    std::string* value = option == "--config"          ? &options.configPath
                         : option == "--since"         ? &options.since
                         : option == "--html"          ? &options.html
                         : option == "--user"          ? &options.user
                         : option == "--password-file" ? &options.passwordFile
                         : option == "--admin-above"   ? &options.adminAbove
                         : option == "--gnuplot"       ? &options.gnuplot
                                                       : nullptr;
    if (value == nullptr) return std::nullopt;
    *value = argv[++i];
  }
  if (options.configPath.empty()) return std::nullopt;
  if (!options.passwordFile.empty() && options.user.empty()) return std::nullopt;
  if (!options.adminAbove.empty() &&
      (options.adminAbove.size() > 18 ||
       options.adminAbove.find_first_not_of("0123456789") != std::string::npos))
    return std::nullopt;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = optionsOf(argc, argv);
  if (!options) return usage();
  std::optional<report::Period> period = report::Period{};
  if (!options->since.empty()) period = report::periodOf(options->since);
  if (!period)
    return cannotRun("--since " + options->since + " is no 24h, 7d, YYYY-MM-DD or YYYY-MM-DD HH:MM:SS");
  report::FlagRules rules;
  if (!options->adminAbove.empty()) rules.adminAbove = std::atoll(options->adminAbove.c_str());

  std::string error;
  std::optional<DbLogin> login = configLogin(options->configPath, error);
  if (!login) return cannotRun(error);
  const std::string configPassword = login->password;
  const auto shown = [&](const std::string& text) {
    return maskPassword(maskPassword(text, login->password), configPassword);
  };
  if (!options->user.empty()) {
    login->user = options->user;
    if (!takePassword(*login, options->passwordFile,
                      shown(login->user + "@" + login->host + ":" + login->port), error))
      return cannotRun(error);
  }

  const std::string user = shown(login->user), schema = shown(login->schema);
  std::vector<report::LedgerRow> rows;
  report::NameFiles names;
  try {
    std::unique_ptr<sql::Connection> connection;
    try {
      connection = logIn(*login);
    } catch (const sql::SQLException& error) {
      if (isRefusedLogin(error.getErrorCode()))
        return cannotRun("the user " + user + " may not log in at " + shown(login->host + ":" + login->port) +
                         ": a wrong password, or no such user for this host");
      return cannotRun("cannot connect: " + shown(error.what()));
    }
    connection->setSchema(login->schema);
    rows = report::readLedger(*connection, *period);
    names = report::readNames(*connection);
  } catch (const sql::SQLException& error) {
    if (refusedRight(error.getErrorCode(), error.what(), "SELECT"))
      return cannotRun("the user " + user + " may not read " + schema +
                       " (grant SELECT on vexa_ledger and mp_chars; see the README)");
    return cannotRun("database error: " + shown(error.what()));
  }

  const report::Economy economy = report::economyOf(rows);
  const std::vector<report::Flag> flags = report::flagsOf(rows, names, rules);
  std::cout << report::textReport(economy, flags);
  if (!options->html.empty()) {
    std::string error;
    if (!report::writeReportPage(std::filesystem::absolute(options->html), economy, flags, options->gnuplot,
                                 error))
      return cannotRun(error);
    if (!error.empty()) std::cerr << "vexa-report: " << error << "\n";
    std::cout << "vexa-report: wrote " << options->html << "\n";
  }
  std::cout << "vexa-report: " << flags.size() << (flags.size() == 1 ? " flag" : " flags") << "\n";
  return flags.empty() ? 0 : 1;
}
