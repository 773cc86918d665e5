// Numbers as an admin types them after a command.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A whole number written with decimal digits only (no sign, no blank, no
// other character) and at most 9223372036854775807; nothing otherwise.
std::optional<int64_t> parseWholeNumber(const std::wstring& text);
