// What the plugin must answer to a launcher message at once: one
// acknowledgement with the request's PayloadID for every listed request kind
// (echoing the text for the version check), none for anything else, and the
// replies that every state of the player gets.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "output/transcript.h"

struct LauncherTally {
  std::size_t requests = 0;  // messages sent on either launcher channel
  std::size_t acknowledged = 0;
  std::size_t answered = 0;  // requests whose reply the protocol fixes, answered so
  std::vector<std::string> violations;
};

// Checks the events of one message from a connected client: `recipient` is
// the channel, `bytes` the message, `selected` whether the sender plays a
// character, `targetsPlayer` whether his ship targets a player's.
void checkLauncherAnswer(LauncherTally& tally, unsigned client, unsigned recipient, const std::string& bytes,
                         bool selected, bool targetsPlayer, const std::vector<sim::Event>& events);
