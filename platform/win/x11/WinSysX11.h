#pragma once
// What the X11 backend adds to the window system's interface.
#include "platform/win/WinSys.h"

#ifdef __cplusplus
extern "C" {
#endif

// The X window id behind a real window of ours (a top-level, popup or embedded child), or 0.
// Every request made so far is flushed and a round trip completed first, so another X connection
// handed the id finds the window there.
WINSYS_API uint32_t WinSysX11WindowId(WsHWND hwnd);

#ifdef __cplusplus
}
#endif
