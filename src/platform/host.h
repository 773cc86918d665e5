// What the plugin takes from the FLHook host: plugin registration, player,
// account, group and cash queries, chat and console output, character file
// keys and process-memory patching. Declarations only; the real host provides
// them on the server, the simulator (sim/) provides them everywhere else.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "platform/os.h"

using uint = unsigned int;
using mstime = unsigned long long;

class CAccount;
class IObjInspectImpl;

// Result of every host operation; only HKE_OK is ever tested by the plugin.
enum HK_ERROR {
  HKE_OK = 0,
  HKE_PLAYER_NOT_LOGGED_IN,
  HKE_CHAR_DOES_NOT_EXIST,
  HKE_INVALID_CLIENT_ID,
  HKE_NO_CHAR_SELECTED,
  HKE_PLAYER_NOT_IN_SPACE,
  HKE_INVALID_BASENAME,
  HKE_UNKNOWN_ERROR,
};
#define HKSUCCESS(a) ((a) == HKE_OK)

// The value a callback leaves for the host: 0 goes on, 2 consumes the event.
enum PLUGIN_RETURNCODE {
  DEFAULT_RETURNCODE = 0,
  SKIPPLUGINS = 1,
  SKIPPLUGINS_NOFUNCTIONCALL = 2,
  NOFUNCTIONCALL = 3,
};

// The host's numbering of the events a plugin can register for. The comment
// names the handler signature the host calls for each of them.
enum PLUGIN_CALLBACKS {
  PLUGIN_HkIServerImpl_Update = 0,  // int ()
  // void (uint from, unsigned long size, const void* data, uint to, int)
  PLUGIN_HkIServerImpl_SubmitChat = 1,
  PLUGIN_HkIServerImpl_CharacterSelect = 15,           // void (const CHARACTER_ID&, uint client)
  PLUGIN_HkIServerImpl_CharacterSelect_AFTER = 16,     // void (const CHARACTER_ID&, uint client)
  PLUGIN_HkIServerImpl_BaseEnter_AFTER = 18,           // void (uint base, uint client)
  PLUGIN_HkIServerImpl_OnConnect = 21,                 // void (uint client)
  PLUGIN_HkIServerImpl_GFGoodSell = 36,                // void (const SGFGoodSellInfo&, uint client)
  PLUGIN_HkIServerImpl_Login_AFTER = 45,               // void (const SLoginInfo&, uint client)
  PLUGIN_HkIServerImpl_CreateNewCharacter_AFTER = 61,  // void (const SCreateCharacterInfo&, uint client)
  PLUGIN_HkIServerImpl_DestroyCharacter = 64,          // void (const CHARACTER_ID&, uint client)
  PLUGIN_HkIServerImpl_DestroyCharacter_AFTER = 65,    // void (const CHARACTER_ID&, uint client)
  PLUGIN_HkIServerImpl_GFGoodBuy_AFTER = 67,           // void (const SGFGoodBuyInfo&, uint client)
  PLUGIN_HkIServerImpl_LocationExit = 81,              // void (uint location, uint client)
  PLUGIN_HkIServerImpl_Startup_AFTER = 140,            // bool (uint)
  PLUGIN_ClearClientInfo = 147,                        // void (uint client)
  PLUGIN_ShipDestroyed = 156,                          // void (DamageList*, CShip*, uint kill)
  PLUGIN_UserCmd_Process = 187,                        // bool (uint client, const std::wstring& cmd)
  PLUGIN_CmdHelp_Callback = 188,                       // void (CCmds* cmds)
  PLUGIN_ExecuteCommandString_Callback = 189,          // bool (CCmds* cmds, const std::wstring& line)
  PLUGIN_LoadSettings = 191,                           // void ()
};

// The rights of an admin as the host grants them: a set of bits, of which
// RIGHT_SUPERADMIN holds every one.
enum : uint {
  RIGHT_NOTHING = 0,
  RIGHT_SUPERADMIN = 0xFFFFFFFFu,
};

// Whoever typed an admin command line (the host's console, an admin
// connection or an in-game admin): where its replies go and what that person
// may do. The host's convention ends a command with a line "OK", or with a
// line beginning "ERR " that says what went wrong.
class CCmds {
 public:
  virtual ~CCmds() = default;
  // Prints text to whoever typed the command; every line carries its own "\n".
  void Print(const std::wstring& text);
  // The admin's name as the host knows him: an in-game admin's character, the
  // login of an admin connection; empty for the host's own console.
  virtual std::wstring GetAdminName() const { return L""; }

  uint rights = RIGHT_NOTHING;  // RIGHT_* bits of the person

 protected:
  // Where the host's implementation for each kind of admin puts the text.
  virtual void DoPrint(const std::wstring& text) = 0;
};

// One row of a plugin's callback list.
struct PLUGIN_HOOKINFO {
  void* pFunc;      // the handler, cast to the signature of its callback ID
  int eCallbackID;  // a PLUGIN_CALLBACKS value
  int iPriority;    // higher runs earlier
};

// The plugin description the host takes from Get_PluginInfo and keeps.
struct PLUGIN_INFO {
  std::string sName;
  std::string sShortName;
  bool bMayPause = false;
  bool bMayUnload = false;
  PLUGIN_RETURNCODE* ePluginReturnCode = nullptr;
  std::list<PLUGIN_HOOKINFO> lstHooks;
};

// Callback arguments whose contents the plugin reads or ignores.
struct CHARACTER_ID {
  char szCharFilename[512];  // the save file's name with its extension (".fl")
};
struct SLoginInfo {
  wchar_t wszAccount[40];
};
// A new character: its name, at most 23 characters, with no other rule on
// what they are (a control character, a blank at either end, "id 3").
struct SCreateCharacterInfo {
  wchar_t wszCharname[24];
};
// A sale: the second word is the good, the third the count. Words are 32-bit
// on every build (a long is 64-bit on Linux), so the record has the game's
// layout everywhere.
struct SGFGoodSellInfo {
  int32_t l1;
  uint iArchID;
  int iCount;
};
static_assert(sizeof(SGFGoodSellInfo) == 12);
// A purchase: the third word is the good, the fourth the count.
struct SGFGoodBuyInfo {
  uint iBaseID;
  uint32_t lNull;
  uint iGoodID;
  int iCount;
};
static_assert(sizeof(SGFGoodBuyInfo) == 16);

// What HkGetPlayerInfo tells about a player.
struct HKPLAYERINFO {
  uint iClientID = 0;
  std::wstring wscCharname;
  std::wstring wscBase;
  std::wstring wscSystem;
  uint iSystem = 0;
  uint iShip = 0;  // 0 while docked
  uint iBaseID = 0;
  int iCash = 0;
};

// One member of a group, as HkGetGroupMembers lists them.
struct GROUP_MEMBER {
  uint iClientID;
  std::wstring wscCharname;
};

// One base of the host's base list.
struct BASE_INFO {
  uint iBaseID;
  std::string scBasename;  // nickname, in the case the game's files write it
  uint iObjectID;          // the base's space object
  uint iSystemID;
};

// The host's per-client record; the plugin writes only tmKickTime.
struct CLIENT_INFO {
  mstime tmKickTime = 0;  // disconnect once timeInMS() passes it; 0 = none
};

inline constexpr uint MAX_CLIENT_ID = 249;

extern CLIENT_INFO ClientInfo[MAX_CLIENT_ID + 1];
extern std::list<BASE_INFO> lstBases;
extern HMODULE hModServer;
extern HMODULE hModCommon;

// Console output: a printf-style wide format (use %ls for wide texts, %u, %d).
void ConPrint(const wchar_t* format, ...);
// Console output of a finished text, printed as it is.
void ConPrint(const std::wstring& text);
// One line in the chat of one player.
void PrintUserCmdText(uint clientID, const std::wstring& text);

// Sends raw bytes to a client as a chat message addressed to `channel`.
HK_ERROR HkFMsgSendChat(uint clientID, const char* data, uint size, uint channel);

// The lookups below that take a character name take a character reference:
// the name (in any letter case), or "id " and the decimal ID of a client,
// which names the character that client plays, whatever a character is
// called.

// The save-file name of a character, by name or by "id <client>".
HK_ERROR HkGetCharFileName(const std::wstring& charName, std::wstring& fileName);
// The directory name of an account: the key of the account's rows.
std::wstring HkGetAccountDirName(const CAccount* account);
// Client, ship and system of a player, by character name or "id <client>".
HK_ERROR HkGetPlayerInfo(const std::wstring& charName, HKPLAYERINFO& info, bool alsoCharMenu);
// The client flying a ship; 0 for NPC ships and unknown objects.
uint HkGetClientIDByShip(uint shipID);
// The inspection object of a client's ship, or nullptr when docked/offline.
IObjInspectImpl* HkGetInspect(uint clientID);
// True for a connected client ID.
bool HkIsValidClientID(uint clientID);
// True while a connected client has not selected a character yet.
bool HkIsInCharSelectMenu(uint clientID);
// The members of a player's group, by name or "id <client>"; a player in no
// group is a group of one.
HK_ERROR HkGetGroupMembers(const std::wstring& charName, std::list<GROUP_MEMBER>& members);
// A character's cash, by name or "id <client>"; and a change of it.
HK_ERROR HkGetCash(const std::wstring& charName, int& cash);
HK_ERROR HkAddCash(const std::wstring& charName, int amount);
// An amount of credits as the game shows it.
std::wstring ToMoneyStr(int cash);
// The value of a key of the character's save file, by name or "id <client>".
HK_ERROR HkFLIniGet(const std::wstring& charName, const std::wstring& key, std::wstring& value);
// The nickname of a base; empty for unknown IDs.
std::wstring HkGetBaseNickByID(uint baseID);

// Text conversions of the host. Narrow text is Windows-1252 (the code page of a
// western game server): every character U+0000..U+00FF maps to itself except
// the 27 that 1252 puts at 0x80..0x9F; anything else narrows to '?'.
std::wstring stows(const std::string& text);
std::string wstos(const std::wstring& text);
std::wstring itos(int value);
std::wstring ToLower(std::wstring text);
std::string ToLower(std::string text);

// Milliseconds, monotonic.
mstime timeInMS();

// Writes bytes into a loaded module's code.
void WriteProcMem(void* address, const void* bytes, int count);
// Makes the 32-bit relative jump/call displacement at module + offset + 1
// lead to `target`.
void PatchCallAddr(char* module, uint offset, char* target);

// The inspection object of any ship or solar by its object ID.
bool GetShipInspect(uint objectID, IObjInspectImpl*& inspect, uint& unused);
