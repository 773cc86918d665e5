/*
 * Fills the universe tables from the game's INI files and answers which faction holds a base. The
 * loaders give readSections a set of callbacks that build one record at a time in a local variable
 * and store it when its section ends. loadUniverse has to run before loadSystemFiles, which walks
 * the systems already in systemById and adds their objects and local faction. baseFaction then
 * searches those objects, so it finds nothing until both have run.
 */
#include "gamedata/universe.h"

#include <algorithm>
#include <utility>

#include "gamedata/section_reader.h"
#include "gamedata/strict_numbers.h"
#include "platform/game.h"

std::unordered_map<uint, BaseDef> baseById;
std::unordered_map<uint, SystemDef> systemById;
std::unordered_map<uint, std::vector<SystemObjectDef>> objectsBySystem;
std::vector<SystemLink> systemLinks;
std::vector<std::string> missionDestinationSystems;
std::unordered_set<std::string> pveExcludedSystems;
bool BaseOwnerAnyCase = false;

namespace {

const char* const kUniverseFile = "../data/universe/universe.ini";
const char* const kSystemFolder = "../data/universe/";

const char* const kMissionDestinationSystems[] = {
    "Hi01", "Li05", "Li01", "Li03", "Rh05", "Rh01", "Rh03", "Br06", "Br04", "Br02", "Ku06", "Ku04",
    "Ku02", "Iw06", "Iw04", "Iw02", "Bw10", "Bw08", "Bw06", "Bw04", "Bw02", "Ew04", "Ew02", "Hi02",
    "Li04", "Li02", "Rh04", "Rh02", "Br05", "Br03", "Br01", "Ku07", "Ku05", "Ku03", "Ku01", "Iw05",
    "Iw03", "Iw01", "Bw11", "Bw09", "Bw07", "Bw05", "Bw03", "Bw01", "Ew03", "Ew01"};
// Adding or dropping an entry stops the build until the count is changed as well.
static_assert(std::size(kMissionDestinationSystems) == 46);

// Whole nicknames, compared with their letter case: "St02" does not cover "St02c", so both are
// listed.
const char* const kPveExcludedSystems[] = {
    "Bw01", "Bw02", "Bw03", "Bw04", "Bw05", "Bw06", "Bw07", "Bw08", "Bw09", "Bw10",  "Ew01", "Ew03",  "Ew05",
    "Ew06", "Iw01", "Iw02", "Iw03", "Iw04", "Iw05", "Iw06", "St01", "St02", "St02c", "St03", "St03b", "St04"};
static_assert(std::size(kPveExcludedSystems) == 26);

// Value 0 of the line as text.
std::string text(const INI_Reader& reader) {
  return reader.get_value_string(0);
}
// A conversion error passes through the callback to readSections, which drops the whole section;
// the loaders need no handling of their own.
uint unsignedValue(const INI_Reader& reader) {
  return parseUnsigned32(reader.get_value_string(0));
}
// The pos callbacks check the number of values before they ask for an index above 0.
float floatValue(const INI_Reader& reader, unsigned index) {
  return parseFloat32(reader.get_value_string(index));
}

}  // namespace

// When universe.ini cannot be opened, both maps stay as they were and no message appears here.
void loadUniverse() {
  BaseDef base;
  SystemDef system;
  readSections(kUniverseFile, {{"Base", [&] { base = BaseDef{}; },
                                [&](INI_Reader& r) {
                                  if (r.is_value("nickname"))
                                    base.nickname = text(r);
                                  else if (r.is_value("system"))
                                    base.system = text(r);
                                  else if (r.is_value("strid_name"))
                                    base.strid_name = unsignedValue(r);
                                  else if (r.is_value("file"))
                                    base.file = text(r);
                                },
                                [&] {
                                  // A later section whose nickname gives the same ID replaces the
                                  // earlier record whole. The record is moved out, which is fine
                                  // because the begin callback resets it before the next section.
                                  const uint id = CreateID(base.nickname.c_str());
                                  baseById[id] = std::move(base);
                                }},
                               {"System", [&] { system = SystemDef{}; },
                                [&](INI_Reader& r) {
                                  // A malformed number in any of these keys keeps the system out
                                  // of systemById, so loadSystemFiles will not read its file
                                  // either.
                                  if (r.is_value("nickname"))
                                    system.nickname = text(r);
                                  else if (r.is_value("file"))
                                    system.file = text(r);
                                  else if (r.is_value("pos")) {
                                    // Fewer than two values leave the position as it is.
                                    if (r.get_num_parameters() >= 2)
                                      system.pos = {floatValue(r, 0), floatValue(r, 1), 0};
                                  } else if (r.is_value("strid_name"))
                                    system.strid_name = unsignedValue(r);
                                  else if (r.is_value("ids_info"))
                                    system.ids_info = unsignedValue(r);
                                  else if (r.is_value("NavMapScale"))
                                    system.NavMapScale = floatValue(r, 0);
                                },
                                [&] {
                                  const uint id = CreateID(system.nickname.c_str());
                                  systemById[id] = std::move(system);
                                }}});
}

void loadSystemFiles() {
  // Objects are appended to objectsBySystem, so a second run without clearing that map would list
  // each of them twice.
  for (auto& [systemID, system] : systemById) {
    std::string path = kSystemFolder + system.file;
    // The game data may write paths with backslashes: "a\b.ini" becomes
    // "../data/universe/a/b.ini".
    std::replace(path.begin(), path.end(), '\\', '/');
    SystemObjectDef object;
    std::string localFaction;
    // The object callback copies the ID under a new name because a C++17 lambda cannot capture a
    // structured binding directly. An object with a malformed number is left out, while the others
    // of its system stay.
    bool opened =
        readSections(path, {{"Object", [&] { object = SystemObjectDef{}; },
                             [&](INI_Reader& r) {
                               if (r.is_value("nickname"))
                                 object.nickname = text(r);
                               else if (r.is_value("ids_name"))
                                 object.ids_name = unsignedValue(r);
                               else if (r.is_value("ids_info"))
                                 object.ids_info = unsignedValue(r);
                               else if (r.is_value("pos")) {
                                 // With fewer than three values the line is ignored, and the
                                 // position stays at 0, 0, 0 unless an earlier pos line set it.
                                 if (r.get_num_parameters() >= 3)
                                   object.pos = {floatValue(r, 0), floatValue(r, 1), floatValue(r, 2)};
                               } else if (r.is_value("archetype"))
                                 object.archetype = text(r);
                               else if (r.is_value("base"))
                                 object.base = text(r);
                               else if (r.is_value("reputation"))
                                 object.reputation = text(r);
                             },
                             [&, id = systemID] { objectsBySystem[id].push_back(std::move(object)); }},
                            {"SystemInfo", nullptr,
                             [&](INI_Reader& r) {
                               // The last such line of the file wins.
                               if (r.is_value("local_faction")) localFaction = text(r);
                             },
                             nullptr}});
    // A file that opens but names no faction sets an empty one; a file that does not open leaves
    // the field untouched.
    if (opened) system.localFaction = localFaction;
  }
}

void fillFixedSystemLists() {
  missionDestinationSystems.assign(std::begin(kMissionDestinationSystems),
                                   std::end(kMissionDestinationSystems));
  // The set ignores entries it already holds and the vector above is replaced whole, so repeated
  // calls give the same lists.
  pveExcludedSystems.insert(std::begin(kPveExcludedSystems), std::end(kPveExcludedSystems));
}

// Scans the objects in file order, which makes the cost grow with the size of the system. The
// nickname should not be empty: objects that dock no base have an empty `base`, and the exact
// comparison would match the first of them.
std::string baseFaction(uint systemID, const std::string& baseNickname) {
  auto it = objectsBySystem.find(systemID);
  if (it == objectsBySystem.end()) return {};
  // Worked out once ahead of the loop; the 0 is a filler that the exact comparison does not read.
  const uint baseID = BaseOwnerAnyCase ? CreateID(baseNickname.c_str()) : 0;
  for (const SystemObjectDef& object : it->second) {
    const bool names =
        BaseOwnerAnyCase ? CreateID(object.base.c_str()) == baseID : object.base == baseNickname;
    // The first match decides even if its reputation is empty, so an empty result does not prove
    // that the base has no object.
    if (names) return object.reputation;
  }
  return {};
}
