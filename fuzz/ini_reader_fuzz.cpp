// The game's INI reader on arbitrary bytes, in its text dialect and its binary
// form: every section and key line walked and every value read in every way.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_server.h"
#include "platform/game.h"

namespace {

// Reads a C string to its end, so that an unterminated or freed one is caught.
std::size_t touch(const char* text) {
  return text ? std::strlen(text) : 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::startOnce();
  fuzz::writeTreeFile("EXE/fuzz/input.ini", std::string(reinterpret_cast<const char*>(data), size));
  INI_Reader ini;
  if (!ini.open(".\\fuzz\\input.ini")) return 0;
  std::size_t total = 0;
  while (ini.read_header()) {
    total += touch(ini.get_header_ptr());
    total += ini.is_header("Base") + ini.is_header("");
    while (ini.read_value()) {
      total += touch(ini.get_name_ptr()) + touch(ini.get_value_ptr());
      total += ini.is_value("nickname");
      const unsigned count = ini.get_num_parameters();
      for (unsigned i = 0; i <= count + 1; ++i) {
        total += touch(ini.get_value_string(i));
        total += static_cast<std::size_t>(ini.get_value_int(i));
        total += static_cast<std::size_t>(ini.get_value_float(i) != 0.0f);
        total += ini.get_value_bool(i);
      }
    }
  }
  // Past the end, everything stays empty and harmless.
  total += ini.read_value() + touch(ini.get_name_ptr()) + touch(ini.get_value_string(0));
  ini.close();
  total += ini.read_header() + touch(ini.get_header_ptr());
  // Kept, so that the reads above are not optimized away.
  [[maybe_unused]] static volatile std::size_t sink;
  sink = total;
  return 0;
}
