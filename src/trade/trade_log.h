// The trade log: every purchase and sale at a base, appended with its value at
// the base's price to trade_log.txt in the plugin's folder by a thread of its
// own, so that no trade waits for the disk. What that thread could not write
// is reported on the console by the server thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host.h"

// Queues one line for the trade of `count` units of `goodID` by the client at
// his base (action "BUY" or "SELL"); trades the catalogue cannot price go to
// the console instead, trades it does not know are logged by their IDs.
// Reports first what the log could not write since the last report.
void logTrade(uint clientID, uint goodID, int count, const std::string& action);

// Prints one "Error: Could not open tradelog" or "Error: Could not write
// tradelog" for each line the log's thread could not write since the last
// report, in order. For the server thread: each trade and each timer run
// call it.
void reportTradeLogFaults();
// Returns once every line queued before is written or given up, then
// reports. Not the game server's: for a host that reads the file between
// callbacks (the simulator's checks).
void flushTradeLog();
// Writes what waits, ends the log's thread and reports; the next trade
// starts it again.
void stopTradeLog();
// As stopTradeLog, for a library unloaded under the system's loader lock
// (LogWriter::letGo); reports nothing.
void letGoOfTradeLog();

// The price of one unit: the good's price as a 32-bit float times the base's
// factor, rounded to a float and then down to a whole number.
uint32_t unitPrice(int price, float multiplier);
