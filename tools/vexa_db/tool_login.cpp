/*
 * Builds a login in steps and opens the connection with it: configLogin reads the settings from
 * the config, takePassword adds the password from an option file or the terminal, and logIn
 * connects. The first two report failure through their result and fill `error` for the caller to
 * show.
 */
#include "tool_login.h"

#include <cppconn/driver.h>

#include <fstream>
#include <sstream>

#include "option_file.h"
#include "terminal_password.h"

// Nullopt means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps the bytes as they are.
std::optional<std::string> fileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::optional<DbLogin> configLogin(const std::string& configPath, std::string& error) {
  const std::optional<std::string> config = fileText(configPath);
  if (!config) {
    error = "cannot read the config " + configPath;
    return std::nullopt;
  }
  std::string missing;
  std::optional<DbLogin> login = loginFromConfig(*config, missing);
  if (!login) error = configPath + ": [SQL] lacks " + missing;
  return login;
}

bool takePassword(DbLogin& login, const std::string& passwordFile, const std::string& shownServer,
                  std::string& error) {
  std::optional<std::string> password;
  // A given file is final: if it yields no password, the terminal is not asked instead.
  if (!passwordFile.empty()) {
    const std::optional<std::string> text = fileText(passwordFile);
    if (!text) {
      error = "cannot read the password file " + passwordFile;
      return false;
    }
    password = passwordFromOptionFile(*text);
    if (!password) {
      error = passwordFile + ": no password line in its [client] group";
      return false;
    }
  } else {
    password = askPassword("password of " + shownServer + ": ");
    if (!password) {
      error = "no terminal to ask the password of " + shownServer + " on: give --password-file";
      return false;
    }
  }
  // Reached only on success, so a failure leaves the login as it was.
  login.password = *password;
  return true;
}

std::unique_ptr<sql::Connection> logIn(const DbLogin& login) {
  // No schema is among the options, so the caller has to select one before using queries that rely
  // on DATABASE().
  sql::ConnectOptionsMap options;
  options["hostName"] = sql::SQLString("tcp://" + login.host + ":" + login.port);
  options["userName"] = sql::SQLString(login.user);
  options["password"] = sql::SQLString(login.password);
  options["OPT_CHARSET_NAME"] = sql::SQLString("utf8mb4");
  options["characterSetResults"] = sql::SQLString("utf8mb4");
  return std::unique_ptr<sql::Connection>(get_driver_instance()->connect(options));
}
