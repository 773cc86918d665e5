/*
 * Redirects fixed places in two loaded game modules to plugin entries by overwriting their code
 * bytes in memory. Jumps and no-operation pairs go in at load time, while the new-character call
 * is written by a later callback. At run time the dock and flag entries test their flag first and
 * ask the decision functions only when it lets them.
 */
#include "frame/patches.h"

#include "common/server_module.h"
#include "frame/module_decisions.h"
#include "frame/plugin.h"

namespace {

// The entry types the simulated server calls; a changed signature here fails
// to compile instead of failing at the patched place.
constexpr GameCode::NewCharacterEntry kNewCharacterEntry = &patchEntries::newCharacter;
constexpr GameCode::DockEntry kDockEntry = &patchEntries::dock;
constexpr GameCode::CommonFlagEntry kCommonFlagEntry = &patchEntries::commonFlag;

char* at(HMODULE module, uint32_t offset) {
  return static_cast<char*>(module) + offset;
}

template <typename Function>
char* code(Function function) {
  return reinterpret_cast<char*>(function);
}

// E9 and the 32-bit displacement to `target`.
void writeJump(HMODULE module, uint32_t offset, char* target) {
  const unsigned char jump = 0xE9;
  WriteProcMem(at(module, offset), &jump, 1);
  // The displacement counts from the end of the five-byte jump: one written at 0x2C24C is measured
  // from 0x2C251.
  PatchCallAddr(static_cast<char*>(module), offset, target);
}

void writeNopPair(HMODULE module, uint32_t offset) {
  const unsigned char nops[2] = {0x90, 0x90};
  WriteProcMem(at(module, offset), nops, sizeof nops);
}

}  // namespace

void applyLoadTimePatches() {
  hModServer = GetModuleHandleA("server.dll");
  if (hModServer) writeJump(hModServer, patchOffsets::kDockJump, code(kDockEntry));
  hModCommon = GetModuleHandleA("common.dll");
  if (hModCommon) {
    writeJump(hModCommon, patchOffsets::kCommonJump, code(kCommonFlagEntry));
    writeNopPair(hModCommon, patchOffsets::kCommonNopPair1);
    writeNopPair(hModCommon, patchOffsets::kCommonNopPair2);
  }
}

bool applyNewCharacterPatch(uint) {
  if (HMODULE server = serverModuleHandle()) {
    // mov eax, <entry>; call eax
    unsigned char call[7] = {0xB8, 0, 0, 0, 0, 0xFF, 0xD0};
    const uint32_t entry = os::codeAddress(code(kNewCharacterEntry));
    // Lowest byte first, as x86 reads an immediate: entry 0x12345678 becomes 78 56 34 12 in
    // call[1] to call[4].
    for (int i = 0; i < 4; ++i) call[1 + i] = static_cast<unsigned char>(entry >> (8 * i));
    WriteProcMem(at(server, patchOffsets::kNewCharacterCall), call, sizeof call);
  }
  pluginReturnCode = DEFAULT_RETURNCODE;
  return true;
}

namespace patchEntries {

void newCharacter(const char* groupNickname, std::FILE* file) {
  writeNewCharacterReputation(groupNickname, file);
}

bool dock(CShip* ship, uint dockID, uint baseID, bool flag) {
  // With the flag clear dockDecision is not asked, so nothing is logged and no player is landed
  // elsewhere.
  if (!flag) return false;
  return dockDecision(ship, dockID, baseID);
}

bool commonFlag(uint flags, uint word) {
  // 0x10000001 is refused here; 0x00000001 goes on to allowAlways.
  if (flags & kCommonTestedBits) return false;
  return allowAlways(flags, word);
}

}  // namespace patchEntries
