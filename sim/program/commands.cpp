// The commands of vexa-sim, each a call into the simulated server.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/world.h"
#include "host/plugin_host.h"
#include "os/files.h"
#include "output/text.h"
#include "output/transcript.h"
#include "program/command_arguments.h"
#include "program/script.h"
#include "server/admin.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

// One row of the command table: the help texts, the accepted argument counts and the handler,
// which is null for commands that runCommand does not carry out.
struct Command {
  CommandInfo info;
  // Both counts leave out the command's own name.
  std::size_t minArgs;
  std::size_t maxArgs;  // SIZE_MAX: any number
  // args[0] is the command's name, so the first argument is args[1].
  void (*run)(const Tokens& args, const RunnerSettings& settings);
};

// Notes go through the transcript, not straight to the screen, so they keep their place among the
// events a command raises.
void info(const std::string& text) {
  transcript().add("info", text);
}

std::string at(const Vector& v) {
  return "(" + number(v.x) + ", " + number(v.y) + ", " + number(v.z) + ")";
}

// Puts a client's whole state on one line, part by part. A client without a character has no
// active record, so the record is looked up only in the other branch.
void showClient(uint id) {
  const ClientState& c = world().clients[id];
  std::string line = "client " + std::to_string(id) + " account " + c.account;
  if (c.character.empty()) {
    line += ", choosing a character";
  } else {
    const CharacterRecord* record = activeCharacter(id);
    line += ", " + toUtf8(c.character) + " (file " + record->fileName + ", cash " +
            std::to_string(record->cash) + ")";
    if (c.baseID) line += " docked at " + baseName(c.baseID);
    if (const ShipState* s = ship(c.shipID))
      line += " in space in " + systemName(s->systemID) + " at " + at(s->position) + " ship " +
              std::to_string(s->id) + (s->target ? " target " + std::to_string(s->target) : "");
  }
  if (!c.group.empty()) {
    line += ", group";
    for (uint m : c.group) line += " " + std::to_string(m);
  }
  if (ClientInfo[id].tmKickTime) line += ", kick at " + std::to_string(ClientInfo[id].tmKickTime);
  info(line);
}

// With a number, shows that client only; without one, the clock and world counts, then every
// connected client, then the ships nobody owns. Players' ships appear in their clients' lines.
void runStatus(const Tokens& args, const RunnerSettings&) {
  if (args.size() == 2) {
    const uint id = parseClient(args[1]);
    requireClient(id);
    showClient(id);
    return;
  }
  const auto& w = world();
  info("time " + std::to_string(w.clockMs) + " ms, " + std::to_string(w.systems.size()) + " systems, " +
       std::to_string(w.bases.size()) + " bases, " + std::to_string(w.groups.size()) + " reputation groups");
  for (uint id = 1; id <= MAX_CLIENT_ID; ++id)
    if (w.clients[id].connected) showClient(id);
  for (const auto& [id, s] : w.ships)
    if (!s.owner)
      info("npc ship " + std::to_string(id) + " in " + systemName(s.systemID) + " at " + at(s.position));
}

// Commands whose name is close to a mistyped one: one or two letters wrong,
// missing or extra, or the same first two letters.
std::string similarCommands(const std::string& typed) {
  auto distance = [](const std::string& a, const std::string& b) {
    // Edit distance with a single row: after round i, row[j] is the cost of turning the first i
    // letters of a into the first j letters of b. `diagonal` keeps the previous round's value at j
    // - 1, which has already been overwritten. "lgin" and "login" are 1 apart.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t above = row[j];
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    return row[b.size()];
  };
  std::string found;
  for (const CommandInfo& c : commandList()) {
    const std::string name = c.name;
    // Names of up to four letters allow one error, since two would match far too much: "bly"
    // suggests fly and buy, but not say.
    const std::size_t allowed = name.size() <= 4 ? 1 : 2;
    // The prefix test needs two typed letters; with one, substr would give that single letter and
    // match every name that begins with it.
    if (distance(typed, name) <= allowed || (typed.size() >= 2 && name.rfind(typed.substr(0, 2), 0) == 0))
      found += (found.empty() ? "" : ", ") + name;
  }
  return found;
}

std::string unknownCommand(const std::string& typed) {
  const std::string similar = similarCommands(typed);
  return similar.empty() ? "unknown command; type help for the list"
                         : "unknown command; did you mean " + similar + "?";
}

void runHelp(const Tokens& args, const RunnerSettings& settings) {
  const std::size_t column = 40;
  auto show = [&](const CommandInfo& c) {
    std::string line = std::string(c.name) + (c.arguments[0] ? " " : "") + c.arguments;
    // A usage text that reaches the effect column gets a line of its own, and the effect goes on
    // the next. Emptying the string also keeps the unsigned subtraction below from wrapping.
    if (line.size() >= column) {
      settings.print("  " + line);
      line.clear();
    }
    settings.print("  " + line + std::string(column - line.size(), ' ') + " " + c.effect);
  };
  if (args.size() == 2) {
    for (const CommandInfo& c : commandList())
      if (args[1] == c.name) return show(c);
    // A name that is not in the list ends in an error, with similar names where there are some.
    const std::string similar = similarCommands(args[1]);
    throw ActionError("there is no command " + args[1] +
                      (similar.empty() ? "" : "; did you mean " + similar + "?"));
  }
  settings.print("Commands, one a line. CLIENT is a player slot from 1 to 249; a TEXT with blanks goes in");
  settings.print("double quotes; the numbers in parentheses are the host callbacks a command raises.");
  for (const CommandInfo& c : commandList()) show(c);
  settings.print("At the prompt, quit or exit (or Ctrl-D) ends the session; help COMMAND shows one command.");
}

void runLogin(const Tokens& a, const RunnerSettings&) {
  login(parseClient(a[1]), a[2]);
}
void runCreate(const Tokens& a, const RunnerSettings&) {
  // The size includes the command's name, so more than 3 means that the mode was given; otherwise
  // the character is PLAYER_PVE.
  createCharacter(parseClient(a[1]), fromUtf8(a[2]), a.size() > 3 ? a[3] : "PLAYER_PVE");
}
void runDelete(const Tokens& a, const RunnerSettings&) {
  deleteCharacter(parseClient(a[1]), fromUtf8(a[2]));
}
void runSelect(const Tokens& a, const RunnerSettings&) {
  selectCharacter(parseClient(a[1]), fromUtf8(a[2]));
}
void runLogout(const Tokens& a, const RunnerSettings&) {
  disconnect(parseClient(a[1]), "logout");
}
void runDock(const Tokens& a, const RunnerSettings&) {
  dock(parseClient(a[1]), a[2]);
}
void runLaunch(const Tokens& a, const RunnerSettings&) {
  launch(parseClient(a[1]));
}
void runJump(const Tokens& a, const RunnerSettings&) {
  jump(parseClient(a[1]), a[2]);
}
void runFly(const Tokens& a, const RunnerSettings&) {
  fly(parseClient(a[1]), Vector{parseFloat(a[2], "x"), parseFloat(a[3], "y"), parseFloat(a[4], "z")});
}
void runSay(const Tokens& a, const RunnerSettings&) {
  // This is chat with the recipient fixed: 0x10001 is what parseRecipient returns for "system".
  // The text starts at token 2, and blanks between unquoted words shrink to one.
  say(parseClient(a[1]), fromUtf8(joined(a, 2)), 0x10001);
}
void runChat(const Tokens& a, const RunnerSettings&) {
  say(parseClient(a[1]), fromUtf8(joined(a, 3)), parseRecipient(a[2]));
}
// The launcher's bytes: UTF-8 text of the script in the server's code page;
// a token that is no UTF-8 (written with \xNN escapes) is taken byte for byte.
void runLauncher(const Tokens& a, const RunnerSettings&) {
  // The size is in bytes, so a letter that takes several bytes in UTF-8 is refused too; the
  // request kind is exactly one byte.
  if (a[2].size() != 1) throw ActionError("KIND is one character (the request's first byte), not " + a[2]);
  launcherRequest(parseClient(a[1]), static_cast<unsigned char>(a[2][0]),
                  a.size() > 3 ? launcherBytes(a[3]) : "");
}
void runAck(const Tokens& a, const RunnerSettings&) {
  const int payload = parseInt(a[2], "a PayloadID");
  // Checked before the cast, because 256 would otherwise go out as 0.
  if (payload < 0 || payload > 255) throw ActionError("a PayloadID is 0 to 255");
  launcherAck(parseClient(a[1]), static_cast<unsigned char>(payload));
}
void runBuy(const Tokens& a, const RunnerSettings&) {
  buy(parseClient(a[1]), a[2], parseInt(a[3], "COUNT"));
}
void runSell(const Tokens& a, const RunnerSettings&) {
  sell(parseClient(a[1]), a[2], parseInt(a[3], "COUNT"));
}
void runCash(const Tokens& a, const RunnerSettings&) {
  setCash(parseClient(a[1]), parseInt(a[2], "AMOUNT"));
}
void runGroup(const Tokens& a, const RunnerSettings&) {
  std::vector<uint> members;
  // All numbers are read before the group is formed, so a bad one changes nothing.
  for (std::size_t i = 1; i < a.size(); ++i) members.push_back(parseClient(a[i]));
  formGroup(members);
}
void runTarget(const Tokens& a, const RunnerSettings&) {
  setTarget(parseClient(a[1]), parseObject(a[2]));
}

void runKill(const Tokens& a, const RunnerSettings&) {
  const uint victim = parseShip(a[1]);
  uint inflictor = 0;
  bool causeGiven = false;
  int cause = 0;
  // The rest are pairs of keyword and value, in either order: in "kill 3 cause 1 by 2" the
  // keywords are tokens 2 and 4. The limit of five arguments leaves room for the victim and two
  // pairs.
  for (std::size_t i = 2; i < a.size(); i += 2) {
    if (i + 1 >= a.size()) throw ActionError(a[i] + " needs a value");
    if (a[i] == "by")
      inflictor = parseShip(a[i + 1]);
    else if (a[i] == "cause") {
      cause = parseInt(a[i + 1], "a cause");
      causeGiven = true;
    } else
      throw ActionError("kill VICTIM [by KILLER] [cause N], not " + a[i]);
  }
  // A separate flag tells whether a cause was given, so that every number, 0 included, can be
  // passed. Without one, a killer implies DC_GUN and no killer DC_NONE.
  if (!causeGiven) cause = inflictor ? DC_GUN : DC_NONE;
  destroyShip(victim, inflictor, static_cast<DamageCause>(cause));
}

void runNpc(const Tokens& a, const RunnerSettings&) {
  // The nickname only serves to find the record; the NPC is placed by the ID stored in it.
  const SystemRecord* system = systemByNickname(a[1]);
  if (!system) throw ActionError("there is no system " + a[1]);
  placeNpc(system->info->id, Vector{parseFloat(a[2], "x"), parseFloat(a[3], "y"), parseFloat(a[4], "z")},
           a.size() > 5 ? a[5] : "");
}
void runDespawn(const Tokens& a, const RunnerSettings&) {
  // "solar:12" is cut after its six-character prefix and read as 12; any other form goes through
  // parseShip, with its checks.
  if (a[1].rfind("solar:", 0) == 0)
    removeSolar(static_cast<uint>(parseInteger(a[1].substr(6), "a solar")));
  else
    removeShip(parseShip(a[1]));
}

void runTick(const Tokens& a, const RunnerSettings&) {
  // Without an argument one second passes. Zero is accepted, a negative step is not.
  const long long ms = a.size() > 1 ? parseInteger(a[1], "MS") : 1000;
  if (ms < 0) throw ActionError("time runs forward only");
  advanceTime(static_cast<mstime>(ms));
}

void runTime(const Tokens& a, const RunnerSettings&) {
  std::time_t when;
  // The token count decides the form: one argument is seconds since 1970, two are a date and a
  // time of day.
  if (a.size() == 2) {
    when = static_cast<std::time_t>(parseInteger(a[1], "the time"));
  } else {
    std::tm parts{};
    // Date and time are joined so that one scan reads all six numbers; anything less than six,
    // such as a time without seconds, is refused.
    if (std::sscanf((a[1] + " " + a[2]).c_str(), "%d-%d-%d %d:%d:%d", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec) != 6)
      throw ActionError("time YYYY-MM-DD HH:MM:SS, or seconds since 1970");
    // std::tm counts years from 1900 and months from 0, so 2024-03-05 is stored as year 124, month
    // 2.
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    // -1 has mktime work out from the time zone whether summer time applies; 0 would claim that it
    // does not.
    parts.tm_isdst = -1;
    // mktime carries days that are too large into the next month: 2023-02-30 becomes March 2. The
    // line printed at the end shows the date that was really set.
    when = std::mktime(&parts);
  }
  setCalendar(when);
  char text[64];
  std::tm local{};
  localtime_r(&when, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  info(std::string("the calendar reads ") + text);
}

void runRandom(const Tokens& a, const RunnerSettings&) {
  auto& w = world();
  // Both forms start from an empty list and index 0, so new values replace the old ones instead of
  // following them, and "off" simply leaves the list empty.
  w.randomValues.clear();
  w.randomIndex = 0;
  if (a.size() == 2 && a[1] == "off") {
    info("the random source is the system's");
    return;
  }
  for (std::size_t i = 1; i < a.size(); ++i) {
    const long long v = parseInteger(a[i], "a random value");
    if (v < 0 || v > UINT32_MAX) throw ActionError("random values are 32-bit");
    w.randomValues.push_back(static_cast<uint32_t>(v));
  }
  info("the random source is fixed");
}

void runSrand(const Tokens& a, const RunnerSettings&) {
  srand(static_cast<unsigned>(parseInteger(a[1], "the seed")));
}

void runSqlCommand(const Tokens& a, const RunnerSettings& settings) {
  if (!settings.haveDatabase)
    throw ActionError("no database: run with --fresh-db, or give the [SQL] section in config.cfg");
  pluginHost().settleStores(false);
  // An unquoted statement arrives as several tokens and is joined with single blanks, so runs of
  // blanks inside its literals survive only in double quotes. Each line of the result becomes its
  // own event.
  for (const std::string& line : runSql(settings.database, joined(a, 1))) transcript().add("sql", line);
  pluginHost().settleStores(true);
}

// The stand-in for the service that completes a Discord link: it finds the
// account whose registration PIN this is and writes its Discord account.
void runLink(const Tokens& a, const RunnerSettings& settings) {
  if (!settings.haveDatabase)
    throw ActionError("no database: run with --fresh-db, or give the [SQL] section in config.cfg");
  const std::string& pin = a[1];
  // The PIN is pasted between quotes into the statements below; allowing digits only means that it
  // can never end the literal early.
  if (pin.empty() || pin.find_first_not_of("0123456789") != std::string::npos)
    throw ActionError("a PIN is decimal digits, not " + pin);
  pluginHost().settleStores(false);
  std::string discord;
  // Quotes and backslashes get a backslash in front so that they stay inside the SQL literal:
  // o'neil becomes o\'neil.
  for (char c : a[2]) discord += (c == '\'' || c == '\\') ? std::string(1, '\\') + c : std::string(1, c);
  const std::vector<std::string> accounts =
      runSql(settings.database, "SELECT id_name FROM mpid_connect WHERE PIN = '" + pin + "'");
  // A failed statement comes back as a result line with this prefix; unchecked, it would be taken
  // for an account name.
  for (const std::string& line : accounts)
    if (line.rfind("SQL error: ", 0) == 0) throw ActionError(line);
  if (accounts.empty()) {
    info("no account has the PIN " + pin);
    return;
  }
  // The update finds the accounts again through a subquery, so their names need no quoting here.
  // The list from the first query serves the messages at the end.
  for (const std::string& line :
       runSql(settings.database, "UPDATE mp_ids SET discord_account = '" + discord +
                                     "' WHERE id_name IN (SELECT id_name FROM mpid_connect WHERE PIN = '" +
                                     pin + "')"))
    if (line.rfind("SQL error: ", 0) == 0) throw ActionError(line);
  pluginHost().settleStores(true);
  for (const std::string& account : accounts) info("account " + account + " is linked to " + a[2]);
}

void runFile(const Tokens& a, const RunnerSettings&) {
  const std::filesystem::path path = resolveWindowsPath(a[1]);
  std::error_code error;
  // A failure here is not reported by itself: without the folder the file cannot be opened either,
  // and the check after writing catches that.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  // Binary mode keeps line ends as they are, so the byte count in the message is the size of the
  // file.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const std::string text = a.size() > 2 ? joined(a, 2) : "";
  out << text;
  if (!out) throw ActionError("cannot write " + a[1]);
  info("wrote " + a[1] + " (" + std::to_string(text.size()) + " bytes)");
}

void runEdit(const Tokens& a, const RunnerSettings&) {
  const std::filesystem::path path = resolveWindowsPath(a[1]);
  std::string text;
  {
    // The inner block closes the reader before the same path is opened for writing.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ActionError("cannot read " + a[1]);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const std::string& from = a[2];
  const std::string& to = a[3];
  // An empty OLD matches at every position, and the loop below would never end.
  if (from.empty() || text.find(from) == std::string::npos)
    throw ActionError(a[1] + " has no \"" + from + "\"");
  std::size_t replaced = 0;
  // The search goes on behind the inserted text, so a NEW that contains OLD is not replaced again:
  // "a" to "aa" turns "aba" into "aabaa", with 2 replaced.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++replaced;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw ActionError("cannot write " + a[1]);
  info("edited " + a[1] + " (" + std::to_string(replaced) + " replaced)");
}

void runRemove(const Tokens& a, const RunnerSettings&) {
  std::error_code error;
  // remove also returns false, without an error, for a path that does not exist, so a missing file
  // is reported as well.
  if (!std::filesystem::remove(resolveWindowsPath(a[1]), error)) throw ActionError("cannot remove " + a[1]);
  info("removed " + a[1]);
}

void runRead(const Tokens& a, const RunnerSettings&) {
  std::ifstream in(resolveWindowsPath(a[1]), std::ios::binary);
  if (!in) throw ActionError("cannot read " + a[1]);
  std::string line;
  while (std::getline(in, line)) {
    // getline leaves the carriage return of a CR LF line end in place. A last line without a line
    // end is still shown.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    transcript().add("file " + a[1], utf8From1252(line));
  }
}

// An admin command line: as the console (every right), or with --rights read
// as an admin who may only read; with --as NAME as an in-game admin of that
// name rather than the console.
void runAdmin(const Tokens& a, const RunnerSettings&) {
  constexpr const char* kForm = "admin [--rights read|super] [--as NAME] LINE";
  std::size_t first = 1;
  uint rights = RIGHT_SUPERADMIN;
  std::wstring name;
  // Options count only before the line itself, in any order, and a repeated one overrides the
  // earlier. The first other word starts LINE, so an --as further on is passed to the admin
  // command unchanged.
  while (first < a.size() && (a[first] == "--rights" || a[first] == "--as")) {
    if (first + 1 >= a.size()) throw ActionError(kForm);
    if (a[first] == "--rights") {
      if (a[first + 1] != "read" && a[first + 1] != "super") throw ActionError(kForm);
      rights = a[first + 1] == "read" ? RIGHT_NOTHING : RIGHT_SUPERADMIN;
    } else {
      name = fromUtf8(a[first + 1]);
    }
    first += 2;
  }
  // Options with nothing after them leave no line to run.
  if (first >= a.size()) throw ActionError(kForm);
  runAdminLine(fromUtf8(joined(a, first)), rights, name);
}

void runRehash(const Tokens&, const RunnerSettings&) {
  reloadSettings();
}

void runRestart(const Tokens&, const RunnerSettings&) {
  restartServer();
}

void runTrace(const Tokens& a, const RunnerSettings&) {
  // Checked first, since the comparison below would take any other word for "off".
  if (a[1] != "on" && a[1] != "off") throw ActionError("trace on|off");
  world().traceCallbacks = a[1] == "on";
}

void runFault(const Tokens& a, const RunnerSettings&) {
  const auto& names = faultableFunctions();
  // A mistyped function would otherwise be stored without complaint; the error lists the names
  // that can be used.
  if (std::find(names.begin(), names.end(), a[1]) == names.end()) {
    std::string known;
    for (const std::string& name : names) known += (known.empty() ? "" : ", ") + name;
    throw ActionError("no fault can be set on " + a[1] + " (only on " + known + ")");
  }
  const long long every = parseInteger(a[2], "the period");
  if (every < 0 || every > UINT32_MAX) throw ActionError("the period is a count of calls");
  // The assignment replaces an earlier setting for the same function. A period of 0 is stored too
  // and is reported as working again.
  world().faults[a[1]] = HostFault{static_cast<unsigned>(every), 0};
  info(every == 0 ? a[1] + " works again" : "every " + a[2] + ". call of " + a[1] + " throws");
}

// For commands that take a list, or join their last tokens into one text.
const std::size_t kAny = SIZE_MAX;

// The table from which runCommand finds a handler and commandList() takes the help texts, which
// help prints in this order. A new command needs only its handler and a row here; the two numbers
// must cover every token that the handler reads without checking the size.
const Command kCommands[] = {
    {{"help", "[COMMAND]", "lists the commands"}, 0, 1, runHelp},
    {{"login", "CLIENT ACCOUNT", "a client connects and logs in (21, 147, 45)"}, 2, 2, runLogin},
    {{"create", "CLIENT NAME [PLAYER_PVE|PLAYER_PVP]", "creates a character of the client's account (61)"},
     2,
     3,
     runCreate},
    {{"delete", "CLIENT NAME", "deletes a character of the client's account in the menu (64, 65)"},
     2,
     2,
     runDelete},
    {{"select", "CLIENT NAME", "selects a character (15, 16) and enters its base (18)"}, 2, 2, runSelect},
    {{"logout", "CLIENT", "the client disconnects (147)"}, 1, 1, runLogout},
    {{"dock", "CLIENT BASE|OBJECT", "docks at a base, or at another object of the system (base 0)"},
     2,
     2,
     runDock},
    {{"launch", "CLIENT", "leaves the base (81) and launches next to it"}, 1, 1, runLaunch},
    {{"jump", "CLIENT SYSTEM", "moves the ship to another system"}, 2, 2, runJump},
    {{"fly", "CLIENT X Y Z", "moves the ship to a point"}, 4, 4, runFly},
    {{"say", "CLIENT TEXT...", "types a chat line to the system channel (1, 187 for \"/\")"},
     2,
     kAny,
     runSay},
    {{"chat", "CLIENT RECIPIENT TEXT...", "a chat line to universe|system|local|group|CLIENT|0xID"},
     3,
     kAny,
     runChat},
    {{"launcher", "CLIENT KIND [TEXT]",
      "the launcher sends request KIND (V M c w x z 6 4) with TEXT on 0x20000"},
     2,
     3,
     runLauncher},
    {{"ack", "CLIENT PAYLOADID", "the launcher acknowledges a message on 0x20001"}, 2, 2, runAck},
    {{"buy", "CLIENT GOOD COUNT", "buys at the docked base (67)"}, 3, 3, runBuy},
    {{"sell", "CLIENT GOOD COUNT", "sells at the docked base (36)"}, 3, 3, runSell},
    {{"cash", "CLIENT AMOUNT", "sets the character's cash"}, 2, 2, runCash},
    {{"group", "CLIENT [CLIENT...]", "the clients form a group; a single client leaves his group"},
     1,
     kAny,
     runGroup},
    {{"target", "CLIENT CLIENT|npc:ID|OBJECT|none", "sets the ship's target"}, 2, 2, runTarget},
    {{"kill", "CLIENT|npc:ID [by CLIENT|npc:ID] [cause N]", "destroys a ship (156)"}, 1, 5, runKill},
    {{"npc", "SYSTEM X Y Z [FACTION]", "places an NPC ship"}, 4, 5, runNpc},
    {{"despawn", "npc:ID|solar:ID", "an NPC ship or a created solar vanishes without being destroyed"},
     1,
     1,
     runDespawn},
    {{"tick", "[MS]", "advances the time (default 1000 ms), a server tick (0) every 100 ms"}, 0, 1, runTick},
    {{"time", "YYYY-MM-DD HH:MM:SS|SECONDS", "sets the calendar clock (local time)"}, 1, 2, runTime},
    {{"random", "VALUE...|off", "fixes the system's random source (values in order, then the last)"},
     1,
     kAny,
     runRandom},
    {{"srand", "SEED", "seeds the runtime's rand()"}, 1, 1, runSrand},
    {{"sql", "\"STATEMENT\"", "runs SQL on the configured database"}, 1, kAny, runSqlCommand},
    {{"link", "PIN DISCORD", "links the account of a registration PIN to a Discord account"}, 2, 2, runLink},
    {{"file", "PATH [TEXT]", "writes a file (path relative to EXE)"}, 1, 2, runFile},
    {{"edit", "PATH OLD NEW", "replaces every OLD of a file by NEW (path relative to EXE)"}, 3, 3, runEdit},
    {{"remove", "PATH", "removes a file (path relative to EXE)"}, 1, 1, runRemove},
    {{"read", "PATH", "shows a file's lines (path relative to EXE)"}, 1, 1, runRead},
    {{"admin", "[--rights read|super] [--as NAME] LINE...",
      "an admin command line (189; help: 188), as the console or an in-game admin"},
     1,
     kAny,
     runAdmin},
    {{"rehash", "", "the host has the plugins load their settings again (191)"}, 0, 0, runRehash},
    {{"restart", "", "the server restarts: clients leave (147), the plugins are loaded anew (191, 140)"},
     0,
     0,
     runRestart},
    {{"fault", "FUNCTION EVERY", "every EVERY-th call of a host function throws into the plugin (0: never)"},
     2,
     2,
     runFault},
    {{"trace", "on|off", "shows every callback raised and its return code"}, 1, 1, runTrace},
    {{"status", "[CLIENT]", "shows clients, ships and the clock"}, 0, 1, runStatus},
    {{"expect", "TEXT", "fails unless the last command's output contains TEXT"}, 1, 1, nullptr},
    {{"expect-not", "TEXT", "fails if the last command's output contains TEXT"}, 1, 1, nullptr},
    {{"expect-count", "N TEXT", "fails unless exactly N lines of the last command's output contain TEXT"},
     2,
     2,
     nullptr},
};

}  // namespace

// Copies the help part of the table once, on the first call. The static list lives as long as the
// process, so callers may keep the reference.
const std::vector<CommandInfo>& commandList() {
  static const std::vector<CommandInfo> list = [] {
    std::vector<CommandInfo> l;
    for (const Command& c : kCommands) l.push_back(c.info);
    return l;
  }();
  return list;
}

// Expects at least one token, since the name is read without a check. Whatever error a handler
// throws goes on to the caller.
void runCommand(const std::vector<std::string>& tokens, const RunnerSettings& settings) {
  for (const Command& c : kCommands) {
    // A row without a handler is passed over, so its name ends in the unknown-command error when
    // it gets here.
    if (tokens[0] != c.info.name || !c.run) continue;
    const std::size_t args = tokens.size() - 1;
    // This check is what lets handlers index their required arguments directly: with a minimum of
    // 2, args[1] and args[2] exist.
    if (args < c.minArgs || args > c.maxArgs)
      throw ActionError(std::string("usage: ") + c.info.name + " " + c.info.arguments);
    c.run(tokens, settings);
    return;
  }
  throw ActionError(unknownCommand(tokens[0]));
}

}  // namespace sim
