#include "db/store_memory.h"

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <utility>

#include "db/account_store.h"
#include "db/progress_note.h"
#include "db/refreshed_values.h"
#include "db/store_operation.h"
#include "db/system_store.h"
#include "db/write_behind.h"
#include "platform/game.h"

namespace {

constexpr int64_t kRefreshIntervalMs = 30000;

// Rows the plugin made itself get numbers above every number of the table, in
// the order they were made, until a re-read gives them the table's own.
constexpr uint64_t kLocalRowIds = uint64_t{1} << 62;

// Everything write-behind mode keeps. The kept values of the bounty table are
// its rows, and nothing for a character known to carry none.
struct Memory {
  std::map<std::string, CharacterProgress> characters;
  // The journal generation (write_behind.h) whose file holds a note of the
  // character: the writes after that note tell the rest.
  std::map<std::string, uint64_t> noted;
  std::optional<std::map<std::string, SkillSettings>> costs;  // nothing until first read
  uint64_t costsGeneration = 0;  // counts forgets: a re-read from before one is ignored
  bool bountiesLoaded = false;
  RefreshedValues<std::string, std::optional<BountyRow>> bounties;
  uint64_t localRows = 0;
  RefreshedValues<uint32_t, std::string> taxTexts;  // a system without a row keeps ""
  RefreshedValues<std::string, std::string> links;  // an account without a link keeps ""
  std::optional<int64_t> lastRefreshMs;             // none before the first service
};

Memory& memory() {
  static Memory instance;
  return instance;
}

bool serving() {
  return writeBehindActive();
}

// x + amount, or nothing past the 64-bit range (which the server refuses).
std::optional<int64_t> sumIn64Bits(int64_t x, int64_t amount) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
  if ((amount > 0 && x > kMost - amount) || (amount < 0 && x < kLeast - amount)) return std::nullopt;
  return x + amount;
}

// A counter of an INT column: it stays at its largest value.
void count(int32_t& counter) {
  if (counter < std::numeric_limits<int32_t>::max()) ++counter;
}

// How a failed read of the character is reported: on the console, or as the
// skill reads report (standard error); or not at all.
using ReadReport = void (*)(const sql::SQLException& error);
void reportOnConsole(const sql::SQLException& error) {
  reportSqlError(error);
}
void reportQuietly(const sql::SQLException&) {}

// The character's progress read by one store operation; nothing when that
// failed (reported by `report`).
StoreRead<CharacterProgress> readProgress(const std::string& charfile, ReadReport report) {
  return runStoreOperationOr(
      [&](const sql::SQLException& error) {
        report(error);
        return StoreRead<CharacterProgress>();
      },
      [&](StoreSession& db) { return StoreRead<CharacterProgress>(readCharacterProgressIn(db, charfile)); });
}

// The character in memory, read when it is not there; nothing when that
// read failed (reported by `report`).
CharacterProgress* loadedCharacter(const std::string& charfile, ReadReport report = reportOnConsole) {
  Memory& m = memory();
  auto found = m.characters.find(charfile);
  if (found != m.characters.end()) return &found->second;
  StoreRead<CharacterProgress> read = readProgress(charfile, report);
  if (!read) return nullptr;
  return &m.characters.emplace(charfile, std::move(*read)).first->second;
}

// The bounty table in memory, read whole when it is not (one waiting read);
// false when that read failed.
bool bountiesLoaded() {
  Memory& m = memory();
  if (m.bountiesLoaded) return true;
  StoreRead<std::vector<BountyRow>> rows = readBounties();
  if (!rows) return false;
  for (BountyRow& row : *rows) {
    const std::string charfile = row.charfile;
    m.bounties.set(charfile, std::move(row));
  }
  m.bountiesLoaded = true;
  return true;
}

const BountyRow* bountyOf(const std::string& charfile) {
  const std::optional<BountyRow>* kept = memory().bounties.find(charfile);
  return kept && *kept ? &**kept : nullptr;
}

// What a queued or committed write changes in the character's progress.
void applyToProgress(CharacterProgress& progress, const WriteRecord& record) {
  switch (record.kind) {
    case WriteKind::pveKill:
      return count(progress.kills.pve);
    case WriteKind::pvpKill:
      return count(progress.kills.pvp);
    case WriteKind::pvpDeath:
      return count(progress.kills.pvpDeaths);
    case WriteKind::pveDeath:
      return count(progress.kills.pveDeaths);
    case WriteKind::xpGain:
      // xp + amount; a sum past the range is refused by the database.
      if (const std::optional<int64_t> sum = sumIn64Bits(progress.xp, intValue(record, 1)))
        progress.xp = *sum;
      return;
    case WriteKind::xpLoss:
      // GREATEST(0, xp - amount); the amount is the second value.
      if (const std::optional<int64_t> rest = sumIn64Bits(progress.xp, -int64_t{intValue(record, 1)}))
        progress.xp = std::max<int64_t>(*rest, 0);
      return;
    case WriteKind::skillPurchase:
      return applySkillPurchase(record, progress);
    case WriteKind::skillRow:
      progress.skills = skillLevelsOf(record);
      return;
    case WriteKind::xpSet:
      progress.xp = int64Value(record, 1);
      return;
    case WriteKind::skillLevelSet:
      applySkillLevelSet(record, progress.skills);
      return;
    case WriteKind::characterDeleted:
      // Replayed from a journal (a queued one makes memory forget him): no
      // row is left, and what follows counts from nothing.
      progress = CharacterProgress{};
      progress.skills.charfile = record.about.charfile;
      return;
    default:
      return;
  }
}

void applyToBounties(Memory& m, const WriteRecord& record) {
  const std::string& charfile = record.about.charfile;
  if (record.kind != WriteKind::bountyOrder) {
    m.bounties.set(charfile, std::nullopt);
    return;
  }
  const int64_t amount = int64Value(record, 1);
  const std::string& charname = textValue(record, 2);
  if (const BountyRow* row = bountyOf(charfile)) {
    // A sum past the range is refused by the database, which is answered then.
    BountyRow changed = *row;
    const std::optional<int64_t> sum = sumIn64Bits(row->credits, amount);
    if (!sum) return;
    changed.credits = *sum;
    changed.charname = charname;
    m.bounties.set(charfile, std::move(changed));
    return;
  }
  m.bounties.set(charfile, BountyRow{kLocalRowIds + ++m.localRows, charfile, charname, amount});
}

// Before the first write of a character that the journal in use holds, a
// note of what memory knows of him goes there: a start while the database
// is away then knows him from the note and the writes after it.
void noteInJournal(Memory& m, const std::string& charfile, const CharacterProgress& progress) {
  const uint64_t generation = journalGeneration();
  if (generation == 0) return;
  uint64_t& noted = m.noted[charfile];
  if (noted == generation) return;
  noted = generation;
  appendJournalNote(progressNote(charfile, progress, lastQueuedSequence()));
}

// At a rewrite of the journal: a note of every character in memory that the
// writes still pending touch, holding them all.
std::vector<WriteRecord> notesOfPending(const std::vector<WriteRecord>& pending) {
  Memory& m = memory();
  std::vector<WriteRecord> notes;
  const uint64_t generation = journalGeneration();
  for (const WriteRecord& record : pending) {
    auto found = m.characters.find(record.about.charfile);
    if (found == m.characters.end() || m.noted[found->first] == generation) continue;
    m.noted[found->first] = generation;
    notes.push_back(progressNote(found->first, found->second, lastQueuedSequence()));
  }
  return notes;
}

// At the opening of a journal: every character it holds a note of is known
// from his last note and the writes after it, until the database is read.
void readJournal(const std::vector<WriteRecord>& records) {
  if (!serving()) return;
  Memory& m = memory();
  std::map<std::string, uint64_t> holds;  // the last sequence each character's note holds
  for (const WriteRecord& record : records) {
    if (std::optional<std::pair<std::string, CharacterProgress>> note = progressOfNote(record)) {
      holds[note->first] = record.sequence;
      m.noted[note->first] = journalGeneration();
      m.characters.insert_or_assign(note->first, std::move(note->second));
      continue;
    }
    const auto held = holds.find(record.about.charfile);
    if (held == holds.end() || record.sequence <= held->second) continue;
    auto found = m.characters.find(record.about.charfile);
    if (found != m.characters.end()) applyToProgress(found->second, record);
  }
}

// The write observer: memory follows every write as it is queued.
void followWrite(const WriteRecord& record) {
  Memory& m = memory();
  switch (record.kind) {
    case WriteKind::bountyOrder:
    case WriteKind::bountyPayout:
    case WriteKind::bountyCleared:
    case WriteKind::bountyClaim:
      // A table not read yet is read whole, after this write, when first used.
      if (m.bountiesLoaded) applyToBounties(m, record);
      return;
    case WriteKind::areaTax:
      m.taxTexts.set(taxRecordSystem(record), taxRecordText(record));
      return;
    case WriteKind::accountCharacters:
      for (const auto& [charfile, type] : decidedCharacterTypes(record)) {
        auto found = m.characters.find(charfile);
        if (found != m.characters.end()) found->second.skillTree = type;
      }
      return;
    case WriteKind::characterDeleted:
      // Memory forgets the character; the next read finds what the queue left.
      if (m.bountiesLoaded) m.bounties.set(record.about.charfile, std::nullopt);
      m.characters.erase(record.about.charfile);
      m.noted.erase(record.about.charfile);
      return;
    default: {
      auto found = m.characters.find(record.about.charfile);
      if (found == m.characters.end()) return;
      noteInJournal(m, found->first, found->second);
      applyToProgress(found->second, record);
      return;
    }
  }
}

// The other half of the observer: what a refused write touched is read again.
void forgetRefusedWrite(const WriteRecord& record) {
  Memory& m = memory();
  switch (record.kind) {
    case WriteKind::bountyOrder:
    case WriteKind::bountyPayout:
    case WriteKind::bountyCleared:
    case WriteKind::bountyClaim:
      forgetBounties();
      return;
    case WriteKind::areaTax:
      forgetSystemTaxes();
      return;
    case WriteKind::accountCharacters:
      for (const auto& [charfile, type] : decidedCharacterTypes(record)) m.characters.erase(charfile);
      return;
    case WriteKind::characterDeleted:
      forgetBounties();
      m.characters.erase(record.about.charfile);
      return;
    default:
      m.characters.erase(record.about.charfile);
      return;
  }
}

// Memory follows the writes from the first one on.
[[maybe_unused]] const bool observing = (setWriteObserver({followWrite, forgetRefusedWrite}), true);
// And keeps its notes in the journal.
[[maybe_unused]] const bool journaling =
    (setJournalNotesOf(notesOfPending), setJournalReader(readJournal), true);

// The value of a character's progress: from memory in write-behind mode, else
// from the store's own read.
template <typename T, typename Pick, typename Read>
StoreRead<T> progressValue(const std::string& charfile, Pick&& pick, Read&& read,
                           ReadReport report = reportOnConsole) {
  if (!serving()) return read(charfile);
  const CharacterProgress* progress = loadedCharacter(charfile, report);
  if (!progress) return std::nullopt;
  return StoreRead<T>(pick(*progress));
}

// A value of a table kept per key: from memory once read, else read by `read`
// and kept; a failed read is not kept.
template <typename Key, typename Read>
StoreRead<std::string> keptText(RefreshedValues<Key, std::string>& values, const Key& key, Read&& read) {
  if (const std::string* kept = values.find(key)) return *kept;
  StoreRead<std::string> text = read(key);
  if (text) values.set(key, *text);
  return text;
}

// Queues a re-read of every key the table `values` keeps, each read by
// `readIn` on the worker; memory takes what it finds unless a key changed here
// after the re-read was queued.
template <typename Key, typename ReadIn>
void refreshKept(RefreshedValues<Key, std::string> Memory::*values, ReadIn readIn, const char* what) {
  if (!serving()) return;
  auto [keys, mark] = (memory().*values).startRefresh();
  if (keys.empty()) return;
  queueRead(
      [keys = std::move(keys), mark = mark, values, readIn](StoreSession& db) -> std::function<void()> {
        std::vector<std::pair<Key, std::string>> found;
        for (const Key& key : keys) found.emplace_back(key, readIn(db, key));
        return [mark, values, found = std::move(found)]() mutable {
          (memory().*values).applyRefresh(mark, std::move(found));
        };
      },
      what);
}

}  // namespace

StoreRead<KillCounters> getKillCounters(const std::string& charfile) {
  return progressValue<KillCounters>(
      charfile, [](const CharacterProgress& p) { return p.kills; }, readKillCounters);
}

StoreRead<int64_t> getXp(const std::string& charfile) {
  return progressValue<int64_t>(
      charfile, [](const CharacterProgress& p) { return p.xp; }, readXp);
}

StoreRead<std::string> getSkillTree(const std::string& charfile) {
  return progressValue<std::string>(
      charfile, [](const CharacterProgress& p) { return p.skillTree; }, readSkillTree);
}

StoreRead<SkillLevels> getSkills(const std::string& charfile) {
  return progressValue<SkillLevels>(
      charfile, [](const CharacterProgress& p) { return p.skills; }, readSkills, reportSkillReadError);
}

StoreRead<SkillSettings> getSkillSettings(const std::string& skillname) {
  if (!serving()) {
    StoreRead<std::optional<SkillSettings>> read = readSkillSettings(skillname);
    if (!read) return std::nullopt;
    if (!*read) throw SkillNotFound(skillname);
    return std::move(**read);
  }
  Memory& m = memory();
  if (!m.costs) {
    StoreRead<std::map<std::string, SkillSettings>> all = readAllSkillSettings();
    if (!all) return std::nullopt;
    m.costs = std::move(*all);
  }
  auto found = m.costs->find(skillname);
  if (found == m.costs->end()) throw SkillNotFound(skillname);
  return found->second;
}

StoreRead<bool> hasBounty(const std::string& charfile) {
  if (!serving()) {
    const StoreRead<std::optional<BountyRow>> row = readBounty(charfile);
    if (!row) return std::nullopt;
    return row->has_value();
  }
  if (!bountiesLoaded()) return std::nullopt;
  return bountyOf(charfile) != nullptr;
}

StoreRead<int64_t> getBountyCredits(const std::string& charfile) {
  if (!serving()) {
    const StoreRead<std::optional<BountyRow>> row = readBounty(charfile);
    if (!row) return std::nullopt;
    return *row ? (*row)->credits : 0;
  }
  if (!bountiesLoaded()) return std::nullopt;
  const BountyRow* row = bountyOf(charfile);
  return row ? row->credits : 0;
}

StoreRead<std::vector<BountyEntry>> listBounties() {
  std::vector<BountyRow> rows;
  if (!serving()) {
    StoreRead<std::vector<BountyRow>> read = readBounties();
    if (!read) return std::nullopt;
    rows = std::move(*read);
  } else {
    if (!bountiesLoaded()) return std::nullopt;
    memory().bounties.forEach([&](const std::string&, const std::optional<BountyRow>& row) {
      if (row) rows.push_back(*row);
    });
    std::sort(rows.begin(), rows.end(), [](const BountyRow& a, const BountyRow& b) { return a.id < b.id; });
  }
  std::vector<BountyEntry> entries;
  entries.reserve(rows.size());
  for (const BountyRow& row : rows) entries.push_back(bountyEntryOf(row));
  return entries;
}

std::optional<RememberedCharacter> rememberedCharacter(const std::string& charfile) {
  if (!serving()) return std::nullopt;
  Memory& m = memory();
  const auto found = m.characters.find(charfile);
  if (found == m.characters.end()) return std::nullopt;
  RememberedCharacter remembered{found->second, m.bountiesLoaded, std::nullopt};
  if (const BountyRow* row = m.bountiesLoaded ? bountyOf(charfile) : nullptr)
    remembered.bounty = row->credits;
  return remembered;
}

std::optional<std::vector<BountySum>> rememberedBountySums() {
  if (!serving() || !memory().bountiesLoaded) return std::nullopt;
  std::vector<BountySum> sums;
  memory().bounties.forEach([&](const std::string&, const std::optional<BountyRow>& row) {
    if (row) sums.push_back({row->charfile, row->charname, row->credits});
  });
  // The order of the database's list: by name, then file, as bytes.
  std::sort(sums.begin(), sums.end(), [](const BountySum& a, const BountySum& b) {
    return std::tie(a.charname, a.charfile) < std::tie(b.charname, b.charfile);
  });
  return sums;
}

StoreRead<int64_t> getSystemTax(uint32_t systemID) {
  const StoreRead<std::string> text =
      serving() ? keptText(memory().taxTexts, systemID, readSystemTaxText) : readSystemTaxText(systemID);
  if (!text) return std::nullopt;
  return taxOfText(*text);
}

StoreRead<std::string> getDiscordAccount(const std::string& accountName) {
  if (!serving()) return readDiscordAccount(accountName);
  return keptText(memory().links, accountName, readDiscordAccount);
}

void loadCharacterProgress(const std::string& charfile) {
  if (!serving()) return;
  // Quietly: a failure here is reported by the next read that needs it.
  if (StoreRead<CharacterProgress> read = readProgress(charfile, reportQuietly))
    memory().characters.insert_or_assign(charfile, std::move(*read));
}

void loadCharactersProgress(const std::vector<std::string>& charfiles) {
  if (!serving() || charfiles.empty()) return;
  // Quietly, as for one character.
  using Read = StoreRead<std::vector<CharacterProgress>>;
  Read read = runStoreOperationOr([](const sql::SQLException&) { return Read(); },
                                  [&](StoreSession& db) { return Read(readEveryProgressIn(db, charfiles)); });
  if (!read) return;
  for (std::size_t i = 0; i < charfiles.size(); ++i)
    memory().characters.insert_or_assign(charfiles[i], std::move((*read)[i]));
}

void refreshSkillCosts() {
  if (!serving()) return;
  const uint64_t generation = memory().costsGeneration;
  queueRead(
      [generation](StoreSession& db) -> std::function<void()> {
        auto costs = std::make_shared<std::map<std::string, SkillSettings>>(readAllSkillSettingsIn(db));
        return [generation, costs] {
          if (memory().costsGeneration == generation) memory().costs = std::move(*costs);
        };
      },
      "the skill costs");
}

void refreshBounties() {
  if (!serving() || !memory().bountiesLoaded) return;
  const auto mark = memory().bounties.startRefresh().second;
  queueRead(
      [mark](StoreSession& db) -> std::function<void()> {
        std::vector<std::pair<std::string, std::optional<BountyRow>>> found;
        for (BountyRow& row : readBountiesIn(db)) {
          std::string charfile = row.charfile;
          found.emplace_back(std::move(charfile), std::move(row));
        }
        return [mark, found = std::move(found)]() mutable {
          memory().bounties.applyWholeRefresh(mark, std::move(found), std::nullopt);
        };
      },
      "refreshBounties");
}

void readBountyClaimsThen(const std::string& server, std::function<void(std::vector<BountyClaim>)> then) {
  if (!serving()) {
    if (StoreRead<std::vector<BountyClaim>> claims = readBountyClaims(server)) then(std::move(*claims));
    return;
  }
  queueRead(
      [server, then = std::move(then)](StoreSession& db) mutable -> std::function<void()> {
        return [claims = readBountyClaimsIn(db, server), then = std::move(then)]() mutable {
          then(std::move(claims));
        };
      },
      "the bounty claims");
}

void refreshSystemTaxes() {
  refreshKept(&Memory::taxTexts, readSystemTaxTextIn, "refreshSystemTaxes");
}

void refreshDiscordLinks() {
  refreshKept(&Memory::links, readDiscordAccountIn, "refreshDiscordLinks");
}

void forgetBounties() {
  memory().bounties.forget();
  memory().bountiesLoaded = false;
}

void forgetSystemTaxes() {
  memory().taxTexts.forget();
}

void forgetDiscordLinks() {
  memory().links.forget();
}

void forgetStoreCaches() {
  Memory& m = memory();
  m.characters.clear();
  m.costs.reset();
  ++m.costsGeneration;
  forgetBounties();
  forgetSystemTaxes();
  forgetDiscordLinks();
}

void preloadStoreCaches() {
  if (!serving()) return;
  bountiesLoaded();
  // Every system's tax that memory does not hold yet, with one read.
  Memory& m = memory();
  std::vector<uint32_t> missing;
  for (const Universe::ISystem* system = Universe::GetFirstSystem(); system != nullptr;
       system = Universe::GetNextSystem())
    if (!m.taxTexts.find(system->id)) missing.push_back(system->id);
  if (missing.empty()) return;
  using Taxes = std::map<uint32_t, std::string>;
  const StoreRead<Taxes> taxes = runStoreOperation(
      StoreRead<Taxes>(), [](StoreSession& db) { return StoreRead<Taxes>(readEveryTaxTextIn(db)); });
  if (!taxes) return;
  for (const uint32_t system : missing) {
    const auto found = taxes->find(system);
    m.taxTexts.set(system, found != taxes->end() ? found->second : std::string());
  }
}

void refreshStoreCaches() {
  refreshSkillCosts();
  refreshBounties();
  refreshSystemTaxes();
  refreshDiscordLinks();
}

void serviceStoreCaches(int64_t nowMs) {
  runWriteBehindResults();
  if (!serving()) return;
  Memory& m = memory();
  if (!m.lastRefreshMs) {
    m.lastRefreshMs = nowMs;
    return;
  }
  if (nowMs - *m.lastRefreshMs < kRefreshIntervalMs) return;
  m.lastRefreshMs = nowMs;
  refreshStoreCaches();
}

void resetStoreCacheTimer() {
  memory().lastRefreshMs.reset();
}
