// XInput 2.2 touch events into touch inputs.
#include "platform/win/x11/X11TouchPass.h"

#include <algorithm>
#include <cmath>

namespace winsys {
namespace {

// From 16.16 fixed point to hundredths of a pixel, rounded: 0x00018000 is 1.5 px, which becomes
// 150.
int32_t HundredthsOf(xcb_input_fp1616_t value) { return int32_t(std::lround(value * 100.0 / 65536.0)); }

uint32_t HundredthsOf(const xcb_input_fp3232_t& value) {
  // From 32.32 fixed point: integral 3 with frac 2^31 is 3.5, giving 350. A value of zero or below
  // gives 0.
  const double units = value.integral + value.frac / 4294967296.0;
  return units > 0 ? uint32_t(std::lround(units * 100.0)) : 0;
}

// The value of valuator number, when the event carries it (values follow in mask order).
bool Valuator(const xcb_input_touch_begin_event_t& event, int32_t number, xcb_input_fp3232_t& value) {
  // valuators_len counts 32-bit mask words, so 2 words cover valuators 0 to 63.
  if (number < 0 || number >= event.valuators_len * 32) return false;
  const uint32_t* mask = xcb_input_touch_begin_valuator_mask(&event);
  if (!(mask[number / 32] & (1u << (number % 32)))) return false;
  int32_t index = 0;
  // The value's index is the number of set mask bits below number. With mask 0b1011 and number 3,
  // bits 0 and 1 are set, so the index is 2.
  for (int32_t bit = 0; bit < number; ++bit) index += (mask[bit / 32] >> (bit % 32)) & 1;
  value = xcb_input_touch_begin_axisvalues(&event)[index];
  return true;
}

}  // namespace

void TX11TouchPass::Take(const xcb_input_touch_begin_event_t& event) {
  WsTOUCHINPUT input{};
  switch (event.event_type) {
    case XCB_INPUT_TOUCH_BEGIN: input.flags = WsTOUCHEVENTF_DOWN; break;
    case XCB_INPUT_TOUCH_UPDATE: input.flags = WsTOUCHEVENTF_MOVE; break;
    case XCB_INPUT_TOUCH_END: input.flags = WsTOUCHEVENTF_UP; break;
    // Other event types add nothing to the pass.
    default: return;
  }
  input.id = event.detail;
  input.x = HundredthsOf(event.root_x);
  input.y = HundredthsOf(event.root_y);
  // A source device missing from Axes, or without a major value in this event, leaves mask 0 and
  // no contact size.
  const auto axes = std::find_if(Axes.begin(), Axes.end(), [&](const TTouchAxes& a) { return a.Device == event.sourceid; });
  xcb_input_fp3232_t major, minor;
  if (axes != Axes.end() && Valuator(event, axes->Major, major)) {
    // A device without a minor axis reports round contacts.
    if (!Valuator(event, axes->Minor, minor)) minor = major;
    input.mask = WsTOUCHINPUTMASKF_CONTACTAREA;
    input.cxContact = HundredthsOf(major);
    input.cyContact = HundredthsOf(minor);
  }
  Pending.push_back(input);
}

}  // namespace winsys
