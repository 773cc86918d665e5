// The rows of a deleted character: every row that a table keys by the
// character's file name, since a new character given the same name gets the
// same file. The ledger keeps its lines, and a bounty claimed for a hunter
// before the deletion stays his (table vexa_bounty_claims).
#pragma once

#include <span>
#include <string>

#include "db/store_writes.h"

// Removes the character's rows in one transaction: its account row
// (mp_chars), kill counters and XP (mp_kills), skill levels (skills), stored
// missions (vexa_active_missions) and the bounty on him (bountyhunt), which is
// refunded to nobody. `charname` names him when the write is refused.
WriteOutcome deleteCharacterRows(const std::string& charfile, const std::string& charname = {});

// The character deletion store's writes.
std::span<const WriteStatement> characterDeletionWrites();
