// Other programs' windows we are embedded in. Wrapping one checks that it exists and watches it
// for destruction; keys sent to its handle go out to it as X key events, as if typed there. Our
// windows inside one listen to keys only while our focus is in them.
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/Core_p.h"
#include "platform/win/Input_p.h"
#include "platform/win/x11/X11Backend.h"

namespace winsys {
namespace {

// WsGetKeyState reports a held key as a negative value.
bool Held(int32_t virtualKey) { return WsGetKeyState(virtualKey) < 0; }

}  // namespace

// Ids above 32 bits cannot be X windows. A round trip checks that the window exists; then
// structure events are selected on it so its DestroyNotify reaches HandleEvent, which drops it
// from Foreign.
bool TX11Backend::WatchForeignWindow(uint64_t id, WsPOINT& screenOrigin) {
  if (id > UINT32_MAX || !OpenDisplay()) return false;
  std::lock_guard lock(Lock);
  const xcb_window_t window = xcb_window_t(id);
  xcb_generic_error_t* error = nullptr;
  xcb_get_window_attributes_reply_t* attributes =
      xcb_get_window_attributes_reply(Connection, xcb_get_window_attributes(Connection, window), &error);
  if (error) {
    LogXError("GetWindowAttributes (the window to embed into)", *error);
    std::free(error);
    std::free(attributes);
    return false;
  }
  // Event selection is per client: ours adds to the owner's and takes nothing from it.
  const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  std::free(attributes);
  if (!Checked(xcb_change_window_attributes_checked(Connection, window, XCB_CW_EVENT_MASK, &mask),
               "ChangeWindowAttributes (watching the window to embed into)"))
    return false;
  // screenOrigin is left as it was when the translation gets no reply.
  xcb_translate_coordinates_reply_t* place = xcb_translate_coordinates_reply(
      Connection, xcb_translate_coordinates(Connection, window, Screen->root, 0, 0), nullptr);
  if (place) screenOrigin = WsPOINT{place->dst_x, place->dst_y};
  std::free(place);
  // Listed only once watched: ForeignMessage sends keys only to windows in Foreign.
  Foreign.insert(window);
  return true;
}

uint32_t TX11Backend::EventMask(bool keys) {
  return XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
         XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
         XCB_EVENT_MASK_FOCUS_CHANGE | (keys ? XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE : 0);
}

// Embedded windows hear keys only while the focus is on them or inside them. The list is taken
// under Lock, containment is asked outside it, and each handle is looked up again afterwards since
// it may have gone meanwhile; a window whose selection already matches gets no request.
void TX11Backend::FocusChanged(WsHWND focus) {
  std::vector<WsHWND> embedded;
  {
    std::lock_guard lock(Lock);
    for (const auto& [handle, xwindow] : Windows)
      if (xwindow.Embedded && xwindow.Id) embedded.push_back(handle);
  }
  // Asked outside Lock: the window books have a lock of their own.
  std::vector<bool> holds(embedded.size());
  // With no focus at all, holds is false for every window, so each embedded window stops hearing
  // keys.
  for (size_t index = 0; index < embedded.size(); ++index)
    holds[index] = focus && (focus == embedded[index] || WsIsChild(embedded[index], focus));
  std::lock_guard lock(Lock);
  if (!Connection) return;
  for (size_t index = 0; index < embedded.size(); ++index) {
    const auto found = Windows.find(embedded[index]);
    if (found == Windows.end() || !found->second.Id || found->second.KeysSelected == holds[index]) continue;
    found->second.KeysSelected = holds[index];
    const uint32_t mask = EventMask(holds[index]);
    xcb_change_window_attributes(Connection, found->second.Id, XCB_CW_EVENT_MASK, &mask);
  }
  xcb_flush(Connection);
}

// Runs with Lock held, and only for windows not hearing keys. The keymap is a bitmap of keycodes,
// eight per byte: keycode 37 reads bit 5 of byte 4.
void TX11Backend::ReadSideKeysFor(xcb_window_t id) {
  const auto found = Windows.find(HandleOf(id));
  if (found == Windows.end() || found->second.KeysSelected) return;
  xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(Connection, xcb_query_keymap(Connection), nullptr);
  if (!keymap) return;
  for (const int32_t side : {WsVK_LSHIFT, WsVK_RSHIFT, WsVK_LCONTROL, WsVK_RCONTROL, WsVK_LMENU, WsVK_RMENU})
    if (const xcb_keycode_t code = Keys.KeycodeOf(side)) DeliverSideKey(side, keymap->keys[code / 8] >> (code % 8) & 1);
  std::free(keymap);
}

// Only key messages go out. The modifier state is read from our key state before Lock is taken,
// and a SYS message always carries Mod1.
void TX11Backend::ForeignMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM) {
  const bool press = message == WsWM_KEYDOWN || message == WsWM_SYSKEYDOWN;
  if (!press && message != WsWM_KEYUP && message != WsWM_SYSKEYUP) return;
  const bool system = message == WsWM_SYSKEYDOWN || message == WsWM_SYSKEYUP;
  const uint64_t id = WsGetForeignId(hwnd);
  const uint16_t state = uint16_t((Held(WsVK_SHIFT) ? XCB_MOD_MASK_SHIFT : 0) |
                                  (Held(WsVK_CONTROL) ? XCB_MOD_MASK_CONTROL : 0) |
                                  (system || Held(WsVK_MENU) ? XCB_MOD_MASK_1 : 0));
  std::lock_guard lock(Lock);
  const xcb_keycode_t code = Keys.KeycodeOf(int32_t(wParam));
  // Nothing goes out for a key with no keycode or a window no longer watched.
  if (!Connection || !code || !Foreign.contains(xcb_window_t(id))) return;
  xcb_key_press_event_t event;
  // Fields not set below, such as event_x and event_y, stay zero.
  std::memset(&event, 0, sizeof event);
  event.response_type = press ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
  event.detail = code;
  // Stamped with the latest server time this connection has seen.
  event.time = ServerClock.LastServerTime();
  event.root = Screen->root;
  event.event = xcb_window_t(id);
  event.child = XCB_NONE;
  const WsPOINT pointer = PointerPosition();
  event.root_x = int16_t(pointer.x);
  event.root_y = int16_t(pointer.y);
  event.state = state;
  event.same_screen = 1;
  // Propagated, so the program's toolkit hears it where it listens for keys.
  xcb_send_event(Connection, 1, event.event, press ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
                 reinterpret_cast<const char*>(&event));
  xcb_flush(Connection);
}

}  // namespace winsys
