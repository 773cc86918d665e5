/*
 * Gathers what several tables hold on one character, and looks characters up by a free key.
 * readCharacterSummary() runs four queries on one session, each filling its own part of a summary
 * that starts with defaults, so a missing row in one table leaves the other parts intact.
 * findStoredCharacters() matches the key against three columns and drops repeated files.
 */
#include "db/character_summary.h"

#include <algorithm>

#include "db/connection.h"
#include "db/store_operation.h"

namespace {

// The statements of the character summary, each bound to the charfile.
namespace statements {
// The left join keeps a character whose account has no mp_ids row, and IFNULL turns its missing
// link into an empty text. With several rows for one file, the lowest id comes first and is the
// one used.
constexpr const char* kCharacter =
    "SELECT c.mp_id, c.credits, c.skilltree, IFNULL(i.discord_account, '') AS discord_account FROM mp_chars "
    "c "
    "LEFT JOIN mp_ids i ON i.id_name = c.mp_id WHERE c.charfile = ? ORDER BY c.id";
constexpr const char* kKills = "SELECT pve, pvp, pvp_deaths, pve_deaths, xp FROM mp_kills WHERE charfile = ?";
constexpr const char* kSkills =
    "SELECT tradecreditsboost, autotradewaypoint, pvekillreward, waypointbot FROM skills WHERE charfile = ?";
constexpr const char* kBounty = "SELECT credits FROM bountyhunt WHERE charfile = ?";
// bind: the key, three times
constexpr const char* kFind =
    "SELECT charfile, charname, mp_id FROM mp_chars WHERE charfile = ? OR mp_id = ? OR charname = ? ORDER BY "
    "id";
}  // namespace statements

}  // namespace

std::optional<CharacterSummary> readCharacterSummary(const std::string& charfile) {
  return runStoreOperation(std::optional<CharacterSummary>(), [&](StoreSession& db) {
    CharacterSummary summary;
    // Set before the queries, so the skills name their character even when no skills row exists.
    summary.skills.charfile = charfile;
    db.query(statements::kCharacter, {charfile}, [&](sql::ResultSet& rows) {
      // Without a row `listed` stays false, which tells an unlisted character from one with empty
      // fields.
      if (!rows.next()) return;
      summary.listed = true;
      summary.account = rows.getString("mp_id");
      summary.credits = rows.getInt("credits");
      summary.skilltree = rows.getString("skilltree");
      summary.discordAccount = rows.getString("discord_account");
    });
    db.query(statements::kKills, {charfile}, [&](sql::ResultSet& rows) {
      if (!rows.next()) return;
      summary.pveKills = rows.getInt("pve");
      summary.pvpKills = rows.getInt("pvp");
      summary.pvpDeaths = rows.getInt("pvp_deaths");
      summary.pveDeaths = rows.getInt("pve_deaths");
      summary.xp = rows.getInt64("xp");
    });
    db.query(statements::kSkills, {charfile}, [&](sql::ResultSet& rows) {
      if (!rows.next()) return;
      summary.skills.tradecreditsboost = rows.getInt("tradecreditsboost");
      summary.skills.autotradewaypoint = rows.getInt("autotradewaypoint");
      summary.skills.pvekillreward = rows.getInt("pvekillreward");
      summary.skills.waypointbot = rows.getInt("waypointbot");
    });
    // Adds up all the character's rows: 100 and 40 give 140. The value stays unset without a row,
    // so a stored bounty of 0 still differs from none.
    db.query(statements::kBounty, {charfile}, [&](sql::ResultSet& rows) {
      while (rows.next()) summary.bounty = summary.bounty.value_or(0) + rows.getInt64("credits");
    });
    return std::optional(summary);
  });
}

std::optional<std::vector<StoredCharacter>> findStoredCharacters(const std::string& key) {
  using Found = std::optional<std::vector<StoredCharacter>>;
  return runStoreOperation(Found(), [&](StoreSession& db) {
    // The key is bound once for each of the three placeholders.
    return db.query(statements::kFind, {key, key, key}, [](sql::ResultSet& rows) {
      std::vector<StoredCharacter> found;
      while (rows.next()) {
        StoredCharacter row{rows.getString("charfile"), rows.getString("charname"), rows.getString("mp_id")};
        // Rows that share a file count as one character; the first, with the lowest id, supplies
        // the name and account shown.
        const bool seen = std::any_of(found.begin(), found.end(), [&](const StoredCharacter& other) {
          return other.charfile == row.charfile;
        });
        if (!seen) found.push_back(std::move(row));
      }
      // No match gives an empty list, which callers can tell from the unset value of a database
      // error.
      return Found(std::move(found));
    });
  });
}
