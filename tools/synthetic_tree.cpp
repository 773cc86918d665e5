/*
 * Draws a galaxy in memory from a seed and a set of sizes, then prints it as the INI files of a
 * game install. A run checks the sizes, makes systems, links and bases, and then writes files that
 * refer to one another by nickname. The steps share the generator's vectors, so each must run
 * after those that fill what it reads. One random engine feeds all the draws, so adding, dropping
 * or moving a draw changes what comes later for the same seed.
 */
#include "synthetic_tree.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tools {
namespace {

// The number of prefixes times 99 is the upper limit for systems, so a prefix added here also
// changes the limit that check() applies, but not its message.
const char* const kRegions[] = {"Li", "Rh", "Br", "Ku", "Iw", "Bw", "Ew", "Hi", "St", "Ga"};

// Pads to at least two digits: 7 gives "07", while 100 stays "100", so faction numbers above 99
// merely get longer.
std::string twoDigits(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // Binary mode keeps the library from turning the "\n" into a line end of its own, which on
  // Windows would give a second "\r". Callers therefore pass text with bare "\n".
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The game's files use Windows line ends.
  for (char c : text) {
    if (c == '\n') out << '\r';
    out << c;
  }
}

// Holds the tree while it is built. Systems, bases and factions are known by zero-based index in
// here and turn into nicknames only when text is written.
class Generator {
 public:
  Generator(const std::filesystem::path& root, const TreeSize& size)
      : root_(root), size_(size), random_(size.seed) {}

  void run() {
    // Comes before everything else, so sizes that cannot be met throw before a file is touched;
    // the loops below rely on these limits to end and to stay inside their vectors.
    check();
    makeSystems();
    makeLinks();
    makeBases();
    writeUniverse();
    writeSystemFiles();
    writeShortestPaths();
    // Fills commodities_, from which writeMarkets() picks, so it has to stay ahead of that call.
    writeGoods();
    writeMarkets();
    writeFactions();
    writeFile(root_ / "EXE" / "freelancer.ini", "[Freelancer]\ndata path = ..\\data\n\n[Resources]\n");
  }

 private:
  // Both ends are included: uniform(0, 9) can give ten different values.
  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  void check() const {
    const TreeSize& s = size_;
    // Ten prefixes with numbers 01 to 99 make 990 systems, the most that can be named with two
    // digits.
    int regionCapacity = static_cast<int>(std::size(kRegions)) * 99;
    if (s.systems < 2 || s.systems > regionCapacity) throw std::invalid_argument("systems: 2 to 990");
    long long maxLinks = static_cast<long long>(s.systems) * (s.systems - 1) / 2;
    // The lower limit is what the spanning tree needs; the upper one is the number of distinct
    // pairs. With more links than pairs, the drawing loop in makeLinks() would never end.
    if (s.links < s.systems - 1 || s.links > maxLinks)
      throw std::invalid_argument("links: too few or too many");
    // At 99 bases in every system the search for a free system in makeBases() still finds a place
    // for the last one; beyond that it would circle forever.
    if (s.bases < 1 || s.bases > s.systems * 99) throw std::invalid_argument("bases: 1 to 99 per system");
    if (s.objects < s.bases + 2 * s.links) throw std::invalid_argument("objects: fewer than docks and gates");
    // Markets go to the first bases by index, so there must be a base for each, and a market can
    // only hold as many different goods as there are commodities.
    if (s.markets > s.bases || s.commodities < s.goodsPerMarket) throw std::invalid_argument("markets");
    // Six factions are the fewest that give each one five others to be hostile to. At least as
    // many ships as factions means that none is left without a ship.
    if (s.factions < 6 || s.npcShips < s.factions) throw std::invalid_argument("factions or ships");
  }

  void makeSystems() {
    // Rounds up, so the index i / perRegion stays within the prefixes. For 200 systems it is (200
    // + 9) / 10 = 20, and system 25 becomes prefix 1, number 6: "Rh06".
    int perRegion =
        (size_.systems + static_cast<int>(std::size(kRegions)) - 1) / static_cast<int>(std::size(kRegions));
    for (int i = 0; i < size_.systems; ++i)
      systems_.push_back(kRegions[i / perRegion] + twoDigits(i % perRegion + 1));
    neighbours_.resize(systems_.size());
  }

  void makeLinks() {
    std::set<std::pair<int, int>> seen;
    // Adds a link unless it joins a system to itself or the pair is already linked in either
    // direction; minmax makes (3, 1) and (1, 3) the same entry of the set.
    auto add = [&](int a, int b) {
      if (a == b || !seen.insert(std::minmax(a, b)).second) return false;
      links_.emplace_back(a, b);
      neighbours_[a].push_back(b);
      neighbours_[b].push_back(a);
      return true;
    };
    // Ties each system to one of the up to eight before it, which makes a spanning tree: system 1
    // can only pick 0, system 20 picks from 12 to 19. None of these is refused, as i has no link
    // to an earlier system yet.
    for (int i = 1; i < size_.systems; ++i) add(i, uniform(std::max(0, i - 8), i - 1));
    // Refused pairs add nothing to links_, so the loop draws again until the exact number is
    // reached.
    while (static_cast<int>(links_.size()) < size_.links)
      add(uniform(0, size_.systems - 1), uniform(0, size_.systems - 1));
  }

  void makeBases() {
    std::vector<int> count(systems_.size(), 0);
    for (int i = 0; i < size_.bases; ++i) {
      // The first bases go one to each system, so none stays empty when there are enough bases;
      // the rest fall at random, and a full system passes its base on to the next one, wrapping at
      // the end.
      int system = i < size_.systems ? i : uniform(0, size_.systems - 1);
      while (count[system] >= 99) system = (system + 1) % size_.systems;
      ++count[system];
      bases_.push_back({systems_[system] + "_" + twoDigits(count[system]) + "_Base", system,
                        factionName(uniform(0, size_.factions - 1))});
    }
  }

  // Index 0 gives "gen_f01_grp". Every file takes faction names from here, which keeps the
  // references between them matching.
  static std::string factionName(int i) { return "gen_f" + twoDigits(i + 1) + "_grp"; }

  void writeUniverse() {
    std::ostringstream u;
    u << "[Time]\nseconds_per_day = 1800\n\n";
    for (std::size_t i = 0; i < bases_.size(); ++i)
      u << "[Base]\nnickname = " << bases_[i].nickname << "\nsystem = " << systems_[bases_[i].system]
        << "\nstrid_name = " << (65536 + 10000 + i) << "\nfile = universe\\systems\\"
        << systems_[bases_[i].system] << "\\bases\\" << bases_[i].nickname << ".ini\n\n";
    for (std::size_t i = 0; i < systems_.size(); ++i)
      u << "[System]\nnickname = " << systems_[i] << "\nfile = systems\\" << systems_[i] << "\\"
        << systems_[i] << ".ini\npos = " << uniform(-20, 20) << ", " << uniform(-20, 20)
        << "\nstrid_name = " << (65536 + 1 + i) << "\nids_info = " << (131072 + 1 + i)
        << "\nNavMapScale = 1\n\n";
    writeFile(root_ / "DATA" / "UNIVERSE" / "universe.ini", u.str());
  }

  // Objects of one system come from several loops, so the text of all systems is collected side by
  // side and written out at the end.
  void writeSystemFiles() {
    std::vector<std::ostringstream> files(systems_.size());
    int written = 0;
    auto object = [&](int system, const std::string& lines) {
      files[system] << "[Object]\n" << lines << "\n";
      // Counts docks, gates and buoys alike, which lets the last loop fill up to the exact total.
      ++written;
    };
    auto pos = [&] {
      return "pos = " + std::to_string(uniform(-90000, 90000)) + ", " + std::to_string(uniform(-2000, 2000)) +
             ", " + std::to_string(uniform(-90000, 90000)) + "\n";
    };
    for (std::size_t i = 0; i < systems_.size(); ++i)
      files[i] << "[SystemInfo]\nlocal_faction = " << factionName(static_cast<int>(i) % size_.factions)
               << "\n\n";
    for (const Base& b : bases_)
      object(b.system, "nickname = " + b.nickname + "_dock\nids_name = 1\n" + pos() +
                           "archetype = station_large\nbase = " + b.nickname + "\nreputation = " + b.faction +
                           "\n");
    // A link becomes two gates, one at each end, and each names the other as its exit:
    // Li01_to_Li02 has "goto = Li02, Li02_to_Li01". Both nicknames must be built the same way or
    // the pair comes apart.
    for (auto [a, b] : links_) {
      object(a, "nickname = " + systems_[a] + "_to_" + systems_[b] + "\n" + pos() +
                    "archetype = jumpgate\ngoto = " + systems_[b] + ", " + systems_[b] + "_to_" +
                    systems_[a] + ", gate_tunnel\n");
      object(b, "nickname = " + systems_[b] + "_to_" + systems_[a] + "\n" + pos() +
                    "archetype = jumpgate\ngoto = " + systems_[a] + ", " + systems_[a] + "_to_" +
                    systems_[b] + ", gate_tunnel\n");
    }
    // Buoys make up the difference. With the default sizes, 1500 docks and 2 * 600 gates are 2700
    // objects, so 17300 buoys follow.
    for (int n = 0; written < size_.objects; ++n) {
      int system = uniform(0, size_.systems - 1);
      object(system, "nickname = " + systems_[system] + "_buoy_" + std::to_string(n) +
                         "\nids_name = 2\nids_info = 3\n" + pos() + "archetype = nav_buoy\n");
    }
    for (std::size_t i = 0; i < systems_.size(); ++i)
      writeFile(root_ / "DATA" / "UNIVERSE" / "SYSTEMS" / systems_[i] / (systems_[i] + ".ini"),
                files[i].str());
  }

  // Runs a breadth-first search from each system over neighbours_, so a route has the fewest
  // jumps; among equally short ones, the first found stays.
  void writeShortestPaths() {
    std::ostringstream out;
    for (std::size_t from = 0; from < systems_.size(); ++from) {
      std::vector<int> previous(systems_.size(), -1);
      std::deque<int> queue{static_cast<int>(from)};
      // The start is its own predecessor, which marks it as visited, since -1 stands for a system
      // not reached yet.
      previous[from] = static_cast<int>(from);
      while (!queue.empty()) {
        int c = queue.front();
        queue.pop_front();
        for (int n : neighbours_[c])
          if (previous[n] < 0) {
            previous[n] = c;
            queue.push_back(n);
          }
      }
      out << "[SystemConnections]\n";
      for (std::size_t to = 0; to < systems_.size(); ++to) {
        if (previous[to] < 0) continue;
        // Predecessors lead from the target back to the start, hence the reversed output. For a
        // route Li01, Li02, Li03 the line is "Path = Li01, Li03, Li01, Li02, Li03"; a system's
        // path to itself lists it once after the two ends.
        std::vector<int> route{static_cast<int>(to)};
        while (route.back() != static_cast<int>(from)) route.push_back(previous[route.back()]);
        out << "Path = " << systems_[from] << ", " << systems_[to];
        for (auto it = route.rbegin(); it != route.rend(); ++it) out << ", " << systems_[*it];
        out << "\n";
      }
      out << "\n";
    }
    writeFile(root_ / "DATA" / "UNIVERSE" / "systems_shortest_path.ini", out.str());
  }

  void writeGoods() {
    std::ostringstream select, goods;
    for (int i = 0; i < size_.commodities; ++i) {
      std::string nickname = "commodity_gen_" + std::to_string(i + 1);
      commodities_.push_back(nickname);
      select << "[Commodity]\nnickname = " << nickname << "\nids_name = " << (196608 + 1 + i)
             << "\nids_info = " << (196608 + 5001 + i)
             << "\nunits_per_container = 50\npod_appearance = pod\nloot_appearance = loot\ndecay_per_second "
                "= 0\n"
                "volume = 1\nhit_pts = 100\n\n";
      goods << "[Good]\nnickname = " << nickname << "\nequipment = " << nickname
            << "\ncategory = commodity\nprice = " << uniform(10, 3000)
            << "\ncombinable = true\ngood_sell_price = 1.5\nbad_buy_price = 0.6\n"
               "bad_sell_price = 0\ngood_buy_price = 1\nitem_icon = icon.3db\n\n";
    }
    writeFile(root_ / "DATA" / "EQUIPMENT" / "select_equip.ini", select.str());
    writeFile(root_ / "DATA" / "EQUIPMENT" / "goods.ini", goods.str());
  }

  void writeMarkets() {
    std::ostringstream out;
    for (int m = 0; m < size_.markets; ++m) {
      out << "[BaseGood]\nbase = " << bases_[m].nickname << "\n";
      std::vector<std::string> picked;
      // Takes distinct goods, so a market does not list one twice, and draws from the shared
      // engine.
      std::sample(commodities_.begin(), commodities_.end(), std::back_inserter(picked), size_.goodsPerMarket,
                  random_);
      for (const std::string& good : picked)
        out << "MarketGood = " << good << ", 0, -1, 10, 100, " << (uniform(0, 9) == 0 ? 1 : 0) << ", "
            << (80 + uniform(0, 80)) / 100.0 << "\n";
      out << "\n";
    }
    writeFile(root_ / "DATA" / "EQUIPMENT" / "market_commodities.ini", out.str());
  }

  void writeFactions() {
    std::ostringstream world, props, ships;
    int shipIndex = 0;
    for (int f = 0; f < size_.factions; ++f) {
      world << "[Group]\nnickname = " << factionName(f) << "\nids_name = " << (65536 + 20000 + f)
            << "\nids_info = " << (131072 + 20000 + f) << "\nids_short_name = " << (65536 + 21000 + f)
            << "\n";
      for (int o = 0; o < size_.factions; ++o) {
        if (o == f) continue;
        // Every faction is hostile to the next five, whatever else is drawn.
        int distance = (o - f + size_.factions) % size_.factions;
        // Distance counts upwards and wraps: with 60 factions, from 58 to 2 it is (2 - 58 + 60) %
        // 60 = 4, so hostile. The others get -0.9 to 0.9 in steps of a tenth.
        double feeling = distance <= 5 ? -0.9 : uniform(-9, 9) / 10.0;
        world << "rep = " << feeling << ", " << factionName(o) << "\n";
      }
      world << "\n";
      props << "[FactionProps]\naffiliation = " << factionName(f)
            << "\nlegality = " << (f % 2 ? "lawful" : "unlawful") << "\n";
      // Spreads the remainder over the first factions: 2000 ships for 60 factions give the first
      // 20 of them 34 ships and the other 40 get 33.
      int count = size_.npcShips / size_.factions + (f < size_.npcShips % size_.factions ? 1 : 0);
      // shipIndex runs on across factions to keep ship nicknames unique, while s restarts, so
      // every fifth ship within a faction is a gunboat.
      for (int s = 0; s < count; ++s, ++shipIndex) {
        std::string nickname = "gen_ship_" + std::to_string(shipIndex + 1);
        int level = uniform(1, 19);
        const char* graph = s % 5 == 4 ? "GUNBOAT" : "FIGHTER";
        props << "npc_ship = " << nickname << "\n";
        ships << "[NPCShipArch]\nnickname = " << nickname << "\nloadout = " << nickname
              << "_loadout\nlevel = d" << level << "\nship_archetype = gen_ship_arch_" << (s % 7)
              << "\npilot = pilot_d" << level << "\nstate_graph = " << graph << "\nnpc_class = class_"
              << level << "\n\n";
      }
      props << "\n";
    }
    writeFile(root_ / "DATA" / "initialworld.ini", world.str());
    writeFile(root_ / "DATA" / "MISSIONS" / "faction_prop.ini", props.str());
    writeFile(root_ / "DATA" / "MISSIONS" / "npcships.ini", ships.str());
  }

  struct Base {
    std::string nickname;
    // Index into systems_, not a nickname.
    int system;
    std::string faction;
  };

  std::filesystem::path root_;
  TreeSize size_;
  std::mt19937 random_;
  std::vector<std::string> systems_;
  // By system index; a link stands in the lists of both its ends, so the path search can go either
  // way.
  std::vector<std::vector<int>> neighbours_;
  std::vector<std::pair<int, int>> links_;
  std::vector<Base> bases_;
  std::vector<std::string> commodities_;
};

}  // namespace

void writeSyntheticTree(const std::filesystem::path& root, const TreeSize& size) {
  Generator(root, size).run();
}

}  // namespace tools
