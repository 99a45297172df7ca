// The normal size hints of our real windows, written with the ICCCM helpers.
#include <xcb/xcb_icccm.h>

#include "platform/win/Core_p.h"
#include "platform/win/x11/WinSysX11.h"
#include "platform/win/x11/X11Backend.h"

namespace winsys {

// Pins the window to one size by giving WM_NORMAL_HINTS the same base, minimum and maximum size;
// the window manager enforces it. The lock covers both the lookup and the write, so the window
// stays in Windows between them. Returns false without a connection or for an unknown handle.
bool TX11Backend::SetFixedSize(WsHWND hwnd, int32_t width, int32_t height) {
  std::lock_guard lock(Lock);
  auto found = Windows.find(hwnd);
  if (!Connection || found == Windows.end()) return false;
  xcb_size_hints_t hints{};
  xcb_icccm_size_hints_set_base_size(&hints, width, height);
  xcb_icccm_size_hints_set_min_size(&hints, width, height);
  xcb_icccm_size_hints_set_max_size(&hints, width, height);
  xcb_icccm_set_wm_normal_hints(Connection, found->second.Id, &hints);
  // Requests are buffered by xcb, so this flush sends the property now.
  xcb_flush(Connection);
  return true;
}

}  // namespace winsys

using namespace winsys;

extern "C" bool WinSysX11SetFixedSize(WsHWND hwnd, int32_t width, int32_t height) {
  // The checks run in this order: backend first, then sizes below 1, then the handle. Each failure
  // records its own error code.
  if (Backend().Kind() != WsBackendX11) return Fail(WsERROR_NOT_SUPPORTED, "WinSysX11SetFixedSize"), false;
  if (width < 1 || height < 1) return Fail(WsERROR_INVALID_PARAMETER, "WinSysX11SetFixedSize"), false;
  if (!X11().SetFixedSize(hwnd, width, height)) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WinSysX11SetFixedSize"), false;
  return true;
}
