// The host's callback order with two plugins loaded from shared objects: the
// higher priority first, the return code reset before every handler, and the
// codes 1, 2 and 3 skipping later plugins and/or the game's handling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world.h"
#include "host/plugin_host.h"
#include "os/shared_library.h"
#include "output/transcript.h"
#include "server/server.h"

namespace {

// Both point into a loaded library, so they can be called only as long as the host keeps it
// loaded.
struct LoadedPlugin {
  void (*setResult)(int, int);
  void (*reset)();
};

// The file name of a test plugin on this platform.
std::string pluginFile(const char* name) {
  return name + std::string(sim::kLibrarySuffix);
}

// Looks up a library that the host has loaded, so it has to run after loadFolder(). The check is
// an EXPECT because ASSERT can't be used in a function that returns a value.
LoadedPlugin symbolsOf(const std::string& file) {
  void* library = sim::loadedLibrary(std::string(VEXA_TEST_PLUGINS) + "/" + file);
  EXPECT_NE(library, nullptr) << file;
  return {reinterpret_cast<void (*)(int, int)>(sim::librarySymbol(library, "RecordingPlugin_SetResult")),
          reinterpret_cast<void (*)()>(sim::librarySymbol(library, "RecordingPlugin_Reset"))};
}

class PluginHostTest : public testing::Test {
 protected:
  // The order counts: the plugins are loaded before their functions are looked up, and the
  // transcript is cleared last, so that the lines of the login don't show up in output().
  void SetUp() override {
    sim::reset();
    sim::pluginHost().clear();
    const auto errors = sim::pluginHost().loadFolder(VEXA_TEST_PLUGINS);
    ASSERT_TRUE(errors.empty()) << errors.front();
    low = symbolsOf(pluginFile("early_low_priority"));
    high = symbolsOf(pluginFile("late_high_priority"));
    low.reset();
    high.reset();
    sim::login(1, "account");
    sim::transcript().clear();
  }
  void TearDown() override { sim::pluginHost().clear(); }

  // The console lines of the plugins and the chat lines delivered.
  static std::vector<std::string> output() {
    // rfind with position 0 tests for a prefix, so any tag that begins with deliver is kept.
    std::vector<std::string> lines;
    for (const auto& event : sim::transcript().events())
      if (event.tag == "console" || event.tag.rfind("deliver", 0) == 0) lines.push_back(event.line());
    return lines;
  }

  LoadedPlugin low{}, high{};
};

// The low plugin is first in the list of plugins, yet the high one is first among the hooks: the
// order of calls comes from the priority, not from that list.
TEST_F(PluginHostTest, HigherPriorityRunsFirstWhateverTheLoadOrder) {
  const auto& plugins = sim::pluginHost().plugins();
  ASSERT_EQ(plugins.size(), 2u);
  EXPECT_EQ(plugins[0]->name, pluginFile("early_low_priority"));
  const auto hooks = sim::pluginHost().hooksFor(PLUGIN_HkIServerImpl_SubmitChat);
  ASSERT_EQ(hooks.size(), 2u);
  EXPECT_EQ(hooks[0].plugin->name, pluginFile("late_high_priority"));
}

// In a line such as "high 1 found 0", 1 is the callback and 0 the return code the plugin found on
// entry. SKIPPLUGINS drops the low plugin's line but not the delivery, NOFUNCTIONCALL does the
// reverse, and the combined code drops both.
TEST_F(PluginHostTest, ReturnCodesOfTheFirstPluginDecideWhoRunsAndWhetherTheLineIsDelivered) {
  static const struct {
    int highCode;
    std::vector<std::string> expected;
  } cases[] = {
      {DEFAULT_RETURNCODE,
       {"[console] high 1 found 0", "[console] low 1 found 0", "[deliver 1 system] ?: hello"}},
      {SKIPPLUGINS, {"[console] high 1 found 0", "[deliver 1 system] ?: hello"}},
      {SKIPPLUGINS_NOFUNCTIONCALL, {"[console] high 1 found 0"}},
      {NOFUNCTIONCALL, {"[console] high 1 found 0", "[console] low 1 found 0"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.highCode);
    // output() reads the whole transcript, so the lines of the case before have to go.
    sim::transcript().clear();
    high.setResult(PLUGIN_HkIServerImpl_SubmitChat, c.highCode);
    sim::say(1, L"hello", 0x10001);
    EXPECT_EQ(output(), c.expected);
  }
}

// A line with a slash first passes the chat callback of both plugins and then the command
// callback, 187. The high plugin consumes it there, so neither a line of the low one for 187 nor a
// delivery follows.
TEST_F(PluginHostTest, ConsumedUserCommandStopsTheLaterPluginAndTheDelivery) {
  high.setResult(PLUGIN_UserCmd_Process, SKIPPLUGINS_NOFUNCTIONCALL);
  sim::say(1, L"/command", 0x10001);
  EXPECT_EQ(output(), (std::vector<std::string>{"[console] high 1 found 0", "[console] low 1 found 0",
                                                "[console] high 187 found 0"}));
}

// The high plugin has already run when the low one consumes the line, so both chat lines appear,
// but callback 187 is not reached.
TEST_F(PluginHostTest, ChatConsumedBeforeTheUserCommandNeverReachesIt) {
  low.setResult(PLUGIN_HkIServerImpl_SubmitChat, SKIPPLUGINS_NOFUNCTIONCALL);
  sim::say(1, L"/command", 0x10001);
  EXPECT_EQ(output(), (std::vector<std::string>{"[console] high 1 found 0", "[console] low 1 found 0"}));
}

TEST_F(PluginHostTest, UnhandledCommandLineIsDeliveredAsChat) {
  sim::say(1, L"/missions", 0x10001);
  EXPECT_EQ(output().back(), "[deliver 1 system] ?: /missions");
}

TEST_F(PluginHostTest, ReturnCodeIsResetBeforeEveryHandler) {
  // The high plugin consumes one tick and then leaves its code alone: the host
  // must have reset it, or the next tick would find 2 and stop there.
  high.setResult(PLUGIN_HkIServerImpl_Update, SKIPPLUGINS_NOFUNCTIONCALL);
  sim::advanceTime(100);
  high.setResult(PLUGIN_HkIServerImpl_Update, -1);
  sim::advanceTime(100);
  // One line comes from the first tick, where the high plugin stops the low one, and two from the
  // second. A code left over from the first tick would show as "found 2" and keep the low plugin
  // silent.
  EXPECT_EQ(output(), (std::vector<std::string>{"[console] high 0 found 0", "[console] high 0 found 0",
                                                "[console] low 0 found 0"}));
}

// A plugin linked into the process, registered by its Get_PluginInfo.
PLUGIN_RETURNCODE inProcessCode;
// A hook is a plain function without an object to hold state, so the count is global and the test
// sets it to 0 before use.
int inProcessUpdates = 0;
int inProcessUpdate() {
  ++inProcessUpdates;
  return 0;
}
// The host reads the return code through the pointer given here, so inProcessCode has to outlive
// the registration. The 20 is the priority, which puts this hook ahead of those of the two loaded
// plugins.
PLUGIN_INFO* inProcessInfo() {
  auto* info = new PLUGIN_INFO;
  info->sName = "in process";
  info->ePluginReturnCode = &inProcessCode;
  info->lstHooks = {{reinterpret_cast<void*>(&inProcessUpdate), PLUGIN_HkIServerImpl_Update, 20}};
  return info;
}

TEST_F(PluginHostTest, InProcessPluginTakesPartLikeALoadedOne) {
  // The host knows the plugin by the name passed here, "in-process", and not by its sName, "in
  // process".
  sim::pluginHost().registerPlugin(&inProcessInfo, "in-process");
  inProcessUpdates = 0;
  // The high plugin now stops whatever comes after it on each tick. The count still reaches 10,
  // which shows that the in-process hook runs before it.
  high.setResult(PLUGIN_HkIServerImpl_Update, SKIPPLUGINS_NOFUNCTIONCALL);
  sim::advanceTime(1000);  // ten ticks
  EXPECT_EQ(inProcessUpdates, 10);
  EXPECT_EQ(sim::pluginHost().hooksFor(PLUGIN_HkIServerImpl_Update)[0].plugin->name, "in-process");
}

}  // namespace
