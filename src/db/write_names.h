// The writes left in a queue or a journal as the console names them for the
// operator: each kind with how many, and the characters they concern with the
// credits and XP they would have stored.
#pragma once

#include <string>
#include <vector>

#include "db/write_record.h"

// "an XP gain (2: Alice 600 XP), ledger lines (3: Alice 500 credits and 600 XP,
// Bob 20 credits), an area tax (1)": the kinds by name, each with its count
// and, when its writes concern characters, each character once (in the order
// of the writes) with the sums of their credits and XP; a character whose
// writes give no name is "file CHARFILE".
std::wstring namesOfWrites(const std::vector<WriteRecord>& writes);
