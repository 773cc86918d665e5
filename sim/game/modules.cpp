/*
 * Holds two module images that plugin code can patch, and ties places in them to functions that
 * can really be called. resetModules fills the images and registers the functions behind known
 * offsets. WriteProcMem and PatchCallAddr change the bytes and note each change in the transcript.
 * jumpTarget and loadAndCallTarget then read the patched instructions back and turn their 32-bit
 * addresses into functions through os::codeAtAddress. That works only for registered offsets and
 * for functions that os::codeAddress has seen, so both directions share one registry.
 */
#include "game/modules.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "platform/host.h"

namespace sim {
namespace {

#ifdef _WIN32
// The images are the memory of two stand-in modules with the game's names,
// built with the simulator and loaded from its folder, so that the system's
// GetModuleHandleA finds them and a module handle is its load address, as on
// the server. Their first page holds the module's headers.
ModuleImage attach(const char* name) {
  HMODULE module = GetModuleHandleA(name);
  // Loaded only if the process does not have the module yet. Without it there is no memory for the
  // image, so the program stops here.
  if (!module) module = LoadLibraryExA(name, nullptr, 0);
  if (!module) {
    std::fprintf(stderr, "vexa-sim: cannot load the stand-in module %s from the simulator's folder\n", name);
    std::abort();
  }
  return {name, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(module)),
          static_cast<unsigned char*>(module)};
}

ModuleImage serverImage = attach("server.dll");
ModuleImage commonImage = attach("common.dll");
#else
alignas(16) unsigned char serverBytes[kModuleImageSize];
alignas(16) unsigned char commonBytes[kModuleImageSize];

// The load addresses are fixed numbers and differ from where the arrays really lie. Address
// arithmetic must use loadAddress, and memory access must use bytes.
ModuleImage serverImage{"server.dll", 0x06CE0000, serverBytes};
ModuleImage commonImage{"common.dll", 0x06260000, commonBytes};
#endif

// Offsets of the server's own functions that are not reached from outside.
constexpr uint32_t kFilePrintCode = 0x1C3A0;

// Code tokens: 32-bit addresses of code outside the two images. On a 32-bit
// build a function's token is its address.
constexpr bool kAddressesAreTokens = sizeof(void*) == 4;
constexpr uint32_t kFirstToken = 0x20000000;
// Successive functions get 0x20000000, 0x20000010 and so on. codeAtAddress tests the images first,
// so tokens must stay outside their address ranges.
constexpr uint32_t kTokenStep = 0x10;

// tokenOf and functionAt are inverses of each other and must be changed together. serverCode and
// commonCode hold functions that live at an offset of an image.
struct CodeRegistry {
  std::map<const void*, uint32_t> tokenOf;
  std::map<uint32_t, void*> functionAt;
  uint32_t nextToken = kFirstToken;
  std::map<uint32_t, void*> serverCode;  // offset -> function
  std::map<uint32_t, void*> commonCode;
};

CodeRegistry& code() {
  // Created on first use, so it is ready even when another file's static initialiser asks for it.
  static CodeRegistry registry;
  return registry;
}

std::map<uint32_t, void*>& codeOf(const ModuleImage& module) {
  // Compares the object's address, not its content: a copy of the server's ModuleImage would be
  // taken for the common one.
  return &module == &serverImage ? code().serverCode : code().commonCode;
}

// The game code's original bytes at the places plugins patch.
struct Original {
  bool server;
  uint32_t offset;
  const char* bytes;
  // Stored separately because the bytes may contain zeros, at which a string length would stop.
  std::size_t size;
};
const Original kOriginals[] = {
    {true, offsets::kDockFlagTest, "\x80\x78\x0C\x00\x74", 5},  // cmp byte [eax+0Ch],0; jz
    {true, offsets::kCreateSolarBranch, "\x74\x1E", 2},         // jz short
    {true, offsets::kNewCharacterRep, "\x8B\x44\x24\x34\x8B\x40\x08",
     7},  // mov eax,[esp+34h]; mov eax,[eax+8]
    {false, offsets::kCommonFlagTest, "\x8B\x46\x08\xA9\x00\x00\x00\x10",
     8},  // mov eax,[esi+8]; test eax,imm
    {false, offsets::kCommonPair1, "\x74\x05", 2},
    {false, offsets::kCommonPair2, "\x75\x0A", 2},
};

int filePrint(std::FILE* file, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int written = std::vfprintf(file, format, args);
  va_end(args);
  return written;
}

// Has to run before fillSolarNotice; clearing afterwards would wipe the object ID.
void prepareSolarNotice(FLPACKET_CREATESOLAR& notice) {
  std::memset(notice.bytes, 0, sizeof notice.bytes);
}

// The notice carries the solar's object ID in its first word.
void fillSolarNotice(FLPACKET_CREATESOLAR& notice, CObject* object) {
  const auto* simple = dynamic_cast<CSimple*>(object);
  // A null object, or one that is not a CSimple, gives ID 0.
  const uint32_t id = simple ? simple->get_id() : 0;
  std::memcpy(notice.bytes, &id, sizeof id);
}

std::string placeName(const ModuleImage& module, uint32_t offset) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%s+0x%X", module.name, offset);
  return buffer;
}

}  // namespace

ModuleImage& serverModule() {
  return serverImage;
}
ModuleImage& commonModule() {
  return commonImage;
}

// The end is exclusive: the address just past the last byte no longer belongs to the image.
ModuleImage* moduleContaining(const void* address) {
  const auto* p = static_cast<const unsigned char*>(address);
  for (ModuleImage* m : {&serverImage, &commonImage})
    if (p >= m->bytes && p < m->bytes + kModuleImageSize) return m;
  return nullptr;
}

// Puts both images back to their starting content, except the header page, which stays as it is.
// The tokens in the registry are kept, so addresses given out earlier still resolve after a reset.
void resetModules() {
  // int3 everywhere else, so that a stray write or jump shows.
  for (ModuleImage* m : {&serverImage, &commonImage})
    std::memset(m->bytes + kImageHeaderSize, 0xCC, kModuleImageSize - kImageHeaderSize);
  // Must follow the fill above, which would otherwise overwrite these bytes.
  for (const auto& o : kOriginals)
    std::memcpy((o.server ? serverImage : commonImage).bytes + o.offset, o.bytes, o.size);
  auto& server = code().serverCode;
  server.clear();
  server[offsets::kPrepareSolarNotice] = reinterpret_cast<void*>(&prepareSolarNotice);
  server[offsets::kFillSolarNotice] = reinterpret_cast<void*>(&fillSolarNotice);
  server[kFilePrintCode] = reinterpret_cast<void*>(&filePrint);
  // Stores an address as the game's code would see it: load address plus offset, for example
  // 0x06CE0000 + 0x1C3A0 = 0x06CFC3A0. codeAtAddress leads it back to filePrint.
  writeWord(serverImage, offsets::kFilePrintPointer, serverImage.loadAddress + kFilePrintCode);
  code().commonCode.clear();
}

// Copies bytewise because patched operands are often unaligned. Neither this nor writeWord checks
// the range, so the caller must keep offset + 4 within the image.
uint32_t readWord(const ModuleImage& module, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, module.bytes + offset, sizeof value);
  return value;
}

void writeWord(ModuleImage& module, uint32_t offset, uint32_t value) {
  std::memcpy(module.bytes + offset, &value, sizeof value);
}

// The offset must be the exact start of an entry in kOriginals; others give false, even inside a
// listed range.
bool holdsOriginalCode(const ModuleImage& module, uint32_t offset) {
  for (const auto& o : kOriginals)
    if (o.server == (&module == &serverImage) && o.offset == offset)
      return std::memcmp(module.bytes + offset, o.bytes, o.size) == 0;
  return false;
}

void* jumpTarget(const ModuleImage& module, uint32_t offset) {
  const unsigned char opcode = module.bytes[offset];
  // E9 is a near jump and E8 a near call; both carry a 32-bit displacement in the next four bytes.
  if (opcode != 0xE9 && opcode != 0xE8) return nullptr;
  const auto displacement = static_cast<int32_t>(readWord(module, offset + 1));
  // The displacement counts from the end of the five-byte instruction. At offset 0x100 of an image
  // loaded at 0x06CE0000, displacement 0x20 leads to 0x06CE0125. Unsigned addition lets negative
  // displacements wrap to lower addresses.
  const uint32_t target = module.loadAddress + offset + 5 + static_cast<uint32_t>(displacement);
  return os::codeAtAddress(target);
}

void* loadAndCallTarget(const ModuleImage& module, uint32_t offset) {
  const unsigned char* p = module.bytes + offset;
  // Matches "mov eax, imm32; call eax": B8, four address bytes, then FF D0. Here the address is
  // absolute, so no displacement is worked out.
  if (p[0] != 0xB8 || p[5] != 0xFF || p[6] != 0xD0) return nullptr;
  return os::codeAtAddress(readWord(module, offset + 1));
}

}  // namespace sim

using sim::ModuleImage;

HMODULE hModServer = nullptr;
HMODULE hModCommon = nullptr;

#ifndef _WIN32
HMODULE GetModuleHandleA(const char* moduleName) {
  if (!moduleName) return nullptr;
  const std::string name = sim::asciiLower(moduleName);
  // Accepts the name in either letter case, with or without the extension, and hands out the start
  // of the image as the handle, which PatchCallAddr and codeAtOffset require.
  if (name == "server.dll" || name == "server") return sim::serverModule().bytes;
  if (name == "common.dll" || name == "common") return sim::commonModule().bytes;
  return nullptr;
}
#endif

void WriteProcMem(void* address, const void* bytes, int count) {
  ModuleImage* module = sim::moduleContaining(address);
  const auto* p = static_cast<unsigned char*>(address);
  // The header page is off limits, and the whole range must fit in the image. A write that fails
  // this is noted as an error and dropped entirely, not shortened.
  if (!module || count < 0 || p < module->bytes + sim::kImageHeaderSize ||
      p + count > module->bytes + sim::kModuleImageSize) {
    sim::transcript().add("error",
                          "WriteProcMem outside the module images (" + std::to_string(count) + " bytes)");
    return;
  }
  std::memcpy(address, bytes, static_cast<std::size_t>(count));
  const auto offset = static_cast<uint32_t>(p - module->bytes);
  sim::transcript().add("patch", sim::placeName(*module, offset) + ": " +
                                     sim::hexBytes(static_cast<const unsigned char*>(bytes), count));
}

void PatchCallAddr(char* module, uint offset, char* target) {
  ModuleImage* image = sim::moduleContaining(module);
  // The module must be the start of an image, not just an address inside it, because the offset is
  // counted from there.
  if (!image || reinterpret_cast<unsigned char*>(module) != image->bytes ||
      offset + 5 > sim::kModuleImageSize) {
    sim::transcript().add("error", "PatchCallAddr outside the module images");
    return;
  }
  const uint32_t targetAddress = os::codeAddress(target);
  // The reverse of the sum in jumpTarget. For token 0x20000000 and a call at offset 0x100 of an
  // image at 0x06CE0000, it is 0x20000000 - 0x06CE0105 = 0x1931FEFB.
  const uint32_t displacement = targetAddress - (image->loadAddress + offset + 5);
  // Only the four operand bytes change. The opcode at the offset stays, so a call remains a call
  // and a jump remains a jump.
  sim::writeWord(*image, offset + 1, displacement);
  sim::transcript().add(
      "patch", sim::placeName(*image, offset + 1) + ": " + sim::hexBytes(image->bytes + offset + 1, 4));
}

// Functions registered in an image get their address there; others get a token on first request
// and the same one afterwards. Asking also registers the function, which is what lets
// codeAtAddress find it later.
uint32_t os::codeAddress(const void* function) {
  auto& registry = sim::code();
  for (const ModuleImage* m : {&sim::serverModule(), &sim::commonModule()})
    for (const auto& [offset, fn] : sim::codeOf(*m))
      if (fn == function) return m->loadAddress + offset;
  if (auto it = registry.tokenOf.find(function); it != registry.tokenOf.end()) return it->second;
  uint32_t token = registry.nextToken;
  if constexpr (sim::kAddressesAreTokens)
    token = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(function));
  else
    registry.nextToken += sim::kTokenStep;
  registry.tokenOf[function] = token;
  registry.functionAt[token] = const_cast<void*>(function);
  return token;
}

void* os::codeAtAddress(uint32_t address) {
  for (const ModuleImage* m : {&sim::serverModule(), &sim::commonModule()}) {
    // The first test keeps the unsigned subtraction from wrapping for addresses below the image.
    if (address >= m->loadAddress && address - m->loadAddress < sim::kModuleImageSize) {
      const auto& fns = sim::codeOf(*m);
      auto it = fns.find(address - m->loadAddress);
      // An address inside an image is settled here: without a function registered at exactly that
      // offset the result is nullptr, and the tokens are not searched.
      return it == fns.end() ? nullptr : it->second;
    }
  }
  const auto& registry = sim::code();
  auto it = registry.functionAt.find(address);
  return it == registry.functionAt.end() ? nullptr : it->second;
}

// Takes a module handle, which is a real pointer to the image's start, whereas codeAtAddress takes
// a 32-bit address.
void* os::codeAtOffset(HMODULE module, uint32_t offset) {
  ModuleImage* image = sim::moduleContaining(module);
  if (!image || static_cast<unsigned char*>(module) != image->bytes) return nullptr;
  const auto& fns = sim::codeOf(*image);
  auto it = fns.find(offset);
  return it == fns.end() ? nullptr : it->second;
}
