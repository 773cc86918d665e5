/*
 * Runs scripts/db.sh through the shell for one server per object, passing the object's temporary
 * folder to every command. The constructor makes the folder, starts the server and reads the login
 * back from the env.sh found there. A command that exits non-zero becomes an exception, which
 * removeAll() swallows so that the destructor can call it.
 */
#include "private_server.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// The value of `export NAME=value` in the environment file db.sh writes.
std::string exported(const fs::path& envFile, const std::string& name) {
  std::ifstream in(envFile);
  const std::string prefix = "export " + name + "=";
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) return line.substr(prefix.size());
  throw std::runtime_error("db.sh wrote no " + name);
}

}  // namespace

PrivateServer::PrivateServer() {
  std::string pattern = (fs::temp_directory_path() / "vexa-outage-XXXXXX").string();
  // mkdtemp() replaces the X's in place, so it needs the string's own writable buffer.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the server");
  dir_ = pattern;
  try {
    run("start");
    running_ = true;
    const fs::path env = dir_ / "env.sh";
    settings_ = {exported(env, "VEXA_DB_HOST"), exported(env, "VEXA_DB_PORT"), exported(env, "VEXA_DB_USER"),
                 exported(env, "VEXA_DB_PASS"), exported(env, "VEXA_DB_NAME")};
  } catch (...) {
    // A server that did not come up leaves nothing behind.
    removeAll();
    // The destructor does not run for an object whose constructor throws, so the clean-up had to
    // happen here.
    throw;
  }
}

PrivateServer::~PrivateServer() {
  removeAll();
}

void PrivateServer::removeAll() const {
  try {
    run("stop");
  } catch (const std::exception&) {
    // The folder goes all the same.
  }
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
}

void PrivateServer::halt() {
  run("halt");
  // Changed only after the command succeeded; when run() throws, the flag keeps its old value.
  running_ = false;
}

void PrivateServer::resume() {
  run("resume");
  running_ = true;
}

void PrivateServer::run(const std::string& command) const {
  const std::string line =
      "'" VEXA_SOURCE_DIR "/scripts/db.sh' " + command + " '" + dir_.string() + "' >/dev/null";
  if (std::system(line.c_str()) != 0) throw std::runtime_error("scripts/db.sh " + command + " failed");
}
