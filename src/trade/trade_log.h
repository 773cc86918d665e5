// The trade log: every purchase and sale at a base, appended with its value at
// the base's price to trade_log.txt in the plugin's folder.
#pragma once

#include <string>

#include "platform/host.h"

// Appends one line for the trade of `count` units of `goodID` by the client at
// his base (action "BUY" or "SELL"); trades the catalogue cannot price go to
// the console instead, trades it does not know are logged by their IDs.
void logTrade(uint clientID, uint goodID, int count, const std::string& action);
