// What the X connection delivers: exposure re-presents the store, pointer, button and key events
// become our input (stamped with their server time on our clock), the window manager's close
// becomes WM_CLOSE, and destruction notices forget windows that went with another program's.
#include <sys/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "platform/win/Core_p.h"
#include "platform/win/Input_p.h"
#include "platform/win/Screen_p.h"
#include "platform/win/x11/X11Backend.h"

namespace winsys {
namespace {

uint32_t ModifiersOf(uint16_t state) {
  return (state & XCB_MOD_MASK_SHIFT ? WsMK_SHIFT : 0) | (state & XCB_MOD_MASK_CONTROL ? WsMK_CONTROL : 0) |
         (state & XCB_MOD_MASK_1 ? WsMK_ALT : 0);
}

}  // namespace

void TX11Backend::SyncServerTime() {
  // A property change on a window of our own is answered with the server's time: the one round
  // trip that sets the clock's offset before the first input arrives.
  const xcb_window_t window = xcb_generate_id(Connection);
  const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(Connection, 0, window, Screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
  xcb_change_property(Connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
  xcb_flush(Connection);
  // No window of ours exists yet, so nothing else can be waiting but errors.
  while (xcb_generic_event_t* event = xcb_wait_for_event(Connection)) {
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_PROPERTY_NOTIFY) {
      ServerClock.Map(reinterpret_cast<const xcb_property_notify_event_t*>(event)->time, NowMs());
      std::free(event);
      break;
    }
    if (type == 0) LogXError("(asynchronous)", *reinterpret_cast<const xcb_generic_error_t*>(event));
    std::free(event);
  }
  xcb_destroy_window(Connection, window);
}

void TX11Backend::Drain() {
  int lost = -1, activation = -1;
  {
    std::lock_guard lock(Lock);
    if (!Connection) return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
      HandleEvent(*event);
      std::free(event);
    }
    // One read pass of touch is one batch.
    Touch.EndPass(TouchTime);
    if (!xcb_connection_has_error(Connection)) {
      xcb_flush(Connection);
      activation = std::exchange(PendingActivation, -1);
    } else {
      lost = xcb_get_file_descriptor(Connection);
    }
  }
  // Windows hear the activation now: their handlers may call back into the backend.
  if (activation >= 0) DeliverApplicationActive(activation == 1);
  if (lost < 0) return;
  WatchConnection(lost, false);
  uint32_t loss = 0;
  {
    std::lock_guard lock(Lock);
    if (!Connection) return;  // another thread's drain saw the loss too
    // The server is gone or closed us: our windows live on in the books, shown nowhere, until
    // a window shown or embedded connects again.
    for (auto& [hwnd, xwindow] : Windows)
      if (xwindow.ShmPixels) shmdt(xwindow.ShmPixels);
    Windows.clear();
    Foreign.clear();
    RealisedCursors.clear();
    if (CursorContext) xcb_cursor_context_free(CursorContext);
    CursorContext = nullptr;
    xcb_disconnect(Connection);
    Connection = nullptr;
    Status = WsDisplayLost;
    LastAttempt = 0;
    loss = ++Losses;
  }
  const std::string line = "WinSys: the X connection was lost (display \"" + DisplayName() + "\")";
  DebugLine(line.c_str());
  AnnounceDisplayLost(loss);
}

WsHWND TX11Backend::HandleOf(xcb_window_t id) const {
  for (const auto& [hwnd, xwindow] : Windows)
    if (xwindow.Id == id) return hwnd;
  return nullptr;
}

void TX11Backend::SeenAt(xcb_window_t id, int32_t x, int32_t y) const {
  if (const WsHWND hwnd = HandleOf(id)) RealWindowSeenAt(hwnd, WsPOINT{x, y});
}

void TX11Backend::HandleEvent(const xcb_generic_event_t& event) {
  switch (event.response_type & 0x7F) {
    case 0:
      LogXError("(asynchronous)", reinterpret_cast<const xcb_generic_error_t&>(event));
      break;
    case XCB_EXPOSE: {
      const auto& expose = reinterpret_cast<const xcb_expose_event_t&>(event);
      const WsHWND hwnd = HandleOf(expose.window);
      // The store still holds the picture: it is put again, nothing is painted.
      std::lock_guard books(Books().Lock);
      if (TWindow* window = hwnd ? FindWindow(hwnd) : nullptr)
        PutPixels(Windows[hwnd], *window,
                  WsRECT{expose.x, expose.y, expose.x + expose.width, expose.y + expose.height});
      break;
    }
    case XCB_MOTION_NOTIFY: {
      const auto& motion = reinterpret_cast<const xcb_motion_notify_event_t&>(event);
      const WsPOINT at{motion.root_x, motion.root_y};
      const uint64_t time = ServerClock.Map(motion.time, NowMs());
      DeliverModifiers(ModifiersOf(motion.state));
      SeenAt(motion.event, motion.root_x - motion.event_x, motion.root_y - motion.event_y);
      if (WarpPending && at.x == WarpTarget.x && at.y == WarpTarget.y) {
        WarpPending = false;
        break;
      }
      DeliverPointerMove(at, time);
      break;
    }
    case XCB_LEAVE_NOTIFY: {
      // The pointer went to another program's window, where we hear no motion: without this
      // move the control last under it would stay hovered. Into one of our own children, or
      // for a grab, there is nothing to tell.
      const auto& leave = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
      if (leave.mode != XCB_NOTIFY_MODE_NORMAL || leave.detail == XCB_NOTIFY_DETAIL_INFERIOR) break;
      DeliverPointerMove(WsPOINT{leave.root_x, leave.root_y}, ServerClock.Map(leave.time, NowMs()));
      break;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE: {
      const auto& button = reinterpret_cast<const xcb_button_press_event_t&>(event);
      const bool down = (event.response_type & 0x7F) == XCB_BUTTON_PRESS;
      const uint64_t time = ServerClock.Map(button.time, NowMs());
      DeliverModifiers(ModifiersOf(button.state));
      if (down) ReadSideKeysFor(button.event);
      SeenAt(button.event, button.root_x - button.event_x, button.root_y - button.event_y);
      DeliverPointerMove(WsPOINT{button.root_x, button.root_y}, time);
      switch (button.detail) {
        case 1: DeliverButton(WsButtonLeft, down, time); break;
        case 2: DeliverButton(WsButtonMiddle, down, time); break;
        case 3: DeliverButton(WsButtonRight, down, time); break;
        case 8: DeliverButton(WsButtonX1, down, time); break;
        case 9: DeliverButton(WsButtonX2, down, time); break;
        case 4: case 5: case 6: case 7:
          // A notch is a press and a release; the press counts.
          if (down)
            DeliverWheel(button.detail == 4 || button.detail == 7 ? WsWHEEL_DELTA : -WsWHEEL_DELTA,
                         button.detail >= 6, time);
          break;
        default: break;
      }
      break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
      const auto& press = reinterpret_cast<const xcb_key_press_event_t&>(event);
      const bool down = (event.response_type & 0x7F) == XCB_KEY_PRESS;
      const uint64_t time = ServerClock.Map(press.time, NowMs());
      DeliverModifiers(ModifiersOf(press.state));
      const TX11Keys::TKey key = Keys.Translate(press.detail, down);
      if (key.VirtualKey)
        DeliverKey(key.VirtualKey, down, key.Character >= 0x20 ? key.Character : 0, time, key.SideKey);
      break;
    }
    case XCB_GE_GENERIC:
      if (Touch.Take(event))
        TouchTime = ServerClock.Map(reinterpret_cast<const xcb_input_touch_begin_event_t&>(event).time, NowMs());
      break;
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(event);
      if (message.type == WmProtocols && message.data.data32[0] == WmDeleteWindow)
        if (const WsHWND hwnd = HandleOf(message.window)) WsPostMessage(hwnd, WsWM_CLOSE, 0, 0);
      break;
    }
    case XCB_REPARENT_NOTIFY: {
      const auto& reparent = reinterpret_cast<const xcb_reparent_notify_event_t&>(event);
      if (const WsHWND hwnd = HandleOf(reparent.window)) Windows[hwnd].Reparented = reparent.parent != Screen->root;
      break;
    }
    case XCB_CONFIGURE_NOTIFY: {
      // Where a top-level now stands: root coordinates when the window sits on the root or the
      // window manager says so itself (a synthetic event); inside a frame the pointer events tell.
      const auto& configure = reinterpret_cast<const xcb_configure_notify_event_t&>(event);
      const WsHWND hwnd = HandleOf(configure.window);
      if (!hwnd) break;
      TXWindow& xwindow = Windows[hwnd];
      if ((event.response_type & 0x80) || !xwindow.Reparented) {
        xwindow.X = configure.x;
        xwindow.Y = configure.y;
        RealWindowSeenAt(hwnd, WsPOINT{configure.x, configure.y});
      }
      break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      // Focus moving between our own windows, or a grab's, changes nothing.
      const auto& focus = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      if (focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB ||
          focus.detail == XCB_NOTIFY_DETAIL_INFERIOR || !HandleOf(focus.event))
        break;
      PendingActivation = (event.response_type & 0x7F) == XCB_FOCUS_IN ? 1 : 0;
      break;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t destroyed = reinterpret_cast<const xcb_destroy_notify_event_t&>(event).window;
      // A window we were embedded in: its handles die on their threads, and nothing more is
      // sent to it. Ours went with it before: forget it, so no request names it again.
      if (Foreign.erase(destroyed)) {
        ForeignWindowGone(destroyed);
        break;
      }
      for (auto it = Windows.begin(); it != Windows.end(); ++it)
        if (it->second.Id == destroyed) {
          ReleaseShm(it->second);
          Windows.erase(it);
          break;
        }
      break;
    }
    default: break;
  }
}

}  // namespace winsys
