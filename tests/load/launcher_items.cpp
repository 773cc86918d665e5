/*
 * Reads the launcher messages that carry names out of a batch of events and counts those that do
 * not split back into whole items. addName fills the sets of names in the form each message writes
 * them; read picks messages by channel and first byte, passes the text to the reader of its kind
 * and turns the returned problem into counters and violations. Names must be added before the
 * messages are read, since an unknown name counts as a problem.
 */
#include "launcher_items.h"

#include <cstdlib>

#include "formats/launcher_bytes.h"
#include "output/text.h"

namespace {

constexpr unsigned kMissionList = 77;
constexpr unsigned kWaypoints = 119;

// `text` with every byte of `separators` and every line end replaced by "_".
std::string replaced(std::string text, const std::string& separators) {
  // Works byte for byte, so the length stays the same: "a\r\nb" becomes "a__b", not "a_b".
  for (char& c : text)
    if (separators.find(c) != std::string::npos || c == '\r' || c == '\n') c = '_';
  return text;
}

// Keeps empty pieces, so there is one piece more than there are separators: "a|b|" gives "a", "b"
// and "". Both readers use that last empty piece as the sign of a closed text.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t stop = text.find(at, start);
    parts.push_back(text.substr(start, stop == std::string::npos ? std::string::npos : stop - start));
    if (stop == std::string::npos) return parts;
    start = stop + 1;
  }
}

bool isNumber(const std::string& text, bool decimal) {
  // An empty text must be refused here: the conversion would stop at once on the terminator and
  // look complete.
  if (text.empty()) return false;
  char* end = nullptr;
  if (decimal)
    std::strtod(text.c_str(), &end);
  else
    std::strtoll(text.c_str(), &end, 10);
  return *end == '\0';
}

}  // namespace

void LauncherItems::addName(const std::string& name, bool forged) {
  // The two messages have different separators, so one name has two written forms: "a;b,c" stands
  // as "a_b,c" in 77 and as "a_b_c" in 119.
  const std::string in77 = replaced(name, ";|:"), in119 = replaced(name, ";,");
  names77_.insert(in77);
  names119_.insert(in119);
  if (!forged) return;
  forged77_.insert(in77);
  forged119_.insert(in119);
  forgedRaw_.push_back(name);
}

std::string LauncherItems::readMissionList(const std::string& text, bool& forged) const {
  if (text == "No missions available.") return {};
  if (text.empty() || text.back() != '|') return "no closing \"|\"";
  std::vector<std::string> items = split(text, '|');
  items.pop_back();
  for (const std::string& item : items) {
    std::vector<std::string> keys, values;
    for (const std::string& field : split(item, ';')) {
      const std::vector<std::string> parts = split(field, ':');
      if (parts.size() != 2) return "the field \"" + field + "\"";
      keys.push_back(parts[0]);
      values.push_back(parts[1]);
    }
    // The kind comes from the start of the ID: "PVE3" gives "PVE", while "T12" is told by its
    // first letter alone. An item that does not open with MissionID gets no kind and is refused
    // below.
    const std::string kind = values.empty() || keys[0] != "MissionID" ? "" : values[0].substr(0, 3);
    static const std::vector<std::string> kTrade = {"MissionID", "TradeGood", "TargetBase",
                                                    "Jumps",     "Reward",    "GoodAmount"};
    static const std::vector<std::string> kPve = {"MissionID", "Type",   "EnemyFaction",
                                                  "Waves",     "Reward", "NPCsPerWave"};
    static const std::vector<std::string> kPvp = {"MissionID", "Type", "Charname", "Reward"};
    const std::vector<std::string>* wanted = kind == "PVP"             ? &kPvp
                                             : kind == "PVE"           ? &kPve
                                             : kind.rfind('T', 0) == 0 ? &kTrade
                                                                       : nullptr;
    // The keys must agree in number and order, so a separator left in a value shows up as an extra
    // or misplaced field.
    if (!wanted || keys != *wanted) return "the item \"" + item + "\"";
    if (wanted == &kPvp) {
      if (!names77_.count(values[2])) return "the name \"" + values[2] + "\"";
      forged = forged || forged77_.count(values[2]) != 0;
    }
  }
  return {};
}

std::string LauncherItems::readWaypoints(const std::string& text, std::size_t capacity, bool& forged) const {
  std::vector<std::string> fields = split(text, ';');
  // Each entry closes three fields, so n entries give 3n + 1 pieces: "1,2,3;5;A;" gives 4. An
  // empty text gives one empty piece and passes as a list without entries.
  if (fields.back() != "" || (fields.size() - 1) % 3 != 0) return "not whole entries";
  std::map<std::string, std::size_t> perLabel;
  for (std::size_t i = 0; i + 1 < fields.size(); i += 3) {
    const std::vector<std::string> xyz = split(fields[i], ',');
    if (xyz.size() != 3 || !isNumber(xyz[0], true) || !isNumber(xyz[1], true) || !isNumber(xyz[2], true))
      return "the position \"" + fields[i] + "\"";
    if (!isNumber(fields[i + 1], false)) return "the system \"" + fields[i + 1] + "\"";
    const std::string& label = fields[i + 2];
    if (!names119_.count(label)) return "the label \"" + label + "\"";
    forged = forged || forged119_.count(label) != 0;
    ++perLabel[label];
  }
  for (const auto& [label, points] : perLabel)
    if (points > capacity)
      return std::to_string(points) + " points of " + label + " (capacity " + std::to_string(capacity) + ")";
  return {};
}

void LauncherItems::read(const std::vector<sim::Event>& events, std::size_t capacity) {
  for (const sim::Event& e : events) {
    if (e.channel != sim::launcher::kMessageRecipient || e.bytes.empty()) continue;
    const unsigned payload = e.bytes[0];
    if (payload != kMissionList && payload != kWaypoints) continue;
    const std::string text(e.bytes.begin() + 1, e.bytes.end());
    if (payload == kWaypoints) {
      // The timer repeats the same list each second: read each text once per client.
      std::string& last = lastWaypoints_[e.client];
      if (last == text) continue;
      last = text;
    }
    ++messages_;
    bool forged = false;
    const std::string problem =
        payload == kMissionList ? readMissionList(text, forged) : readWaypoints(text, capacity, forged);
    // A broken message may hold a name with its separators still in place, which no field lookup
    // matches, so the raw names are searched for in the whole text.
    if (!problem.empty())
      for (const std::string& raw : forgedRaw_) forged = forged || text.find(raw) != std::string::npos;
    if (forged) ++withForged_;
    if (problem.empty()) continue;
    ++broken_;
    if (forged) ++brokenWithForged_;
    // Depends on the wording of the problem that readWaypoints returns; the two must change
    // together.
    if (problem.find("capacity") != std::string::npos) ++overCapacity_;
    // Only the first ten texts are kept, while the counters go on.
    if (violations_.size() < 10)
      violations_.push_back("message " + std::to_string(payload) + " to client " + std::to_string(e.client) +
                            ": " + problem);
  }
}
