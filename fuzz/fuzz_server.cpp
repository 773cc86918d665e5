/*
 * Builds the stage the fuzz targets play on and puts it back between inputs. The first startOnce
 * copies the sample tree to a temporary folder, writes the plugin's settings there, loads world
 * and game data, starts the server with the plugin registered, and creates the cast's characters.
 * From then on freshWorld clears the stage and logs the same cast in again, so one input's players
 * and ships don't leak into the next. The tree pointer is shared by the file helpers and also
 * marks that the start has happened, so startOnce must come before any other call.
 */
#include "fuzz_server.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <streambuf>
#include <unordered_set>

#include "channel/client_channel.h"
#include "common/callback_boundary.h"
#include "frame/patches.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/timers.h"
#include "game/world.h"
#include "game/world_loader.h"
#include "gamedata/game_data.h"
#include "gamedata/resource_strings.h"
#include "host/plugin_host.h"
#include "missions/mission_state.h"
#include "navigation/waypoints.h"
#include "npc/npc_registry.h"
#include "output/transcript.h"
#include "program/database.h"
#include "server/server.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// A loopback port that is bound but never listens: connecting is refused at
// once, and nobody else can take the port while the process runs.
std::string refusingPort() {
  static int fd = -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // Port 0 in the zeroed address lets the kernel pick a free port; getsockname then reads back
  // which one it was. The descriptor is left open because closing it would release the port.
  fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("fuzz: no loopback port");
  return std::to_string(ntohs(address.sin_port));
}

// Only the exact value "1" asks for a real schema; "true", or "1" without usable database
// variables, falls through to the refusing port.
sim::DbSettings pluginDatabase() {
  sim::DbSettings server;
  const char* wanted = std::getenv("VEXA_FUZZ_DB");
  if (wanted && std::string(wanted) == "1" && sim::dbSettingsFromEnvironment(server))
    return sim::createFreshDatabase(server, VEXA_SOURCE_DIR "/db/schema.sql",
                                    VEXA_SOURCE_DIR "/db/seed_skills.sql");
  return sim::DbSettings{"127.0.0.1", refusingPort(), "vexa", "none", "vexa"};
}

// The private tree: EXE and DATA copied, removed when the process ends.
class Tree {
 public:
  Tree() {
    std::string pattern = (fs::temp_directory_path() / "vexa-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is taken from the string only after the call.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("fuzz: cannot make a temporary folder");
    path_ = pattern;
    fs::copy(fs::path(VEXA_ROOT) / "EXE", path_ / "EXE", fs::copy_options::recursive);
    fs::copy(fs::path(VEXA_ROOT) / "DATA", path_ / "DATA", fs::copy_options::recursive);
  }
  ~Tree() {
    // The error_code overload reports a failed removal instead of throwing, which in a destructor
    // would end the process.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::unique_ptr<Tree> tree;

void writeSettings(const sim::DbSettings& db) {
  writeTreeFile("EXE/flhook_plugins/VEXA/config.cfg",
                "[Config]\nEnabled = true\n\n[SQL]\nSQLServerIP = " + db.host +
                    "\nSQLServerPort = " + db.port + "\nSQLServerUser = " + db.user +
                    "\nSQLServerPass = " + db.password + "\nSQLServerDatabase = " + db.schema + "\n");
}

// The world of the valid tree with the plugin's patches in its modules.
void loadWorld() {
  sim::reset();
  sim::loadGameWorld();
  applyLoadTimePatches();
  applyNewCharacterPatch(0);
  loadResourceDlls();
}

// The cast's characters, made once in the first world.
void createCast() {
  const struct {
    uint client;
    const char* account;
    const wchar_t* name;
    const char* type;
  } cast[] = {{kDocked, "alice", L"Alice", "PLAYER_PVE"},
              {kInSpace, "bob", L"Bob", "PLAYER_PVP"},
              {kTarget, "carol", L"Carol", "PLAYER_PVE"},
              {kChoosing, "dave", L"Dave", "PLAYER_PVE"}};
  for (const auto& c : cast) {
    sim::login(c.client, c.account);
    sim::createCharacter(c.client, c.name, c.type);
    // The character outlives the connection, so bringCast can select it again by the same account
    // and name.
    sim::disconnect(c.client, "made");
  }
}

// Everybody leaves; what the last input made in space goes; the characters
// are back at the start base with their cash.
void clearStage() {
  sim::World& w = sim::world();
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id)
    if (w.clients[id].connected) sim::disconnect(id, "next input");
  // Runs after the disconnects, and drops the queued work unrun, so nothing deferred by the last
  // input fires in the next.
  clearSpace();
  w.deferred.clear();
  const sim::BaseRecord* start = sim::baseByNickname(w.startBase);
  for (auto& [key, record] : w.characters) {
    record.baseID = start ? start->info->iBaseID : 0;
    record.cargo.clear();
  }
}

// The order matters: Carol must be launched before Bob can target her, because her ship ID is read
// at that moment, and both must be in game to be grouped. Cash is set each time, which undoes what
// the last input spent or earned. Dave logs in but selects no character.
void bringCast() {
  sim::login(kDocked, "alice");
  sim::selectCharacter(kDocked, L"Alice");
  sim::setCash(kDocked, 250000);

  sim::login(kInSpace, "bob");
  sim::selectCharacter(kInSpace, L"Bob");
  sim::setCash(kInSpace, 90000);
  sim::launch(kInSpace);

  sim::login(kTarget, "carol");
  sim::selectCharacter(kTarget, L"Carol");
  sim::setCash(kTarget, 2000);
  sim::launch(kTarget);

  sim::setTarget(kInSpace, sim::world().clients[kTarget].shipID);
  sim::formGroup({kInSpace, kTarget});

  sim::login(kChoosing, "dave");
  sim::runDeferred();
}

}  // namespace

// Ships without an owning client and solars marked as created go first; only then are the
// reputations still in use collected. If Bob's ship has reputation 5 and an NPC had 12, the set
// holds 5 and not 12, so 12 is erased. Collecting before erasing would keep it.
void clearSpace() {
  sim::World& w = sim::world();
  std::erase_if(w.ships, [](const auto& entry) { return entry.second.owner == 0; });
  std::erase_if(w.solars, [](const auto& entry) { return entry.second.created; });
  std::unordered_set<int> inUse;
  for (const sim::ClientState& c : w.clients) inUse.insert(c.reputation);
  for (const auto& [id, ship] : w.ships) inUse.insert(ship.reputation);
  for (const auto& [id, solar] : w.solars) inUse.insert(solar.reputation);
  std::erase_if(w.reputations, [&](const auto& entry) { return inUse.count(entry.first) == 0; });
  w.createdShips.clear();
  w.createdSolars.clear();
  w.aiStates.clear();
  w.attitudeChanges.clear();
  w.routes.clear();
}

const fs::path& treeRoot() {
  return tree->path();
}

void writeTreeFile(const std::string& relativePath, const std::string& bytes) {
  const fs::path file = tree->path() / relativePath;
  fs::create_directories(file.parent_path());
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the caller loads it.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string readTreeFile(const std::string& relativePath) {
  std::ifstream in(tree->path() / relativePath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Swallows what is written to it.
class NullBuffer : public std::streambuf {
 protected:
  // Returning eof would signal a failed write and set the stream's bad bit, so an eof argument is
  // answered with 0.
  int overflow(int c) override { return c == traits_type::eof() ? 0 : c; }
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

void startOnce() {
  if (tree) return;
  // The plugin's diagnostics on the standard error stream (one per failed
  // skill read) would drown the fuzzer's own lines.
  static NullBuffer silence;
  std::cerr.rdbuf(&silence);
  tree = std::make_unique<Tree>();
  writeSettings(pluginDatabase());
  // Relative paths resolve from EXE from here on, as for the game's own process.
  fs::current_path(tree->path() / "EXE");
  loadWorld();
  resetGameData();
  loadGameData();
  sim::pluginHost().clear();
  sim::pluginHost().registerPlugin(&Get_PluginInfo, "VEXA.dll");
  sim::startServer();
  createCast();
  freshWorld();
}

// The registries are emptied after everybody has left, so anything the departures add to them goes
// too, and before the cast logs in. The transcript is cleared last to hide the logins' output from
// the target.
void freshWorld() {
  clearStage();
  resetPluginRegistries();
  bringCast();
  sim::transcript().clear();
}

void failOnUnexpectedError() {
  if (unexpectedErrorCount() == 0) return;
  std::cerr << "fuzz: " << wstos(lastUnexpectedError()) << std::endl;
  // Aborting raises a signal that the fuzzer reports as a crash, keeping the input that caused it.
  std::abort();
}

}  // namespace fuzz
