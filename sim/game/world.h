// The state of the simulated game server: clients, accounts and characters,
// ships and solars, reputations, the universe read from the install tree, and
// what the plugin asked the game to do. One instance for the process; tests
// start each case from sim::reset().
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/game.h"
#include "platform/host.h"

namespace sim {

inline constexpr uint kNoGroup = 0xFFFFFFFFu;  // GetAffiliation's "none"

// One line "key = value" of a character file, as the server wrote it.
struct FileKey {
  std::string key;
  std::string value;
};

struct CharacterRecord {
  std::wstring name;
  std::string fileName;  // the save file's name, without extension
  std::string account;   // the owning account's directory name
  std::string repGroup;  // the reputation group chosen at creation
  int cash = 0;
  uint baseID = 0;  // where the character is docked or lands again
  std::vector<FileKey> fileKeys;
  std::map<uint, int> cargo;  // good ID -> units
  mutable uint playingHint = 0;  // the client last found playing it; checked before every use
};

// An account with its characters, and the game's record of it that the plugin
// walks (a ring of character nodes with one node without name).
struct AccountRecord {
  std::string dirName;
  std::vector<std::wstring> characters;  // in creation order
  std::unique_ptr<CAccount> record;
  std::vector<std::unique_ptr<CAccountListNode>> nodes;
};

struct ClientState {
  bool connected = false;
  std::string account;     // empty until login
  std::wstring character;  // empty while choosing a character
  uint baseID = 0;         // docked base; 0 in space
  uint systemID = 0;
  uint shipID = 0;  // 0 while docked
  int reputation = 0;
  std::vector<uint> group;  // the members in order, this client included; empty: no group
  PlayerData playerData{};
};

// The game object and the inspection object of a ship or solar.
struct SimObject {
  std::unique_ptr<CObject> game;
  std::unique_ptr<IObjInspectImpl> inspect;
};
std::unique_ptr<SimObject> makeShipObject(uint id);
std::unique_ptr<SimObject> makeSolarObject(uint id);

struct ShipState {
  uint id = 0;
  uint owner = 0;  // client ID; 0 for NPC ships
  uint systemID = 0;
  Vector position;
  Matrix orientation;
  int reputation = 0;
  uint target = 0;  // targeted object ID, 0 for none
  float health = 1.0f;
  std::unique_ptr<SimObject> object;
};

struct SolarState {
  uint id = 0;
  uint systemID = 0;
  Vector position;
  Matrix orientation;
  int reputation = 0;
  std::string nickname;
  std::string archetype;
  uint baseID = 0;       // the base this object is the dock of, 0 for none
  bool created = false;  // made by CreateSolar, not read from the system files
  float health = 1.0f;
  std::unique_ptr<SimObject> object;
};

struct ReputationState {
  uint affiliation = kNoGroup;
  std::map<uint, float> groupFeelings;  // explicit feelings towards groups
  std::map<int, float> attitudes;       // towards other reputations (SetAttitude)
  FmtStr scannerName;
  FmtStr pilotName;
};

// A [Group] of initialworld.ini.
struct ReputationGroup {
  uint id = 0;
  std::string nickname;
  std::vector<std::pair<std::string, float>> feelings;  // towards other groups, by nickname
  std::vector<std::string> repLines;                    // the whole text after "rep =", in order
};

struct SystemRecord {
  std::unique_ptr<Universe::ISystem> info;
  std::string file;
};

struct BaseRecord {
  std::unique_ptr<Universe::IBase> info;
  std::string systemNickname;
  uint stridName = 0;
};

struct GoodRecord {
  std::string nickname;
  int price = 0;
};

struct CreatedShip {
  uint id;
  pub::SpaceObj::ShipInfo info;
};
struct CreatedSolar {
  uint id;
  pub::SpaceObj::SolarInfo info;
  unsigned char patchByte;  // server.dll+0x2A62A at the time of the call
};
struct SubmittedState {
  uint objectID;
  std::string stateGraph;  // the graph's name, empty when none was set
  std::array<unsigned char, pub::AI::SetPersonalityParams::kSize> bytes;
};
struct AttitudeChange {
  int from;
  int to;
  float attitude;
};
// A host function made to fail for tests: every `every`-th call throws into
// the calling plugin (0: never).
struct HostFault {
  unsigned every = 0;
  unsigned calls = 0;  // calls since the fault was set
};
struct RouteRequest {
  uint client;
  std::vector<unsigned char> bytes;
};

struct World {
  std::array<ClientState, MAX_CLIENT_ID + 1> clients;
  std::map<std::string, AccountRecord> accounts;       // by lower-case directory name
  std::map<std::wstring, CharacterRecord> characters;  // by lower-case name

  std::map<uint, ShipState> ships;    // by object ID (creation order)
  std::map<uint, SolarState> solars;  // static objects and created solars
  std::map<int, ReputationState> reputations;
  std::vector<ReputationGroup> groups;                      // initialworld.ini order
  std::deque<SystemRecord> systems;                         // universe.ini order
  std::deque<BaseRecord> bases;                             // universe.ini order
  std::map<uint, GoodRecord> goods;                         // by good ID
  std::map<std::pair<uint, uint>, float> priceMultipliers;  // (base, good) -> factor
  std::string startBase;                                    // where new characters begin

  std::vector<CreatedShip> createdShips;
  std::vector<CreatedSolar> createdSolars;
  std::vector<SubmittedState> aiStates;
  std::vector<AttitudeChange> attitudeChanges;
  std::vector<RouteRequest> routes;

  mstime clockMs = 1'000'000;                // timeInMS(); starts well past 0 like a running server
  mstime nextTickMs = 1'000'100;             // the next server tick
  std::time_t calendarBase = 1'704'110'400;  // 2024-01-01 12:00:00 UTC at clockMs's start value
  mstime calendarBaseMs = 1'000'000;
  std::vector<uint32_t> randomValues;  // fixed random source; empty: the seeded or the system's
  std::size_t randomIndex = 0;
  std::optional<std::mt19937> seededRandom;  // a seeded source; none: the system's

  uint nextObjectID = 1001;
  int nextReputation = 1;
  std::size_t systemCursor = 0;  // GetFirstSystem/GetNextSystem
  bool traceCallbacks = false;
  std::map<std::string, HostFault> faults;  // by host function name (see faultPoint)

  // Work the server does after the current action (landings the plugin asked for).
  std::vector<std::function<void()>> deferred;
};

// The one world of the process.
World& world();

// Empties the world, the host's tables, the transcript and the module images,
// keeping loaded plugins (tests reload the universe and register plugins anew).
void reset();

// The host functions that can be made to fail (they call faultPoint).
const std::vector<std::string>& faultableFunctions();
// Throws std::runtime_error "simulated fault in <function>" when a fault set on
// `function` is due at this call.
void faultPoint(const std::string& function);

// Sets the calendar clock (os::now) to a time; it runs on with the simulated time.
void setCalendar(std::time_t when);

// Makes the system's random source (os::randomDeviceValue) a generator seeded
// with `seed`, so that a run replays; fixed values still come first.
void seedRandomSource(uint32_t seed);

// Lookups; nullptr when absent.
ClientState* client(uint clientID);
ClientState* connectedClient(uint clientID);
CharacterRecord* character(const std::wstring& name);
CharacterRecord* activeCharacter(uint clientID);
AccountRecord* account(const std::string& dirName);
ShipState* ship(uint objectID);
SolarState* solar(uint objectID);
ReputationState* reputation(int id);
const ReputationGroup* groupByID(uint id);
const ReputationGroup* groupByNickname(const std::string& nickname);
const BaseRecord* baseByID(uint baseID);
const BaseRecord* baseByNickname(const std::string& nickname);
const SystemRecord* systemByID(uint systemID);
const SystemRecord* systemByNickname(const std::string& nickname);

// The nickname of a system or base ID, or the ID in decimal when unknown.
std::string systemName(uint systemID);
std::string baseName(uint baseID);

// A new object ID for a ship or solar, and a new reputation.
uint newObjectID();
int newReputation();

}  // namespace sim
