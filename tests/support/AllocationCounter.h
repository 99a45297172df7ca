#pragma once
// Counts every allocation, mutex lock and system call the process (or one thread of it) makes
// while a scope is open: the test program's own malloc, calloc, realloc, mutex calls and the C
// library's entry points for the system calls a real-time thread must not make (sleeping,
// yielding, waiting on or waking a futex or condition, reading, writing, polling) take the place
// of the C library's for the whole process, loaded modules included. A call the C library makes
// inside itself (printf's write) does not pass through them. Link AllocationCounter.cpp into a
// test program of its own (the sanitizers replace the allocator too, so such a program runs in
// the plain build only).

#include <cstddef>

class TAllocationCount {
 public:
  enum class TScope { Process, ThisThread };
  explicit TAllocationCount(TScope Scope = TScope::Process);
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
  // System calls through the entry points above since the scope opened.
  long SystemCalls() const;
};
