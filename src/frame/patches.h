// The code patches in server.dll and common.dll and the plugin's entries that
// the patched places lead to. On the 32-bit server the entries are reached
// from machine code; the simulated server calls them with the arguments the
// machine glue would take from registers and stack (types in GameCode).
#pragma once

#include <cstdint>

#include "platform/game.h"

// Offsets from the modules' load addresses.
namespace patchOffsets {
inline constexpr uint32_t kDockJump = 0x2C24C;          // server.dll: E9 jump to the dock entry
inline constexpr uint32_t kDockResume = 0x2C251;        // server.dll: where the dock goes on
inline constexpr uint32_t kNewCharacterCall = 0x6BDA1;  // server.dll: B8 <entry> FF D0
inline constexpr uint32_t kFilePrintPointer = 0x84C08;  // server.dll: address of its file print
inline constexpr uint32_t kCommonJump = 0x576CB;        // common.dll: E9 jump to the check entry
inline constexpr uint32_t kCommonAllowed = 0x576D3;     // common.dll: resume when allowed
inline constexpr uint32_t kCommonRefused = 0x576FC;     // common.dll: resume when refused
inline constexpr uint32_t kCommonNopPair1 = 0x995B6;    // common.dll: 90 90
inline constexpr uint32_t kCommonNopPair2 = 0x995FC;    // common.dll: 90 90
}  // namespace patchOffsets

// The bits of the object's flag word that the replaced common.dll code
// tested (test eax, 10000000h): set means the refused path, as before.
inline constexpr uint kCommonTestedBits = 0x10000000;

// Finds server.dll and common.dll, keeps their handles in hModServer and
// hModCommon, and writes the load-time patches: the dock jump, the common
// check jump and the two pairs of no-operation bytes.
void applyLoadTimePatches();

// Callback 140: writes the call to the new-character entry at server.dll
// 0x6BDA1 (again on every call); true.
bool applyNewCharacterPatch(uint unused);

// The entries at the patched places.
namespace patchEntries {
// 0x6BDA1: the new character's reputation group and open file.
void newCharacter(const char* groupNickname, std::FILE* file);
// 0x2C24C: with the dock record's flag set the plugin decides; with it clear
// the dock goes on with the flag clear, as the unpatched code does.
bool dock(CShip* ship, uint dockID, uint baseID, bool flag);
// 0x576CB: the replaced test first, then the plugin's decision.
bool commonFlag(uint flags, uint word);
}  // namespace patchEntries
