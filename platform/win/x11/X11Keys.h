#pragma once
// Keys through xkbcommon: the server's keymap turns key codes into key symbols and characters,
// and key symbols name our virtual keys.
#include <xcb/xcb.h>

#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace winsys {

class TX11Keys {
 public:
  ~TX11Keys();
  // Loads the core keyboard's keymap (again after a new connection); false leaves keys
  // undelivered.
  bool Load(xcb_connection_t* connection);
  struct TKey {
    int32_t VirtualKey = 0;  // 0: none of ours
    uint32_t Character = 0;  // UTF-32, 0 for none
    int32_t SideKey = 0;     // WsVK_LCONTROL, WsVK_RCONTROL … for the modifier keys; 0 for others
  };
  // Updates the state with a press or release and answers what it means.
  TKey Translate(xcb_keycode_t code, bool down);
  // The key code that types a virtual key on its own (first level, first layout), a side key's
  // (WsVK_LSHIFT …) included; 0 for none.
  xcb_keycode_t KeycodeOf(int32_t virtualKey) const;

 private:
  void IndexKeycodes();
  void Release();
  xcb_keycode_t Keycodes[256] = {};  // by virtual key
  xkb_context* Context = nullptr;
  xkb_keymap* Keymap = nullptr;
  xkb_state* State = nullptr;
};

// The virtual key a key symbol names (letters and digits as their capitals, the named keys as
// theirs); 0 for none.
int32_t VirtualKeyOf(uint32_t keysym);
// The left or right virtual key of a Shift, Ctrl or Alt key symbol; 0 for other symbols.
int32_t SideKeyOf(uint32_t keysym);

}  // namespace winsys
