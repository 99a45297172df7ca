#pragma once
// The values the editor wrote to one parameter's port lately and has not yet seen come back. A
// host that answers every write with a port event (Ardour) does so late and maybe several at
// once: mid-drag the knob is already further on when the echo of an earlier step arrives, and
// taking it as a host change would pull the knob back. A host that never repeats the editor's
// writes (jalv) must still be heard when it later sets a value the editor wrote once, a preset
// for instance. So an echo is an incoming value equal to a write of the last Window, and a value
// that is no echo is the host's own: the writes before it will not come back.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>

class TLv2UiEchoes {
 public:
  using TClock = std::chrono::steady_clock;
  // The longest a host takes to repeat a write: its next UI update, late under load.
  static constexpr std::chrono::milliseconds Window{500};
  // The most values kept; the oldest give way.
  static constexpr size_t Limit = 32;

  void Written(int32_t Value, TClock::time_point At);
  // True when Value is the echo of a write: it and every older write are forgotten. False for a
  // host change, after which nothing written so far is an echo.
  bool Consume(int32_t Value, TClock::time_point At);
  size_t Pending() const { return Writes.size(); }

 private:
  struct TWrite {
    int32_t Value;
    TClock::time_point At;
  };
  void ForgetBefore(TClock::time_point At);

  std::deque<TWrite> Writes;  // oldest first
};
