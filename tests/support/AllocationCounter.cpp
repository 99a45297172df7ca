/*
 * Replaces malloc, calloc, realloc and free, the two mutex locking calls, a set of blocking C
 * library calls and syscall with wrappers that count into process-wide atomics before calling the
 * C library. TAllocationCount resets the counters and switches counting on for its lifetime, for
 * all threads or only the thread that built it. The accessors read the shared counters. Since all
 * state is global, only one counting window can be meaningful at a time.
 */
#include "tests/support/AllocationCounter.h"

#include <dlfcn.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <semaphore.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>

#include <atomic>
#include <cstddef>

// glibc's internal entry points let the replacement allocator forward its calls without looking
// anything up through dlsym.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> Counting{false};
std::atomic<long> Allocations{0};
std::atomic<size_t> Largest{0};
std::atomic<long> LockCalls{0};
std::atomic<long> SystemCallCount{0};
std::atomic<bool> OneThread{false};
std::atomic<pthread_t> CountedThread{};
// Counts only while counting is on and, in ThisThread scope, only on the thread recorded by the
// constructor.
bool CountingHere() {
  return Counting.load(std::memory_order_relaxed) &&
         (!OneThread.load(std::memory_order_relaxed) ||
          pthread_equal(pthread_self(), CountedThread.load(std::memory_order_relaxed)));
}
void NoteAllocation(size_t Size) {
  if (!CountingHere()) return;
  Allocations.fetch_add(1, std::memory_order_relaxed);
  size_t largest = Largest.load(std::memory_order_relaxed);
  // The compare-exchange reloads largest whenever it fails, so the loop ends when Size is no
  // longer larger or the store succeeds. With 64 stored and 100 arriving, 100 is stored. If
  // another thread stores 200 first, the retry sees 200 and stops.
  while (Size > largest && !Largest.compare_exchange_weak(largest, Size, std::memory_order_relaxed)) {
  }
}
void NoteLock() {
  if (CountingHere()) LockCalls.fetch_add(1, std::memory_order_relaxed);
}
void NoteSystemCall() {
  if (CountingHere()) SystemCallCount.fetch_add(1, std::memory_order_relaxed);
}
template <typename TFunction>
TFunction Next(const char* Name) {
  // RTLD_NEXT finds the next definition after this one, which is the C library's.
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, Name));
}
}  // namespace

extern "C" int pthread_mutex_lock(pthread_mutex_t* Mutex) {
  // Resolved once on the first lock, through a local static.
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_lock");
  NoteLock();
  return next(Mutex);
}
extern "C" int pthread_mutex_trylock(pthread_mutex_t* Mutex) {
  static const auto next = Next<int (*)(pthread_mutex_t*)>("pthread_mutex_trylock");
  NoteLock();
  return next(Mutex);
}

// The C library's own function, looked up once. No guarded static: the guard of a local
// static waits on a futex through syscall(), which is counted here too.
template <typename TFunction>
TFunction NextOnce(std::atomic<TFunction>& Cached, const char* Name) {
  TFunction function = Cached.load(std::memory_order_relaxed);
  // Threads that race here each look the function up and store the same pointer.
  if (!function) Cached.store(function = Next<TFunction>(Name), std::memory_order_relaxed);
  return function;
}

// Each counts, then calls the C library's own.
#define STERVANE_COUNTED_CALL(Result, Name, Parameters, Arguments)  \
  namespace {                                                       \
  std::atomic<Result(*) Parameters> Next_##Name{nullptr};           \
  }                                                                 \
  extern "C" Result Name Parameters {                               \
    NoteSystemCall();                                               \
    return NextOnce(Next_##Name, #Name) Arguments;                  \
  }
// Each line defines one counted wrapper.
STERVANE_COUNTED_CALL(ssize_t, write, (int Fd, const void* Data, size_t Size), (Fd, Data, Size))
STERVANE_COUNTED_CALL(ssize_t, read, (int Fd, void* Data, size_t Size), (Fd, Data, Size))
STERVANE_COUNTED_CALL(int, poll, (pollfd* Fds, nfds_t Count, int Timeout), (Fds, Count, Timeout))
STERVANE_COUNTED_CALL(int, nanosleep, (const timespec* Wanted, timespec* Left), (Wanted, Left))
STERVANE_COUNTED_CALL(int, clock_nanosleep, (clockid_t Clock, int Flags, const timespec* Wanted, timespec* Left),
                      (Clock, Flags, Wanted, Left))
STERVANE_COUNTED_CALL(int, sched_yield, (), ())
STERVANE_COUNTED_CALL(int, sem_post, (sem_t* Semaphore), (Semaphore))
STERVANE_COUNTED_CALL(int, sem_wait, (sem_t* Semaphore), (Semaphore))
STERVANE_COUNTED_CALL(int, pthread_cond_signal, (pthread_cond_t* Condition), (Condition))
STERVANE_COUNTED_CALL(int, pthread_cond_broadcast, (pthread_cond_t* Condition), (Condition))
STERVANE_COUNTED_CALL(int, pthread_cond_wait, (pthread_cond_t* Condition, pthread_mutex_t* Mutex), (Condition, Mutex))
#undef STERVANE_COUNTED_CALL

// The raw system call (futex waits and wakes go this way): six arguments cover every call.
namespace {
std::atomic<long (*)(long, ...)> NextSyscall{nullptr};
}
extern "C" long syscall(long Number, ...) {
  const auto next = NextOnce(NextSyscall, "syscall");
  va_list list;
  va_start(list, Number);
  long arguments[6];
  // Six longs are read whatever the Number, and they are forwarded unchanged.
  for (long& argument : arguments) argument = va_arg(list, long);
  va_end(list);
  NoteSystemCall();
  return next(Number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
}

extern "C" void* malloc(size_t Size) {
  NoteAllocation(Size);
  return __libc_malloc(Size);
}
extern "C" void* calloc(size_t Count, size_t Size) {
  // Records the requested total of Count × Size bytes.
  NoteAllocation(Count * Size);
  return __libc_calloc(Count, Size);
}
extern "C" void* realloc(void* Memory, size_t Size) {
  NoteAllocation(Size);
  return __libc_realloc(Memory, Size);
}
// Frees are not counted.
extern "C" void free(void* Memory) { __libc_free(Memory); }

// The counters are reset and the thread is recorded before Counting is set, so the first counted
// event starts from zero.
TAllocationCount::TAllocationCount(TScope Scope) {
  Allocations = 0;
  Largest = 0;
  LockCalls = 0;
  SystemCallCount = 0;
  CountedThread = pthread_self();
  OneThread = Scope == TScope::ThisThread;
  Counting = true;
}

TAllocationCount::~TAllocationCount() { Counting = false; }

long TAllocationCount::Count() const { return Allocations.load(); }

size_t TAllocationCount::LargestSize() const { return Largest.load(); }

long TAllocationCount::Locks() const { return LockCalls.load(); }

long TAllocationCount::SystemCalls() const { return SystemCallCount.load(); }
