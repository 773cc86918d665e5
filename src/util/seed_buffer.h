// The seeds of mission generation, read from the system's random source in
// blocks and handed out one by one in the order the source gave them.
#pragma once

#include <cstdint>

// The next value of the system's random source, from the buffer.
uint32_t nextSeed();

// Forgets the buffered values; the next seed reads a fresh block.
void resetSeedBuffer();
