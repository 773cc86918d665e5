// The load-time start-up and the code patches it writes into the module
// images of server.dll and common.dll.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/patches.h"
#include "frame/plugin.h"
#include "frame/plugin_reset.h"
#include "frame/startup.h"
#include "game/common_check.h"
#include "game/modules.h"
#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "scratch_dir.h"
#include "server/server.h"

namespace {

using sim::ModuleImage;

// Copies the bytes, so later patches do not change the result. The range must lie inside the
// image, since nothing checks it.
std::vector<unsigned char> bytesAt(const ModuleImage& module, uint32_t offset, size_t count) {
  return {module.bytes + offset, module.bytes + offset + count};
}

// Low byte first, the way x86 stores an address inside an instruction: 0x12345678 gives 78 56 34
// 12.
std::vector<unsigned char> littleEndian(uint32_t word) {
  return {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
          static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
}

// A template because the patch entries differ in signature; as void* they can be compared with the
// targets the simulator reports.
template <typename Function>
void* code(Function function) {
  return reinterpret_cast<void*>(function);
}

// The only test that runs the start-up itself: it works once per process.
TEST(StartUp, RunsOncePerProcessAndSeedsTheGeneratorOnEveryCall) {
  testing_support::WorkingDirectory cwd(VEXA_ROOT "/EXE");
  sim::reset();
  resetPlugin();

  // A fixed calendar makes the seed that startUp() takes from the clock predictable.
  const std::time_t when = 1700000000;
  sim::setCalendar(when);
  // Draws the expected numbers first. startUp() has to seed again with the same time for the same
  // two numbers to come back.
  srand(static_cast<unsigned>(when));
  const int first = rand(), second = rand();

  EXPECT_TRUE(startUp(0));  // not the attachment: only the seed
  EXPECT_EQ(rand(), first);
  EXPECT_EQ(rand(), second);
  EXPECT_EQ(sim::transcript().size(), 0u);

  EXPECT_TRUE(startUp(kProcessAttach));
  // The order is part of the check. The four bytes after each e9 are a distance that depends on
  // where the code was loaded, so they are read from the image after the patch.
  const std::vector<std::string> expected = {
      "[console] Starting >VEXA< Server",
      "[patch] server.dll+0x2C24C: e9",
      "[patch] server.dll+0x2C24D: " + sim::hexBytes(sim::serverModule().bytes + 0x2C24D, 4),
      "[patch] common.dll+0x576CB: e9",
      "[patch] common.dll+0x576CC: " + sim::hexBytes(sim::commonModule().bytes + 0x576CC, 4),
      "[patch] common.dll+0x995B6: 90 90",
      "[patch] common.dll+0x995FC: 90 90",
      "[console] Patching - done",
      "[console] Load Gamedata - done",
  };
  EXPECT_EQ(sim::transcript().linesFrom(0), expected);
  EXPECT_EQ(sim::transcript().consoleText(),
            "Starting >VEXA< Server\nPatching - done\nLoad Gamedata - done\n");
  EXPECT_EQ(hModServer, GetModuleHandleA("server.dll"));
  EXPECT_EQ(hModCommon, GetModuleHandleA("common.dll"));

  // Five seconds later the seed is a different one, which shows that the second attachment seeds
  // again; the empty transcript shows that it neither patches nor prints.
  sim::transcript().clear();
  sim::setCalendar(when + 5);
  srand(static_cast<unsigned>(when + 5));
  const int reseeded = rand();
  EXPECT_TRUE(startUp(kProcessAttach));
  EXPECT_EQ(rand(), reseeded);
  EXPECT_EQ(sim::transcript().size(), 0u);
  resetPlugin();
}

// The tests count on sim::reset() to bring back unpatched images: one expects original code at
// 0x6BDA1, another runs the unpatched check first.
class Patches : public testing::Test {
 protected:
  void SetUp() override { sim::reset(); }
  // Both references are bound before SetUp runs, so the reset must refill the same image objects
  // rather than replace them.
  ModuleImage& server = sim::serverModule();
  ModuleImage& common = sim::commonModule();
};

TEST_F(Patches, EveryPlaceHoldsItsBytes) {
  applyLoadTimePatches();
  EXPECT_TRUE(sim::holdsOriginalCode(server, 0x6BDA1));  // written by callback 140 only
  applyNewCharacterPatch(0);
  const uint32_t entry = os::codeAddress(code(&patchEntries::newCharacter));
  // The seven bytes of an x86 "mov eax, address" (B8 and four address bytes) followed by "call
  // eax" (FF D0).
  std::vector<unsigned char> call = {0xB8};
  for (unsigned char b : littleEndian(entry)) call.push_back(b);
  call.insert(call.end(), {0xFF, 0xD0});

  // E9 is a jump with a four-byte distance, so its lead byte is compared and its target is
  // resolved. 90 is a no-operation, which leads nowhere, hence the null targets.
  static const struct {
    bool inServer;
    uint32_t offset;
    std::vector<unsigned char> lead;  // the first bytes written there
    void* target;                     // where a jump or call there leads
  } places[] = {
      {true, 0x2C24C, {0xE9}, code(&patchEntries::dock)},
      {false, 0x576CB, {0xE9}, code(&patchEntries::commonFlag)},
      {false, 0x995B6, {0x90, 0x90}, nullptr},
      {false, 0x995FC, {0x90, 0x90}, nullptr},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.offset);
    const ModuleImage& module = p.inServer ? server : common;
    EXPECT_EQ(bytesAt(module, p.offset, p.lead.size()), p.lead);
    EXPECT_EQ(sim::jumpTarget(module, p.offset), p.target);
  }
  EXPECT_EQ(bytesAt(server, 0x6BDA1, 7), call);
  EXPECT_EQ(sim::loadAndCallTarget(server, 0x6BDA1), code(&patchEntries::newCharacter));
  // The jump in common.dll replaces five of the eight bytes there.
  EXPECT_EQ(bytesAt(common, 0x576D0, 3), (std::vector<unsigned char>{0x00, 0x00, 0x10}));
  // The bytes next to the patched places stay the game's.
  EXPECT_EQ(server.bytes[0x2C251], 0xCC);
  // The first byte past the call: 0x6BDA1 plus seven is 0x6BDA8. The line below does the same for
  // the two bytes at 0x995B6.
  EXPECT_EQ(server.bytes[0x6BDA8], 0xCC);
  EXPECT_EQ(common.bytes[0x995B8], 0xCC);
}

TEST_F(Patches, CallbackRewritesTheNewCharacterCallEachTime) {
  applyNewCharacterPatch(0);
  // Spoils the first byte of the call, so the test passes only if the second run writes it again.
  server.bytes[0x6BDA1] = 0xCC;
  sim::transcript().clear();
  // Starts from a value other than the default, so that the callback's own assignment shows.
  pluginReturnCode = SKIPPLUGINS_NOFUNCTIONCALL;
  EXPECT_TRUE(applyNewCharacterPatch(0));
  EXPECT_EQ(pluginReturnCode, DEFAULT_RETURNCODE);
  EXPECT_EQ(sim::loadAndCallTarget(server, 0x6BDA1), code(&patchEntries::newCharacter));
  ASSERT_EQ(sim::transcript().size(), 1u);
  // Compares up to the opcode b8, because the address after it differs from build to build.
  EXPECT_EQ(sim::transcript().events()[0].line().rfind("[patch] server.dll+0x6BDA1: b8 ", 0), 0u);
}

TEST_F(Patches, CommonCheckBehavesAsBeforeThePatch) {
  // The outcome hangs on bit 0x10000000 alone. 0x20000001 is the larger number but has that bit
  // clear, so it goes on, which a comparison by size would get wrong.
  static const struct {
    uint flags;
    bool goesOn;  // resumes at 0x576D3
  } cases[] = {{0, true}, {0x0FFFFFFF, true}, {0x10000000, false}, {0xFFFFFFFF, false}, {0x20000001, true}};
  // The unpatched pass must come first, as nothing in the loop takes the patches back out.
  for (bool patched : {false, true}) {
    if (patched) applyLoadTimePatches();
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << (patched ? "patched " : "original ") << std::hex << c.flags);
      EXPECT_EQ(sim::commonFlagCheck(c.flags, 7), c.goesOn);
    }
  }
  EXPECT_EQ(sim::transcript().eventsFrom(0, "error").size(), 0u);
}

}  // namespace
