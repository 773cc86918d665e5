// Windows file-name rules on a Linux file system: both separators, names that
// match without regard to letter case, paths relative to the working directory.
#pragma once

#include <string>

namespace sim {

// The Linux path that a Windows path names. Each component that exists in some
// letter case is replaced by the name found on disk (an exact match first);
// components that do not exist are kept as written, so that new files and
// folders can be created under them. Nothing is cached: folders and files that
// appear at run time are found at once.
std::string resolveWindowsPath(const std::string& windowsPath);

}  // namespace sim
