#pragma once
// The X11 backend: one xcb connection per process, opened at the first real window shown or
// embedded (or when asked). Only top-levels, popups and embedded windows become X windows, a
// top-level or popup when it is first shown; the core composes
// everything inside them into their store, and a paint is presented with one put.
// X11Backend.cpp connects, keeps the real windows and presents; X11Events.cpp takes the
// events in; X11Touch.cpp takes touch; X11Cursors.cpp realises cursors and moves the pointer; X11Foreign.cpp watches the
// windows we are embedded in and sends them keys; X11SizeHints.cpp tells embedders our size.
#include <xcb/render.h>
#include <xcb/xcb.h>
#include <xcb/xcb_cursor.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

#include "platform/win/Backend_p.h"
#include "platform/win/Region_p.h"
#include "platform/win/x11/X11Keys.h"
#include "platform/win/x11/X11PixelFormat.h"
#include "platform/win/x11/X11ServerClock.h"
#include "platform/win/x11/X11Touch.h"

namespace winsys {

struct TCursorPicture;

class TX11Backend final : public TBackend {
 public:
  WsBackend Kind() const override { return WsBackendX11; }
  bool ManualClock() const override { return false; }
  bool OpenDisplay() override;
  WsDisplayStatus DisplayStatus() const override;
  int ConnectionFd() const override;
  void Drain() override;
  void ReadScreen(WsSCREEN& screen) const override;
  bool WatchForeignWindow(uint64_t id, WsPOINT& screenOrigin) override;

  void RealWindowChanged(TWindow& window) override;
  void RealWindowDestroyed(TWindow& window) override;
  void Present(TWindow& window, const WsRECT& area) override;

  void CursorCreated(WsHCURSOR, const WsCURSORINFO&) override {}
  void CursorDestroyed(WsHCURSOR cursor) override;
  void CursorSet(WsHWND over, WsHCURSOR cursor) override;
  void PointerShown(int32_t count) override;
  void PointerClipped(const WsRECT*) override {}
  void PointerWarped(WsPOINT point) override;
  bool InputGrabbed(WsHWND hwnd) override;
  void InputUngrabbed() override;
  void FocusChanged(WsHWND focus) override;

  void ResolutionChanged(bool, uint32_t) override {}
  void RecordDebugLine(const char*) override {}
  void ForeignMessage(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) override;
  void DropFinished(uint32_t) override {}

  // Presenting without MIT-SHM, for the benchmark and for servers that lack it.
  void AllowShm(bool allowed);
  // The X window behind a real window of ours, or 0, after a flush and a round trip.
  xcb_window_t PublishedId(WsHWND hwnd);
  // The window's normal size hints (X11SizeHints.cpp); false when it is not on the server.
  bool SetFixedSize(WsHWND hwnd, int32_t width, int32_t height);

 private:
  struct TXWindow {
    xcb_window_t Id = 0;
    int32_t X = 0, Y = 0;  // a top-level's place as last asked for or reported
    int32_t Width = 0, Height = 0;
    bool Mapped = false;
    bool Reparented = false;  // a window manager's frame holds it: its events are frame-relative
    bool Argb = false;        // made on the 32-bit visual: the store's pixels go out as they are
    bool Shaped = false;      // a bounding shape was sent: SentShape
    bool ClickThrough = false;  // an empty input shape was sent
    bool Embedded = false;      // a child of another program's window
    bool KeysSelected = false;
    TRegion SentShape;
    uint32_t ShmSegment = 0;  // 0: none attached
    int ShmId = -1;
    void* ShmPixels = nullptr;
    size_t ShmBytes = 0;
  };
  // What our windows listen to; keys only where `keys`.
  static uint32_t EventMask(bool keys);
  // Under Lock. Before a press in an embedded window that hears no keys: which side's Shift, Ctrl
  // and Alt are held, off the keyboard itself (a knob jumps on a right-Ctrl click).
  void ReadSideKeysFor(xcb_window_t id);
  // Under Lock. retry: try even when the last attempt failed a moment ago.
  bool Connect(bool retry);
  static std::string DisplayName();
  void Connected();  // after Connect, outside Lock
  bool Checked(xcb_void_cookie_t cookie, const char* what);
  xcb_atom_t Atom(const char* name);
  // STRING for plain ASCII, else UTF8_STRING: the type WM_NAME is written with.
  xcb_atom_t PlainTextType(const std::string& text) const;
  void PutPixels(TXWindow& xwindow, const TWindow& window, const WsRECT& area);
  bool EnsureShm(TXWindow& xwindow, size_t bytes);
  void ReleaseShm(TXWindow& xwindow);
  // Events (X11Events.cpp).
  void SyncServerTime();
  void HandleEvent(const xcb_generic_event_t& event);
  WsHWND HandleOf(xcb_window_t id) const;
  // Tells the books where the server has one of our windows, from a pointer event's coordinates.
  void SeenAt(xcb_window_t id, int32_t x, int32_t y) const;
  // Cursors (X11Cursors.cpp).
  void FindArgbFormat();
  // The 32-bit TrueColor visual whose alpha is the byte above red, green and blue.
  void FindArgbVisual();
  xcb_cursor_t MakeImageCursor(const TCursorPicture& picture);

  mutable std::recursive_mutex Lock;
  xcb_connection_t* Connection = nullptr;
  WsDisplayStatus Status = WsDisplayNone;
  uint64_t LastAttempt = 0;  // our clock (ms) at the last attempt to connect; 0: none yet
  uint32_t Losses = 0;
  xcb_screen_t* Screen = nullptr;
  xcb_gcontext_t Gc = 0;
  TPixelFormat Format;  // the root visual's, which every window of ours has but the ARGB ones
  // The screen's 32-bit visual with alpha (0: none), its colormap, and a context for windows of
  // that depth (made with the first one).
  xcb_visualid_t ArgbVisual = 0;
  xcb_colormap_t ArgbColormap = 0;
  xcb_gcontext_t ArgbGc = 0;
  bool ShmAllowed = true;
  bool ShmPresent = false;
  xcb_atom_t WmProtocols = 0, WmDeleteWindow = 0, NetWmName = 0, Utf8String = 0, NetWmOpacity = 0;
  xcb_atom_t MotifWmHints = 0, NetWmWindowType = 0, NetWmWindowTypePopupMenu = 0;
  bool ShapePresent = false;
  // The window's shape, and no input at all for a click-through window.
  void ApplyShapes(const TWindow& Window, TXWindow& XWindow);
  // A focus change of a top-level seen while draining: the program's activation, told after the
  // lock is let go (-1: none).
  int PendingActivation = -1;
  WsSCREEN Facts{};
  TX11Keys Keys;
  TServerClock ServerClock;
  TX11Touch Touch;
  uint64_t TouchTime = 0;  // of the read pass's latest touch event, on our clock
  xcb_cursor_context_t* CursorContext = nullptr;
  xcb_render_pictformat_t ArgbFormat = 0;             // 0: no RENDER, image cursors show the default
  std::map<WsHCURSOR, xcb_cursor_t> RealisedCursors;  // made on first use
  std::map<WsHWND, TXWindow> Windows;
  std::set<xcb_window_t> Foreign;  // other programs' windows we embed into, while they live
  WsPOINT WarpTarget{};
  bool WarpPending = false;
};

TX11Backend& X11();
void LogXError(const char* what, const xcb_generic_error_t& error);

}  // namespace winsys
