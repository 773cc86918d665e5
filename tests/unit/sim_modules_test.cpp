// Code addresses of the 32-bit modules: tokens for functions, the server's own
// functions at fixed offsets, and the bytes WriteProcMem and PatchCallAddr write.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>

#include "game/modules.h"
#include "game/world.h"
#include "output/transcript.h"
#include "platform/game.h"
#include "platform/host.h"

namespace {

// These two only lend their addresses to the tests, as functions that belong to neither module.
void entryA() {}
void entryB() {}

// Copies the bytes because an offset need not be a multiple of four: the displacement after the
// jump at 0x2C24C starts at 0x2C24D.
uint32_t wordAt(HMODULE module, uint32_t offset) {
  uint32_t value;
  std::memcpy(&value, static_cast<unsigned char*>(module) + offset, sizeof value);
  return value;
}

class ModulesTest : public testing::Test {
 protected:
  // Tests here patch the images and count transcript events from 0, so each one has to start from
  // original code and without earlier events.
  void SetUp() override { sim::reset(); }
  // Fetched when the fixture is constructed, before SetUp() resets the world; that works because a
  // reset leaves the handles valid.
  HMODULE server = GetModuleHandleA("server.dll");
  HMODULE common = GetModuleHandleA("common.dll");
};

TEST_F(ModulesTest, ModuleHandlesByNameInAnyCase) {
  EXPECT_NE(server, nullptr);
  EXPECT_NE(common, nullptr);
  EXPECT_NE(server, common);
  EXPECT_EQ(GetModuleHandleA("SERVER.DLL"), server);
  EXPECT_EQ(GetModuleHandleA("Common.dll"), common);
  EXPECT_EQ(GetModuleHandleA("remoteclient.dll"), nullptr);
}

// A token is a 32-bit number that stands for a function, whatever the size of a host pointer. It
// has to be the same on each request and lead back to the same function, since patches store it as
// an address.
TEST_F(ModulesTest, FunctionsGetStableDistinctTokens) {
  const uint32_t a = os::codeAddress(reinterpret_cast<const void*>(&entryA));
  const uint32_t b = os::codeAddress(reinterpret_cast<const void*>(&entryB));
  EXPECT_NE(a, b);
  EXPECT_EQ(os::codeAddress(reinterpret_cast<const void*>(&entryA)), a);
  EXPECT_EQ(os::codeAtAddress(a), reinterpret_cast<void*>(&entryA));
  EXPECT_EQ(os::codeAtAddress(b), reinterpret_cast<void*>(&entryB));
  // Only the exact token resolves; the number after it is not taken for a place inside the
  // function.
  EXPECT_EQ(os::codeAtAddress(a + 1), nullptr);
  // Tokens lie outside both module images.
  for (const sim::ModuleImage* m : {&sim::serverModule(), &sim::commonModule()})
    EXPECT_TRUE(a < m->loadAddress || a >= m->loadAddress + sim::kModuleImageSize);
}

TEST_F(ModulesTest, ServerFunctionsAtTheirOffsets) {
  static const uint32_t offsets[] = {sim::offsets::kPrepareSolarNotice, sim::offsets::kFillSolarNotice};
  for (uint32_t offset : offsets) {
    // The lookup goes by module and offset: the same offset in common.dll, or an unlisted one in
    // server.dll, gives null.
    void* function = os::codeAtOffset(server, offset);
    ASSERT_NE(function, nullptr) << std::hex << offset;
    EXPECT_EQ(os::codeAddress(function), sim::serverModule().loadAddress + offset);
    EXPECT_EQ(os::codeAtAddress(sim::serverModule().loadAddress + offset), function);
    EXPECT_EQ(os::codeAtOffset(common, offset), nullptr);
  }
  EXPECT_EQ(os::codeAtOffset(server, 0x12345), nullptr);
}

TEST_F(ModulesTest, FilePrintFunctionAddressIsStoredInTheServerImage) {
  // The word in the image is an address token, not a host pointer, so it has to pass through
  // codeAtAddress() before it can be called.
  auto print = reinterpret_cast<GameCode::FilePrint>(os::codeAtAddress(wordAt(server, 0x84C08)));
  ASSERT_NE(print, nullptr);
  std::FILE* file = std::tmpfile();
  print(file, "house = %s\n", "0.5, li_n_grp");
  // A stream that was just written must be repositioned before it is read.
  std::rewind(file);
  char line[64] = {};
  ASSERT_NE(std::fgets(line, sizeof line, file), nullptr);
  EXPECT_STREQ(line, "house = 0.5, li_n_grp\n");
  std::fclose(file);
}

// The jump takes five bytes, the opcode and a four-byte displacement counted from the next
// instruction. At offset 0x2C24C that is the load address plus 0x2C251. The unsigned subtraction
// wraps, so a target below the module works too.
TEST_F(ModulesTest, PatchCallAddrWritesTheDisplacementFromTheEndOfTheJump) {
  static const struct {
    const char* module;
    uint32_t offset;
  } places[] = {{"server.dll", 0x2C24C}, {"common.dll", 0x576CB}};
  for (const auto& place : places) {
    SCOPED_TRACE(place.module);
    HMODULE module = GetModuleHandleA(place.module);
    const sim::ModuleImage* image = sim::moduleContaining(module);
    const unsigned char jump = 0xE9;
    // The opcode is put in place first; PatchCallAddr is given its offset and must leave this byte
    // as it is.
    WriteProcMem(static_cast<char*>(module) + place.offset, &jump, 1);
    PatchCallAddr(static_cast<char*>(module), place.offset, reinterpret_cast<char*>(&entryA));
    const uint32_t target = os::codeAddress(reinterpret_cast<const void*>(&entryA));
    EXPECT_EQ(static_cast<unsigned char*>(module)[place.offset], 0xE9);
    EXPECT_EQ(wordAt(module, place.offset + 1), target - (image->loadAddress + place.offset + 5));
    EXPECT_EQ(sim::jumpTarget(*image, place.offset), reinterpret_cast<void*>(&entryA));
  }
}

TEST_F(ModulesTest, LoadAndCallSequenceLeadsToItsFunction) {
  const sim::ModuleImage& image = sim::serverModule();
  EXPECT_TRUE(sim::holdsOriginalCode(image, 0x6BDA1));
  EXPECT_EQ(sim::loadAndCallTarget(image, 0x6BDA1), nullptr);
  // Seven bytes in all: one opcode, the four bytes of the address, filled in below from index 1,
  // and the two-byte call.
  unsigned char bytes[7] = {0xB8, 0, 0, 0, 0, 0xFF, 0xD0};
  const uint32_t address = os::codeAddress(reinterpret_cast<const void*>(&entryB));
  std::memcpy(bytes + 1, &address, 4);
  WriteProcMem(static_cast<char*>(server) + 0x6BDA1, bytes, 7);
  EXPECT_FALSE(sim::holdsOriginalCode(image, 0x6BDA1));
  EXPECT_EQ(sim::loadAndCallTarget(image, 0x6BDA1), reinterpret_cast<void*>(&entryB));
  const auto patches = sim::transcript().eventsFrom(0, "patch");
  // The seven bytes went out in one write, so they appear as one patch event.
  ASSERT_EQ(patches.size(), 1u);
  // The compared prefix, module name, offset, colon and space, is exactly 20 characters long; the
  // text after it is not checked.
  EXPECT_EQ(patches[0]->text.substr(0, 20), "server.dll+0x6BDA1: ");
}

TEST_F(ModulesTest, ResetRestoresTheOriginalCode) {
  const unsigned char nops[2] = {0x90, 0x90};
  WriteProcMem(static_cast<char*>(common) + 0x995B6, nops, 2);
  EXPECT_FALSE(sim::holdsOriginalCode(sim::commonModule(), 0x995B6));
  sim::reset();
  EXPECT_TRUE(sim::holdsOriginalCode(sim::commonModule(), 0x995B6));
  EXPECT_EQ(GetModuleHandleA("common.dll"), common);  // handles stay valid
}

TEST_F(ModulesTest, WritesOutsideTheImagesAreRefused) {
  unsigned char elsewhere[4] = {1, 2, 3, 4};
  const unsigned char zero[4] = {};
  WriteProcMem(elsewhere, zero, 4);
  EXPECT_EQ(elsewhere[0], 1);
  // Starts two bytes before the end of the image, so half of the four bytes would fall outside.
  // Together with the write to ordinary memory this makes the two error events.
  WriteProcMem(static_cast<char*>(server) + sim::kModuleImageSize - 2, zero, 4);
  EXPECT_EQ(sim::transcript().eventsFrom(0, "error").size(), 2u);
}

}  // namespace
