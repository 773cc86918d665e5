// Names that hold the separators of a launcher message, played against a real
// database: a launcher that splits message 77 at "|", ";" and ":" and message
// 119 at ";" finds each name as one value of its own item, and no item or
// field more than the plugin wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "frame/patches.h"
#include "frame/plugin.h"
#include "game/world.h"
#include "host/plugin_host.h"
#include "output/transcript.h"
#include "sample_db_test.h"
#include "server/server.h"
#include "unit/sample_server.h"
#include "util/utf8.h"

namespace {

using testing_support::SampleServer;
using Parts = std::vector<std::string>;

constexpr uint kHunter = 1;  // orders a bounty on every carrier and lists them

// `text` cut at every `separator`; a trailing separator adds no part.
Parts split(const std::string& text, char separator) {
  Parts parts;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t stop = text.find(separator, start);
    if (stop == std::string::npos) stop = text.size();
    parts.push_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return parts;
}

class LauncherNames : public SampleDbTest {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    applyNewCharacterPatch(0);
  }

  // The text of the last launcher message `client` received from `from` on.
  static std::string lastMessage(uint client, std::size_t from) {
    const auto sent = sim::transcript().eventsFrom(from, "launcher " + std::to_string(client));
    if (sent.empty()) return {};
    return std::string(sent.back()->bytes.begin() + 1, sent.back()->bytes.end());
  }

 private:
};

struct NameCase {
  const char* what;
  const char* name;         // UTF-8
  const char* missionList;  // as the Charname value of message 77
  const char* waypoints;    // as the label of message 119
};

const NameCase kNameCases[] = {
    {"a forged bounty item", "E;Reward:9|MissionID:X", "E_Reward_9_MissionID_X", "E_Reward:9|MissionID:X"},
    {"a field end", "Semi;colon", "Semi_colon", "Semi_colon"},
    {"a key separator", "Key:Value", "Key_Value", "Key:Value"},
    {"an item end", "Pipe|Name", "Pipe_Name", "Pipe|Name"},
    {"a coordinate separator", "Comma,Name", "Comma,Name", "Comma_Name"},
    {"line ends", "Line\nFeed\rReturn", "Line_Feed_Return", "Line_Feed_Return"},
    {"a forged waypoint", "X;1,2,3;5;Y", "X_1,2,3_5_Y", "X_1_2_3_5_Y"},
    {"nothing to replace", "Plain Name", "Plain Name", "Plain Name"},
};

TEST_F(LauncherNames, EveryNameStaysOneValueOfItsMessage) {
  SampleServer::play(kHunter, "hunter", L"Hunter");
  sim::launch(kHunter);
  sim::setCash(kHunter, 1000000);
  uint carrier = 10;
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    ++carrier;
    SampleServer::play(carrier, "carrier" + std::to_string(carrier), fromUtf8(c.name));
    sim::launch(carrier);
    sim::setTarget(kHunter, sim::world().clients[carrier].shipID);
    sim::launcherRequest(kHunter, '6', "SETBOUNTY:500");

    // Message 119: three fields an entry, the third the label.
    const std::size_t from = sim::transcript().size();
    sim::launcherRequest(carrier, 'w', "1,2,3\n5;4,5,6\n5;");
    const Parts fields = split(lastMessage(carrier, from), ';');
    EXPECT_EQ(fields, (Parts{"1.000000,2.000000,3.000000", "5", c.waypoints, "4.000000,5.000000,6.000000",
                             "5", c.waypoints}));
    sim::runDeferred();
  }

  // Message 77: one PVP item per carrier of four key:value fields, the name
  // whole in its Charname field.
  const std::size_t from = sim::transcript().size();
  sim::launcherRequest(kHunter, 'M', "GET");
  std::vector<std::string> charnames;
  for (const std::string& item : split(lastMessage(kHunter, from), '|')) {
    const Parts fields = split(item, ';');
    if (fields.empty() || fields[0].rfind("MissionID:PVP", 0) != 0) continue;
    ASSERT_EQ(fields.size(), 4u) << item;
    for (const std::string& field : fields) EXPECT_EQ(split(field, ':').size(), 2u) << item;
    EXPECT_EQ(fields[1], "Type:BOUNTY");
    EXPECT_EQ(split(fields[2], ':')[0], "Charname");
    EXPECT_EQ(fields[3], "Reward:500");
    charnames.push_back(split(fields[2], ':')[1]);
  }
  std::vector<std::string> expected;
  for (const NameCase& c : kNameCases) expected.push_back(c.missionList);
  std::sort(charnames.begin(), charnames.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(charnames, expected);
  // The store keeps the names as they are; only the messages replace.
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt WHERE charname = 'E;Reward:9|MissionID:X'"), "1");
}

}  // namespace
