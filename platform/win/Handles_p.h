#pragma once
// Handles carry a type tag, an index and a generation. Lookups take no lock: the slots live in
// chunks that never move, and a slot's generation changes when its object goes, so a stale
// handle fails instead of reaching a newer object.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace winsys {

enum class THandleTag : uint8_t { Window = 1, Region, DC, Cursor, Timer, Hook, Drop };

constexpr uint64_t EncodeHandle(THandleTag tag, uint32_t generation, uint32_t index) {
  // index + 1 keeps every handle clear of 0 and of the small stacking constants.
  return (uint64_t(tag) << 56) | (uint64_t(generation & 0xFFFFFF) << 32) | (uint64_t(index) + 1);
}

// A table of T held by value in its slots; T must be default-constructible and resettable by
// assignment from T{}.
template <typename T, THandleTag Tag>
class THandleTable {
 public:
  THandleTable() = default;
  THandleTable(const THandleTable&) = delete;
  THandleTable& operator=(const THandleTable&) = delete;
  ~THandleTable() {
    for (auto& chunk : Chunks) delete[] chunk.load(std::memory_order_relaxed);
  }

  // Books a slot and answers its handle value (0 when the table is full); *object receives the
  // slot's value to fill. The slot is live as soon as this returns.
  // owner: the thread that alone may end the handle, readable without touching the object.
  uint64_t Add(T** object, uint32_t owner = 0) {
    std::lock_guard lock(FreeLock);
    uint32_t index;
    if (!FreeIndexes.empty()) {
      index = FreeIndexes.back();
      FreeIndexes.pop_back();
    } else {
      index = Count.load(std::memory_order_relaxed);
      if (index >= ChunkSize * MaxChunks) return 0;
      auto& chunk = Chunks[index / ChunkSize];
      if (!chunk.load(std::memory_order_relaxed)) chunk.store(new TSlot[ChunkSize], std::memory_order_release);
      Count.store(index + 1, std::memory_order_release);
    }
    TSlot& slot = SlotAt(index);
    const uint32_t generation = (slot.Generation.load(std::memory_order_relaxed) + 1) & 0xFFFFFF;
    slot.Owner.store(owner, std::memory_order_relaxed);
    slot.Generation.store(generation | LiveBit, std::memory_order_release);
    *object = &slot.Object;
    return EncodeHandle(Tag, generation, index);
  }

  // The live object of a handle, or nullptr.
  T* Find(uint64_t handle) const {
    TSlot* slot = LiveSlot(handle);
    return slot ? &slot->Object : nullptr;
  }

  // The owner given at Add for a live handle, else 0.
  uint32_t OwnerOf(uint64_t handle) const {
    const TSlot* slot = LiveSlot(handle);
    return slot ? slot->Owner.load(std::memory_order_relaxed) : 0;
  }

  // The live object of a handle owned by the given thread. Only that thread ends its handles, so
  // the object stays valid for it without a lock.
  T* FindOwned(uint64_t handle, uint32_t owner) const {
    TSlot* slot = LiveSlot(handle);
    return slot && slot->Owner.load(std::memory_order_relaxed) == owner ? &slot->Object : nullptr;
  }

  // Ends a handle; its slot's value is reset and the index reused later.
  bool Remove(uint64_t handle) {
    T* object = Find(handle);
    if (!object) return false;
    const uint32_t index = uint32_t(handle & 0xFFFFFFFF) - 1;
    TSlot& slot = SlotAt(index);
    slot.Generation.store(slot.Generation.load(std::memory_order_relaxed) & ~LiveBit,
                          std::memory_order_release);
    *object = T{};
    std::lock_guard lock(FreeLock);
    FreeIndexes.push_back(index);
    return true;
  }

  // Calls f(handle, object) for every live slot. The caller keeps the table from changing.
  template <typename F>
  void ForEach(F&& f) const {
    const uint32_t count = Count.load(std::memory_order_acquire);
    for (uint32_t index = 0; index < count; ++index) {
      TSlot& slot = SlotAt(index);
      const uint32_t generation = slot.Generation.load(std::memory_order_acquire);
      if (generation & LiveBit) f(EncodeHandle(Tag, generation & 0xFFFFFF, index), slot.Object);
    }
  }

 private:
  static constexpr uint32_t LiveBit = 0x80000000u;
  static constexpr uint32_t ChunkSize = 1024;
  static constexpr uint32_t MaxChunks = 1024;
  struct TSlot {
    std::atomic<uint32_t> Generation{0};
    std::atomic<uint32_t> Owner{0};
    T Object{};
  };
  TSlot* LiveSlot(uint64_t handle) const {
    if ((handle >> 56) != uint64_t(Tag)) return nullptr;
    const uint32_t index = uint32_t(handle & 0xFFFFFFFF) - 1;
    if (index >= Count.load(std::memory_order_acquire)) return nullptr;
    TSlot& slot = SlotAt(index);
    const uint32_t generation = uint32_t(handle >> 32) & 0xFFFFFF;
    return slot.Generation.load(std::memory_order_acquire) == (generation | LiveBit) ? &slot : nullptr;
  }
  TSlot& SlotAt(uint32_t index) const {
    return Chunks[index / ChunkSize].load(std::memory_order_acquire)[index % ChunkSize];
  }

  std::array<std::atomic<TSlot*>, MaxChunks> Chunks{};
  std::atomic<uint32_t> Count{0};
  std::mutex FreeLock;
  std::vector<uint32_t> FreeIndexes;
};

}  // namespace winsys
