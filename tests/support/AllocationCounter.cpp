#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstddef>

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
std::atomic<size_t> Largest{0};
void Note(size_t Size) {
  if (!Counting.load(std::memory_order_relaxed)) return;
  Allocations.fetch_add(1, std::memory_order_relaxed);
  size_t largest = Largest.load(std::memory_order_relaxed);
  while (Size > largest && !Largest.compare_exchange_weak(largest, Size, std::memory_order_relaxed)) {
  }
}
}  // namespace

extern "C" void* malloc(size_t Size) {
  Note(Size);
  return __libc_malloc(Size);
}
extern "C" void* calloc(size_t Count, size_t Size) {
  Note(Count * Size);
  return __libc_calloc(Count, Size);
}
extern "C" void* realloc(void* Memory, size_t Size) {
  Note(Size);
  return __libc_realloc(Memory, Size);
}
extern "C" void free(void* Memory) { __libc_free(Memory); }

TAllocationCount::TAllocationCount() {
  Allocations = 0;
  Largest = 0;
  Counting = true;
}

TAllocationCount::~TAllocationCount() { Counting = false; }

long TAllocationCount::Count() const { return Allocations.load(); }

size_t TAllocationCount::LargestSize() const { return Largest.load(); }
