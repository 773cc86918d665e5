// The trade log: every purchase and sale at a base, appended with its value at
// the base's price to trade_log.txt in the plugin's folder.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

// Appends one line for the trade of `count` units of `goodID` by the client at
// his base (action "BUY" or "SELL"); trades the catalogue cannot price go to
// the console instead, trades it does not know are logged by their IDs.
void logTrade(uint clientID, uint goodID, int count, const std::string& action);

// The price of one unit: the good's price as a 32-bit float times the base's
// factor, rounded to a float and then down to a whole number.
uint32_t unitPrice(int price, float multiplier);
