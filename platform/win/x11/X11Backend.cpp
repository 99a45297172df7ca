#include "platform/win/x11/X11Backend.h"

#include "platform/win/x11/WinSysX11.h"
#include "platform/win/x11/X11Screen.h"
#include "platform/win/x11/X11Visual.h"

#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shape.h>
#include <xcb/shm.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/Core_p.h"
#include "platform/win/Input_p.h"
#include "platform/win/Screen_p.h"

namespace winsys {

TX11Backend& X11() {
  // Never destroyed, like the books: threads may still present at exit.
  static auto* backend = new TX11Backend;
  return *backend;
}

TBackend& X11Backend() { return X11(); }

void LogXError(const char* what, const xcb_generic_error_t& error) {
  char line[160];
  std::snprintf(line, sizeof line, "WinSys: X request %s failed (error %u, major %u, minor %u)", what,
                error.error_code, error.major_code, error.minor_code);
  DebugLine(line);
}

bool TX11Backend::Checked(xcb_void_cookie_t cookie, const char* what) {
  if (xcb_generic_error_t* error = xcb_request_check(Connection, cookie)) {
    LogXError(what, *error);
    std::free(error);
    return false;
  }
  return true;
}

xcb_atom_t TX11Backend::Atom(const char* name) {
  xcb_intern_atom_reply_t* reply =
      xcb_intern_atom_reply(Connection, xcb_intern_atom(Connection, 0, uint16_t(std::strlen(name)), name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

bool TX11Backend::Connect(bool retry) {
  if (Connection) return true;
  // Without a server every shown window would try again: at most every quarter second, unless
  // asked outright (opening the display, embedding).
  const uint64_t now = NowMs();
  if (!retry && LastAttempt && now - LastAttempt < 250) return false;
  LastAttempt = now;
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    if (Status != WsDisplayUnreachable) {
      const std::string line = "WinSys: cannot open the X display \"" + DisplayName() + "\"";
      DebugLine(line.c_str());
    }
    if (Status != WsDisplayLost) Status = WsDisplayUnreachable;
    return false;
  }
  Status = WsDisplayOpen;
  ServerClock = TServerClock{};  // another server, another clock
  Connection = connection;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int skip = 0; skip < screenNumber && screens.rem; ++skip) xcb_screen_next(&screens);
  Screen = screens.data;
  Format = ReadPixelFormat(connection, *Screen);
  Gc = xcb_generate_id(connection);
  Checked(xcb_create_gc_checked(connection, Gc, Screen->root, 0, nullptr), "CreateGC");
  WmProtocols = Atom("WM_PROTOCOLS");
  WmDeleteWindow = Atom("WM_DELETE_WINDOW");
  NetWmName = Atom("_NET_WM_NAME");
  Utf8String = Atom("UTF8_STRING");
  NetWmOpacity = Atom("_NET_WM_WINDOW_OPACITY");
  MotifWmHints = Atom("_MOTIF_WM_HINTS");
  NetWmWindowType = Atom("_NET_WM_WINDOW_TYPE");
  NetWmWindowTypePopupMenu = Atom("_NET_WM_WINDOW_TYPE_POPUP_MENU");
  const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
  ShapePresent = shape && shape->present;
  const xcb_query_extension_reply_t* shm = xcb_get_extension_data(connection, &xcb_shm_id);
  ShmPresent = shm && shm->present;
  if (const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(connection, &xcb_xfixes_id);
      fixes && fixes->present)
    std::free(xcb_xfixes_query_version_reply(connection, xcb_xfixes_query_version(connection, 4, 0), nullptr));
  if (xcb_cursor_context_new(connection, Screen, &CursorContext) < 0) CursorContext = nullptr;
  FindArgbFormat();
  FindArgbVisual();
  if (!Keys.Load(connection)) DebugLine("WinSys: no XKB keymap; keys are not delivered");
  Touch.Connect(connection, Screen->root);
  ReadX11Screen(connection, *Screen, screenNumber, Facts);
  Facts.input = Touch.Devices();
  SyncServerTime();
  return true;
}

bool TX11Backend::OpenDisplay() {
  bool opened = false;
  {
    std::lock_guard lock(Lock);
    if (Connection) return true;
    opened = Connect(true);
  }
  if (!opened) return false;
  Connected();
  return true;
}

void TX11Backend::Connected() {
  WatchConnection(ConnectionFd(), true);
  // The screen is real now: every top-level and listener hears of it.
  AnnounceDisplayChange();
}

WsDisplayStatus TX11Backend::DisplayStatus() const {
  std::lock_guard lock(Lock);
  return Status;
}

std::string TX11Backend::DisplayName() {
  const char* display = std::getenv("DISPLAY");
  return display ? display : "";
}

int TX11Backend::ConnectionFd() const {
  std::lock_guard lock(Lock);
  return Connection ? xcb_get_file_descriptor(Connection) : -1;
}

void TX11Backend::ReadScreen(WsSCREEN& screen) const {
  std::lock_guard lock(Lock);
  if (Connection) {
    screen = Facts;
  } else {
    WinSysHeadlessDefaultScreen(&screen);
    screen.provisional = true;
  }
}

xcb_window_t TX11Backend::PublishedId(WsHWND hwnd) {
  std::lock_guard lock(Lock);
  auto found = Windows.find(hwnd);
  if (!Connection || found == Windows.end()) return 0;
  std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  return found->second.Id;
}

xcb_atom_t TX11Backend::PlainTextType(const std::string& text) const {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
  return ascii ? xcb_atom_t(XCB_ATOM_STRING) : Utf8String;
}

void TX11Backend::RealWindowChanged(TWindow& window) {
  bool announce = false;
  {
    std::lock_guard lock(Lock);
    // A top-level or popup stays ours until it is first shown: a form that only carries a panel
    // for pictures never needs the server. Embedded windows are on the server at once.
    const bool embedded = window.Kind == WsKindChild;
    if (!embedded && !(window.Style & WsWS_VISIBLE) && !Windows.contains(window.Handle)) return;
    if (!Connection) {
      if (!Connect(false)) return;
      announce = true;
    }
    TXWindow& xwindow = Windows[window.Handle];
    const int32_t width = std::max(1, window.Width()), height = std::max(1, window.Height());
    if (!xwindow.Id) {
      xcb_window_t parent = Screen->root;
      WsPOINT at{window.Rect.left, window.Rect.top};
      if (window.Kind == WsKindChild && window.Parent && window.Parent->Kind == WsKindForeign) {
        parent = xcb_window_t(window.Parent->ForeignId);
        // The window we were embedded in is gone (our X window went with it): nothing to show.
        if (!Foreign.contains(parent)) {
          Windows.erase(window.Handle);
          return;
        }
      }
      xwindow.Id = xcb_generate_id(Connection);
      // While a compositing manager runs, our own top-levels and popups take the 32-bit visual,
      // so premultiplied pixels show translucent; the root visual otherwise.
      xwindow.Argb = ArgbVisual && Facts.compositor.active && parent == Screen->root;
      // A window embedded in another program's takes keys only while the focus is in it: the
      // host's toolkit hears every other key as if our window were not there. Toolkits that read
      // the keyboard through XInput 2 drop the key events a client sends them, so passing keys
      // on is not enough.
      xwindow.Embedded = parent != Screen->root;
      xwindow.KeysSelected = !xwindow.Embedded;
      const uint8_t depth = xwindow.Argb ? 32 : Screen->root_depth;
      const xcb_visualid_t visual = xwindow.Argb ? ArgbVisual : Screen->root_visual;
      const xcb_colormap_t colormap = xwindow.Argb ? ArgbColormap : Screen->default_colormap;
      // Border and colormap given, not copied from the parent: a host's window may have another
      // visual (toolkits pick a 32-bit one), and copying from it then fails with BadMatch.
      const uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT |
                            XCB_CW_EVENT_MASK | XCB_CW_COLORMAP;
      const uint32_t values[] = {
          XCB_BACK_PIXMAP_NONE, 0, window.Kind == WsKindPopup ? 1u : 0u,
          EventMask(xwindow.KeysSelected), colormap};
      if (!Checked(xcb_create_window_checked(Connection, depth, xwindow.Id, parent, int16_t(at.x), int16_t(at.y),
                                             uint16_t(width), uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                                             visual, mask, values),
                   "CreateWindow")) {
        Windows.erase(window.Handle);
        return;
      }
      if (xwindow.Argb && !ArgbGc) {
        ArgbGc = xcb_generate_id(Connection);
        Checked(xcb_create_gc_checked(Connection, ArgbGc, xwindow.Id, 0, nullptr), "CreateGC");
      }
      xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, WmProtocols, XCB_ATOM_ATOM, 32, 1,
                          &WmDeleteWindow);
      Touch.Select(Connection, xwindow.Id);
      // Instance and class name, each ended by a zero: how tools find our windows.
      static constexpr char WindowClass[] = "stervane\0Stervane";
      xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                          sizeof WindowClass, WindowClass);
      // Our popups are the framework's menu levels.
      if (window.Kind == WsKindPopup)
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, NetWmWindowType, XCB_ATOM_ATOM, 32, 1,
                            &NetWmWindowTypePopupMenu);
      if (window.Kind == WsKindTopLevel && (window.ExStyle & WsWS_EX_OWNFRAME)) {
        // The program draws its own frame and moves and sizes the window itself, so a window
        // manager adds no decorations (flags: decorations given; decorations: none).
        const uint32_t hints[] = {2, 0, 0, 0, 0};
        xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, MotifWmHints, MotifWmHints, 32, 5, hints);
      }
      xwindow.X = at.x;
      xwindow.Y = at.y;
      xwindow.Width = width;
      xwindow.Height = height;
    } else {
      // Configure requests for what the program changed: the size, and a top-level's place.
      uint16_t mask = 0;
      uint32_t values[4];
      int count = 0;
      const bool moved = (window.Kind == WsKindTopLevel || window.Kind == WsKindPopup) &&
                         (xwindow.X != window.Rect.left || xwindow.Y != window.Rect.top);
      if (moved) {
        mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
        values[count++] = uint32_t(window.Rect.left);
        values[count++] = uint32_t(window.Rect.top);
        xwindow.X = window.Rect.left;
        xwindow.Y = window.Rect.top;
      }
      if (xwindow.Width != width || xwindow.Height != height) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        values[count++] = uint32_t(width);
        values[count++] = uint32_t(height);
        xwindow.Width = width;
        xwindow.Height = height;
      }
      if (mask) xcb_configure_window(Connection, xwindow.Id, mask, values);
    }
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, NetWmName, Utf8String, 8,
                        uint32_t(window.Title.size()), window.Title.data());
    xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, XCB_ATOM_WM_NAME, PlainTextType(window.Title),
                        8, uint32_t(window.Title.size()), window.Title.data());
    if (window.Alpha < 255) {
      const uint32_t opacity = uint32_t(window.Alpha) * 0x01010101u;
      xcb_change_property(Connection, XCB_PROP_MODE_REPLACE, xwindow.Id, NetWmOpacity, XCB_ATOM_CARDINAL, 32, 1,
                          &opacity);
    } else {
      xcb_delete_property(Connection, xwindow.Id, NetWmOpacity);
    }
    ApplyShapes(window, xwindow);
    const bool shown = (window.Style & WsWS_VISIBLE) != 0;
    if (shown != xwindow.Mapped) {
      if (shown)
        xcb_map_window(Connection, xwindow.Id);
      else
        xcb_unmap_window(Connection, xwindow.Id);
      xwindow.Mapped = shown;
    }
    xcb_flush(Connection);
  }
  if (announce) Connected();
}

void TX11Backend::ApplyShapes(const TWindow& Window, TXWindow& XWindow) {
  if (!ShapePresent) return;
  // Every change of the window comes here (a fading window's alpha each frame): an unchanged
  // shape is not sent again.
  if (Window.HasShape && !(XWindow.Shaped && Window.Shape.Equals(XWindow.SentShape))) {
    std::vector<xcb_rectangle_t> rectangles;
    for (const WsRECT& r : Window.Shape.Rects())
      rectangles.push_back({int16_t(r.left), int16_t(r.top), uint16_t(r.right - r.left), uint16_t(r.bottom - r.top)});
    xcb_shape_rectangles(Connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XCB_CLIP_ORDERING_YX_BANDED, XWindow.Id,
                         0, 0, uint32_t(rectangles.size()), rectangles.data());
    XWindow.Shaped = true;
    XWindow.SentShape = Window.Shape;
  } else if (!Window.HasShape && XWindow.Shaped) {
    xcb_shape_mask(Connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, XWindow.Id, 0, 0, XCB_NONE);
    XWindow.Shaped = false;
  }
  const bool clickThrough = (Window.ExStyle & WsWS_EX_TRANSPARENT) != 0;
  if (clickThrough == XWindow.ClickThrough) return;
  if (clickThrough)
    xcb_shape_rectangles(Connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, XWindow.Id, 0, 0,
                         0, nullptr);
  else
    xcb_shape_mask(Connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XWindow.Id, 0, 0, XCB_NONE);
  XWindow.ClickThrough = clickThrough;
}

void TX11Backend::FindArgbVisual() {
  ArgbVisual = 0;
  ArgbColormap = 0;
  ArgbGc = 0;
  // Our pixels are 0xAARRGGBB in the machine's order: the server must read them the same way.
  const xcb_setup_t* setup = xcb_get_setup(Connection);
  if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) return;
  for (auto depths = xcb_screen_allowed_depths_iterator(Screen); depths.rem; xcb_depth_next(&depths)) {
    if (depths.data->depth != 32) continue;
    for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
      if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && visuals.data->red_mask == 0xFF0000 &&
          visuals.data->green_mask == 0xFF00 && visuals.data->blue_mask == 0xFF) {
        ArgbVisual = visuals.data->visual_id;
        ArgbColormap = xcb_generate_id(Connection);
        xcb_create_colormap(Connection, XCB_COLORMAP_ALLOC_NONE, ArgbColormap, Screen->root, ArgbVisual);
        return;
      }
  }
}

void TX11Backend::RealWindowDestroyed(TWindow& window) {
  std::lock_guard lock(Lock);
  auto found = Windows.find(window.Handle);
  if (found == Windows.end()) return;
  ReleaseShm(found->second);
  xcb_destroy_window(Connection, found->second.Id);
  xcb_flush(Connection);
  Windows.erase(found);
}

void TX11Backend::ReleaseShm(TXWindow& xwindow) {
  if (xwindow.ShmSegment) xcb_shm_detach(Connection, xwindow.ShmSegment);
  if (xwindow.ShmPixels) shmdt(xwindow.ShmPixels);
  xwindow.ShmSegment = 0;
  xwindow.ShmPixels = nullptr;
  xwindow.ShmBytes = 0;
}

bool TX11Backend::EnsureShm(TXWindow& xwindow, size_t bytes) {
  if (xwindow.ShmBytes >= bytes) return true;
  ReleaseShm(xwindow);
  const int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  if (id < 0) return false;
  void* pixels = shmat(id, nullptr, 0);
  // Marked for removal at once: the segment goes when both sides detach, even after a crash.
  shmctl(id, IPC_RMID, nullptr);
  if (pixels == reinterpret_cast<void*>(-1)) return false;
  const uint32_t segment = xcb_generate_id(Connection);
  if (!Checked(xcb_shm_attach_checked(Connection, segment, uint32_t(id), 0), "ShmAttach")) {
    shmdt(pixels);
    ShmPresent = false;
    return false;
  }
  xwindow.ShmSegment = segment;
  xwindow.ShmPixels = pixels;
  xwindow.ShmBytes = bytes;
  return true;
}

void TX11Backend::PutPixels(TXWindow& xwindow, const TWindow& window, const WsRECT& requested) {
  const int32_t storeWidth = window.Width();
  WsRECT area{std::max(0, requested.left), std::max(0, requested.top), std::min(requested.right, storeWidth),
              std::min(requested.bottom, window.Height())};
  if (area.left >= area.right || area.top >= area.bottom) return;
  if (window.Store.size() < size_t(storeWidth) * size_t(window.Height())) return;
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  // Rows in the visual's own format, each padded as the server expects; the 32-bit visual takes
  // the store's premultiplied pixels as they are.
  const size_t rowBytes = xwindow.Argb ? size_t(width) * 4 : Format.RowBytes(width);
  const uint8_t depth = xwindow.Argb ? 32 : Screen->root_depth;
  const xcb_gcontext_t gc = xwindow.Argb ? ArgbGc : Gc;
  auto copyRows = [&](uint8_t* into, int32_t firstRow, int32_t rows) {
    const uint32_t* from = &window.Store[size_t(area.top + firstRow) * size_t(storeWidth) + size_t(area.left)];
    if (!xwindow.Argb) return Format.Convert(from, size_t(storeWidth), width, rows, into);
    for (int32_t row = 0; row < rows; ++row)
      std::memcpy(into + size_t(row) * rowBytes, from + size_t(row) * size_t(storeWidth), rowBytes);
  };
  if (ShmAllowed && ShmPresent && EnsureShm(xwindow, rowBytes * size_t(height))) {
    // One put for the whole area; the server is done reading when it answers the next request,
    // so the segment is refilled only after the completion round trip below.
    copyRows(static_cast<uint8_t*>(xwindow.ShmPixels), 0, height);
    xcb_shm_put_image(Connection, xwindow.Id, gc, uint16_t(width), uint16_t(height), 0, 0, uint16_t(width),
                      uint16_t(height), int16_t(area.left), int16_t(area.top), depth,
                      XCB_IMAGE_FORMAT_Z_PIXMAP, 0, xwindow.ShmSegment, 0);
    std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
    return;
  }
  // Without SHM: as many rows per request as the server takes.
  const size_t maximum = size_t(xcb_get_maximum_request_length(Connection)) * 4 - 64;
  const int32_t rowsPerPut = int32_t(std::max<size_t>(1, maximum / rowBytes));
  std::vector<uint8_t> chunk(rowBytes * size_t(std::min(rowsPerPut, height)));
  for (int32_t first = 0; first < height; first += rowsPerPut) {
    const int32_t rows = std::min(rowsPerPut, height - first);
    copyRows(chunk.data(), first, rows);
    xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, xwindow.Id, gc, uint16_t(width), uint16_t(rows),
                  int16_t(area.left), int16_t(area.top + first), 0, depth,
                  uint32_t(rowBytes * size_t(rows)), chunk.data());
  }
  xcb_flush(Connection);
}

void TX11Backend::Present(TWindow& window, const WsRECT& area) {
  std::lock_guard lock(Lock);
  auto found = Windows.find(window.Handle);
  if (!Connection || found == Windows.end()) return;
  PutPixels(found->second, window, area);
}

void TX11Backend::AllowShm(bool allowed) {
  std::lock_guard lock(Lock);
  ShmAllowed = allowed;
}

}  // namespace winsys

using namespace winsys;

extern "C" uint32_t WinSysX11WindowId(WsHWND hwnd) {
  if (Backend().Kind() != WsBackendX11) return Fail(WsERROR_NOT_SUPPORTED, "WinSysX11WindowId"), 0;
  return X11().PublishedId(hwnd);
}

extern "C" void WinSysX11SetShm(bool allowed) { X11().AllowShm(allowed); }
