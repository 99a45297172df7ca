#pragma once
// Input for a loop that runs inside the code under test (a quick menu's): the steps of a script,
// one each time the loop would wait, fed through the headless window system's feeder. With no
// step left the loop hears that nothing more can come.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/WinSysHeadless.h"

struct TFeederScript {
  std::vector<std::function<void()>> Steps;
  size_t Next = 0;
  static bool Feed(void* Context) {
    auto& script = *static_cast<TFeederScript*>(Context);
    if (script.Next >= script.Steps.size()) return false;
    script.Steps[script.Next++]();
    return true;
  }
};

// A key pressed and released.
inline void PressKey(int32_t VirtualKey) {
  WinSysHeadlessKey(VirtualKey, true, 0);
  WinSysHeadlessKey(VirtualKey, false, 0);
}
