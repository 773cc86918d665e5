// The known name a mistyped one most likely meant, for the settings' "did you
// mean" hints.
#pragma once

#include <span>
#include <string>
#include <string_view>

// The letters to add, drop or change to turn `a` into `b` (the Levenshtein
// distance), letter case not counted.
std::size_t spellingDistance(std::string_view a, std::string_view b);

// The name of `known` nearest to `name` when it is at most two letters away
// (and less than half as far as `name` is long), the first such name on a
// tie; empty when none is that near.
std::string nearestName(std::string_view name, std::span<const char* const> known);
