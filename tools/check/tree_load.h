// Loading an install tree for the data check: the simulated server's world
// and the plugin's own catalogue, resource libraries, NPC file and the one
// setting of config.cfg that changes what the catalogue finds
// (BaseOwnerAnyCase).
#pragma once

#include <filesystem>
#include <string>

namespace check {

// Makes the tree's EXE folder the working directory and loads everything from
// there, as the server runs. False, with the reason in `error`, when the tree
// cannot be read (no EXE folder, no universe.ini, a load that fails).
bool loadTree(const std::filesystem::path& root, std::string& error);

}  // namespace check
