// Text conversions of the simulator's own output: the server's narrow
// Windows-1252 bytes to UTF-8, and printable renderings of raw bytes. Wide
// texts go to and from UTF-8 with the shared util/utf8.h.
#pragma once

#include <cstddef>
#include <string>

namespace sim {

// Narrow server text (Windows-1252) to UTF-8.
std::string utf8From1252(const std::string& bytes);
// The UTF-16LE bytes of a wide text, as the game's chat carries it.
std::string utf16leBytes(const std::wstring& text);
// Windows-1252 bytes in double quotes, UTF-8 inside; \n, \r, \t, \\, \" and
// \xNN for the other control bytes.
std::string quoted1252(const std::string& bytes);
// Bytes as "0a 1b ..." hexadecimal pairs.
std::string hexBytes(const unsigned char* data, std::size_t size);
// A float as the transcript shows it ("%g").
std::string number(float value);
// ASCII lower case.
std::string asciiLower(std::string text);
std::wstring asciiLower(std::wstring text);

}  // namespace sim
