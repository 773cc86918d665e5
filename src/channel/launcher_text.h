// Text the plugin did not make (character names, game and store texts) as one
// value of a launcher message: a launcher splits a message at its separators,
// so a name must never carry one and forge a field or an item of its own.
#pragma once

#include <string>
#include <string_view>

// Line ends separate in every launcher message.
inline constexpr std::string_view kLauncherLineEnds = "\r\n";

// `text` with every byte of `separators`, and every line end, replaced by '_'.
inline std::string launcherValue(std::string_view text, std::string_view separators) {
  std::string value(text);
  for (char& c : value)
    if (separators.find(c) != std::string_view::npos || kLauncherLineEnds.find(c) != std::string_view::npos)
      c = '_';
  return value;
}
