#include "game/resource_text.h"

#include <vector>

#include "output/text.h"
#include "platform/os.h"

namespace sim {
namespace {

struct Libraries {
  bool loaded = false;
  std::vector<HMODULE> handles;  // by library index; nullptr where loading failed
};

Libraries& libraries() {
  static Libraries instance;
  return instance;
}

void load() {
  Libraries& libs = libraries();
  libs.loaded = true;
  libs.handles.push_back(LoadLibraryExA("resources.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE));
  INI_Reader ini;
  if (!ini.open("freelancer.ini")) return;
  while (ini.read_header()) {
    if (!ini.is_header("Resources")) continue;
    while (ini.read_value())
      if (ini.is_value("DLL"))
        libs.handles.push_back(LoadLibraryExA(ini.get_value_string(0), nullptr, LOAD_LIBRARY_AS_DATAFILE));
  }
}

}  // namespace

std::wstring resourceText(uint resourceID) {
  Libraries& libs = libraries();
  if (!libs.loaded) load();
  const uint index = resourceID >> 16;
  if (index >= libs.handles.size() || !libs.handles[index]) return L"";
  wchar_t buffer[1024];
  const int length = LoadStringW(libs.handles[index], resourceID & 0xFFFF, buffer, 1024);
  return std::wstring(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void forgetResourceLibraries() {
  Libraries& libs = libraries();
  for (HMODULE handle : libs.handles)
    if (handle) FreeLibrary(handle);
  libs = Libraries{};
}

std::string describe(const FmtStr& text) {
  std::string out = std::to_string(text.resourceID());
  const std::wstring resolved = resourceText(text.resourceID());
  if (!resolved.empty()) out += " " + quoted1252(wstos(resolved));
  if (!text.parts().empty()) {
    out += " (";
    for (std::size_t i = 0; i < text.parts().size(); ++i) {
      out += (i ? ", " : "") + std::to_string(text.parts()[i]);
      const std::wstring part = resourceText(text.parts()[i]);
      if (!part.empty()) out += " " + quoted1252(wstos(part));
    }
    out += ")";
  }
  return out;
}

}  // namespace sim
