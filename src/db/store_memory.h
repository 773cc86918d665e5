// What the features read from the store, and the memory that serves it in
// write-behind mode. In the modes that wait every read goes to the database
// (the stores' reads). In write-behind mode the progress of the characters
// (counters, XP, skill levels, type), the bounty table, the area taxes, the
// Discord links and the skill costs are kept in memory: read once, then
// changed by the write records as they are queued (db/store_writes.h), so
// that what memory says is what the database holds once the queue has run.
// The values set outside the plugin (bounties, taxes, links, costs) are read
// again every 30 seconds through the queue; a write the database refused
// makes memory read what it touched again. Server thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "db/bounty_store.h"
#include "db/progress_store.h"
#include "db/store_result.h"

// Reads; nothing when the read failed (reported on the console, or on
// standard error for the skill reads).
StoreRead<KillCounters> getKillCounters(const std::string& charfile);
StoreRead<int64_t> getXp(const std::string& charfile);
// The type as stored ("PLAYER_PVE", "PLAYER_PVP", ...); empty without a row.
StoreRead<std::string> getSkillTree(const std::string& charfile);
// The skill levels, all 0 without a row.
StoreRead<SkillLevels> getSkills(const std::string& charfile);
// The costs of a skill; throws SkillNotFound ("Skill not found: <key>") when
// it has no row, a fault of the data rather than of the store.
StoreRead<SkillSettings> getSkillSettings(const std::string& skillname);
// Whether the character carries a bounty, and its sum (0 without one).
StoreRead<bool> hasBounty(const std::string& charfile);
StoreRead<int64_t> getBountyCredits(const std::string& charfile);
// Every bounty, in the order the rows were made.
StoreRead<std::vector<BountyEntry>> listBounties();
// The system's tax: 0 when it has none or when its text is no number.
StoreRead<int64_t> getSystemTax(uint32_t systemID);
// The Discord account linked to the game account; empty when none.
StoreRead<std::string> getDiscordAccount(const std::string& accountName);

// What memory holds of a character in write-behind mode, for the admin's
// answers while the database does not answer.
struct RememberedCharacter {
  CharacterProgress progress;
  bool bountyKnown = false;       // the bounty table is in memory
  std::optional<int64_t> bounty;  // the whole sum on him; nothing for none (or not known)
};

// In write-behind mode, what memory holds of the character, without asking
// the database; nothing when memory holds no progress of him, or in the
// other modes.
std::optional<RememberedCharacter> rememberedCharacter(const std::string& charfile);

// In write-behind mode, every open bounty with its whole sum, by character
// name, as memory holds them, without asking the database; nothing when the
// bounty table is not in memory, or in the other modes.
std::optional<std::vector<BountySum>> rememberedBountySums();

// Reads the server's bounty claims not yet removed and gives them to `then`
// on the server thread: now in the modes that wait, and in write-behind mode
// after everything queued before it (the claim just made, too), without
// waiting for it. A failed read is reported and gives nothing.
void readBountyClaimsThen(const std::string& server, std::function<void(std::vector<BountyClaim>)> then);

// In write-behind mode, reads the character's progress into memory (one store
// operation, after everything queued): anew when it is there already, since
// the character may have been played on another server meanwhile; memory
// keeps what it had when the read fails. Nothing in the other modes. A
// database error is not reported here: the next read of the character tries
// again and reports it.
void loadCharacterProgress(const std::string& charfile);

// The same for many characters at once (one query, whatever their number),
// each as loadCharacterProgress reads one; memory keeps what it had of them
// all when the read fails.
void loadCharactersProgress(const std::vector<std::string>& charfiles);

// Drops everything kept, so that the next read loads it again: at a reload
// and when the database was changed behind the plugin's back.
void forgetStoreCaches();

// In write-behind mode, reads what the players' requests need of the values
// set outside the plugin (the bounty table, every system's tax: one read
// each), so that an outage later finds them in memory; at start-up and at
// every reload.
void preloadStoreCaches();

// Queues a new read of the values set outside the plugin (area taxes, Discord
// links, skill costs, bounties).
void refreshStoreCaches();

// The once-a-second part of write-behind: prints what the worker reported,
// answers refused writes, runs the continuations of finished reads and, every
// 30 seconds of `nowMs`, refreshes the values set outside the plugin.
void serviceStoreCaches(int64_t nowMs);

// Each table's part of refreshStoreCaches() and forgetStoreCaches().
void refreshSkillCosts();
void refreshBounties();
void refreshSystemTaxes();
void refreshDiscordLinks();
void forgetBounties();
void forgetSystemTaxes();
void forgetDiscordLinks();

// Forgets when the last refresh was (a new plugin life).
void resetStoreCacheTimer();
