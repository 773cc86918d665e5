// The strict decimal conversions of the data loaders, with the 32-bit ranges of
// the server's platform: leading blanks skipped, an optional sign, digits up to
// the first non-digit, the rest ignored. A text that does not begin with a
// number throws std::invalid_argument, a number out of range std::out_of_range,
// with the texts the server's runtime uses ("invalid stoul argument", ...).
#pragma once

#include <cstdint>
#include <string>

// Unsigned 32-bit, as stoul on the server: a leading '-' negates modulo 2^32;
// a magnitude above 4294967295 is out of range.
uint32_t parseUnsigned32(const std::string& text);

// Signed 32-bit, as stoi: out of range outside -2147483648..2147483647.
int32_t parseSigned32(const std::string& text);

// A 32-bit float, as stof: out of range when the value overflows or underflows
// a float.
float parseFloat32(const std::string& text);
