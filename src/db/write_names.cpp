#include "db/write_names.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>

#include "db/db_text.h"
#include "db/ledger_store.h"
#include "platform/host.h"
#include "util/operator_text.h"
#include "util/text_format.h"

namespace {

// What one write is about, character by character: each row of a write of
// ledger lines, the character of any other write; nothing for a write that
// concerns none (an account, an area tax).
std::vector<WriteAbout> charactersOf(const WriteRecord& record) {
  std::vector<WriteAbout> characters;
  if (record.kind == WriteKind::ledgerLines) {
    for (const LedgerRow& row : ledgerRowsOf(record))
      characters.push_back(aboutCharacter(row.charfile, row.charname, row.credits, row.xp));
  } else if (!record.about.charfile.empty()) {
    characters.push_back(record.about);
  }
  return characters;
}

// One character's part of a kind: its credits and XP summed.
struct CharacterSums {
  std::string charfile;
  int64_t credits = 0;
  int64_t xp = 0;
};

struct KindSums {
  int writes = 0;
  std::vector<CharacterSums> characters;     // in the order of the writes
  std::map<std::string, std::size_t> index;  // character file -> its place in `characters`
};

// a + b, held at the ends of the 64-bit range.
int64_t added(int64_t a, int64_t b) {
  constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
  constexpr int64_t kLeast = std::numeric_limits<int64_t>::min();
  if (b > 0 && a > kMost - b) return kMost;
  if (b < 0 && a < kLeast - b) return kLeast;
  return a + b;
}

// "Alice 500 credits and 600 XP", "Bob", "file 0a1b2c3d4e5".
std::wstring shown(const CharacterSums& sums, const std::map<std::string, std::string>& names) {
  const auto name = names.find(sums.charfile);
  std::wstring text = name != names.end() ? escapeControls(wideFromDb(name->second))
                                          : L"file " + escapeControls(wideFromDb(sums.charfile));
  if (sums.credits != 0) text += formatText(L" {} credits", sums.credits);
  if (sums.xp != 0) text += (sums.credits != 0 ? L" and " : L" ") + formatText(L"{} XP", sums.xp);
  return text;
}

}  // namespace

std::wstring namesOfWrites(const std::vector<WriteRecord>& writes) {
  std::map<std::string, KindSums> kinds;
  std::map<std::string, std::string> names;  // character file -> the first name a write gives
  for (const WriteRecord& record : writes) {
    KindSums& kind = kinds[writeKindName(record.kind)];
    ++kind.writes;
    for (const WriteAbout& about : charactersOf(record)) {
      if (!about.charname.empty()) names.emplace(about.charfile, about.charname);
      const auto [place, isNew] = kind.index.emplace(about.charfile, kind.characters.size());
      if (isNew) kind.characters.push_back({about.charfile, 0, 0});
      CharacterSums& sums = kind.characters[place->second];
      sums.credits = added(sums.credits, about.credits);
      sums.xp = added(sums.xp, about.xp);
    }
  }
  std::wstring text;
  for (const auto& [what, kind] : kinds) {
    if (!text.empty()) text += L", ";
    text += stows(what) + formatText(L" ({}", kind.writes);
    for (std::size_t i = 0; i < kind.characters.size(); ++i)
      text += (i == 0 ? L": " : L", ") + shown(kind.characters[i], names);
    text += L")";
  }
  return text;
}
