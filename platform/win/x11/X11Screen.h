#pragma once
// The screen as the X server describes it.
#include <xcb/xcb.h>

#include "platform/win/WinSys.h"

namespace winsys {

// Desktop size, Xft.dpi (else 96), RandR 1.5 monitors with their raw densities, the work area
// from _NET_WORKAREA, the refresh from the current mode's timings, and the compositor (on when
// _NET_WM_CM_S<n> has an owner; it reports no timing).
void ReadX11Screen(xcb_connection_t* connection, const xcb_screen_t& screen, int screenNumber, WsSCREEN& facts);

}  // namespace winsys
