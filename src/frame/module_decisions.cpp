#include "frame/module_decisions.h"

#include <cstdint>
#include <cstring>

#include "common/server_module.h"
#include "frame/patches.h"
#include "frame/plugin.h"
#include "util/console.h"
#include "util/text_format.h"

namespace {

constexpr const char* kInitialWorldPath = "..\\data\\initialworld.ini";
constexpr const char* kForcedLandingBase = "Li01_07_base";

// The print function server.dll uses for character files; its address is
// read from the module on every call, as the server may change it.
GameCode::FilePrint serverFilePrint() {
  const auto* module = static_cast<const unsigned char*>(serverModuleHandle());
  if (!module) return nullptr;
  uint32_t address;
  std::memcpy(&address, module + patchOffsets::kFilePrintPointer, sizeof address);
  return reinterpret_cast<GameCode::FilePrint>(os::codeAtAddress(address));
}

// A [Group] section belongs to `nickname` only when its first key line is
// `nickname` with exactly that value; the reader then stands on that line.
bool isGroupOf(INI_Reader& ini, const char* nickname) {
  return ini.is_header("Group") && ini.read_value() && ini.is_value("nickname") &&
         std::strcmp(ini.get_value_string(0), nickname) == 0;
}

}  // namespace

void writeNewCharacterReputation(const char* nickname, std::FILE* file) {
  const GameCode::FilePrint print = serverFilePrint();
  if (!print || !nickname) return;
  INI_Reader ini;
  if (!ini.open(kInitialWorldPath)) return;
  while (ini.read_header()) {
    if (!isGroupOf(ini, nickname)) continue;
    while (ini.read_value()) {
      if (ini.is_value("rep")) print(file, "house = %s\n", ini.get_value_ptr());
    }
    print(file, "SKILLTREE = %s\n", nickname);
  }
  ini.close();
}

bool dockDecision(CShip* ship, uint dockID, uint baseID) {
  if (!pluginEnabled || !ship) return true;
  const uint clientID = HkGetClientIDByShip(ship->get_id());
  if (clientID == 0) return true;
  consoleDebug(formatText(L"DOCK AT base: {}\n", baseID));
  consoleDebug(formatText(L"DOCK AT base_dock_id: {}\n", dockID));
  if (baseID != 0) return true;
  pub::Player::ForceLand(clientID, CreateID(kForcedLandingBase));
  return false;
}

bool allowAlways(uint, uint) {
  return true;
}
