// An open menu's grab of the pointer and the keyboard: owner events on, so our own windows hear
// their input as usual and presses elsewhere come to the grab window.

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/win/Core_p.h"
#include "platform/win/x11/X11Backend.h"

namespace winsys {

namespace {

// One attempt at both grabs; neither is kept unless both hold.
bool GrabBoth(xcb_connection_t* Connection, xcb_window_t Window) {
  const uint16_t pointerEvents =
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;
  auto* pointer = xcb_grab_pointer_reply(
      Connection,
      xcb_grab_pointer(Connection, 1, Window, pointerEvents, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                       XCB_NONE, XCB_CURRENT_TIME),
      nullptr);
  auto* keyboard = xcb_grab_keyboard_reply(
      Connection, xcb_grab_keyboard(Connection, 1, Window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool pointerHeld = pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS;
  const bool keyboardHeld = keyboard && keyboard->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(pointer);
  std::free(keyboard);
  if (pointerHeld && keyboardHeld) return true;
  if (pointerHeld) xcb_ungrab_pointer(Connection, XCB_CURRENT_TIME);
  if (keyboardHeld) xcb_ungrab_keyboard(Connection, XCB_CURRENT_TIME);
  xcb_flush(Connection);
  return false;
}

}  // namespace

bool TX11Backend::InputGrabbed(WsHWND hwnd) {
  using std::chrono::steady_clock;
  // Another program's grab (its own menu closing, a drag) usually ends within moments.
  const auto deadline = steady_clock::now() + std::chrono::milliseconds(200);
  for (;;) {
    {
      std::lock_guard lock(Lock);
      const auto found = Windows.find(hwnd);
      if (!Connection || found == Windows.end() || !found->second.Id) return false;
      if (GrabBoth(Connection, found->second.Id)) return true;
    }
    if (steady_clock::now() >= deadline) {
      DebugLine("WinSys: the pointer or keyboard grab was refused; the menu closes when the focus leaves");
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void TX11Backend::InputUngrabbed() {
  std::lock_guard lock(Lock);
  if (!Connection) return;
  xcb_ungrab_pointer(Connection, XCB_CURRENT_TIME);
  xcb_ungrab_keyboard(Connection, XCB_CURRENT_TIME);
  xcb_flush(Connection);
}

}  // namespace winsys
