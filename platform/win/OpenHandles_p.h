#pragma once
// What a message's handle stands for until its receiver closes it (touch batches, gestures):
// numbered from 1, never reused, any thread.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace winsys {

template <typename T>
class TOpenHandles {
 public:
  uint64_t Open(T value) {
    std::lock_guard lock(Lock);
    Items.emplace(Next, std::move(value));
    return Next++;
  }
  // Runs read on the value behind an open handle; false when it is closed.
  template <typename F>
  bool Read(uint64_t handle, F&& read) {
    std::lock_guard lock(Lock);
    const auto found = Items.find(handle);
    if (found == Items.end()) return false;
    return read(found->second);
  }
  bool Close(uint64_t handle) {
    std::lock_guard lock(Lock);
    return Items.erase(handle) != 0;
  }

 private:
  std::mutex Lock;
  std::unordered_map<uint64_t, T> Items;
  uint64_t Next = 1;
};

}  // namespace winsys
