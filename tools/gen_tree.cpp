// vexa-gen-tree DIR [key=value ...]: writes a synthetic install tree into DIR.
// Keys: systems, links, bases, objects, commodities, markets, goods_per_market,
// factions, npc_ships, seed (defaults: the large tree of the benchmarks).
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "synthetic_tree.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s DIR [systems=N links=N bases=N objects=N commodities=N markets=N "
                 "goods_per_market=N factions=N npc_ships=N seed=N]\n",
                 argv[0]);
    return 2;
  }
  tools::TreeSize size;
  // Maps each key to the field it sets, so `size` keeps its default for a key not given. The seed
  // is handled apart because it is stored as a uint32_t, not an int.
  struct {
    const char* key;
    int* value;
  } keys[] = {{"systems", &size.systems},
              {"links", &size.links},
              {"bases", &size.bases},
              {"objects", &size.objects},
              {"commodities", &size.commodities},
              {"markets", &size.markets},
              {"goods_per_market", &size.goodsPerMarket},
              {"factions", &size.factions},
              {"npc_ships", &size.npcShips}};
  // Later arguments overwrite earlier ones: systems=5 systems=9 leaves 9.
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    std::size_t eq = arg.find('=');
    // Stays false for an argument without '=' as well, which is then refused like an unknown key.
    bool known = false;
    if (eq != std::string::npos) {
      std::string key = arg.substr(0, eq);
      // Reads the leading decimal number after the '='; text without digits gives 0.
      long value = std::strtol(arg.c_str() + eq + 1, nullptr, 10);
      if (key == "seed") {
        size.seed = static_cast<uint32_t>(value);
        known = true;
      }
      for (auto& k : keys)
        if (key == k.key) {
          *k.value = static_cast<int>(value);
          known = true;
        }
    }
    if (!known) {
      std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
      return 2;
    }
  }
  // Reached only when each argument was accepted, so a mistyped key writes nothing. Exit code 2
  // means wrong usage, 1 a failed write.
  try {
    tools::writeSyntheticTree(argv[1], size);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
