// The pointer's source device from XInput 2 raw events.
#include "platform/win/x11/X11PenPointer.h"

#include <algorithm>

#include "platform/win/WinSys.h"

namespace winsys {

// Only raw motion and button events decide; other event types leave the kind as it was.
void TX11PenPointer::Take(const xcb_input_raw_button_press_event_t& event) {
  switch (event.event_type) {
    case XCB_INPUT_RAW_MOTION:
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: break;
    default: return;
  }
  if (event.flags & XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED) return;
  // The pointer counts as pen exactly when the event's source device is listed in Pens.
  PenDrives = std::find(Pens.begin(), Pens.end(), event.sourceid) != Pens.end();
}

uintptr_t TX11PenPointer::ExtraInfo() const { return PenDrives ? uintptr_t{WsMI_SIGNATURE} : 0; }

}  // namespace winsys
