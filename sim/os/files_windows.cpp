// File access on Windows: the system applies its own path rules (either
// separator, names without regard to letter case) and the C runtime its text
// mode, so paths are handed over as they are. CreateDirectoryA and
// GetCurrentDirectoryA are the system's own.
#include <cstring>
#include <string_view>

#include "os/files.h"
#include "platform/os.h"

std::string sim::resolveWindowsPath(const std::string& windowsPath) {
  return windowsPath;
}

std::FILE* os::openFile(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  // The runtime treats a mode it does not know as a programming error; the
  // plugin's calls get nullptr for it, as from the stand-in elsewhere.
  std::string_view flags = mode;
  if (flags.empty() || std::strchr("rwa", flags[0]) == nullptr) return nullptr;
  for (char c : flags.substr(1))
    if (std::strchr("+btcnNSRTD", c) == nullptr) return nullptr;
  return std::fopen(path, mode);
}
