#pragma once
// Which kind of device drives the pointer. The core pointer events do not say; XInput 2 raw
// motion and button events, heard on the root window, name their source device, and the server
// sends them before the core event the same input makes. While a stylus, pen or eraser drives
// the pointer, its messages carry the pen mark alone (no touch bit). Raw events the server made
// up for a touch (pointer emulation) leave the kind as it was: the touch path marks its own.
// Plain logic, built into the tests from its source.
#include <xcb/xinput.h>

#include <cstdint>
#include <vector>

namespace winsys {

class TX11PenPointer {
 public:
  // The devices that are pens (stylus, pen or eraser tools).
  void SetPens(std::vector<xcb_input_device_id_t> devices) { Pens = std::move(devices); }
  bool HasPens() const { return !Pens.empty(); }
  // A raw motion, button press or button release (the caller checks the extension).
  void Take(const xcb_input_raw_button_press_event_t& event);
  // The extra information of the pointer's messages now: the pen mark, or 0 for a mouse.
  uintptr_t ExtraInfo() const;

 private:
  std::vector<xcb_input_device_id_t> Pens;
  bool PenDrives = false;
};

}  // namespace winsys
