// What the store knows of one character, read at once for the operators:
// its mp_chars row with the account's Discord link, its counters and XP, its
// skill levels and the bounty on it; and the characters an operator's search
// finds in mp_chars.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/progress_store.h"

struct CharacterSummary {
  bool listed = false;         // it has an mp_chars row (the fields below it are empty otherwise)
  std::string skilltree;       // the type as stored: "PLAYER_PVE", "PLAYER_PVP" or other text
  std::string account;         // mp_chars.mp_id, the account name
  std::string discordAccount;  // mp_ids.discord_account of that account; empty when none
  int32_t credits = 0;         // mp_chars.credits, the cash last stored
  int32_t pveKills = 0;
  int32_t pvpKills = 0;
  int32_t pveDeaths = 0;
  int32_t pvpDeaths = 0;
  int64_t xp = 0;
  SkillLevels skills;             // all 0 without a row
  std::optional<int64_t> bounty;  // nothing when none is open
};

// The summary of the character of `charfile`, in one store operation; nothing
// on a database error (reported on the console).
std::optional<CharacterSummary> readCharacterSummary(const std::string& charfile);

// One character as mp_chars lists it (the texts as stored, UTF-8).
struct StoredCharacter {
  std::string charfile;
  std::string charname;
  std::string account;  // mp_id, the account's directory name
};

// The characters whose file, account or name is `key` (as stored, letter
// case counted), each once, in the order their rows were made; nothing on a
// database error (reported on the console).
std::optional<std::vector<StoredCharacter>> findStoredCharacters(const std::string& key);
