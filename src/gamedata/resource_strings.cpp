/*
 * Turns resource IDs into text through one shared list of libraries, whose order decides what an
 * ID means. Loading first empties that list, so it can be repeated without shifting the numbers.
 */
#include "gamedata/resource_strings.h"

#include "platform/game.h"
#include "platform/os.h"

std::vector<HMODULE> resourceDlls;

namespace {

void loadLibrary(const char* name) {
  if (HMODULE module = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_AS_DATAFILE))
    resourceDlls.push_back(module);
}

}  // namespace

void resetResourceDlls() {
  for (HMODULE module : resourceDlls) FreeLibrary(module);
  resourceDlls.clear();
}

void loadResourceDlls() {
  resetResourceDlls();
  loadLibrary("resources.dll");

  INI_Reader reader;
  if (!reader.open("freelancer.ini", false)) return;
  while (reader.read_header()) {
    if (!reader.is_header("Resources")) continue;
    while (reader.read_value())
      if (reader.is_value("DLL")) loadLibrary(reader.get_value_string(0));
  }
  reader.close();
}

std::wstring resourceString(uint resourceID) {
  // ID 131079 is 2 * 65536 + 7, hence string 7 of resourceDlls[2].
  uint index = resourceID >> 16;
  uint number = resourceID & 0xFFFF;
  // Also catches lookups before anything is loaded.
  if (index >= resourceDlls.size()) return {};
  wchar_t buffer[1024];
  if (LoadStringW(resourceDlls[index], number, buffer, 1024) == 0) return {};
  return buffer;
}
