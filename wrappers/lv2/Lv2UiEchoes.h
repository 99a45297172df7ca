#pragma once
// The values the editor wrote to one parameter's port and has not yet seen come back. A host
// answers every write with a port event, late and maybe several at once: mid-drag the knob is
// already further on when the echo of an earlier step arrives, and taking it as a host change
// would pull the knob back. An incoming value found here is the host repeating us.

#include <cstddef>
#include <cstdint>
#include <deque>

class TLv2UiEchoes {
 public:
  // The most values kept; the oldest give way, so an echo the host never sends costs nothing
  // for long.
  static constexpr size_t Limit = 32;

  void Written(int32_t Value);
  // True when Value is the echo of a write: it and every older write are forgotten.
  bool Consume(int32_t Value);
  size_t Pending() const { return Values.size(); }

 private:
  std::deque<int32_t> Values;  // oldest first
};
