#include "npc/solars.h"

#include <cstring>
#include <optional>

#include "common/guards.h"
#include "common/player.h"
#include "common/server_module.h"
#include "npc/personality.h"
#include "npc/standing_stations.h"
#include "util/console.h"

namespace {

// server.dll: the branch that the creation of a solar outside the system files
// must skip (jz, 0x74), turned into a jump (0xEB) around the call; and the
// server's two functions that build a solar's creation notice.
constexpr uint32_t kCreateSolarBranch = 0x2A62A;
constexpr unsigned char kBranchTaken = 0xEB;
constexpr unsigned char kBranchOriginal = 0x74;
constexpr uint32_t kPrepareSolarNotice = 0x163F0;
constexpr uint32_t kFillSolarNotice = 0x27950;

constexpr uint32_t kSolarFlag = 4;
constexpr uint32_t kHitPointsFlag = 1;
constexpr const char* kSpawnedNickname = "test";

// Scanner and pilot name resources of each kind of solar.
constexpr uint kStationScannerName = 196772;
constexpr uint kStationPilotName = 65763;
constexpr uint kBuoyScannerName = 261162;
constexpr uint kBuoyPilotName = 66147;

void writeBranch(unsigned char value) {
  if (HMODULE server = serverModuleHandle())
    WriteProcMem(static_cast<char*>(server) + kCreateSolarBranch, &value, 1);
}

// The creation notice of a new solar to every player in its system.
void sendCreationNotice(uint solarID, uint systemID) {
  IObjInspectImpl* inspect = nullptr;
  uint unused = 0;
  if (!GetShipInspect(solarID, inspect, unused) || !inspect) return;
  HMODULE server = serverModuleHandle();
  const auto prepare =
      reinterpret_cast<GameCode::PrepareSolarNotice>(os::codeAtOffset(server, kPrepareSolarNotice));
  const auto fill = reinterpret_cast<GameCode::FillSolarNotice>(os::codeAtOffset(server, kFillSolarNotice));
  IClientImpl* clients = GetClientInterface();
  if (!prepare || !fill || !clients) return;
  FLPACKET_CREATESOLAR notice;
  prepare(notice);
  fill(notice, inspect->cobject());
  for (PlayerData* player = Players.traverse_active(nullptr); player;
       player = Players.traverse_active(player))
    if (player->iSystemID == systemID) clients->Send_FLPACKET_SERVER_CREATESOLAR(player->iOnlineID, notice);
}

pub::SpaceObj::SolarInfo solarRecord(uint archetype, uint loadout, uint systemID, const Vector& position) {
  pub::SpaceObj::SolarInfo record{};
  record.iFlag = kSolarFlag;
  record.iArchID = archetype;
  record.iSystemID = systemID;
  record.vPos = position;
  record.iLoadoutID = loadout;
  record.iHead = CreateID("pi_pirate2_head");
  record.iBody = CreateID("pi_pirate8_body");
  record.iVoiceID = CreateID("atc_leg_m01");
  record.iHitPointsFlag = kHitPointsFlag;
  return record;
}

// Reputation, creation, personality and full health; the new solar's ID.
uint placeSolar(pub::SpaceObj::SolarInfo& record, uint scannerName, uint pilotName) {
  pub::Reputation::Alloc(record.iRep, FmtStr(scannerName), FmtStr(pilotName));
  const uint solarID = createSolarForAll(record).second;
  pub::AI::SetPersonalityParams personality;
  fillSolarPersonality(personality);
  pub::AI::SubmitState(solarID, &personality);
  pub::SpaceObj::SetRelativeHealth(solarID, 1.0f);
  return solarID;
}

// The player's ship in space, or nothing when he is docked or unknown.
std::optional<HKPLAYERINFO> playerInSpace(uint clientID) {
  HKPLAYERINFO info;
  if (HkGetPlayerInfo(clientReference(clientID), info, false) != HKE_OK || info.iShip == 0)
    return std::nullopt;
  return info;
}

}  // namespace

std::pair<int, uint> createSolarForAll(const pub::SpaceObj::SolarInfo& record) {
  writeBranch(kBranchTaken);
  uint solarID = 0;
  const int result = pub::SpaceObj::CreateSolar(solarID, record);
  sendCreationNotice(solarID, record.iSystemID);
  writeBranch(kBranchOriginal);
  return {result, solarID};
}

SolarPlacement placeSolarAt(uint clientID, const Vector& position, const std::string& archetype,
                            const std::string& loadout) {
  if (archetype.empty() || loadout.empty()) {
    consoleWarning(L"ERR Invalid parameters\n");
    return SolarPlacement::InvalidParameters;
  }
  const auto player = playerInSpace(clientID);
  if (!player) {
    consoleWarning(L"ERR Not in space\n");
    return SolarPlacement::NotInSpace;
  }
  pub::SpaceObj::SolarInfo record =
      solarRecord(CreateID(archetype.c_str()), CreateID(loadout.c_str()), player->iSystem, position);
  std::strncpy(record.cNickName, kSpawnedNickname, sizeof record.cNickName - 1);
  placeSolar(record, kBuoyScannerName, kBuoyPilotName);
  return SolarPlacement::Placed;
}

bool spawnSolarAt(uint clientID, const Vector& position, const std::string& archetype,
                  const std::string& loadout) {
  return placeSolarAt(clientID, position, archetype, loadout) != SolarPlacement::InvalidParameters;
}

bool baseCommand(uint clientID, const std::wstring&, const std::wstring&, const wchar_t*) {
  const std::string charfile = activeCharacterFile(clientID);
  if (guards.baseLimit != 0 && standingStations(charfile) >= guards.baseLimit) {
    PrintUserCmdText(clientID, L"Base limit reached.");
    return true;
  }
  const auto player = playerInSpace(clientID);
  if (!player) {
    PrintUserCmdText(clientID, L"ERR Not in space");
    return true;
  }
  Vector position;
  Matrix orientation;
  pub::SpaceObj::GetLocation(player->iShip, position, orientation);
  pub::SpaceObj::SolarInfo record =
      solarRecord(CreateID("space_factory01"), CreateID("space_factory01_li_01"), player->iSystem, position);
  record.mOrientation = orientation;
  noteStationPlaced(charfile, placeSolar(record, kStationScannerName, kStationPilotName));
  PrintUserCmdText(clientID, L"OK");
  return true;
}
