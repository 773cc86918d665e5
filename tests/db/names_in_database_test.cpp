// Names with letters beyond ASCII or control characters, with the plugin
// serving the simulated server against a real database: every table that
// holds a name keeps it as the characters it has (read back byte for byte
// with HEX()), names outside any single-byte code page never meet in one row,
// the launcher's messages show the names in its own code page, and an
// operator is shown control characters escaped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/ledger.h"
#include "frame/patches.h"
#include "game/world.h"
#include "output/text.h"
#include "output/transcript.h"
#include "sample_db_test.h"
#include "server/admin.h"
#include "server/server.h"
#include "unit/sample_server.h"
#include "util/utf8.h"

namespace {

using testing_support::SampleServer;
using Lines = std::vector<std::string>;

constexpr uint kCarrier = 1;  // plays the character with the name of the case
constexpr uint kHunter = 2;   // orders the bounty on him

class NamesInDatabase : public SampleDbTest {
 protected:
  void SetUp() override {
    SampleDbTest::SetUp();
    applyNewCharacterPatch(0);
  }

  static uint ship(uint client) { return sim::world().clients[client].shipID; }

  // The launcher messages a client received from transcript index `from` on.
  static Lines launcherMessages(uint client, size_t from) {
    Lines lines;
    for (const sim::Event* e : sim::transcript().eventsFrom(from, "launcher " + std::to_string(client)))
      lines.push_back(e->text);
    return lines;
  }

  // The bytes of `utf8` in hexadecimal, as SQL's HEX() writes them.
  static std::string hex(const std::string& utf8) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : utf8) {
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    }
    return out;
  }
};

struct NameCase {
  const char* what;
  const char* name;      // UTF-8
  const char* nameHex;   // the same bytes, written out
  const char* launcher;  // as message 77 shows it (the transcript in UTF-8)
};

const NameCase kNameCases[] = {
    {"Windows-1252 letters", "J\xC3\xBCrgen", "4AC3BC7267656E", "J\xC3\xBCrgen"},
    {"1252's own euro sign", "Zo\xC3\xAB\xE2\x82\xAC", "5A6FC3ABE282AC", "Zo\xC3\xAB\xE2\x82\xAC"},
    {"Greek, outside 1252", "\xCE\xA9mega", "CEA96D656761", "?mega"},
    {"Polish, outside 1252", "\xC5\x81ukasz", "C581756B61737A", "?ukasz"},
    {"beyond 16 bits", "Ace\xF0\x9F\x9A\x80", "416365F09F9A80", "Ace?"},
};

TEST_F(NamesInDatabase, EveryTableHoldsTheNameAsItsCharacters) {
  SampleServer::play(kHunter, "hunter", L"Hunter");
  sim::launch(kHunter);
  sim::setCash(kHunter, 100000);
  int client = 10;
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.what);
    const std::string account = std::string(c.name) + "-acct";
    const std::wstring name = fromUtf8(c.name);
    const uint carrier = static_cast<uint>(++client);
    SampleServer::play(carrier, account, name);
    sim::launch(carrier);
    sim::say(carrier, L"/register", 0x10001);
    sim::setTarget(kHunter, ship(carrier));
    sim::launcherRequest(kHunter, '6', "SETBOUNTY:500");

    const std::string where = " WHERE HEX(charname) = '" + std::string(c.nameHex) + "'";
    EXPECT_EQ(value("SELECT COUNT(*) FROM mp_chars" + where), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt" + where), "1");
    const std::string accountHex = std::string(c.nameHex) + hex("-acct");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mp_ids WHERE HEX(id_name) = '" + accountHex + "'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mpid_connect WHERE HEX(id_name) = '" + accountHex + "'"), "1");
    EXPECT_EQ(value("SELECT COUNT(*) FROM mp_chars WHERE HEX(mp_id) = '" + accountHex + "'"), "1");
    // The character's type and cash were found under its name.
    EXPECT_EQ(value("SELECT CONCAT(skilltree, ' ', credits) FROM mp_chars" + where), "PLAYER_PVE 2000");
    sim::runDeferred();
  }

  // Message 77 lists every bounty under its carrier's name.
  const size_t from = sim::transcript().size();
  sim::launcherRequest(kHunter, 'M', "GET");
  const Lines messages = launcherMessages(kHunter, from);
  ASSERT_EQ(messages.size(), 1u);
  for (const NameCase& c : kNameCases)
    EXPECT_NE(messages[0].find(std::string(";Charname:") + c.launcher + ";Reward:500|"), std::string::npos)
        << c.what << ": " << messages[0];
  EXPECT_EQ(console().find("SQLException"), std::string::npos) << console();
}

// Two characters whose names differ only in a letter outside Windows-1252,
// on one account and on two.
struct SharedRowCase {
  const char* what;  // the case's name
  const char* firstAccount;
  const char* secondAccount;
};

const SharedRowCase kSharedRowCases[] = {
    {"OneAccount", "pilots", "pilots"},
    {"TwoAccounts", "\xCE\xA9-pilots", "\xCE\xA3-pilots"},
};

class NamesOutsideTheCodePage : public NamesInDatabase,
                                public ::testing::WithParamInterface<SharedRowCase> {};

TEST_P(NamesOutsideTheCodePage, NeverShareARow) {
  const SharedRowCase& c = GetParam();
  const std::wstring omega = L"\u03A9mega";
  const std::wstring sigma = L"\u03A3mega";
  SampleServer::play(1, c.firstAccount, omega);
  sim::disconnect(1, "logout");
  sim::login(2, c.secondAccount);
  sim::createCharacter(2, sigma, "PLAYER_PVP");
  sim::selectCharacter(2, sigma);
  sim::disconnect(2, "logout");
  sim::character(omega)->cash = 111;
  sim::character(sigma)->cash = 222;
  // The next logins bring the rows up to date with type and cash.
  sim::login(1, c.firstAccount);
  sim::disconnect(1, "logout");
  sim::login(2, c.secondAccount);
  sim::disconnect(2, "logout");

  const std::string omegaFile = sim::character(omega)->fileName;
  const std::string sigmaFile = sim::character(sigma)->fileName;
  EXPECT_EQ(sql("SELECT charname, charfile, mp_id, skilltree, credits FROM mp_chars ORDER BY charname"),
            (Lines{"\xCE\xA3mega | " + sigmaFile + " | " + c.secondAccount + " | PLAYER_PVP | 222",
                   "\xCE\xA9mega | " + omegaFile + " | " + c.firstAccount + " | PLAYER_PVE | 111"}));
  const bool oneAccount = std::string(c.firstAccount) == c.secondAccount;
  const Lines accounts = oneAccount ? Lines{c.firstAccount} : Lines{c.secondAccount, c.firstAccount};
  EXPECT_EQ(sql("SELECT id_name FROM mp_ids ORDER BY id_name"), accounts);
  EXPECT_EQ(console().find("SQLException"), std::string::npos) << console();
}

INSTANTIATE_TEST_SUITE_P(OnOneAccountAndOnTwo, NamesOutsideTheCodePage, ::testing::ValuesIn(kSharedRowCases),
                         [](const auto& info) { return std::string(info.param.what); });

// A name with control characters: the tables keep it byte for byte, its
// character gets its row (and so its type), and wherever an operator reads it
// (console, admin replies, the ledger's lines) each control character is
// escaped, so that the name forges no line of its own.
TEST_F(NamesInDatabase, ControlCharactersAreKeptAndShownEscaped) {
  const std::string nameUtf8 = "Eve\n[console]VEXA:\t\x01";
  const std::string shown = "Eve\\n[console]VEXA:\\t\\x01";
  const std::string nameHex = hex(nameUtf8);
  const std::wstring name = fromUtf8(nameUtf8);
  ledgerEnabled = true;
  SampleServer::play(kCarrier, "eve", name);
  SampleServer::play(kHunter, "hunter", L"Hunter");
  // Eve leaves her base on a PvE mission: the console names each member her
  // group is routed for.
  sim::say(kCarrier, L"/mission PVE1", 0x10001);
  sim::launch(kCarrier);
  EXPECT_NE(console().find("Wegpunkt f\xC3\xBCr Gruppenmitglied (docked) " + shown + " gesetzt.\n"),
            std::string::npos)
      << console();
  sim::launch(kHunter);
  sim::setTarget(kHunter, ship(kCarrier));
  sim::launcherRequest(kHunter, '6', "SETBOUNTY:500");

  const size_t from = sim::transcript().size();
  sim::runAdminLine(L"vexa bounty list", RIGHT_SUPERADMIN);
  sim::runAdminLine(L"vexa ledger Hunter", RIGHT_SUPERADMIN);
  sim::runAdminLine(L"vexa char " + name, RIGHT_SUPERADMIN);
  Lines admin;
  for (const sim::Event* e : sim::transcript().eventsFrom(from, "admin")) admin.push_back(e->text);
  const std::string file = sim::character(name)->fileName;
  const auto has = [&admin](const std::string& line) {
    return std::find(admin.begin(), admin.end(), line) != admin.end();
  };
  EXPECT_TRUE(has(shown + " (file " + file + "): 500"));
  EXPECT_TRUE(has("character: " + shown + ", file " + file));
  EXPECT_TRUE(has("type: PLAYER_PVE"));
  int ledgerLines = 0;
  for (const std::string& line : admin) {
    EXPECT_EQ(line.find_first_of("\n\t\x01"), std::string::npos) << line;
    EXPECT_NE(line.rfind("[console]", 0), 0u) << line;
    if (line.find("(on " + shown) != std::string::npos) ++ledgerLines;
  }
  EXPECT_EQ(ledgerLines, 1);

  const size_t asked = sim::transcript().size();
  sim::say(kCarrier, L"/char", 0x10001);
  EXPECT_EQ(SampleServer::chat(kCarrier, asked).front(), "This is a PVE Character");
  const std::string where = " WHERE HEX(charname) = '" + nameHex + "'";
  EXPECT_EQ(value("SELECT COUNT(*) FROM mp_chars" + where), "1");
  EXPECT_EQ(value("SELECT COUNT(*) FROM bountyhunt" + where), "1");
  EXPECT_EQ(value("SELECT COUNT(*) FROM vexa_ledger WHERE HEX(detail) = '" + hex("on " + nameUtf8) + "'"),
            "1");
}

TEST_F(NamesInDatabase, AServerMessageShowsTheNameItQuotes) {
  refuseRow("mp_chars", "charname", "\xCE\xA9mega");
  sim::login(1, "pilots");
  sim::createCharacter(1, L"\u03A9mega", "PLAYER_PVP");
  EXPECT_NE(console().find("SQLException: refused \xCE\xA9mega\n"), std::string::npos) << console();
}

}  // namespace
