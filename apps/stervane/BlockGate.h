#pragma once
// The processing lock of the live host, where one instance serves the audio thread and the
// editor. The audio thread never waits: it renders a block only when no other thread holds the
// gate. Another thread (the editor's, the one that follows the server's rate) waits until a
// block has just ended before it takes the gate, so its change (at most the zero fill of a delay
// line) runs in the quiet part of the period and is over before the next block begins. A block
// that still finds the gate held goes out silent and is counted.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/host/StandInHost.h"

class TBlockGate final : public TProcessingGate {
 public:
  // Audio thread. True when the block may render; EndBlock() must follow.
  bool TryBeginBlock() {
    int32_t expected = Free;
    return State.compare_exchange_strong(expected, Rendering, std::memory_order_acquire);
  }
  void EndBlock() {
    State.store(Free, std::memory_order_release);
    Blocks.fetch_add(1, std::memory_order_release);
  }
  void NoteSilentBlock() { Silent.fetch_add(1, std::memory_order_relaxed); }

  // Any other thread; re-entrant, as the module nests its lock.
  void Lock() override;
  void Unlock() override;
  // Runs Work holding the gate.
  template <typename TWork>
  void Hold(TWork&& Work) {
    Lock();
    try {
      Work();
    } catch (...) {
      Unlock();
      throw;
    }
    Unlock();
  }

  // While the server calls for blocks, Lock() waits for one to end; before and after, it
  // takes the gate at once.
  void SetRunning(bool Value) { Running.store(Value, std::memory_order_release); }
  // How long Lock() waits for a block to end before it takes the gate anyway (a server that has
  // stopped calling never ends one).
  std::chrono::milliseconds BlockWait{100};
  // Blocks rendered, and blocks that went out silent because the gate was held.
  uint64_t BlockCount() const { return Blocks.load(std::memory_order_acquire); }
  uint64_t SilentBlocks() const { return Silent.load(std::memory_order_relaxed); }

 private:
  enum : int32_t { Free, Rendering, Held };
  std::atomic<int32_t> State{Free};
  std::atomic<uint64_t> Blocks{0};
  std::atomic<uint64_t> Silent{0};
  std::atomic<bool> Running{false};
  std::atomic<std::thread::id> Holder{};
  int32_t Depth = 0;  // used by the holder only
};
