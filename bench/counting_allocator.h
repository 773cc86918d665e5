// Heap figures of the process, counted by the global operator new and delete
// that the benchmark executable which links counting_allocator.cpp replaces.
#pragma once

#include <cstddef>

namespace bench {

// Bytes of heap blocks allocated through operator new and not yet deleted.
std::size_t heapInUse();

// The highest heapInUse() since the last resetHeapPeak().
std::size_t heapPeak();

// Starts a new high-water mark at the current use.
void resetHeapPeak();

// Counting costs a little on every allocation; timed code runs without it.
// The figures above are only meaningful for blocks allocated and freed while
// counting was on.
void countHeap(bool on);

}  // namespace bench
