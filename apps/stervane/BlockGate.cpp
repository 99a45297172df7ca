#include "apps/stervane/BlockGate.h"

void TBlockGate::Lock() {
  const std::thread::id self = std::this_thread::get_id();
  if (Holder.load(std::memory_order_relaxed) == self) {
    ++Depth;
    return;
  }
  for (;;) {
    // Right after a block ends, the rest of the period lies ahead.
    const uint64_t seen = Blocks.load(std::memory_order_acquire);
    const auto deadline = std::chrono::steady_clock::now() + BlockWait;
    while (Running.load(std::memory_order_acquire) && Blocks.load(std::memory_order_acquire) == seen &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    int32_t expected = Free;
    if (State.compare_exchange_strong(expected, Held, std::memory_order_acquire)) break;
    std::this_thread::yield();
    // The next block began meanwhile (or another thread holds the gate): wait for its end.
  }
  Holder.store(self, std::memory_order_relaxed);
  Depth = 1;
}

void TBlockGate::Unlock() {
  if (--Depth > 0) return;
  Holder.store(std::thread::id(), std::memory_order_relaxed);
  State.store(Free, std::memory_order_release);
}
