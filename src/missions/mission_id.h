// The mission identifier a player types or the launcher sends: the letters T
// or PVE in any letter case, then one or more decimal digits, and nothing
// else. Read in one pass over the text, without recursion or allocation.
#pragma once

#include <optional>
#include <string_view>

// The two parts of a mission identifier, views into the text that was read.
struct MissionId {
  std::wstring_view letters;  // exactly as typed: "T", "t", "PVE", "pVe", ...
  std::wstring_view digits;   // one or more of the ASCII digits 0-9, leading zeros kept
};

// The parts of `text` when the whole of it is a mission identifier; nothing
// otherwise (blanks around it, a sign, any other letter or digit). Only the
// ASCII letters and digits count: a full-width T or an Arabic-Indic digit is
// no part of an identifier.
std::optional<MissionId> parseMissionId(std::wstring_view text);
