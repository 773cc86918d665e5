// What the store keeps in memory in write-behind mode, as a whole: the
// progress of the characters, the bounties, the area taxes, the Discord links
// and the skill costs (each store owns its part).
#pragma once

#include <cstdint>

// Drops every cached value, so that the next read loads it again: at a reload
// and when the database was changed behind the plugin's back.
void forgetStoreCaches();

// In write-behind mode, reads what the players' requests need of the values
// set outside the plugin (the bounty table, every system's tax), so that an
// outage later finds them in memory; at start-up and at every reload.
void preloadStoreCaches();

// Queues a new read of the values set outside the plugin (area taxes, Discord
// links, skill costs, bounties).
void refreshStoreCaches();

// The once-a-second part of write-behind: prints what the worker reported,
// runs the continuations of finished reads and, every 30 seconds of `nowMs`,
// refreshes the values set outside the plugin.
void serviceStoreCaches(int64_t nowMs);

// Forgets when the last refresh was (a new plugin life).
void resetStoreCacheTimer();
