#include "tests/support/AllocationCounter.h"

#include <dlfcn.h>
#include <pthread.h>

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
std::atomic<long> LockCalls{0};
void NoteAllocation(size_t Size) {
  if (!Counting.load(std::memory_order_relaxed)) return;
  Allocations.fetch_add(1, std::memory_order_relaxed);
  size_t largest = Largest.load(std::memory_order_relaxed);
  while (Size > largest && !Largest.compare_exchange_weak(largest, Size, std::memory_order_relaxed)) {
  }
}
void NoteLock() {
  if (Counting.load(std::memory_order_relaxed)) LockCalls.fetch_add(1, std::memory_order_relaxed);
}
template <typename TFunction>
TFunction Next(const char* Name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, Name));
}
}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* Mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  NoteLock();
  return next(Mutex);
}
extern "C" int pthread_mutex_trylock(pthread_mutex_t* Mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_trylock");
  NoteLock();
  return next(Mutex);
}

extern "C" void* malloc(size_t Size) {
  NoteAllocation(Size);
  return __libc_malloc(Size);
}
extern "C" void* calloc(size_t Count, size_t Size) {
  NoteAllocation(Count * Size);
  return __libc_calloc(Count, Size);
}
extern "C" void* realloc(void* Memory, size_t Size) {
  NoteAllocation(Size);
  return __libc_realloc(Memory, Size);
}
extern "C" void free(void* Memory) { __libc_free(Memory); }

TAllocationCount::TAllocationCount() {
  Allocations = 0;
  Largest = 0;
  LockCalls = 0;
  Counting = true;
}

TAllocationCount::~TAllocationCount() { Counting = false; }

long TAllocationCount::Count() const { return Allocations.load(); }

size_t TAllocationCount::LargestSize() const { return Largest.load(); }

long TAllocationCount::Locks() const { return LockCalls.load(); }
