// The game's INI files as a stream of sections and key lines, parsed from the
// text dialect or from the binary form, before INI_Reader walks them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::ini {

// One value of a key line. Text files only have text values; the binary form
// also stores 32-bit integers and floats.
struct Value {
  enum class Kind : uint8_t { Text, Int, Float };
  Kind kind = Kind::Text;
  std::string text;    // the value as text (the decimal form for numbers)
  int32_t number = 0;  // Kind::Int
  float real = 0;      // Kind::Float
};

// One key line: the key, the whole text after "=" and the values split at commas.
struct Entry {
  std::string name;
  std::string rawValue;
  std::vector<Value> values;
};

struct Section {
  std::string name;
  std::vector<Entry> entries;
};

using Document = std::vector<Section>;

// Parses the game's text dialect (Windows-1252 bytes, kept as they are).
Document parseText(std::string_view text);

// The text form of an integer or float value.
std::string decimalText(int32_t value);
std::string decimalText(float value);

// Case-blind comparison of names (ASCII letters, as the game's reader does).
bool namesEqual(std::string_view a, std::string_view b);

}  // namespace sim::ini
