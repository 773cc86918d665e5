// New folders of their own under the system's temporary folder.
#pragma once

#include <filesystem>
#include <string>

namespace sim {

// Creates a new, empty folder named `prefix` and six random characters under
// the temporary folder; throws std::runtime_error when none can be made.
std::filesystem::path makeTemporaryFolder(const std::string& prefix);

// Removes a folder with everything in it, as far as the system lets it, and
// always returns. (On Windows a file that is still mapped, such as a loaded
// library, only goes when it is let go, and keeps its folder until then.)
void removeFolderTree(const std::filesystem::path& folder);

}  // namespace sim
