// The database password masked in error reports, and the rest of each
// message left as the server wrote it.
#include <gtest/gtest.h>

#include <string>

#include "db/secret_mask.h"
#include "db/settings.h"
#include "frame/plugin_reset.h"

namespace {

// The connection settings of one case; the password is the secret.
struct Settings {
  // Some cases rest on these defaults: the password vex is only a part of the user vexa, and the
  // password 3306 equals the port. The password stays empty until a case sets it.
  std::string host = "127.0.0.1", port = "3306", user = "vexa", password, schema = "vexa";
};

// withoutSecret() gets only the message and the kind of echo, so the password and the other
// settings have to be in the plugin's globals before it is called.
void use(const Settings& s) {
  SQLServerIP = s.host;
  SQLServerPort = s.port;
  SQLServerUser = s.user;
  SQLServerPass = s.password;
  SQLServerDatabase = s.schema;
}

Settings withPassword(const std::string& password) {
  Settings s;
  s.password = password;
  return s;
}

class SecretMask : public testing::Test {
 protected:
  // use() leaves the last case's settings in the plugin's globals; the reset keeps them from
  // reaching the next test.
  void TearDown() override { resetPlugin(); }
};

// With this kind a password is masked only where the message repeats a setting: for the password
// server, "Can't connect to server on" keeps its wording.
constexpr ErrorEcho kSettings = ErrorEcho::settings;
// A message of this kind may quote data too, so a password standing there as a word is masked:
// "refused server" becomes "refused ***".
constexpr ErrorEcho kData = ErrorEcho::settingsAndData;

TEST_F(SecretMask, HidesThePasswordAndNothingElse) {
  Settings swappedSchema = withPassword("Pa55-word-long");
  swappedSchema.schema = swappedSchema.password;
  Settings swappedUser = withPassword("Secret123");
  swappedUser.user = swappedUser.password;
  // The quoted 'e' has to be masked as the user's name, while the same letter in Access, denied
  // and user stays.
  Settings swappedShortUser = withPassword("e");
  swappedShortUser.user = "e";
  Settings hostAsPassword = withPassword("dbhost");
  hostAsPassword.host = "dbhost";
  // The message for this case holds server twice, once as the connector's word and once between
  // the dots of the host name; only the second becomes ***.
  Settings wordOfHost = withPassword("server");
  wordOfHost.host = "db.server.lan";
  Settings partOfUser = withPassword("vex");
  Settings portAsPassword = withPassword("3306");
  // The doubled backslash is one character, so the password has 13 characters and ends in a
  // backslash. Its own quote means that the first quote after the opening one does not end the
  // name in the message.
  Settings quotedSchema = withPassword("p'a$s.*w(rd)\\");
  quotedSchema.schema = quotedSchema.password;

  static const std::string kAccessDenied = "Access denied for user 'vexa'@'localhost' (using password: YES)";
  const struct {
    const char* what;
    Settings settings;
    ErrorEcho echo;
    // The literals with \xE4 are split because a hex escape takes in every hex digit after it, and
    // e is one. That byte counts as a letter, so the e behind it is no word of its own and stays.
    std::string message;
    std::string shown;
  } cases[] = {
      // A common word: the connector's own words stay.
      {"common word, refused connection", withPassword("server"), kSettings,
       "Can't connect to server on '127.0.0.1' (111)", "Can't connect to server on '127.0.0.1' (111)"},
      {"common word, lost connection", withPassword("server"), kSettings,
       "Lost connection to server during query", "Lost connection to server during query"},
      {"common word, repeated as data", withPassword("server"), kData, "refused server", "refused ***"},
      {"common word, inside a longer word of data", withPassword("server"), kData,
       "Duplicate entry 'observers' for key 'PRIMARY'", "Duplicate entry 'observers' for key 'PRIMARY'"},
      // One letter: never masked inside a word.
      {"one letter, access denied", withPassword("e"), kSettings, kAccessDenied, kAccessDenied},
      {"one letter, a statement error", withPassword("e"), kData, "Table 'vexa.skills' doesn't exist",
       "Table 'vexa.skills' doesn't exist"},
      {"one letter, repeated as data", withPassword("e"), kData, "Duplicate entry 'e' for key 'PRIMARY'",
       "Duplicate entry '***' for key 'PRIMARY'"},
      {"one letter next to a Windows-1252 letter", withPassword("e"), kData,
       "refused J\xE4"
       "e",
       "refused J\xE4"
       "e"},
      // The password line ended up in another setting, which the server repeats.
      {"swapped into the schema", swappedSchema, kSettings,
       "Access denied for user 'vexa'@'%' to database 'Pa55-word-long'",
       "Access denied for user 'vexa'@'%' to database '***'"},
      {"swapped into the schema, a statement error", swappedSchema, kData,
       "Table 'Pa55-word-long.con_test' doesn't exist", "Table '***.con_test' doesn't exist"},
      {"swapped into the user", swappedUser, kSettings,
       "Access denied for user 'Secret123'@'localhost' (using password: YES)",
       "Access denied for user '***'@'localhost' (using password: YES)"},
      {"one letter swapped into the user", swappedShortUser, kSettings,
       "Access denied for user 'e'@'localhost' (using password: YES)",
       "Access denied for user '***'@'localhost' (using password: YES)"},
      {"equal to the host", hostAsPassword, kSettings, "Can't connect to server on 'dbhost' (111)",
       "Can't connect to server on '***' (111)"},
      {"equal to the port", portAsPassword, kSettings, "Can't connect to server on '127.0.0.1:3306' (111)",
       "Can't connect to server on '127.0.0.1:***' (111)"},
      {"a word of the host", wordOfHost, kSettings, "Unknown server host 'db.server.lan' (-2)",
       "Unknown server host 'db.***.lan' (-2)"},
      {"a part of the user's name", partOfUser, kSettings, kAccessDenied, kAccessDenied},
      // Quotes, backslashes and the characters of regular expressions are text.
      {"quotes and regex characters, swapped into the schema", quotedSchema, kSettings,
       "Unknown database 'p'a$s.*w(rd)\\'", "Unknown database '***'"},
      {"quotes and regex characters, as data", quotedSchema, kData,
       "refused p'a$s.*w(rd)\\ twice p'a$s.*w(rd)\\", "refused *** twice ***"},
      // A long password is hidden also inside a longer word.
      {"long, inside a longer word", withPassword("Secret-Pa55word"), kData, "refused xSecret-Pa55wordx",
       "refused x***x"},
      {"long, not repeated", withPassword("Secret-Pa55word"), kSettings, kAccessDenied, kAccessDenied},
      {"no password", withPassword(""), kData, "refused  for user ''", "refused  for user ''"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    use(c.settings);
    // An empty password must mask nothing, although an empty text would match at every position.
    EXPECT_EQ(withoutSecret(c.message, c.echo), c.shown);
  }
}

// maskPassword() is handed the password, so no settings are needed. Seven characters are masked
// only as a whole word, eight also inside a longer one: a1234567b stays, a12345678b becomes a***b.
// Letters and the underscore continue a word; spaces, brackets and quotes end it.
TEST_F(SecretMask, ShortPasswordsOnlyAsWholeWords) {
  const struct {
    // In "aaa aa aa" the first word holds aa twice, but each time with a third a beside it, so
    // only the two separate words are masked.
    std::string password, text, shown;
  } cases[] = {
      {"pw", "a pw b pwpw", "a *** b pwpw"},
      {"pw", "pw", "***"},
      {"pw", "(pw)", "(***)"},
      {"pw", "pw_x x_pw", "pw_x x_pw"},
      {"x'y", "'x'y' ax'yb", "'***' ax'yb"},
      {"1234567", "a1234567b 1234567", "a1234567b ***"},
      {"12345678", "a12345678b 12345678", "a***b ***"},
      {"aa", "aaa aa aa", "aaa *** ***"},
      {"", "anything", "anything"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password + " in " + c.text);
    EXPECT_EQ(maskPassword(c.text, c.password), c.shown);
  }
}

// The kind chosen here decides how withoutSecret() treats a message. 1045 comes from the server
// but repeats only connection settings, so its wording is left alone; 1062 quotes the duplicate
// value, so data has to be searched as well.
TEST_F(SecretMask, TheErrorNumberTellsWhatAMessageCanRepeat) {
  const struct {
    int code;
    ErrorEcho echo;
  } cases[] = {
      {0, kSettings},     // the connector's own
      {2002, kSettings},  // can't connect
      {2005, kSettings},  // unknown host
      {2013, kSettings},  // lost connection
      {1044, kSettings},  // access denied to the database
      {1045, kSettings},  // access denied
      {1049, kSettings},  // unknown database
      {4031, kSettings},  // idle time-out
      {1062, kData},      // duplicate entry
      {1146, kData},      // no such table
      {1644, kData},      // raised by a trigger
      {1406, kData},      // data too long
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(echoOf(c.code), c.echo);
  }
}

}  // namespace
