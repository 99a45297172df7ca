#pragma once
// Counts every allocation and mutex lock the process makes while a scope is open: the test
// program's own malloc, calloc, realloc and mutex calls take the place of the C library's for the
// whole process, loaded modules included. Link AllocationCounter.cpp into a test program of its
// own (the sanitizers replace the allocator too, so such a program runs in the plain build only).

#include <cstddef>

class TAllocationCount {
 public:
  TAllocationCount();
  ~TAllocationCount();
  TAllocationCount(const TAllocationCount&) = delete;
  TAllocationCount& operator=(const TAllocationCount&) = delete;

  // Allocations since the scope opened.
  long Count() const;
  // The largest single allocation since the scope opened, in bytes.
  size_t LargestSize() const;
  // Mutex locks and lock attempts since the scope opened (the program must export its symbols,
  // ENABLE_EXPORTS, so that loaded modules call these counters).
  long Locks() const;
};
