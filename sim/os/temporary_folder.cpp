#include "os/temporary_folder.h"

#include <random>
#include <stdexcept>
#include <vector>

#ifndef _WIN32
#include <stdlib.h>
#endif

namespace sim {

std::filesystem::path makeTemporaryFolder(const std::string& prefix) {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
  // The runtime has no mkdtemp: names are drawn until one is new.
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device device;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = prefix;
    for (int i = 0; i < 6; ++i) name += kLetters[device() % (sizeof kLetters - 1)];
    std::error_code error;
    if (std::filesystem::create_directory(base / name, error)) return base / name;
  }
#else
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  if (mkdtemp(pattern.data())) return pattern;
#endif
  throw std::runtime_error("cannot make a temporary folder under " + base.string());
}

void removeFolderTree(const std::filesystem::path& folder) {
  std::error_code error;
#ifdef _WIN32
  // The runtime's remove_all goes on forever when a file it removed stays
  // listed (a mapped file waits for its last handle): each entry is tried once.
  std::vector<std::filesystem::path> entries;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    entries.push_back(it->path());
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
    std::filesystem::remove(*entry, error);
  std::filesystem::remove(folder, error);
#else
  std::filesystem::remove_all(folder, error);
#endif
}

}  // namespace sim
