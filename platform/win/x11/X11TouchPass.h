#pragma once
// One read pass of XInput 2.2 touch events as the window system's touch inputs: root positions
// from 16.16 fixed point into hundredths of a pixel, begin, update and end as down, move and up,
// and the touch-major and touch-minor valuators of the source device as the contact's size.
// Plain logic, built into the tests from its source.
#include <xcb/xinput.h>

#include <cstdint>
#include <vector>

#include "platform/win/WinSys.h"

namespace winsys {

// Which valuators of a touch device carry the contact's axes (-1: it has none).
struct TTouchAxes {
  uint16_t Device = 0;
  int32_t Major = -1, Minor = -1;
};

class TX11TouchPass {
 public:
  void SetAxes(std::vector<TTouchAxes> axes) { Axes = std::move(axes); }
  // A touch begin, update or end (response XCB_GE_GENERIC of the input extension; the caller
  // checks the extension); the event must hold its masks and values after the header.
  void Take(const xcb_input_touch_begin_event_t& event);
  const std::vector<WsTOUCHINPUT>& Inputs() const { return Pending; }
  void Clear() { Pending.clear(); }

 private:
  std::vector<TTouchAxes> Axes;
  std::vector<WsTOUCHINPUT> Pending;
};

}  // namespace winsys
