// The jump links of systems_shortest_path.ini. The file lists every hop of the
// shortest path between every two systems, so each link comes again on a great
// many lines; the catalogue keeps it once.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string_view>
#include <vector>

#include "gamedata/universe.h"
#include "platform/game.h"
#include "util/console.h"

namespace {

const char* const kShortestPathFile = "../data/UNIVERSE/systems_shortest_path.ini";

// Fills `names` with views of the names of one Path line, those after the
// first comma up to the last one, and returns the index of the first of them
// that becomes a link (pathLineNames are those from there on).
std::size_t pathLineViews(std::string_view line, std::vector<std::string_view>& names) {
  names.clear();
  if (line.size() < 7 || std::memcmp(line.data(), "Path = ", 7) != 0) return 0;
  const std::size_t first = line.find(',');
  const std::size_t last = line.rfind(',');
  if (first == std::string_view::npos || first == last) return 0;
  for (std::size_t at = std::min(first + 2, last);;) {
    std::size_t comma = at;
    while (comma < last && line[comma] != ',') ++comma;
    names.push_back(line.substr(at, comma - at));
    if (comma == last) break;
    at = std::min(last, comma + 2);  // the ',' and the blank after it
  }
  return names.size() > 2 ? 2 : 0;
}

// Numbers texts in the order they are first seen, each kept once; open
// addressing over a power of two of slots. A text of up to sixteen bytes (as
// every system nickname of the game, and two of them with the ", " between)
// is compared as two numbers.
class TextNumbers {
 public:
  // The text's number, and whether it was seen for the first time now.
  std::pair<int, bool> number(std::string_view text) {
    const Packed packed = pack(text);
    for (std::size_t i = hash(text, packed) & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.text == nullptr) {
        if (2 * (kept_.size() + 1) > slots_.size()) {
          grow();
          return number(text);
        }
        slot = {&kept_.emplace_back(text), packed, static_cast<int>(kept_.size() - 1)};
        return {slot.number, true};
      }
      if (slot.packed.low == packed.low && slot.packed.high == packed.high &&
          slot.text->size() == text.size() && (text.size() <= kPacked || *slot.text == text))
        return {slot.number, false};
    }
  }

 private:
  static constexpr std::size_t kPacked = 16;  // the bytes of a Packed

  struct Packed {
    std::uint64_t low = 0, high = 0;
  };
  struct Slot {
    const std::string* text = nullptr;  // in kept_
    Packed packed;                      // pack(*text)
    int number = 0;
  };

  // The first sixteen bytes of the text.
  static Packed pack(std::string_view text) {
    Packed packed;
    for (std::size_t i = 0; i < text.size() && i < kPacked; ++i)
      (i < 8 ? packed.low : packed.high) |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i]))
                                            << (8 * (i % 8));
    return packed;
  }

  static std::size_t hash(std::string_view text, const Packed& packed) {
    std::uint64_t h = (packed.low ^ text.size()) * 0x9E3779B97F4A7C15u;
    h = (h ^ (h >> 29) ^ packed.high) * 0x9E3779B97F4A7C15u;
    for (std::size_t i = kPacked; i < text.size(); ++i)
      h = (h ^ static_cast<unsigned char>(text[i])) * 0x9E3779B97F4A7C15u;
    return static_cast<std::size_t>(h >> 32);
  }

  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.text == nullptr) continue;
      std::size_t i = hash(*slot.text, slot.packed) & (slots_.size() - 1);
      while (slots_[i].text != nullptr) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = slot;
    }
  }

  std::deque<std::string> kept_;  // by number; a deque keeps them where they are
  std::vector<Slot> slots_ = std::vector<Slot>(64);
};

// Takes the links of Path lines into systemLinks: each pair of systems once,
// whichever way round and however many lines give it, in the order the lines
// first give it.
class LinkCollector {
 public:
  // Knows the links systemLinks holds already.
  LinkCollector() {
    for (const SystemLink& link : systemLinks) linked(link.first, link.second);
  }

  // Adds the links of one Path line that are new.
  void addLine(std::string_view line) {
    const std::size_t from = pathLineViews(line, names_);
    for (std::size_t i = from + 1; i < names_.size(); ++i) {
      const std::string_view a = names_[i - 1], b = names_[i];
      // The two names with what stands between them in the line: a link met
      // before in the same spelling needs no more.
      const std::string_view spelling(a.data(), static_cast<std::size_t>(b.data() + b.size() - a.data()));
      if (!spellings_.number(spelling).second) continue;
      if (!linked(a, b)) systemLinks.push_back({std::string(a), std::string(b), 1});
    }
  }

 private:
  // Whether the two systems were linked already; links them if not.
  bool linked(std::string_view first, std::string_view second) {
    const int a = systems_.number(first).first, b = systems_.number(second).first;
    const std::size_t needed = static_cast<std::size_t>(std::max(a, b)) + 1;
    if (neighbours_.size() < needed) neighbours_.resize(needed);
    // The shorter list is searched: a system has a handful of links.
    const bool fromA = neighbours_[a].size() <= neighbours_[b].size();
    const std::vector<int>& fewer = fromA ? neighbours_[a] : neighbours_[b];
    if (std::find(fewer.begin(), fewer.end(), fromA ? b : a) != fewer.end()) return true;
    neighbours_[a].push_back(b);
    if (a != b) neighbours_[b].push_back(a);
    return false;
  }

  TextNumbers systems_;                       // the names of the systems
  TextNumbers spellings_;                     // the text of each link as a line gave it
  std::vector<std::vector<int>> neighbours_;  // by number: the systems linked so far
  std::vector<std::string_view> names_;       // of the line at hand
};

// The binary form keeps a Path line as its values; they are joined again as
// the text form writes them, so that both forms give the same links.
void readBinaryPathFile(LinkCollector& links) {
  INI_Reader ini;
  if (!ini.open(kShortestPathFile)) return;
  std::string line;
  while (ini.read_header()) {
    while (ini.read_value()) {
      if (std::strcmp(ini.get_name_ptr(), "Path") != 0) continue;
      line = "Path = ";
      for (unsigned i = 0; i < ini.get_num_parameters(); ++i) {
        if (i > 0) line += ", ";
        line += ini.get_value_string(i);
      }
      links.addLine(line);
    }
  }
  ini.close();
}

// Reads in blocks and cuts into lines; the last line may end without a line
// end. Only a line that crosses the end of a block is copied.
void readTextPathFile(std::FILE* file, LinkCollector& links) {
  std::string crossing;  // the start of a line that the next block completes
  std::vector<char> block(1 << 16);
  for (std::size_t read; (read = std::fread(block.data(), 1, block.size(), file)) > 0;) {
    const char* at = block.data();
    const char* const end = at + read;
    while (at < end) {
      const char* newline =
          static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
      if (newline == nullptr) {
        crossing.append(at, end);
        break;
      }
      if (crossing.empty()) {
        links.addLine(std::string_view(at, static_cast<std::size_t>(newline - at)));
      } else {
        crossing.append(at, newline);
        links.addLine(crossing);
        crossing.clear();
      }
      at = newline + 1;
    }
  }
  if (!crossing.empty()) links.addLine(crossing);
}

}  // namespace

std::vector<std::string> pathLineNames(const std::string& line) {
  std::vector<std::string_view> names;
  const std::size_t from = pathLineViews(line, names);
  return {names.begin() + static_cast<std::ptrdiff_t>(from), names.end()};
}

void loadSystemLinks() {
  // Read as bytes: text mode would only drop the "\r" of each "\r\n", and that
  // "\r" follows the last comma of its line, where no link is taken from.
  std::FILE* file = os::openFile(kShortestPathFile, "rb");
  if (file == nullptr) {
    consoleError(std::wstring(L"ParsePathsFromFile-Error: Could not open file ") + stows(kShortestPathFile));
    return;
  }
  char magic[4] = {};
  const bool binary =
      std::fread(magic, 1, sizeof magic, file) == sizeof magic && std::memcmp(magic, "BINI", 4) == 0;
  const std::size_t before = systemLinks.size();
  LinkCollector links;
  if (binary) {
    std::fclose(file);
    readBinaryPathFile(links);
  } else {
    std::rewind(file);
    readTextPathFile(file, links);
    std::fclose(file);
  }
  // Without links every trade offer would read "Jumps: 0, Reward: 0".
  if (systemLinks.size() == before && !systemById.empty())
    consoleError(std::wstring(L"ParsePathsFromFile-Error: No system links in file ") +
                 stows(kShortestPathFile) + L"\n");
}
