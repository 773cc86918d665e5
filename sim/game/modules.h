// The game's 32-bit modules as the simulated server holds them: a byte image
// of server.dll and common.dll at a 32-bit load address (a fake one on Linux,
// the stand-in modules' own on Windows), the functions the simulated server
// places at fixed offsets, and 32-bit tokens that stand for the addresses of
// all other code (the plugin's entries; on a 32-bit build their addresses).
#pragma once

#include <cstdint>

#include "platform/os.h"

namespace sim {

inline constexpr uint32_t kModuleImageSize = 0x100000;
// The part of an image before any place of code: on Windows the images are
// loaded modules, whose first page holds their headers.
#ifdef _WIN32
inline constexpr uint32_t kImageHeaderSize = 0x1000;
#else
inline constexpr uint32_t kImageHeaderSize = 0;
#endif

// Places of server.dll and common.dll that the game's own code has at fixed
// offsets and that plugins patch or call.
namespace offsets {
inline constexpr uint32_t kDockFlagTest = 0x2C24C;        // server.dll, 5 bytes
inline constexpr uint32_t kCreateSolarBranch = 0x2A62A;   // server.dll, 1 byte (0x74)
inline constexpr uint32_t kPrepareSolarNotice = 0x163F0;  // server.dll function
inline constexpr uint32_t kFillSolarNotice = 0x27950;     // server.dll function
inline constexpr uint32_t kNewCharacterRep = 0x6BDA1;     // server.dll, 7 bytes
inline constexpr uint32_t kFilePrintPointer = 0x84C08;    // server.dll, a code address
inline constexpr uint32_t kCommonFlagTest = 0x576CB;      // common.dll, 8 bytes
inline constexpr uint32_t kCommonPair1 = 0x995B6;         // common.dll, 2 bytes
inline constexpr uint32_t kCommonPair2 = 0x995FC;         // common.dll, 2 bytes
}  // namespace offsets

struct ModuleImage {
  const char* name;      // "server.dll"
  uint32_t loadAddress;  // the 32-bit base
  unsigned char* bytes;  // kModuleImageSize bytes
};

// The two module images (their storage never moves, so handles stay valid
// across sim::reset()).
ModuleImage& serverModule();
ModuleImage& commonModule();
// The image that holds `address` (a pointer into an image), or nullptr.
ModuleImage* moduleContaining(const void* address);

// Refills both images with the game's original code bytes at every place
// above, registers the server's functions at their offsets and writes the
// address of its file print function at kFilePrintPointer.
void resetModules();

// A 32-bit little-endian word of an image.
uint32_t readWord(const ModuleImage& module, uint32_t offset);
void writeWord(ModuleImage& module, uint32_t offset, uint32_t value);

// True while the bytes at `offset` are still the game's original code there.
bool holdsOriginalCode(const ModuleImage& module, uint32_t offset);

// The function that an E9 jump or E8 call at `offset` leads to, or nullptr
// when the bytes there are no jump or call to known code.
void* jumpTarget(const ModuleImage& module, uint32_t offset);
// The function that "B8 <address> FF D0" (load the address, call it) at
// `offset` calls, or nullptr when the bytes there are not that sequence.
void* loadAndCallTarget(const ModuleImage& module, uint32_t offset);

}  // namespace sim
