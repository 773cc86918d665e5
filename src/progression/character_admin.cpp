/*
 * Each command checks its arguments, resolves the typed name to a character file, reads or writes
 * the store under that file and answers through the AdminReply, ending with ok() on success. The
 * two commands that change something ask for the change right first and record a ledger line once
 * the store has returned a result. The character view gathers all it needs before it prints, and
 * falls back to what memory holds when the database is away. One skill table serves the parsing of
 * skill names and the skill lines of both views.
 */
#include "progression/character_admin.h"

#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/admin_numbers.h"
#include "common/ledger.h"
#include "common/player.h"
#include "db/character_summary.h"
#include "db/db_text.h"
#include "db/progress_store.h"
#include "db/store_memory.h"
#include "db/write_behind.h"
#include "missions/mission_admin.h"
#include "missions/stored_missions.h"
#include "progression/skills.h"
#include "util/text_format.h"

namespace {

constexpr const wchar_t* kCharUsage = L"usage: vexa char NAME";
constexpr const wchar_t* kXpUsage = L"usage: vexa xp NAME N|+N|-N";
constexpr const wchar_t* kSkillUsage = L"usage: vexa skill NAME PVE1|PVE2|PVE3|PVE4 LEVEL";

// One skill as the admin commands name and set it.
struct AdminSkill {
  const wchar_t* identifier;  // as typed after "vexa skill", any letter case
  const wchar_t* name;        // the display name
  // The column is what a change writes and the member pointer below is what the views read. Both
  // must belong to the same skill, or a level would be set on one and shown from another.
  SkillColumn column;
  int32_t SkillLevels::*level;
  int32_t highest;  // 1 for an on/off skill
};

// The order here is the order of the skill lines in both views. A new entry is at once accepted by
// the skill command and shown by the character view, but kSkillUsage lists the identifiers by
// hand.
const AdminSkill kAdminSkills[] = {
    {L"PVE1", L"Trade Credits Boost", SkillColumn::tradecreditsboost, &SkillLevels::tradecreditsboost,
     kMaxSkillLevel},
    {L"PVE2", L"Trade AutoWaypoint", SkillColumn::autotradewaypoint, &SkillLevels::autotradewaypoint, 1},
    {L"PVE3", L"PVE Kill Reward Boost", SkillColumn::pvekillreward, &SkillLevels::pvekillreward,
     kMaxSkillLevel},
    {L"PVE4", L"Waypoint Bot", SkillColumn::waypointbot, &SkillLevels::waypointbot, 1},
};

// Compares both sides in lower case, so "pve1" finds PVE1. The result points into the static
// table, so it stays valid and is not owned by the caller; null means no such skill.
const AdminSkill* findAdminSkill(const std::wstring& typed) {
  for (const AdminSkill& skill : kAdminSkills)
    if (ToLower(typed) == ToLower(std::wstring(skill.identifier))) return &skill;
  return nullptr;
}

// A stored text as shown, "(none)" when empty.
std::wstring shown(const std::string& text) {
  return text.empty() ? L"(none)" : wideFromDb(text);
}

// A null pointer counts as a character without missions. The two kinds are independent: both lines
// can appear, and "none" appears only when neither is active.
void printMissions(AdminReply& reply, const CharacterMissions* missions) {
  const bool trade = missions && !isEmpty(missions->activeTrade);
  const bool pve = missions && !isEmpty(missions->activePve);
  if (!trade && !pve) reply.line(L"missions: none");
  if (trade) reply.line(L"trade mission: " + tradeMissionFacts(missions->activeTrade));
  if (pve) reply.line(L"PvE mission: " + pveMissionFacts(missions->activePve));
}

// A character that "vexa char" found.
struct FoundCharacter {
  // The key of the store reads, kept without the ".fl" extension.
  std::string charfile;
  std::wstring name;
  bool hostKnows = true;  // false: only mp_chars has it, the host knows no character file of it
};

// The file name as the database keeps it: without the ".fl" a player's save file has.
std::string withoutExtension(std::string file) {
  // Asking for more than three characters keeps substr from starting before the text and leaves a
  // bare ".fl" as it is. "Ab12.FL" becomes "Ab12".
  if (file.size() > 3 && ToLower(file.substr(file.size() - 3)) == ".fl") file.resize(file.size() - 3);
  return file;
}

// The character the host knows as `key`: by name, else the character in game
// whose file is `key`.
std::optional<FoundCharacter> knownToHost(const std::wstring& key) {
  if (key.empty()) return std::nullopt;
  // The name is tried before the file, so a key that is both one character's name and another's
  // file finds the first.
  if (std::string charfile = characterFileOf(key); !charfile.empty())
    return FoundCharacter{std::move(charfile), key, true};
  const std::string file = withoutExtension(dbText(key));
  // A client number of 0 means nobody in game uses that file. Here the key was a file, so the name
  // to show has to come from the running session.
  if (const uint clientID = clientOfCharacterFile(file))
    return FoundCharacter{file, activeCharacterName(clientID), true};
  return std::nullopt;
}

// The characters mp_chars has for `key` (file, account or name); nothing on a
// database error.
std::optional<std::vector<FoundCharacter>> storedFor(const std::wstring& key) {
  const std::optional<std::vector<StoredCharacter>> rows =
      findStoredCharacters(withoutExtension(dbText(key)));
  // An empty optional stands for the failed read and an empty vector for no match; the caller
  // answers the two differently.
  if (!rows) return std::nullopt;
  std::vector<FoundCharacter> found;
  for (const StoredCharacter& row : *rows) {
    const std::wstring name = wideFromDb(row.charname);
    // The stored name must lead the host back to this very file. A name that the host now gives to
    // another file, or that is empty, marks the row as known to the database only.
    found.push_back({row.charfile, name, !name.empty() && characterFileOf(name) == row.charfile});
  }
  return found;
}

// Prints a summary that was already read. Only the missions are fetched here, through
// missionsWithStored; the file and name come from the lookup.
void printCharacter(AdminReply& reply, const FoundCharacter& found, const CharacterSummary& summary) {
  reply.line(formatText(L"character: {}, file {}", found.name, wideFromDb(found.charfile)));
  if (!found.hostKnows)
    reply.line(L"character file: not known to the host (the character is only in the database)");
  reply.line(formatText(L"type: {}", shown(summary.skilltree)));
  reply.line(formatText(L"XP: {}", summary.xp));
  for (const AdminSkill& skill : kAdminSkills)
    reply.line(formatText(L"{} {}: level {}", skill.identifier, skill.name, summary.skills.*skill.level));
  reply.line(formatText(L"kills: {} PvE, {} PvP", summary.pveKills, summary.pvpKills));
  reply.line(formatText(L"deaths: {} PvE, {} PvP", summary.pveDeaths, summary.pvpDeaths));
  printMissions(reply, missionsWithStored(found.charfile, found.name));
  // The bounty is optional: no value prints "none", while a stored 0 would print as 0.
  reply.line(summary.bounty ? formatText(L"bounty: {}", *summary.bounty) : std::wstring(L"bounty: none"));
  if (summary.listed) {
    reply.line(formatText(L"account: {}", shown(summary.account)));
    reply.line(formatText(L"Discord: {}", shown(summary.discordAccount)));
    reply.line(formatText(L"credits: {} (as last stored)", summary.credits));
  } else {
    reply.line(L"account: (not stored yet)");
  }
}

// "vexa char" while the database does not answer in write-behind mode: what
// memory holds of the character the host knows as `key`.
void charFromMemory(AdminReply& reply, const std::wstring& key) {
  // Only the host lookup is used here, since storedFor would need the database that does not
  // answer.
  const std::optional<FoundCharacter> found = knownToHost(key);
  if (!found)
    return reply.error(
        L"character not found (the database does not answer: only the host's names are searched)");
  const std::optional<RememberedCharacter> remembered = rememberedCharacter(found->charfile);
  if (!remembered)
    return reply.error(
        formatText(L"the database does not answer, and memory holds nothing of {}", found->name));
  const CharacterProgress& progress = remembered->progress;
  // Called after both lookups have succeeded, so the two error answers above go out without it.
  reply.fromMemory();
  reply.line(formatText(L"character: {}, file {}", found->name, wideFromDb(found->charfile)));
  reply.line(formatText(L"type: {}", shown(progress.skillTree)));
  reply.line(formatText(L"XP: {}", progress.xp));
  for (const AdminSkill& skill : kAdminSkills)
    reply.line(formatText(L"{} {}: level {}", skill.identifier, skill.name, progress.skills.*skill.level));
  reply.line(formatText(L"kills: {} PvE, {} PvP", progress.kills.pve, progress.kills.pvp));
  reply.line(formatText(L"deaths: {} PvE, {} PvP", progress.kills.pveDeaths, progress.kills.pvpDeaths));
  // Stored missions that were not read yet are reported as such. Printing the lookup result alone
  // would make them look like no missions at all.
  if (storedMissionsRead(found->charfile))
    printMissions(reply, findMissions(found->charfile));
  else
    reply.line(L"missions: not in memory (the stored ones are not read yet)");
  // Three answers are kept apart: memory does not know the bounty, knows that there is none, or
  // knows its amount.
  if (!remembered->bountyKnown)
    reply.line(L"bounty: not in memory");
  else
    reply.line(remembered->bounty ? formatText(L"bounty: {}", *remembered->bounty)
                                  : std::wstring(L"bounty: none"));
  reply.line(L"account: not in memory");
  reply.ok();
}

// The XP the change gave (negative when it took some), within 64 bits.
int64_t xpGained(const XpUpdate& update) {
  // Subtracting a negative number adds, which could pass the 64-bit limit. With before -5 and
  // after kMost the test compares kMost with kMost - 5 and returns kMost. The test's own sum
  // cannot overflow, because before is negative there. An ordinary change from 100 to 40 gives
  // -60.
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  if (update.before < 0 && update.after > kMost + update.before) return kMost;
  return update.after - update.before;
}

}  // namespace

void charAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (arguments.size() != 1) return reply.error(kCharUsage);
  const std::wstring& key = arguments[0];
  // With the database known to be away, no read is tried at all. The later memory answers cover an
  // outage that only shows during a read.
  if (databaseKnownAway()) return charFromMemory(reply, key);
  std::vector<FoundCharacter> found;
  // A character the host knows ends the search, so mp_chars is searched only for keys the host
  // cannot resolve. That search can match several characters, for instance all those of one
  // account.
  if (std::optional<FoundCharacter> known = knownToHost(key)) {
    found.push_back(std::move(*known));
  } else if (!key.empty()) {
    std::optional<std::vector<FoundCharacter>> stored = storedFor(key);
    if (!stored) return answersFromMemory() ? charFromMemory(reply, key) : reply.databaseError();
    found = std::move(*stored);
  }
  // An empty key passes both branches above without a lookup and ends here too.
  if (found.empty()) return reply.error(L"character not found");
  // All summaries are read before the first line is printed, so a read that fails halfway does not
  // leave a partial answer in front of the error or the memory view.
  std::vector<CharacterSummary> summaries;
  for (const FoundCharacter& character : found) {
    std::optional<CharacterSummary> summary = readCharacterSummary(character.charfile);
    if (!summary) return answersFromMemory() ? charFromMemory(reply, key) : reply.databaseError();
    summaries.push_back(std::move(*summary));
  }
  if (found.size() > 1) {
    std::wstring names;
    for (const FoundCharacter& character : found) names += (names.empty() ? L"" : L", ") + character.name;
    reply.line(formatText(L"{} characters for {}: {}", found.size(), key, names));
  }
  // The two vectors run in parallel: summaries[i] was read for found[i].
  for (std::size_t i = 0; i < found.size(); ++i) printCharacter(reply, found[i], summaries[i]);
  reply.ok();
}

void xpAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (!reply.requireChangeRight()) return;
  if (arguments.size() != 2) return reply.error(kXpUsage);
  const std::wstring& name = arguments[0];
  const std::wstring& typed = arguments[1];
  // The sign selects the mode: "+500" adds 500, "-500" takes 500 and "500" sets the XP to 500. A
  // typed "-5" is therefore a change, never a negative value to set.
  const bool relative = !typed.empty() && (typed[0] == L'+' || typed[0] == L'-');
  const std::optional<int64_t> amount = parseWholeNumber(relative ? typed.substr(1) : typed);
  if (!amount) return reply.error(kXpUsage);
  const std::optional<std::string> charfile = findCharacterFile(reply, name);
  if (!charfile) return;
  // A relative change goes to the store as a difference and is not computed from an XP value read
  // here. The update brings back the values before and after, which the ledger and the answer use.
  const std::optional<XpUpdate> update =
      !relative ? setXp(*charfile, *amount) : changeXp(*charfile, typed[0] == L'-' ? -*amount : *amount);
  if (!update) return reply.databaseError();
  // The ledger gets the change that took effect, and its detail the typed text. As XP stops at 0,
  // "-500" on 300 XP is recorded as -300.
  recordLedger(*charfile, name, LedgerKind::AdminXp, 0, xpGained(*update),
               dbText(formatText(L"vexa xp {} by {}", typed, reply.adminName())));
  reply.line(formatText(L"XP of {}: {} (was {})", name, update->after, update->before));
  reply.ok();
}

void skillAdminCommand(AdminReply& reply, AdminArguments arguments) {
  if (!reply.requireChangeRight()) return;
  if (arguments.size() != 3) return reply.error(kSkillUsage);
  const std::wstring& name = arguments[0];
  const AdminSkill* skill = findAdminSkill(arguments[1]);
  if (!skill) return reply.error(kSkillUsage);
  const std::optional<int64_t> level = parseWholeNumber(arguments[2]);
  // The upper limit comes from the table, so an on/off skill refuses 2 and its message reads "0 or
  // 1" in place of "0 to N".
  if (!level || *level > skill->highest)
    return reply.error(formatText(L"level of {} {} is 0 {} {}", skill->identifier, skill->name,
                                  skill->highest == 1 ? L"or" : L"to", skill->highest));
  const std::optional<std::string> charfile = findCharacterFile(reply, name);
  if (!charfile) return;
  // The cast has to follow the check against the highest level: 4294967297 cut to 32 bits would
  // become level 1.
  const std::optional<int32_t> before = setSkillLevel(*charfile, skill->column, static_cast<int32_t>(*level));
  // This tests whether there is a result, not its value: an earlier level of 0 is a success.
  if (!before) return reply.databaseError();
  // Both amounts are 0 because an admin change spends no XP. The levels are in the detail, such as
  // "PVE1 2 -> 5 by" and the admin's name.
  recordLedger(
      *charfile, name, LedgerKind::AdminSkill, 0, 0,
      dbText(formatText(L"{} {} -> {} by {}", skill->identifier, *before, *level, reply.adminName())));
  reply.line(
      formatText(L"{} {} of {}: level {} (was {})", skill->identifier, skill->name, name, *level, *before));
  reply.ok();
}
