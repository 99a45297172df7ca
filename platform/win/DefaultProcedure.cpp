// The default window procedure: every role a window leaves to the system.
#include "platform/win/Core_p.h"

using namespace winsys;

namespace {

// Maps a sizing-edge hit code to the cursor id for that edge. Opposite edges share a cursor; for
// example, left and right both give the west-east size cursor. Any other hit gives 0, which
// SetCursor reads as "not an edge".
int32_t EdgeRole(int32_t hit) {
  switch (hit) {
    case WsHT_LEFT:
    case WsHT_RIGHT: return WsIDC_SIZEWE;
    case WsHT_TOP:
    case WsHT_BOTTOM: return WsIDC_SIZENS;
    case WsHT_TOPLEFT:
    case WsHT_BOTTOMRIGHT: return WsIDC_SIZENWSE;
    case WsHT_TOPRIGHT:
    case WsHT_BOTTOMLEFT: return WsIDC_SIZENESW;
    default: return 0;
  }
}

// lParam carries screen coordinates, so they are converted to client coordinates before testing.
// The result is only ever client or nowhere, never an edge code.
WsLRESULT HitTest(WsHWND hwnd, WsLPARAM lParam) {
  WsPOINT point{WsGET_X_LPARAM(lParam), WsGET_Y_LPARAM(lParam)};
  WsScreenToClient(hwnd, &point);
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  // A handle missing from the books counts as nowhere rather than failing.
  if (!window) return WsHT_NOWHERE;
  const WsRECT client = window->ClientRect();
  // The client rectangle is taken to start at 0,0, so only its right and bottom are compared. A
  // shaped window also needs the point inside its shape.
  const bool inside = point.x >= 0 && point.y >= 0 && point.x < client.right && point.y < client.bottom &&
                      (!window->HasShape || window->Shape.Contains(point.x, point.y));
  return inside ? WsHT_CLIENT : WsHT_NOWHERE;
}

// The parent decides first; then a client hit takes the class cursor, an edge its size cursor.
WsLRESULT SetCursor(WsHWND hwnd, WsLPARAM lParam) {
  // The hit code is the low 16 bits of lParam. It is sign-extended through int16_t so that
  // negative codes keep their value.
  const int32_t hit = int16_t(uint32_t(lParam) & 0xFFFF);
  if (const WsHWND parent = WsGetParent(hwnd))
    if (WsSendMessage(parent, WsWM_SETCURSOR, WsWPARAM(hwnd), lParam)) return 1;
  // A client hit with no class cursor returns 0 and leaves the cursor as it was.
  if (hit == WsHT_CLIENT) {
    WsHCURSOR cursor = nullptr;
    {
      // The lock is scoped to the lookup, so WsSetCursor runs without it held.
      std::lock_guard lock(Books().Lock);
      TWindow* window = FindWindow(hwnd);
      if (window && window->Class) cursor = window->Class->Cursor;
    }
    if (!cursor) return 0;
    WsSetCursor(cursor);
    return 1;
  }
  if (const int32_t role = EdgeRole(hit)) {
    WsSetCursor(WsLoadCursor(role));
    return 1;
  }
  return 0;
}

// Wheel and context-menu messages are passed up to the parent. A top-level window returns 0.
WsLRESULT ToParent(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  const WsHWND parent = WsGetParent(hwnd);
  return parent ? WsSendMessage(parent, message, wParam, lParam) : 0;
}

}  // namespace

extern "C" {

WsLRESULT WsDefWindowProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  switch (message) {
    case WsWM_NCHITTEST: return HitTest(hwnd, lParam);
    case WsWM_SETCURSOR: return SetCursor(hwnd, lParam);
    case WsWM_MOUSEWHEEL:
    case WsWM_MOUSEHWHEEL:
    case WsWM_CONTEXTMENU: return ToParent(hwnd, message, wParam, lParam);
    // A right-button release becomes WM_CONTEXTMENU, sent to the same window. wParam is the window
    // itself and the point is converted from client to screen coordinates. If the window leaves
    // that message to the default procedure too, it goes on to the parent.
    case WsWM_RBUTTONUP: {
      WsPOINT point{WsGET_X_LPARAM(lParam), WsGET_Y_LPARAM(lParam)};
      WsClientToScreen(hwnd, &point);
      WsSendMessage(hwnd, WsWM_CONTEXTMENU, WsWPARAM(hwnd), WsMAKELPARAM(point.x, point.y));
      return 0;
    }
    case WsWM_PAINT: {
      WsPAINTSTRUCT paint;
      // EndPaint is called only when BeginPaint succeeded, so the two always come as a pair.
      if (WsBeginPaint(hwnd, &paint)) WsEndPaint(hwnd, &paint);
      return 0;
    }
    case WsWM_CLOSE: WsDestroyWindow(hwnd); return 0;
    // The touch or gesture handle in lParam is closed here, so one left to the default procedure
    // does not stay open.
    case WsWM_TOUCH: WsCloseTouchInputHandle(reinterpret_cast<WsHTOUCHINPUT>(lParam)); return 0;
    case WsWM_GESTURE: WsCloseGestureInfoHandle(reinterpret_cast<WsHGESTUREINFO>(lParam)); return 0;
    default: return 0;
  }
}

}  // extern "C"
