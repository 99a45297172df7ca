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
// Presents through MIT-SHM when the server has it (the default), or with plain put-image
// requests; for measuring the two and for servers whose SHM cannot be used.
WINSYS_API void WinSysX11SetShm(bool allowed);
// Tells whoever embeds or manages the window that it keeps this one size: its normal size hints
// get base, minimum and maximum size all equal (embedding toolkits read them to size their
// socket). The window must be on the server already; false otherwise.
WINSYS_API bool WinSysX11SetFixedSize(WsHWND hwnd, int32_t width, int32_t height);

#ifdef __cplusplus
}
#endif
