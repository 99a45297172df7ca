// One clock for tick counts, the performance counter and message times: monotonic on a real
// display, manual in headless (moved only by WinSysHeadlessAdvance).
#include <time.h>

#include <algorithm>

#include "platform/win/Backend_p.h"
#include "platform/win/Clock_p.h"
#include "platform/win/Core_p.h"

namespace winsys {
namespace {

// Manual is set once the backend is chosen; ManualMs is the manual time and moves only through
// SetManualMs.
std::atomic<bool> Manual{false};
std::atomic<uint64_t> ManualMs{0};

uint64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // A uint64_t nanosecond count lasts for centuries of uptime before it wraps.
  return uint64_t(now.tv_sec) * 1000000000u + uint64_t(now.tv_nsec);
}

// Resolutions outside 1..1000 ms are refused by WsTimeBeginPeriod; WsTimeGetDevCaps reports these
// same bounds.
constexpr uint32_t MinimumResolutionMs = 1;
constexpr uint32_t MaximumResolutionMs = 1000;
std::mutex GrantLock;
// Grants are kept in begin order and may repeat; each end removes one matching entry.
std::vector<uint32_t> Grants;

}  // namespace

void SetManualClock(bool manual) { Manual.store(manual); }
// The backend decides which clock runs, so it is chosen before the first reading.
bool ClockIsManual() {
  // The call's result is unused; it forces the backend to be chosen, and that choice sets Manual.
  Backend();
  return Manual.load(std::memory_order_relaxed);
}
// The release store pairs with the acquire loads below, so a reader that sees the new time also
// sees what was written before it.
void SetManualMs(uint64_t ms) { ManualMs.store(ms, std::memory_order_release); }

uint64_t NowMs() {
  // On a real display, 1.5 s of monotonic time is 1500000000 ns, and dividing by 10^6 gives 1500
  // ms.
  return ClockIsManual() ? ManualMs.load(std::memory_order_acquire) : MonotonicNs() / 1000000u;
}

int64_t NowCounter() {
  // Manual milliseconds are scaled to the 10^9-per-second CounterFrequency: 1500 ms becomes
  // 1500000000 counts, matching the monotonic branch's nanoseconds.
  return ClockIsManual() ? int64_t(ManualMs.load(std::memory_order_acquire) * 1000000u)
                         : int64_t(MonotonicNs());
}

std::vector<uint32_t> ActiveGrants() {
  std::lock_guard lock(GrantLock);
  return Grants;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

// The truncation to 32 bits wraps every 2^32 ms, about 49.7 days; WsGetTickCount64 does not wrap.
uint32_t WsGetTickCount(void) { return uint32_t(NowMs()); }

uint64_t WsGetTickCount64(void) { return NowMs(); }

bool WsQueryPerformanceCounter(int64_t* count) {
  if (!count) return Fail(WsERROR_INVALID_PARAMETER, "WsQueryPerformanceCounter"), false;
  *count = NowCounter();
  return true;
}

bool WsQueryPerformanceFrequency(int64_t* frequency) {
  if (!frequency) return Fail(WsERROR_INVALID_PARAMETER, "WsQueryPerformanceFrequency"), false;
  *frequency = CounterFrequency;
  return true;
}

uint32_t WsTimeBeginPeriod(uint32_t ms) {
  if (ms < MinimumResolutionMs || ms > MaximumResolutionMs) return WsTIMERR_NOCANDO;
  {
    std::lock_guard lock(GrantLock);
    Grants.push_back(ms);
  }
  // The backend is told after GrantLock is released.
  Backend().ResolutionChanged(true, ms);
  return WsTIMERR_NOERROR;
}

uint32_t WsTimeEndPeriod(uint32_t ms) {
  {
    std::lock_guard lock(GrantLock);
    auto grant = std::find(Grants.begin(), Grants.end(), ms);
    // Ending a resolution that was never begun fails, and the backend hears nothing.
    if (grant == Grants.end()) return WsTIMERR_NOCANDO;
    Grants.erase(grant);
  }
  Backend().ResolutionChanged(false, ms);
  return WsTIMERR_NOERROR;
}

void WsTimeGetDevCaps(uint32_t* minimumMs, uint32_t* maximumMs) {
  if (minimumMs) *minimumMs = MinimumResolutionMs;
  if (maximumMs) *maximumMs = MaximumResolutionMs;
}

}  // extern "C"
