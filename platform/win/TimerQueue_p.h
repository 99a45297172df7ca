#pragma once
#include <cstdint>

namespace winsys {

// Hands every routine due within ms to the timer thread, in order, moving the manual clock to
// each due time, and waits for them; false on the timer thread itself.
bool AdvanceManualClock(uint32_t ms);

}  // namespace winsys
