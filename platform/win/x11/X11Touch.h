#pragma once
// Touch from XInput 2.2: asked for only when the server speaks it (selecting touch ends the
// server's pointer emulation for us, so the core then makes the pointer from the primary
// contact), each read pass of the connection going to the core as one batch. With XInput 2 it
// also tells the pointing devices: a direct-touch device is a touch screen (and the machine a
// slate), a device named stylus, pen or eraser a pen. With a pen present it follows which device
// drives the pointer, for the pen mark.
#include <xcb/xinput.h>

#include "platform/win/x11/X11PenPointer.h"
#include "platform/win/x11/X11TouchPass.h"

namespace winsys {

class TX11Touch {
 public:
  // At connection: asks for XInput 2.2 and reads the devices; with a pen, asks for the raw
  // pointer events on the root.
  void Connect(xcb_connection_t* connection, xcb_window_t root);
  bool Available() const { return Opcode != 0; }
  const WsINPUTDEVICES& Devices() const { return Found; }
  // Asks for the touch events of one of our windows (nothing without XInput 2.2).
  void Select(xcb_connection_t* connection, xcb_window_t window) const;
  // Takes a touch event into the read pass (true: its time stamps the pass), or a raw pointer
  // event into the pen pointer, whose mark the pointer's messages carry from now on.
  bool Take(const xcb_generic_event_t& event);
  // Ends a read pass: what it took goes out as one batch, stamped time.
  void EndPass(uint64_t time);

 private:
  uint8_t Opcode = 0;  // the extension's, or 0 without XInput 2.2
  WsINPUTDEVICES Found{};
  TX11TouchPass Pass;
  TX11PenPointer Pen;
};

}  // namespace winsys
