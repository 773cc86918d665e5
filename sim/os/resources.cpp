// Libraries loaded as data files: the simulator reads their string tables and
// runs none of their code (there is none it could run).
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "formats/pe_strings.h"
#include "os/files.h"
#include "platform/os.h"

namespace {

struct LoadedLibrary {
  sim::pe::StringTables strings;
};

// Every library loaded and not yet freed, by its handle.
struct LibraryRegistry {
  std::mutex mutex;
  std::unordered_map<HMODULE, std::unique_ptr<LoadedLibrary>> libraries;
};

LibraryRegistry& registry() {
  static LibraryRegistry instance;
  return instance;
}

}  // namespace

// Every load maps the file as data, whatever the flags: the simulator cannot
// run Windows code. Each load gives a handle of its own.
HMODULE LoadLibraryExA(const char* fileName, void* /*file*/, DWORD /*flags*/) {
  if (fileName == nullptr) return nullptr;
  std::ifstream in(sim::resolveWindowsPath(fileName), std::ios::binary);
  if (!in) return nullptr;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto library = std::make_unique<LoadedLibrary>();
  if (!library->strings.parse(bytes)) return nullptr;
  HMODULE handle = library.get();
  std::lock_guard lock(registry().mutex);
  registry().libraries.emplace(handle, std::move(library));
  return handle;
}

int LoadStringW(HMODULE module, unsigned int id, wchar_t* buffer, int bufferMax) {
  // A zero-sized buffer asks Windows for a pointer into the library's memory,
  // which this loader does not hand out.
  if (buffer == nullptr || bufferMax <= 0) return 0;
  std::wstring text;
  {
    std::lock_guard lock(registry().mutex);
    auto it = registry().libraries.find(module);
    if (it == registry().libraries.end()) {
      buffer[0] = L'\0';
      return 0;
    }
    // Windows counts the buffer in UTF-16 units: a text is cut there, even
    // inside a surrogate pair (whose half then reads as U+FFFD here).
    std::u16string units = it->second->strings.string(id & 0xFFFF);
    units.resize(std::min<std::size_t>(units.size(), static_cast<std::size_t>(bufferMax - 1)));
    text = sim::pe::toWide(units);
  }
  std::size_t count = std::min<std::size_t>(text.size(), static_cast<std::size_t>(bufferMax - 1));
  text.copy(buffer, count);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

bool FreeLibrary(HMODULE module) {
  std::lock_guard lock(registry().mutex);
  return registry().libraries.erase(module) > 0;
}
