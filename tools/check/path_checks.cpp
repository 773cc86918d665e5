/*
 * Finds systems outside the largest group of linked systems, and pairs listed one way only. The
 * catalogue must be loaded first: links and systems come from there, while the Path pairs are read
 * from the file once more. A missing file or an empty set of links ends the check with a single
 * problem. Otherwise the one-way notes come first, then the systems outside the largest group, in
 * alphabetical order.
 */
#include "path_checks.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "gamedata/universe.h"
#include "missions/route_planner.h"
#include "os/files.h"
#include "platform/game.h"
#include "tree_files.h"

namespace check {

namespace {

const char* const kPathSource = "../data/UNIVERSE/systems_shortest_path.ini";
const char* const kNoJumps = "trade offers from or to it have 0 jumps and pay nothing";

// The from and to systems of every Path line, in file order (the text and the
// binary form alike, through the game's reader).
std::vector<std::pair<std::string, std::string>> listedPairs() {
  std::vector<std::pair<std::string, std::string>> pairs;
  INI_Reader ini;
  if (!ini.open(kPathSource, false)) return pairs;
  while (ini.read_header()) {
    while (ini.read_value()) {
      if (!ini.is_value("Path")) continue;
      const char* from = ini.get_value_string(0);
      const char* to = ini.get_value_string(1);
      // A line whose target is missing or empty gives no pair.
      if (from != nullptr && to != nullptr && *to != '\0') pairs.emplace_back(from, to);
    }
  }
  ini.close();
  return pairs;
}

// The systems of each connected part of the links, the largest first.
std::vector<std::set<std::string>> connectedParts() {
  std::map<std::string, std::vector<std::string>> neighbours;
  for (const SystemLink& link : systemLinks) {
    // Both ends are entered, so the search can go either way along a link and each name it meets
    // is already a key.
    neighbours[link.first].push_back(link.second);
    neighbours[link.second].push_back(link.first);
  }
  std::vector<std::set<std::string>> parts;
  std::set<std::string> seen;
  for (const auto& [start, unused] : neighbours) {
    // A start already seen belongs to an earlier part. As the map is sorted, each part is started
    // from its smallest name.
    if (!seen.insert(start).second) continue;
    std::set<std::string> part{start};
    std::vector<std::string> open{start};
    while (!open.empty()) {
      const std::string current = open.back();
      open.pop_back();
      for (const std::string& next : neighbours[current])
        if (seen.insert(next).second) {
          part.insert(next);
          open.push_back(next);
        }
    }
    parts.push_back(std::move(part));
  }
  // The stable sort keeps parts of equal size in the order of their smallest names, so the choice
  // of the first part does not depend on the order of the links.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const auto& a, const auto& b) { return a.size() > b.size(); });
  return parts;
}

}  // namespace

void checkPaths(std::vector<Finding>& findings) {
  std::ifstream file(sim::resolveWindowsPath(kPathSource), std::ios::binary);
  if (!file) {
    findings.push_back({Severity::problem, kPathFile, "(file)", "missing",
                        "no routes: every trade offer has 0 jumps and pays nothing", "", ""});
    return;
  }
  // This return also guards the code below: without links there are no parts, and parts.front() on
  // an empty vector is undefined.
  if (systemLinks.empty()) {
    char magic[4] = {};
    file.read(magic, sizeof magic);
    const bool binary = file.gcount() == 4 && std::string(magic, 4) == "BINI";
    findings.push_back({Severity::problem, kPathFile, "(file)",
                        binary ? "gives no links (binary form)" : "gives no links (text form)",
                        "no routes: every trade offer has 0 jumps and pays nothing", "", ""});
    return;
  }
  const auto pairs = listedPairs();
  const std::set<std::pair<std::string, std::string>> listed(pairs.begin(), pairs.end());
  std::set<std::pair<std::string, std::string>> reported;
  for (const auto& [from, to] : pairs) {
    // If the file lists A, B twice and never B, A, the first line gives a note and the second is
    // stopped by reported. A pair of a system with itself is skipped.
    if (from == to || listed.count({to, from}) != 0 || !reported.insert({from, to}).second) continue;
    // The plugin takes each line's links and uses every link both ways: the
    // route back is the route there reversed, whatever lines are missing.
    const int jumps = jumpCount(to, from);
    findings.push_back({Severity::note, kPathFile, "Path = " + from + ", " + to,
                        "listed from " + from + " to " + to + " only, not from " + to + " to " + from,
                        "none for the plugin, which uses every link both ways: from " + to + " to " + from +
                            " it counts " + std::to_string(jumps) + " jumps, as from " + from + " to " + to,
                        from, to});
  }

  const std::vector<std::set<std::string>> parts = connectedParts();
  std::vector<std::string> systems;
  for (const auto& [id, system] : systemById) systems.push_back(system.nickname);
  std::sort(systems.begin(), systems.end());
  for (const std::string& system : systems) {
    // The first part is the largest. With links A-B, B-C and X-Y, the systems A, B and C pass, X
    // and Y are reported as not connected to A, and a Z without links as in no link.
    if (parts.front().count(system) != 0) continue;
    const bool linked =
        std::any_of(parts.begin(), parts.end(), [&](const auto& part) { return part.count(system) != 0; });
    findings.push_back({Severity::problem, kPathFile, system,
                        linked
                            ? "not connected to " + *parts.front().begin() + " and the systems joined to it"
                            : "in no link",
                        kNoJumps, system, ""});
  }
}

}  // namespace check
