#pragma once
// The pixel format of the screen's root visual, the one our windows are made with.
#include <xcb/xcb.h>

#include "platform/win/x11/X11PixelFormat.h"

namespace winsys {

// Reads depth, masks, bits per pixel, scanline pad and byte order off the server. An indexed
// visual's cells are allocated read-only in the default colormap; a cell the colormap has no room
// for takes the nearest colour it holds.
TPixelFormat ReadPixelFormat(xcb_connection_t* connection, const xcb_screen_t& screen);

}  // namespace winsys
