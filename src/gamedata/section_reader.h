// Walking the sections of one game data file with the game's INI reader, with
// the loaders' error rule: a malformed number is reported on the console with
// the file, the section and the key, and that section is skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/game.h"

// What a loader does with the sections of one name.
struct SectionHandler {
  const char* header;                     // compared without letter case
  std::function<void()> begin;            // a new section: start an empty record
  std::function<void(INI_Reader&)> line;  // one key line (may throw a conversion error)
  std::function<void()> end;              // the section is complete: store the record
};

// Reads the file at `path` (a Windows path relative to the working directory).
// Sections without a handler are skipped whole. When a handler's `line` throws
// std::invalid_argument or std::out_of_range, the console gets one line naming
// the file, the section (its number in the file and its name) and the key,
// the rest of the section is skipped and its `end` is not called. Returns
// false, silently, when the file cannot be opened.
bool readSections(const std::string& path, const std::vector<SectionHandler>& handlers);
