#include "util/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr std::size_t kFarthestHint = 2;

char folded(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

}  // namespace

std::size_t spellingDistance(std::string_view a, std::string_view b) {
  // One row of the distance table at a time: row[j] is the distance between
  // the first i letters of `a` and the first j of `b`.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t change = diagonal + (folded(a[i - 1]) == folded(b[j - 1]) ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, change});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string nearestName(std::string_view name, std::span<const char* const> known) {
  std::string best;
  std::size_t bestDistance = kFarthestHint + 1;
  for (const char* candidate : known) {
    const std::size_t distance = spellingDistance(name, candidate);
    if (distance < bestDistance && distance * 2 < name.size()) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}
