// Trade at the docked base. The unit price is the good's price from goods.ini
// times the base's factor from market_commodities.ini (1 when the base's market
// does not list the good), rounded down.
#include <cmath>
#include <string>

#include "game/world.h"
#include "host/plugin_host.h"
#include "output/text.h"
#include "output/transcript.h"
#include "server/server.h"
#include "util/utf8.h"

namespace sim {
namespace {

// A base ID other than 0 means docked; launch clears it.
ClientState& requireDocked(uint clientID) {
  ClientState& c = requirePlayer(clientID);
  if (!c.baseID) throw ActionError("client " + std::to_string(clientID) + " is not docked");
  return c;
}

int64_t unitPrice(uint baseID, uint goodID) {
  const auto& w = world();
  auto good = w.goods.find(goodID);
  if (good == w.goods.end()) return 0;
  float factor = 1.0f;
  if (auto it = w.priceMultipliers.find({baseID, goodID}); it != w.priceMultipliers.end())
    factor = it->second;
  // Rounding is per unit, before the count is applied. A price of 15 with a factor of 1.5 gives
  // 22, so three units cost 66 and not 67.
  return static_cast<int64_t>(std::floor(static_cast<float>(good->second.price) * factor));
}

// A negative count would reverse a trade, with a purchase adding cash and taking cargo, so both
// trades check this first.
void requireCount(int count) {
  if (count <= 0) throw ActionError("a trade is of one unit or more");
}

}  // namespace

void buy(uint clientID, const std::string& good, int count) {
  requireCount(count);
  ClientState& c = requireDocked(clientID);
  // Dereferenced without a check because requireDocked has made sure that a character is selected.
  CharacterRecord& record = *activeCharacter(clientID);
  const uint goodID = CreateID(good.c_str());
  // The unit price is 64 bits wide, so the product is too, and a large count does not wrap as it
  // would in int.
  const int64_t cost = unitPrice(c.baseID, goodID) * count;
  if (cost > record.cash)
    throw ActionError("the good costs " + std::to_string(cost) + ", " + toUtf8(record.name) + " has " +
                      std::to_string(record.cash));
  // The check above leaves cost no greater than cash, so it fits in an int.
  record.cash -= static_cast<int>(cost);
  record.cargo[goodID] += count;
  transcript().add("trade " + std::to_string(clientID),
                   "buys " + std::to_string(count) + " " + good + " at " + baseName(c.baseID) + " for " +
                       std::to_string(cost) + ", cash " + std::to_string(record.cash),
                   clientID);
  SGFGoodBuyInfo info{};
  info.iBaseID = c.baseID;
  info.iGoodID = goodID;
  info.iCount = count;
  // Raised after cash and cargo have changed, and its result is not used, so a callback cannot
  // stop a purchase this way.
  pluginHost().raise<void (*)(const SGFGoodBuyInfo&, uint)>(PLUGIN_HkIServerImpl_GFGoodBuy_AFTER, info,
                                                            clientID);
  runDeferred();
}

void sell(uint clientID, const std::string& good, int count) {
  requireCount(count);
  ClientState& c = requireDocked(clientID);
  CharacterRecord& record = *activeCharacter(clientID);
  const uint goodID = CreateID(good.c_str());
  // For a good not carried, the lookup creates an entry of 0, which is below any valid count, so
  // the sale is refused.
  if (record.cargo[goodID] < count)
    throw ActionError(toUtf8(record.name) + " carries " + std::to_string(record.cargo[goodID]) + " " + good);
  SGFGoodSellInfo info{};
  info.iArchID = goodID;
  info.iCount = count;
  // Unlike a purchase, a sale is announced before anything changes, so a callback that stops it
  // leaves cash and cargo as they were.
  if (pluginHost().raise<void (*)(const SGFGoodSellInfo&, uint)>(PLUGIN_HkIServerImpl_GFGoodSell, info,
                                                                 clientID)) {
    transcript().add("trade " + std::to_string(clientID), "the sale of " + good + " was stopped", clientID);
    runDeferred();
    return;
  }
  // The value is worked out after the event, from the base where the player is docked at that
  // point.
  const int64_t value = unitPrice(c.baseID, goodID) * count;
  record.cash = static_cast<int>(record.cash + value);
  record.cargo[goodID] -= count;
  transcript().add("trade " + std::to_string(clientID),
                   "sells " + std::to_string(count) + " " + good + " at " + baseName(c.baseID) + " for " +
                       std::to_string(value) + ", cash " + std::to_string(record.cash),
                   clientID);
  runDeferred();
}

// Sets the balance instead of adding to it, and raises no plugin event.
void setCash(uint clientID, int amount) {
  requirePlayer(clientID);
  CharacterRecord& record = *activeCharacter(clientID);
  record.cash = amount;
  transcript().add("server", toUtf8(record.name) + " has " + std::to_string(amount) + " credits");
}

}  // namespace sim
