/*
 * Copies a text byte by byte, replacing four markup characters by entities and leaving all other
 * bytes, UTF-8 sequences included, as they are.
 */
#include "plot/html_text.h"

namespace plot {

std::string htmlEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

}  // namespace plot
