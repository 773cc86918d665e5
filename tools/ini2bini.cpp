// vexa-ini2bini IN OUT: converts a text INI file of the game into its binary
// form (plain decimal integers become int32 values, decimals with a point
// float32 values, everything else strings).
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "formats/bini.h"
#include "formats/ini_document.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s IN.ini OUT.ini\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    std::string bytes = sim::bini::encode(sim::ini::parseText(text));
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
