// The names config.cfg may use, and the notes (frame/setting_notes.h) for a
// section, a key or a value the load cannot take as written.
#pragma once

#include <span>
#include <string>
#include <string_view>

class INI_Reader;

// The sections of config.cfg, and the keys of [Config], [SQL] and [Log].
extern const std::span<const char* const> kSettingSections;
extern const std::span<const char* const> kConfigKeys;
extern const std::span<const char* const> kSqlKeys;
extern const std::span<const char* const> kLogKeys;

// True when the reader's current key is one of `known` (letter case not
// counted).
bool isKnownKey(const INI_Reader& ini, std::span<const char* const> known);

// " (did you mean NAME?)" for the name of `known` nearest to `name`
// (util/nearest_name.h), with NAME in `[` `]` for a section; empty when none
// is near.
std::wstring didYouMean(std::string_view name, std::span<const char* const> known, bool section = false);

// Keeps "VEXA: unknown key KEY in [SECTION] ignored\n", with the hint of
// didYouMean before the line end.
void noteUnknownKey(std::string_view section, std::string_view key, std::span<const char* const> known);

// Keeps "VEXA: unknown section [NAME] ignored\n", with the hint of
// didYouMean(section) before the line end.
void noteUnknownSection(std::string_view name);

// Keeps "KEY holds a comma: only the part before it is used\n" when the
// reader's current value was cut at a comma; the value is not shown.
void noteCutAtComma(const INI_Reader& ini);
