/*
 * Checks that the texts the plugin shows can be found by resource ID in the tree's libraries. It
 * gathers the IDs from the catalogue, tries to load each library in numbering order, and reports
 * in three steps: libraries that fail to load, IDs that point past the last listed library, and
 * single IDs whose lookup comes back empty. The last step leaves out IDs from the first broken
 * library on, since the earlier steps account for them. The catalogue must be loaded before this
 * runs.
 */
#include "resource_checks.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "gamedata/factions.h"
#include "gamedata/goods.h"
#include "gamedata/resource_strings.h"
#include "gamedata/universe.h"
#include "npc/npc_config.h"
#include "os/files.h"
#include "platform/game.h"
#include "platform/os.h"
#include "tree_files.h"

namespace check {

namespace {

// ID 131073 is 2 * 65536 + 1, so it belongs to library 2, the second DLL line, as resources.dll is
// library 0.
constexpr unsigned kLibraryShift = 16;  // an ID's upper 16 bits pick the library

// One text that the plugin shows: where it is named and its resource ID.
struct TextUse {
  std::string file;
  std::string where;
  std::string key;
  // 0 means that no text is named, and such entries are left out of the checks.
  uint id = 0;
  std::string system;
};

// One library in the game's numbering: resources.dll, then freelancer.ini's
// DLL lines in order.
struct Library {
  std::string name;
  std::string file;  // where the report names it
  std::string where;
  bool loads = false;
};

std::string lower(std::string text) {
  // tolower needs a value in the range of unsigned char, so a negative char must be converted
  // first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The texts in the order of the report: bases, systems, factions, goods, pilot names.
std::vector<TextUse> textUses() {
  std::vector<TextUse> uses;
  // Pointers into the catalogue's maps are sorted instead of copies, so the maps must not change
  // while the list is built.
  std::vector<const BaseDef*> bases;
  for (const auto& [id, base] : baseById) bases.push_back(&base);
  std::sort(bases.begin(), bases.end(),
            [](auto* a, auto* b) { return lower(a->nickname) < lower(b->nickname); });
  for (const BaseDef* base : bases)
    uses.push_back({kUniverseFile, base->nickname, "strid_name", base->strid_name, base->system});
  std::vector<const SystemDef*> systems;
  for (const auto& [id, system] : systemById) systems.push_back(&system);
  std::sort(systems.begin(), systems.end(), [](auto* a, auto* b) { return a->nickname < b->nickname; });
  for (const SystemDef* system : systems)
    uses.push_back({kUniverseFile, system->nickname, "strid_name", system->strid_name, system->nickname});
  std::vector<const FactionDef*> factions;
  for (const auto& [nickname, faction] : factionByNickname) factions.push_back(&faction);
  std::sort(factions.begin(), factions.end(), [](auto* a, auto* b) { return a->nickname < b->nickname; });
  for (const FactionDef* faction : factions)
    uses.push_back(
        {kInitialWorldFile, faction->nickname, "ids_name", static_cast<uint>(faction->ids_name), ""});
  // The goods a trade offer can name: those that some market trades.
  std::set<std::string> traded;
  for (const auto& [base, market] : marketByBase)
    for (const MarketGoodEntry& entry : market.goods) traded.insert(entry.nickname);
  // A traded nickname without an entry in goodByNickname has no ID to look up and is passed over.
  for (const std::string& nickname : traded)
    if (auto good = goodByNickname.find(nickname); good != goodByNickname.end())
      uses.push_back({kGoodsFile, nickname, "ids_name", static_cast<uint>(good->second.ids_name), ""});
  for (uint id : pilotNameIds) uses.push_back({kNpcFile, "[names]", "name", id, ""});
  return uses;
}

// The libraries as the plugin loads them (loadResourceDlls), each tried once.
std::vector<Library> libraries() {
  // The index in this list is the library number, so resources.dll must come first, and a DLL line
  // without a value still takes its place.
  std::vector<Library> list{{"resources.dll", kResourcesFile, "(file)"}};
  INI_Reader reader;
  if (reader.open("freelancer.ini", false)) {
    while (reader.read_header()) {
      if (!reader.is_header("Resources")) continue;
      while (reader.read_value()) {
        if (!reader.is_value("DLL")) continue;
        const char* value = reader.get_value_string(0);
        const std::string name = value == nullptr ? std::string() : std::string(value);
        list.push_back({name, kFreelancerFile, "[Resources] DLL = " + name});
      }
    }
    reader.close();
  }
  for (Library& library : list) {
    // Loaded as a data file, the library is mapped without running its code; the handle serves
    // only as a test and is freed at once.
    HMODULE module = LoadLibraryExA(library.name.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    library.loads = module != nullptr;
    if (module != nullptr) FreeLibrary(module);
  }
  return list;
}

std::string texts(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " text" : " texts");
}

}  // namespace

void checkResourceStrings(std::vector<Finding>& findings) {
  const std::vector<TextUse> uses = textUses();
  const std::vector<Library> libs = libraries();
  std::map<std::size_t, std::set<uint>> idsOf;  // the distinct IDs shown, by library index
  for (const TextUse& use : uses)
    if (use.id != 0) idsOf[use.id >> kLibraryShift].insert(use.id);

  // Stays at libs.size() when all libraries load, and then the last loop skips only the IDs of
  // unlisted libraries.
  std::size_t firstBroken = libs.size();
  for (std::size_t index = 0; index < libs.size(); ++index) {
    const Library& library = libs[index];
    if (library.loads) continue;
    firstBroken = std::min(firstBroken, index);
    std::size_t later = 0;
    // upper_bound leaves out the library itself, and the size limit leaves out unlisted ones,
    // which get their own finding below. If library 2 of 0 to 4 fails with 5 IDs, and libraries 3
    // and 4 have 1 and 2, own is 5 and later is 3.
    for (auto next = idsOf.upper_bound(index); next != idsOf.end() && next->first < libs.size(); ++next)
      later += next->second.size();
    std::error_code ignored;
    const bool exists = std::filesystem::exists(sim::resolveWindowsPath(library.name), ignored);
    Finding finding{Severity::problem,
                    library.file,
                    library.where,
                    library.name + (exists ? " is no resource library" : " is missing"),
                    "",
                    "",
                    ""};
    // The count test comes first so that the lookup adds no empty entry to idsOf.
    const std::size_t own = idsOf.count(index) != 0 ? idsOf[index].size() : 0;
    if (own == 0 && later == 0) {
      finding.severity = Severity::note;
      finding.effect = "the plugin shows no text of it or of a library after it";
    } else {
      finding.effect = "the plugin numbers only the libraries that load: " + texts(own) + " of it";
      if (later > 0) finding.effect += " and " + texts(later) + " of the libraries after it";
      finding.effect += " are shown empty or as other texts";
    }
    findings.push_back(std::move(finding));
  }

  // The first entry of libs is resources.dll and not a DLL line, hence the minus one in the number
  // of lines.
  for (auto beyond = idsOf.lower_bound(libs.size()); beyond != idsOf.end(); ++beyond)
    findings.push_back({Severity::problem, kFreelancerFile, "[Resources]",
                        "lists " + std::to_string(libs.size() - 1) + " DLL lines, none for library " +
                            std::to_string(beyond->first),
                        texts(beyond->second.size()) + " that the plugin shows have IDs of library " +
                            std::to_string(beyond->first) + " and are shown empty",
                        "", ""});

  for (const TextUse& use : uses) {
    if (use.id == 0) continue;
    // Counted in the finding of a library that cannot be loaded or is not listed.
    if ((use.id >> kLibraryShift) >= firstBroken) continue;
    // This goes by use and not by distinct ID, so an ID named in two places gives two findings.
    if (!resourceString(use.id).empty()) continue;
    findings.push_back({Severity::problem, use.file, use.where,
                        use.key + " " + std::to_string(use.id) + " is in no resource library",
                        "shown as an empty text", use.system, ""});
  }
}

}  // namespace check
