// Sessions: connecting, logging in, creating and selecting characters, leaving.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <process.h>
#endif

#include "game/modules.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/text.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

// Server-wide lines go in without a client ID, unlike the "charfile" and "disconnect" lines, which
// pass one.
void notice(const std::string& text) {
  transcript().add("server", text);
}

std::string who(uint clientID) {
  return std::to_string(clientID);
}

// The save-file name of a character: 11 hexadecimal digits derived from the
// lower-case name, so that a name always gets the same file.
std::string fileNameFor(const std::wstring& name) {
  // Each byte of the lower-case UTF-8 name is xored in and then mixed by a multiplication that
  // wraps modulo 2^64, which is well defined for unsigned integers.
  uint64_t hash = 14695981039346656037ull;
  for (char c : toUtf8(asciiLower(name))) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  for (;;) {
    char buffer[16];
    // The mask keeps the low 44 bits, which is exactly 11 hexadecimal digits. The format pads with
    // zeros, so 0x1a becomes 0000000001a.
    std::snprintf(buffer, sizeof buffer, "%011llx", static_cast<unsigned long long>(hash & 0xFFFFFFFFFFFull));
    bool taken = false;
    for (const auto& [key, record] : world().characters) taken = taken || record.fileName == buffer;
    if (!taken) return buffer;
    // Another character holds this file name, so the next value is tried. The result thus also
    // depends on which characters exist at the time of the call.
    ++hash;
  }
}

// The account's ring of character nodes, headed by the node without name.
void rebuildAccountRing(AccountRecord& record) {
  // Clearing frees the old nodes, so a node pointer taken before this call must not be used after
  // it. The account object in record.record has to exist already; login creates it first.
  record.nodes.clear();
  record.nodes.push_back(std::make_unique<CAccountListNode>());
  for (const std::wstring& name : record.characters) {
    auto node = std::make_unique<CAccountListNode>();
    node->wszCharname = name;
    record.nodes.push_back(std::move(node));
  }
  const std::size_t n = record.nodes.size();
  for (std::size_t i = 0; i < n; ++i) {
    // With three nodes, node 0 gets next 1 and prev 2, and node 2 gets next 0. A head without
    // characters points to itself both ways. Adding n before subtracting 1 keeps the unsigned
    // index from wrapping at i = 0.
    record.nodes[i]->next = record.nodes[(i + 1) % n].get();
    record.nodes[i]->prev = record.nodes[(i + n - 1) % n].get();
  }
  record.record->pFirstListNode = record.nodes.front().get();
}

// The lines of a character file as the key lines the host reads back.
std::vector<FileKey> parseCharacterFile(const std::string& text, std::vector<std::string>& lines) {
  // Every line is appended to lines, but only those with an equals sign become keys. "house = 0.5,
  // grp" gives the key "house" with the value "0.5, grp", while "[Player]" goes to lines alone.
  std::vector<FileKey> keys;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack its newline. Then start ends up past text.size() and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos) {
      auto trim = [](std::string s) {
        const auto first = s.find_first_not_of(" \t");
        const auto last = s.find_last_not_of(" \t");
        return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
      };
      // The split is at the first equals sign, so later ones stay in the value.
      keys.push_back({trim(line.substr(0, equals)), trim(line.substr(equals + 1))});
    }
    start = end + 1;
  }
  return keys;
}

// A file the server writes and reads back once. The C library's tmpfile()
// serves on Linux; the Windows runtime's makes its files in the root of the
// drive under names that processes running side by side share, so there the
// file gets a name of its own in the temporary folder.
class ScratchFile {
 public:
  ScratchFile() = default;
  // The object owns the open FILE and the path, and a copy would close the same FILE a second
  // time.
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile() { close(); }

  std::FILE* open() {
#ifdef _WIN32
    // The process ID keeps processes apart, and the counter keeps apart the files of one process.
    static unsigned counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("vexa-charfile-" + std::to_string(_getpid()) + "-" + std::to_string(++counter));
    file_ = std::fopen(path_.string().c_str(), "w+b");
#else
    // The library deletes this file when it is closed, so path_ stays empty and close() has
    // nothing to remove.
    file_ = std::tmpfile();
#endif
    return file_;
  }

  // The file is closed before it is removed, because Windows does not delete a file opened this
  // way while it is open. Both members are reset, so the destructor may call this again after
  // writeCharacterFile has done so.
  void close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!path_.empty()) {
      // With an error_code, remove reports a failure instead of throwing, which matters because
      // the destructor comes through here.
      std::error_code ignored;
      std::filesystem::remove(path_, ignored);
      path_.clear();
    }
  }

 private:
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

// Writes the new character's file as the game does. The reputation lines come
// from the code at server.dll 0x6BDA1: the game's own writer while the bytes
// there are the original ones, or the function a "load address, call" patch
// leads to.
void writeCharacterFile(uint clientID, CharacterRecord& record) {
  // The text goes through a real FILE because the function behind a patched call writes to a
  // FILE*. It is then read back to fill record.fileKeys.
  ScratchFile scratch;
  std::FILE* file = scratch.open();
  if (!file) throw ActionError("cannot make the character file");
  std::fprintf(file, "[Player]\nname = %s\nbase = %s\nmoney = %d\nrep_group = %s\n",
               toUtf8(record.name).c_str(), baseName(record.baseID).c_str(), record.cash,
               record.repGroup.c_str());
  // Everything from this offset on was written by the reputation step below and is what the
  // transcript shows.
  const long reputationPlace = std::ftell(file);
  const ModuleImage& server = serverModule();
  // If the call leads to known code, that code writes the lines. If the original bytes are there,
  // the group's repLines are written, or nothing for an unknown group. In any other case an error
  // is logged and the file gets no reputation lines.
  if (void* entry = loadAndCallTarget(server, offsets::kNewCharacterRep)) {
    reinterpret_cast<GameCode::NewCharacterEntry>(entry)(record.repGroup.c_str(), file);
  } else if (holdsOriginalCode(server, offsets::kNewCharacterRep)) {
    if (const ReputationGroup* group = groupByNickname(record.repGroup))
      for (const std::string& line : group->repLines) std::fprintf(file, "house = %s\n", line.c_str());
  } else {
    transcript().add("error", "server.dll+0x6BDA1 holds neither the game's code nor a call to known code");
  }
  // C requires a flush or a repositioning between writing to a stream and reading from it.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  scratch.close();
  std::vector<std::string> lines;
  record.fileKeys = parseCharacterFile(text, lines);
  // The lines written at the reputation place are shown; the rest is in the notice.
  std::vector<std::string> written;
  // Only the lines are wanted here; the returned keys are dropped, as fileKeys already holds those
  // of the whole text. If ftell failed, its -1 becomes a huge size_t, and min turns that into the
  // end of the text, so substr does not throw.
  parseCharacterFile(
      text.substr(std::min<std::size_t>(text.size(), static_cast<std::size_t>(reputationPlace))), written);
  for (const std::string& line : written)
    transcript().add("charfile " + std::to_string(clientID), record.fileName + ": " + line, clientID);
}

// The player's reputation: feelings towards the groups from the "house"
// lines of his file.
int playerReputation(const CharacterRecord& record) {
  // Each call takes a new reputation ID, so selecting a character again starts from the feelings
  // in its file.
  const int id = newReputation();
  ReputationState& state = world().reputations[id];
  for (const FileKey& key : record.fileKeys) {
    if (asciiLower(key.key) != "house") continue;
    // From "0.5, grp" the group is "grp", and strtof stops at the comma and gives 0.5. Lines
    // without a comma or with an unknown group are skipped, and of several lines for one group the
    // last counts.
    const std::size_t comma = key.value.find(',');
    if (comma == std::string::npos) continue;
    std::string group = key.value.substr(comma + 1);
    group.erase(0, group.find_first_not_of(" \t"));
    // For an empty name find_last_not_of gives npos, and npos + 1 wraps to 0, so this erase is
    // still valid.
    group.erase(group.find_last_not_of(" \t") + 1);
    if (const ReputationGroup* g = groupByNickname(group))
      state.groupFeelings[g->id] = std::strtof(key.value.c_str(), nullptr);
  }
  return id;
}

}  // namespace

ClientState& requireClient(uint clientID) {
  ClientState* c = connectedClient(clientID);
  if (!c) throw ActionError("client " + who(clientID) + " is not connected");
  return *c;
}

// Being connected is not enough: between login and selectCharacter the client is in the menu and
// its character is empty.
ClientState& requirePlayer(uint clientID) {
  ClientState& c = requireClient(clientID);
  if (c.character.empty()) throw ActionError("client " + who(clientID) + " has no character selected");
  return c;
}

// Settings are loaded before the startup event, so startup callbacks already find them. Each event
// is followed by runDeferred, so that work queued by its callbacks, such as a ForceLand, is done
// before the next step.
void startServer() {
  pluginHost().raise<void (*)()>(PLUGIN_LoadSettings);
  runDeferred();
  pluginHost().raise<bool (*)(uint)>(PLUGIN_HkIServerImpl_Startup_AFTER, 0u);
  notice("server started");
  runDeferred();
}

void restartServer() {
  // Clients leave while the plugins are still loaded, because disconnect raises an event for them.
  // The check is needed, as disconnect throws for a client that is not connected.
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id)
    if (world().clients[id].connected) disconnect(id, "server restart");
  runDeferred();
  notice("server stops");
  // What the old server had in space goes with it.
  World& w = world();
  w.ships.clear();
  // Solars without the created flag stay for the next start, and this function does not clear
  // accounts or characters either.
  std::erase_if(w.solars, [](const auto& entry) { return entry.second.created; });
  // The paths are copied before unloadAll, since they are needed afterwards to load the same
  // libraries in the same order. A plugin without a path cannot be loaded from a file and is left
  // out.
  std::vector<std::string> libraries;
  for (const auto& plugin : pluginHost().plugins())
    if (!plugin->path.empty()) libraries.push_back(plugin->path);
  for (const std::string& name : pluginHost().unloadAll())
    transcript().add("error", name + " stayed loaded after it was unloaded: its old state lives on");
  resetModules();
  for (const std::string& path : libraries) {
    // A library that fails to load is logged, and the restart goes on with the others.
    const std::string error = pluginHost().loadLibrary(path);
    if (!error.empty()) transcript().add("error", error);
  }
  startServer();
}

// Clients are not disconnected here. The console is flushed last, so that the unload errors come
// out too.
void endServer() {
  for (const std::string& name : pluginHost().unloadAll())
    transcript().add("error",
                     name + " stayed loaded after it was unloaded: its stop runs only at the process's end");
  transcript().flushConsole();
}

// Unlike a restart this raises no startup event, and the clients, the ships and the loaded plugins
// stay.
void reloadSettings() {
  pluginHost().raise<void (*)()>(PLUGIN_LoadSettings);
  runDeferred();
}

void login(uint clientID, const std::string& accountName) {
  ClientState* c = client(clientID);
  if (!c) throw ActionError("client IDs are 1 to " + std::to_string(MAX_CLIENT_ID));
  if (c->connected) throw ActionError("client " + who(clientID) + " is connected already");
  if (accountName.empty() || accountName.size() >= 40)
    throw ActionError("an account name has 1 to 39 characters");
  // asciiLower makes "Bob" and "BOB" the same account, both in this check and in the key of
  // world().accounts.
  for (uint other = 1; other <= MAX_CLIENT_ID; ++other) {
    const ClientState& o = world().clients[other];
    if (o.connected && asciiLower(o.account) == asciiLower(accountName))
      throw ActionError("the account " + accountName + " is logged in on client " + who(other));
  }
  *c = ClientState{};
  // Set before the connect event, so that callbacks already find a connected client. The account
  // is still empty then.
  c->connected = true;
  ClientInfo[clientID] = CLIENT_INFO{};
  notice(who(clientID) + " connects");
  // A true result means that a plugin stopped the connection. The slot is reset before
  // runDeferred, so deferred work no longer finds a client in it.
  if (pluginHost().raise<void (*)(uint)>(PLUGIN_HkIServerImpl_OnConnect, clientID)) {
    *c = ClientState{};
    notice("the connection of " + who(clientID) + " was refused");
    runDeferred();
    return;
  }
  pluginHost().raise<void (*)(uint)>(PLUGIN_ClearClientInfo, clientID);

  auto& accounts = world().accounts;
  const std::string key = asciiLower(accountName);
  // This has to be read before accounts[key], which would create the entry.
  const bool isNew = accounts.find(key) == accounts.end();
  if (isNew) {
    AccountRecord& record = accounts[key];
    record.dirName = accountName;
    record.record = std::make_unique<CAccount>();
    record.record->wszAccountDir = fromUtf8(accountName);
    rebuildAccountRing(record);
  }
  // The spelling of the first login is kept: after "Bob", a login as "BOB" continues as "Bob".
  // createCharacter copies this spelling, and the ownership checks compare it exactly.
  c->account = accounts[key].dirName;
  notice(who(clientID) + " logs in as " + c->account + (isNew ? " (new account)" : ""));
  SLoginInfo info{};
  const std::wstring wide = fromUtf8(c->account);
  // UTF-8 text never decodes to more wide characters than it has bytes, so at most 39 are copied.
  // The terminator comes from the zeroed info.
  std::copy(wide.begin(), wide.end(), info.wszAccount);
  pluginHost().raise<void (*)(const SLoginInfo&, uint)>(PLUGIN_HkIServerImpl_Login_AFTER, info, clientID);
  runDeferred();
}

void createCharacter(uint clientID, const std::wstring& name, const std::string& type) {
  ClientState& c = requireClient(clientID);
  if (c.account.empty()) throw ActionError("client " + who(clientID) + " is not logged in");
  if (!c.character.empty())
    throw ActionError("client " + who(clientID) + " is playing; characters are made in the menu");
  if (name.empty() || name.size() > 23) throw ActionError("a character name has 1 to 23 characters");
  if (character(name)) throw ActionError("the name " + toUtf8(name) + " is taken");
  const BaseRecord* start = baseByNickname(world().startBase);
  CharacterRecord record;
  record.name = name;
  // The file name is chosen before the record enters world().characters, so the search for a free
  // name cannot meet this record itself.
  record.fileName = fileNameFor(name);
  record.account = c.account;
  record.repGroup = type;
  record.cash = 2000;
  // With an unknown start base this is 0, and selectCharacter then does not land the player.
  record.baseID = start ? start->info->iBaseID : 0;
  // stored is the entry in the map. writeCharacterFile needs that one, because it fills the
  // fileKeys that playerReputation reads at selection.
  CharacterRecord& stored = world().characters[asciiLower(name)] = std::move(record);
  notice(who(clientID) + " creates " + toUtf8(name) + " (" + type + ", file " + stored.fileName + ", at " +
         baseName(stored.baseID) + " with " + std::to_string(stored.cash) + " credits)");
  writeCharacterFile(clientID, stored);
  AccountRecord& owner = *account(c.account);
  // The list and the ring are updated before the event, so a callback that walks the ring, as
  // collectAccountCharacters does, meets the new name.
  owner.characters.push_back(name);
  rebuildAccountRing(owner);
  SCreateCharacterInfo info{};
  std::copy(name.begin(), name.end(), info.wszCharname);
  pluginHost().raise<void (*)(const SCreateCharacterInfo&, uint)>(
      PLUGIN_HkIServerImpl_CreateNewCharacter_AFTER, info, clientID);
  runDeferred();
}

void deleteCharacter(uint clientID, const std::wstring& name) {
  ClientState& c = requireClient(clientID);
  if (c.account.empty()) throw ActionError("client " + who(clientID) + " is not logged in");
  if (!c.character.empty())
    throw ActionError("client " + who(clientID) + " is playing; characters are deleted in the menu");
  const CharacterRecord* record = character(name);
  CHARACTER_ID id{};
  // For a name without a record, the ID holds the file name that a new character of that name
  // would get now.
  std::snprintf(id.szCharFilename, sizeof id.szCharFilename, "%s.fl",
                record ? record->fileName.c_str() : fileNameFor(name).c_str());
  // The event goes out before ownership is checked, so callbacks also see requests that the server
  // then refuses. The AFTER event below likewise follows a refusal, but not a stopped deletion.
  if (pluginHost().raise<void (*)(const CHARACTER_ID&, uint)>(PLUGIN_HkIServerImpl_DestroyCharacter, id,
                                                              clientID)) {
    notice("the deletion of " + toUtf8(name) + " by " + who(clientID) + " was stopped");
    runDeferred();
    return;
  }
  if (!record || record->account != c.account) {
    notice("the server refuses to delete " + toUtf8(name) + " for " + who(clientID) +
           ": the account has no such character");
  } else {
    AccountRecord& owner = *account(c.account);
    // The account's list holds the stored spelling, while the map of characters is keyed by the
    // lower-case name.
    std::erase(owner.characters, record->name);
    rebuildAccountRing(owner);
    notice(who(clientID) + " deletes " + toUtf8(record->name) + " (file " + record->fileName + ")");
    // This comes last because record points into the map and the notice above still reads it.
    world().characters.erase(asciiLower(name));
  }
  pluginHost().raise<void (*)(const CHARACTER_ID&, uint)>(PLUGIN_HkIServerImpl_DestroyCharacter_AFTER, id,
                                                          clientID);
  runDeferred();
}

void selectCharacter(uint clientID, const std::wstring& name) {
  ClientState& c = requireClient(clientID);
  CharacterRecord* record = character(name);
  if (!record || record->account != c.account)
    throw ActionError("the account of client " + who(clientID) + " has no character " + toUtf8(name));
  // The old ship and character go before the event, so this also serves to switch characters. A
  // stopped selection leaves the client in the menu with no character, ship or base.
  if (c.shipID) world().ships.erase(c.shipID);
  c.character.clear();
  c.shipID = c.baseID = c.systemID = 0;
  CHARACTER_ID id{};
  std::snprintf(id.szCharFilename, sizeof id.szCharFilename, "%s.fl", record->fileName.c_str());
  if (pluginHost().raise<void (*)(const CHARACTER_ID&, uint)>(PLUGIN_HkIServerImpl_CharacterSelect, id,
                                                              clientID)) {
    notice("the selection of " + toUtf8(record->name) + " by " + who(clientID) + " was stopped");
    runDeferred();
    return;
  }
  c.character = record->name;
  c.reputation = playerReputation(*record);
  const BaseRecord* base = baseByID(record->baseID);
  c.baseID = record->baseID;
  c.systemID = base ? base->info->iSystemID : 0;
  notice(who(clientID) + " selects " + toUtf8(record->name));
  pluginHost().raise<void (*)(const CHARACTER_ID&, uint)>(PLUGIN_HkIServerImpl_CharacterSelect_AFTER, id,
                                                          clientID);
  runDeferred();
  // Callbacks and deferred work may have disconnected the client, selected another character or
  // moved the player, so the state is checked again. c.baseID is used because a deferred landing
  // may have changed it.
  if (c.connected && c.character == record->name && c.baseID) landOnBase(clientID, c.baseID);
}

void disconnect(uint clientID, const std::string& reason) {
  ClientState& c = requireClient(clientID);
  if (c.shipID) world().ships.erase(c.shipID);
  // A group of one means leaving the present group. formGroup requires a connected client, so this
  // has to precede the reset.
  formGroup({clientID});
  transcript().add("disconnect " + who(clientID), reason, clientID);
  // Raised while the account and character are still set, so callbacks can tell who is leaving.
  pluginHost().raise<void (*)(uint)>(PLUGIN_ClearClientInfo, clientID);
  c = ClientState{};
  ClientInfo[clientID] = CLIENT_INFO{};
  runDeferred();
}

}  // namespace sim
