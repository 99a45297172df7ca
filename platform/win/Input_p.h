#pragma once
// Input as a backend delivers it: the core routes it (capture, hit tests, disabled and
// transparent windows), makes double-clicks and mouse-leaves, and queues it for the owner.
#include "platform/win/Core_p.h"

namespace winsys {

// The window under a screen point as routing finds it, with its hit-test answer; hit tests go
// to windows of the calling thread, others count as client.
struct THit {
  WsHWND Window = nullptr;
  int32_t Code = WsHT_NOWHERE;
};
THit Route(WsPOINT screenPoint);

// Each carries its time on our clock (ms): now for injected input, the event's own for a display's.
void DeliverPointerMove(WsPOINT screenPoint, uint64_t time);
void DeliverButton(int32_t button, bool down, uint64_t time);  // WsButton values
void DeliverWheel(int32_t delta, bool horizontal, uint64_t time);
// Keys go to the focus window, else the active one, else the capture or the window under the
// pointer. SideKey: the left or right variant of a Shift, Ctrl or Alt key (WsVK_LSHIFT …), whose own
// state is kept beside the general key's; 0 for none.
bool DeliverKey(int32_t virtualKey, bool down, uint32_t character, uint64_t time, int32_t sideKey = 0);
void DeliverModifiers(uint32_t modifiers);
// Whether the left or right Shift, Ctrl or Alt key (WsVK_LSHIFT …) is held, read off the keyboard
// where its key events do not come to us.
void DeliverSideKey(int32_t sideKey, bool down);
void DeliverExtraInfo(uintptr_t extraInfo);
void DeliverApplicationActive(bool active);

}  // namespace winsys
