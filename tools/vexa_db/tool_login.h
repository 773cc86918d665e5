// How the database tools (vexa-db, vexa-report) reach the database that a
// config.cfg names: its [SQL] login, or another user's with the password
// asked on the terminal or read from an option file, and the connection.
#pragma once

#include <cppconn/connection.h>

#include <memory>
#include <optional>
#include <string>

#include "config_file.h"

// The text of the file `path`; nullopt when it cannot be read.
std::optional<std::string> fileText(const std::string& path);

// The login of the config.cfg at `configPath`; nullopt, with the line that
// says why in `error`, when it cannot be read or its [SQL] section lacks a key.
std::optional<DbLogin> configLogin(const std::string& configPath, std::string& error);

// The password of `login.user` (already the --user NAME): from the [client]
// group of the option file `passwordFile`, or asked on the terminal when that
// is empty, the prompt naming the server as `shown` masks it. False, with the
// line that says why in `error`, when there is none.
bool takePassword(DbLogin& login, const std::string& passwordFile, const std::string& shownServer,
                  std::string& error);

// A connection logged in as `login` (no schema selected yet), in utf8mb4;
// throws the connector's error.
std::unique_ptr<sql::Connection> logIn(const DbLogin& login);
