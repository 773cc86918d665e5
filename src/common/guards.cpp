/*
 * Holds the economy guards in one global object and sets them from the key and value texts of the
 * settings. One table ties each key to its member of Guards, and setting, listing and the hint for
 * a misspelt key all work from it, so a new guard needs its member and one row. The GuardLine that
 * setGuard returns goes to guardLineMessage with the same key and value to get the console text.
 */
#include "common/guards.h"

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/host.h"
#include "util/nearest_name.h"
#include "util/text_format.h"

Guards guards;

void resetGuards() {
  guards = Guards{};
}

unsigned waypointCapacity() {
  // A limit of 0 still leaves the list bounded, at 1000 points.
  return guards.waypointLimit != 0 ? guards.waypointLimit : kMaxWaypointsWithoutLimit;
}

std::optional<bool> readSettingFlag(const std::string& value) {
  const std::string v = ToLower(value);
  if (v == "true" || v == "yes" || v == "on" || v == "1") return true;
  if (v == "false" || v == "no" || v == "off" || v == "0") return false;
  return std::nullopt;
}

namespace {

std::optional<unsigned> readCount(const std::string& value) {
  // The largest accepted number has ten digits, so longer text is refused before the loop and the
  // 64-bit sum cannot overflow. Leading zeros count towards the ten.
  if (value.empty() || value.size() > 10) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  if (n > 2147483647u) return std::nullopt;
  return static_cast<unsigned>(n);
}

// One key of [Guards] and the guard it sets: a flag or a count.
struct GuardKey {
  const char* key;
  // Each row sets exactly one of flag and count and leaves the other null; setGuard takes count
  // without a test once flag is null.
  bool Guards::*flag;
  unsigned Guards::*count;
};
const GuardKey kGuardKeys[] = {
    {"PvePayPresentOnly", &Guards::pvePayPresentOnly, nullptr},
    {"PvePayInSpaceOnly", &Guards::pvePayInSpaceOnly, nullptr},
    {"EncounterCooldown", nullptr, &Guards::encounterCooldown},
    {"PvpXpCooldown", nullptr, &Guards::pvpXpCooldown},
    {"PvpXpSameGroup", &Guards::pvpXpSameGroup, nullptr},
    {"TaxOwnSystem", &Guards::taxOwnSystem, nullptr},
    {"BuoyLimit", nullptr, &Guards::buoyLimit},
    {"BaseLimit", nullptr, &Guards::baseLimit},
    {"WaypointLimit", nullptr, &Guards::waypointLimit},
};

// The keys of kGuardKeys, for the hint at an unknown one.
const auto kGuardNames = [] {
  // Sized from the table, so a new row reaches the hint without a change here.
  std::array<const char*, std::size(kGuardKeys)> names{};
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = kGuardKeys[i].key;
  return names;
}();

const GuardKey* findKey(const std::string& key) {
  const std::string wanted = ToLower(key);
  for (const GuardKey& k : kGuardKeys)
    if (ToLower(k.key) == wanted) return &k;
  return nullptr;
}

}  // namespace

std::wstring guardsSet() {
  const Guards defaults{};
  std::wstring text;
  for (const GuardKey& k : kGuardKeys) {
    std::wstring value;
    if (k.flag != nullptr && guards.*(k.flag) != defaults.*(k.flag))
      value = guards.*(k.flag) ? L"true" : L"false";
    if (k.count != nullptr && guards.*(k.count) != defaults.*(k.count))
      value = std::to_wstring(guards.*(k.count));
    // Still empty means that the guard has its default; a differing flag or count has put text
    // here, even when it is "false" or "0".
    if (value.empty()) continue;
    if (!text.empty()) text += L", ";
    text += stows(k.key) + L" = " + value;
  }
  return text;
}

GuardLine setGuard(const std::string& key, const std::string& value) {
  const GuardKey* k = findKey(key);
  if (k == nullptr) return GuardLine::UnknownKey;
  if (k->flag != nullptr) {
    const std::optional<bool> flag = readSettingFlag(value);
    guards.*(k->flag) = flag.value_or(Guards{}.*(k->flag));
    return flag ? GuardLine::Set : GuardLine::BadValue;
  }
  const std::optional<unsigned> count = readCount(value);
  // A bad value does not keep what an earlier line set: EncounterCooldown = 30 followed by
  // EncounterCooldown = 3x leaves 0.
  guards.*(k->count) = count.value_or(Guards{}.*(k->count));
  return count ? GuardLine::Set : GuardLine::BadValue;
}

std::wstring guardLineMessage(GuardLine result, const std::string& key, const std::string& value) {
  switch (result) {
    case GuardLine::Set:
      break;
    case GuardLine::UnknownKey: {
      const std::string nearest = nearestName(key, kGuardNames);
      const std::wstring hint = nearest.empty() ? L"" : L" (did you mean " + stows(nearest) + L"?)";
      return formatText(L"GUARDS: unknown key {} ignored{}\n", stows(key), hint);
    }
    case GuardLine::BadValue: {
      // BadValue arises only for a key that findKey matched, so the pointer is used unchecked; the
      // key must be the one given to setGuard.
      const GuardKey* k = findKey(key);
      const Guards defaults;
      const std::wstring standing = k->flag != nullptr ? (defaults.*(k->flag) ? L"true" : L"false")
                                                       : formatText(L"{}", defaults.*(k->count));
      return formatText(L"GUARDS: {} = {} is not understood, using {}\n", stows(k->key), stows(value),
                        standing);
    }
  }
  return {};
}
