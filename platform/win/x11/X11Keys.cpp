/*
 * Wraps an xkbcommon context, keymap and state read from the X server's core keyboard, and maps
 * key symbols to the program's virtual keys. Load must succeed before Translate gives anything: it
 * drops earlier objects, sets up the XKB extension, builds keymap and state, then indexes one key
 * code per virtual key for KeycodeOf. Translate both reads and advances the shared state, so
 * presses and releases must reach it in the server's order.
 */
#include "platform/win/x11/X11Keys.h"

#include <algorithm>
#include <iterator>

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/win/WinSys.h"

namespace winsys {

TX11Keys::~TX11Keys() { Release(); }

// xkb unref calls do nothing on null, so this also runs on an object never loaded; clearing the
// index makes KeycodeOf answer 0 until a new keymap is indexed.
void TX11Keys::Release() {
  xkb_state_unref(State);
  xkb_keymap_unref(Keymap);
  xkb_context_unref(Context);
  State = nullptr;
  Keymap = nullptr;
  Context = nullptr;
  std::fill(std::begin(Keycodes), std::end(Keycodes), xcb_keycode_t(0));
}

bool TX11Keys::Load(xcb_connection_t* connection) {
  Release();  // a keymap of a server before
  // Without XKB at the version xkbcommon-x11 needs, the object stays empty and Translate returns
  // empty keys.
  if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                   XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
    return false;
  Context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
  if (!Context || device < 0) return false;
  Keymap = xkb_x11_keymap_new_from_device(Context, connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS);
  // A missing keymap leaves State null, so Load reports false and the index is built only after a
  // complete load.
  State = Keymap ? xkb_x11_state_new_from_device(Keymap, connection, device) : nullptr;
  if (State) IndexKeycodes();
  return State != nullptr;
}

void TX11Keys::IndexKeycodes() {
  xkb_keymap_key_for_each(
      Keymap,
      [](xkb_keymap* keymap, xkb_keycode_t code, void* data) {
        auto* keycodes = static_cast<xcb_keycode_t*>(data);
        const xkb_keysym_t* symbols = nullptr;
        // Codes above 255 do not fit an xcb_keycode_t and are skipped, as are keys with no symbol
        // on layout 0, level 0; a Shift_L key fills both the WsVK_SHIFT and WsVK_LSHIFT slots.
        if (code > 255 || xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols) < 1) return;
        // The lowest code wins: the main block's key before a keypad's or a second one's.
        for (const int32_t virtualKey : {VirtualKeyOf(symbols[0]), SideKeyOf(symbols[0])})
          if (virtualKey && !keycodes[virtualKey]) keycodes[virtualKey] = xcb_keycode_t(code);
      },
      Keycodes);
}

xcb_keycode_t TX11Keys::KeycodeOf(int32_t virtualKey) const {
  // Zero, negative or too large virtual keys answer 0 instead of reading outside the 256-entry
  // table.
  return virtualKey > 0 && virtualKey < 256 ? Keycodes[virtualKey] : 0;
}

TX11Keys::TKey TX11Keys::Translate(xcb_keycode_t code, bool down) {
  TKey key;
  if (!State) return key;
  // The symbol follows the current modifiers, so Shift+a gives XKB_KEY_A; VirtualKeyOf folds both
  // cases to WsVK_A.
  const xkb_keysym_t keysym = xkb_state_key_get_one_sym(State, code);
  key.VirtualKey = VirtualKeyOf(keysym);
  key.SideKey = SideKeyOf(keysym);
  // The character comes from the state before this key changes it.
  if (down) key.Character = xkb_state_key_get_utf32(State, code);
  // Releases update the state too, so a released Shift stops changing later keys.
  xkb_state_update_key(State, code, down ? XKB_KEY_DOWN : XKB_KEY_UP);
  return key;
}

int32_t VirtualKeyOf(uint32_t keysym) {
  // The ranges rely on consecutive symbols and virtual keys: XKB_KEY_c gives WsVK_A + 2.
  if (keysym >= XKB_KEY_a && keysym <= XKB_KEY_z) return int32_t(WsVK_A + (keysym - XKB_KEY_a));
  if (keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z) return int32_t(WsVK_A + (keysym - XKB_KEY_A));
  if (keysym >= XKB_KEY_0 && keysym <= XKB_KEY_9) return int32_t(WsVK_0 + (keysym - XKB_KEY_0));
  if (keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F12) return int32_t(WsVK_F1 + (keysym - XKB_KEY_F1));
  switch (keysym) {
    case XKB_KEY_BackSpace: return WsVK_BACK;
    // Shift+Tab commonly yields ISO_Left_Tab, so it still names Tab.
    case XKB_KEY_Tab: case XKB_KEY_ISO_Left_Tab: return WsVK_TAB;
    case XKB_KEY_Return: case XKB_KEY_KP_Enter: return WsVK_RETURN;
    case XKB_KEY_Escape: return WsVK_ESCAPE;
    case XKB_KEY_space: return WsVK_SPACE;
    case XKB_KEY_Prior: return WsVK_PRIOR;
    case XKB_KEY_Next: return WsVK_NEXT;
    case XKB_KEY_End: return WsVK_END;
    case XKB_KEY_Home: return WsVK_HOME;
    case XKB_KEY_Left: return WsVK_LEFT;
    case XKB_KEY_Up: return WsVK_UP;
    case XKB_KEY_Right: return WsVK_RIGHT;
    case XKB_KEY_Down: return WsVK_DOWN;
    case XKB_KEY_Insert: return WsVK_INSERT;
    case XKB_KEY_Delete: return WsVK_DELETE;
    case XKB_KEY_Shift_L: case XKB_KEY_Shift_R: return WsVK_SHIFT;
    case XKB_KEY_Control_L: case XKB_KEY_Control_R: return WsVK_CONTROL;
    case XKB_KEY_Alt_L: case XKB_KEY_Alt_R: return WsVK_MENU;
    default: return 0;
  }
}

int32_t SideKeyOf(uint32_t keysym) {
  switch (keysym) {
    case XKB_KEY_Shift_L: return WsVK_LSHIFT;
    case XKB_KEY_Shift_R: return WsVK_RSHIFT;
    case XKB_KEY_Control_L: return WsVK_LCONTROL;
    case XKB_KEY_Control_R: return WsVK_RCONTROL;
    case XKB_KEY_Alt_L: return WsVK_LMENU;
    case XKB_KEY_Alt_R: return WsVK_RMENU;
    default: return 0;
  }
}

}  // namespace winsys
