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
std::atomic<long> LockCalls{0};
void Note(std::atomic<long>& Counter = Allocations) {
  if (Counting.load(std::memory_order_relaxed)) Counter.fetch_add(1, std::memory_order_relaxed);
}
template <typename TFunction>
TFunction Next(const char* Name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, Name));
}
}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* Mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  Note(LockCalls);
  return next(Mutex);
}
extern "C" int pthread_mutex_trylock(pthread_mutex_t* Mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_trylock");
  Note(LockCalls);
  return next(Mutex);
}

extern "C" void* malloc(size_t Size) {
  Note();
  return __libc_malloc(Size);
}
extern "C" void* calloc(size_t Count, size_t Size) {
  Note();
  return __libc_calloc(Count, Size);
}
extern "C" void* realloc(void* Memory, size_t Size) {
  Note();
  return __libc_realloc(Memory, Size);
}
extern "C" void free(void* Memory) { __libc_free(Memory); }

TAllocationCount::TAllocationCount() {
  Allocations = 0;
  LockCalls = 0;
  Counting = true;
}

TAllocationCount::~TAllocationCount() { Counting = false; }

long TAllocationCount::Count() const { return Allocations.load(); }

long TAllocationCount::Locks() const { return LockCalls.load(); }
