#pragma once
// The manual side of the clock, for the headless backend and the timer queue.

#include <cstdint>
#include <vector>

namespace winsys {

constexpr int64_t CounterFrequency = 1000000000;  // counts per second
bool ClockIsManual();
void SetManualMs(uint64_t ms);
std::vector<uint32_t> ActiveGrants();  // resolutions begun and not ended, in order

}  // namespace winsys
