// What the plugin calls in the game server modules (Server.dll, Common.dll,
// RemoteClient.dll): players, space objects, reputation, AI, the universe, the
// INI reader, string IDs and the client interface. Declarations only, written
// from what the plugin needs; record layouts give byte offsets of the 32-bit
// game and hold no pointers, so they are the same on every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host.h"

struct Vector {
  float x = 0, y = 0, z = 0;
};
struct Matrix {
  float data[3][3] = {};
};

// A display text built from a resource string ID and appended parts.
class FmtStr {
 public:
  explicit FmtStr(uint resourceID = 0, const void* unused = nullptr);
  void begin_mad_lib(uint resourceID);
  void append_string(uint resourceID);  // a part: another resource string ID
  void end_mad_lib();

  uint resourceID() const { return resourceID_; }
  const std::vector<uint>& parts() const { return parts_; }

 private:
  uint resourceID_ = 0;
  std::vector<uint> parts_;
};

// The game's nickname hash.
uint CreateID(const char* nickname);

// The game's INI reader: a stream of sections and key lines in file order,
// for text files and for the game's binary form (files starting "BINI").
class INI_Reader {
 public:
  INI_Reader();
  ~INI_Reader();
  INI_Reader(const INI_Reader&) = delete;
  INI_Reader& operator=(const INI_Reader&) = delete;

  bool open(const char* path, bool throwException = false);
  void close();
  // Moves to the next section; false at the end of the file.
  bool read_header();
  // Case-blind comparison with the current section's name.
  bool is_header(const char* name) const;
  // Moves to the next key line of the current section; false at its end.
  bool read_value();
  // Case-blind comparison with the current key.
  bool is_value(const char* name) const;
  const char* get_header_ptr() const;
  const char* get_name_ptr() const;
  // The whole unsplit text after "=" of the current line.
  const char* get_value_ptr() const;
  unsigned int get_num_parameters() const;
  // Value `index` of the current line, split at commas and trimmed; "" past the end.
  const char* get_value_string(unsigned int index = 0) const;
  // A leading decimal number of the value ("16MB" gives 16, text gives 0).
  int get_value_int(unsigned int index = 0) const;
  float get_value_float(unsigned int index = 0) const;
  // True for "1" and "true" in any letter case.
  bool get_value_bool(unsigned int index = 0) const;

  struct Impl;

 private:
  Impl* impl_;
};

namespace pub {

// Most game calls return 0 on success.
int GetSystemNickname(char* buffer, uint bufferSize, const uint& systemID);

namespace Player {
int GetBase(uint clientID, uint& baseID);      // 0 in space
int GetSystem(uint clientID, uint& systemID);
int GetShip(uint clientID, uint& shipID);      // 0 while docked
int GetRep(uint clientID, int& reputation);
int ForceLand(uint clientID, uint baseID);
int PopUpDialog(uint clientID, const FmtStr& caption, const FmtStr& message, uint buttons);
enum MissionMessageType { MissionMessageType_Type1 = 1, MissionMessageType_Type2 = 2 };
int DisplayMissionMessage(uint clientID, const FmtStr& message, MissionMessageType type, bool flag);
}  // namespace Player

namespace SpaceObj {

// An empty cargo list in the game's layout (12 bytes on the 32-bit game).
struct CargoList {
  uint32_t words[3] = {};
};

// The ship-creation record of Create (192 bytes).
struct ShipInfo {
  uint32_t iFlag;           // 0
  uint32_t iSystem;         // 4
  uint32_t iShipArchetype;  // 8
  Vector vPos;              // 12
  Vector vUnknown1;         // 24
  Vector vUnknown2;         // 36
  Matrix mOrientation;      // 48
  uint32_t iUnknown3;       // 84
  uint32_t iLoadout;        // 88
  CargoList cargo;          // 92
  uint32_t iUnknown4[2];    // 104
  uint32_t iHead;           // 112
  uint32_t iBody;           // 116
  uint32_t iUnknown5[2];    // 120
  uint32_t iComm;           // 128
  uint32_t iUnknown6[8];    // 132
  int32_t iRep;             // 164
  uint32_t iPilotVoice;     // 168
  uint32_t iUnknown7;       // 172
  int32_t iHealth;          // 176
  uint32_t iUnknown8[2];    // 180
  uint32_t iLevel;          // 188
};
static_assert(sizeof(ShipInfo) == 192);
static_assert(offsetof(ShipInfo, iRep) == 164);

// The solar-creation record of CreateSolar (208 bytes).
struct SolarInfo {
  uint32_t iFlag;         // 0
  uint32_t iArchID;       // 4
  uint32_t iSystemID;     // 8
  Vector vPos;            // 12
  Matrix mOrientation;    // 24
  uint32_t iLoadoutID;    // 60
  uint32_t iHead;         // 64
  uint32_t iBody;         // 68
  uint32_t iUnknown1[11]; // 72
  int32_t iRep;           // 116
  uint32_t iVoiceID;      // 120
  uint32_t iUnknown2[2];  // 124
  uint32_t iHitPointsFlag;// 132
  char cNickName[64];     // 136
  uint32_t iUnknown3[2];  // 200
};
static_assert(sizeof(SolarInfo) == 208);
static_assert(offsetof(SolarInfo, cNickName) == 136);

int GetLocation(uint objectID, Vector& position, Matrix& orientation);
int Create(uint& shipID, const ShipInfo& info);
int CreateSolar(uint& solarID, const SolarInfo& info);
int SetRelativeHealth(uint objectID, float health);
int GetRep(uint objectID, int& reputation);
int GetSolarRep(uint objectID, int& reputation);

}  // namespace SpaceObj

namespace Reputation {
int Alloc(int& reputation, const FmtStr& scannerName, const FmtStr& pilotName);
int GetReputationGroup(uint& group, const char* nickname);
int SetAffiliation(int reputation, uint group);
int SetAttitude(int fromReputation, int toReputation, float attitude);
int GetAffiliation(int reputation, uint& group);  // group -1 (all bits) for none
int GetGroupFeelingsTowards(int reputation, uint group, float& attitude);
}  // namespace Reputation

namespace StateGraph {
class IStateGraph;
// The AI state graph of a name ("FIGHTER", "NOTHING", ...), or nullptr.
const IStateGraph* get_state_graph(const char* name, int type);
}  // namespace StateGraph

namespace AI {

enum OpType { OP_PERSONALITY_PARAMS = 0 };

// The personality operation: the game's record, addressed by byte offset.
// Offset 12 holds the state graph; the constructor zero-fills the rest.
struct SetPersonalityParams {
  static constexpr std::size_t kSize = 1004;
  SetPersonalityParams();
  void setStateGraph(const StateGraph::IStateGraph* graph);
  const StateGraph::IStateGraph* stateGraph() const;
  unsigned char bytes[kSize];
};

int SubmitState(uint shipID, const SetPersonalityParams* op);

}  // namespace AI
}  // namespace pub

// The universe as the game server holds it.
namespace Universe {
struct IBase {
  uint iBaseID;
  uint iSystemID;
  uint iSpaceObjID;
  std::string nickname;
};
struct ISystem {
  uint id;
  std::string nickname;
  uint strid_name;
};
const IBase* get_base(uint baseID);
uint get_system_id(const char* nickname);  // 0 when unknown
const ISystem* GetFirstSystem();
const ISystem* GetNextSystem();
}  // namespace Universe

// The game's route request; the block layout is the plugin's (52 bytes).
class IServerImpl {
 public:
  void RequestBestPath(uint clientID, unsigned char* data, int size);
};
extern IServerImpl Server;

// One character slot of an account: a ring that also holds one node with an
// empty name.
struct CAccountListNode {
  CAccountListNode* next;
  CAccountListNode* prev;
  std::wstring wszCharname;
};
class CAccount {
 public:
  CAccountListNode* pFirstListNode = nullptr;
  std::wstring wszAccountDir;
};

// What PlayerDB::traverse_active yields for each connected player.
struct PlayerData {
  uint iOnlineID;  // the client ID
  uint iSystemID;
  uint iShipID;
  uint iBaseID;
};

class PlayerDB {
 public:
  CAccount* FindAccountFromClientID(uint clientID);
  // The selected character's name; nullptr while choosing or offline.
  const wchar_t* GetActiveCharacterName(uint clientID);
  // The next connected player after `previous` (nullptr: the first).
  PlayerData* traverse_active(PlayerData* previous);
};
extern PlayerDB Players;

// Game objects.
class CObject {
 public:
  enum Class { CSOLAR_OBJECT = 0x103, CSHIP_OBJECT = 0x303 };
  virtual ~CObject() = default;
  virtual Class cobject_class() const = 0;
  // Walk over all objects of a class; FindNext continues the last walk.
  static CObject* FindFirst(Class objectClass);
  static CObject* FindNext();
};
class CSimple : public CObject {
 public:
  virtual uint get_id() const = 0;
};
class CShip : public CSimple {
 public:
  Class cobject_class() const override { return CSHIP_OBJECT; }
  // The client who owns this ship; 0 for NPCs.
  virtual uint GetOwnerPlayer() const = 0;
  // Re-checks the ship's current target.
  virtual void VerifyTarget() = 0;
};

// The inspection object of a ship or solar.
class IObjInspectImpl {
 public:
  virtual ~IObjInspectImpl() = default;
  virtual uint get_id() const = 0;
  virtual bool is_player() const = 0;
  // The game object (vtable offset 0x150 of the real interface).
  virtual CObject* cobject() = 0;
  // The current target; 0 on success, target nullptr when none.
  virtual int get_target(IObjInspectImpl*& target) = 0;
};

// The destroying blow of a ship.
enum DamageCause { DC_NONE = 0, DC_GUN = 1, DC_COLLISION = 2, DC_MISSILE = 3, DC_SUICIDE = 4 };
class DamageList {
 public:
  DamageCause get_cause() const { return cause; }
  uint get_inflictor_id() const { return inflictorID; }
  DamageCause cause = DC_NONE;
  uint inflictorID = 0;
};

// The server's solar-creation notice (a local record the server fills).
struct FLPACKET_CREATESOLAR {
  unsigned char bytes[256];
};

// The server's interface to the clients.
class IClientImpl {
 public:
  virtual ~IClientImpl() = default;
  // Sends the solar-creation notice (vtable offset 0xB8 of the real interface).
  virtual bool Send_FLPACKET_SERVER_CREATESOLAR(uint clientID, FLPACKET_CREATESOLAR& notice) = 0;
};
IClientImpl* GetClientInterface();

// The code at fixed places of the game's modules (offsets from the module's
// load address) as plugins reach it and as the game reaches a plugin's entries
// there. On the 32-bit server the glue at these places is machine code; the
// simulated server calls and provides functions of exactly these types.
namespace GameCode {
// Called by the new-character patch at server.dll 0x6BDA1 while the server
// writes a new character's file: the nickname of the reputation group chosen
// for the character, and the open file.
using NewCharacterEntry = void (*)(const char* groupNickname, std::FILE* file);
// server.dll 0x84C08 holds the code address of this function: the server's
// formatted print into a file.
using FilePrint = int (*)(std::FILE* file, const char* format, ...);
// Jumped to by the dock patch at server.dll 0x2C24C: the docking ship, the
// dock object, the target's base (0 when the target is no base) and the dock
// record's flag as the server found it; returns the flag the dock goes on with
// (false: the dock does not happen).
using DockEntry = bool (*)(CShip* ship, uint dockID, uint baseID, bool flag);
// Jumped to by the patch at common.dll 0x576CB: the tested flag word and the
// word of the second object; true resumes at 0x576D3, false at 0x576FC.
using CommonFlagEntry = bool (*)(uint flags, uint word);
// server.dll 0x163F0: prepares a solar-creation notice.
using PrepareSolarNotice = void (*)(FLPACKET_CREATESOLAR& notice);
// server.dll 0x27950: fills the notice for a game object.
using FillSolarNotice = void (*)(FLPACKET_CREATESOLAR& notice, CObject* object);
}  // namespace GameCode
