// Cursors and the pointer on the X server. Roles come from the cursor theme at its size; images
// become ARGB cursors through RENDER, with their hot spot. Each is made the first time it is set
// and kept until its handle dies. XFixes hides the pointer; warps move it.
#include <xcb/render.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <cstdlib>

#include "platform/win/Core_p.h"
#include "platform/win/Cursors_p.h"
#include "platform/win/x11/X11Backend.h"

namespace winsys {
namespace {

// The cursor theme's names for our roles.
const char* ThemeName(int32_t role) {
  // Unknown roles fall back to the arrow's theme name, so every role gets a theme cursor.
  switch (role) {
    case WsIDC_ARROW: return "left_ptr";
    case WsIDC_IBEAM: return "xterm";
    case WsIDC_WAIT: return "watch";
    case WsIDC_CROSS: return "crosshair";
    case WsIDC_UPARROW: return "sb_up_arrow";
    case WsIDC_SIZENWSE: return "bottom_right_corner";
    case WsIDC_SIZENESW: return "bottom_left_corner";
    case WsIDC_SIZEWE: return "sb_h_double_arrow";
    case WsIDC_SIZENS: return "sb_v_double_arrow";
    case WsIDC_SIZEALL: return "fleur";
    case WsIDC_NO: return "crossed_circle";
    case WsIDC_HAND: return "hand2";
    case WsIDC_APPSTARTING: return "left_ptr_watch";
    case WsIDC_HELP: return "question_arrow";
    default: return "left_ptr";
  }
}

}  // namespace

// Starts from 0, so with no RENDER, no reply or no matching format, MakeImageCursor makes nothing.
void TX11Backend::FindArgbFormat() {
  ArgbFormat = 0;
  const xcb_query_extension_reply_t* render = xcb_get_extension_data(Connection, &xcb_render_id);
  if (!render || !render->present) return;
  // Asks for RENDER version 0.11 before any other RENDER request; the reply is only waited for and
  // freed.
  std::free(xcb_render_query_version_reply(Connection, xcb_render_query_version(Connection, 0, 11), nullptr));
  xcb_render_query_pict_formats_reply_t* formats =
      xcb_render_query_pict_formats_reply(Connection, xcb_render_query_pict_formats(Connection), nullptr);
  if (!formats) return;
  // Our pixels' layout: 32 bits, alpha in the top byte, then red, green and blue.
  for (auto it = xcb_render_query_pict_formats_formats_iterator(formats); it.rem; xcb_render_pictforminfo_next(&it)) {
    const xcb_render_pictforminfo_t& format = *it.data;
    const xcb_render_directformat_t& direct = format.direct;
    // A direct 32-bit format with each channel a full byte at these shifts; the first one listed
    // that matches is kept.
    if (format.type == XCB_RENDER_PICT_TYPE_DIRECT && format.depth == 32 && direct.alpha_shift == 24 &&
        direct.alpha_mask == 0xFF && direct.red_shift == 16 && direct.red_mask == 0xFF && direct.green_shift == 8 &&
        direct.green_mask == 0xFF && direct.blue_shift == 0 && direct.blue_mask == 0xFF) {
      ArgbFormat = format.id;
      break;
    }
  }
  std::free(formats);
}

// Uploads the pixels into a temporary 32-bit pixmap, wraps it in a picture of ArgbFormat and asks
// for a cursor with the hot spot; pixmap, context and picture are freed whether or not the cursor
// was made.
xcb_cursor_t TX11Backend::MakeImageCursor(const TCursorPicture& picture) {
  // Without the format or any pixels the result is XCB_NONE, which CursorSet still caches.
  if (!ArgbFormat || picture.Pixels.empty()) return XCB_NONE;
  const int32_t width = picture.Info.width, height = picture.Info.height;
  const xcb_pixmap_t pixmap = xcb_generate_id(Connection);
  xcb_create_pixmap(Connection, 32, pixmap, Screen->root, uint16_t(width), uint16_t(height));
  const xcb_gcontext_t gc = xcb_generate_id(Connection);
  xcb_create_gc(Connection, gc, pixmap, 0, nullptr);
  // As many rows per request as the server takes.
  const size_t rowBytes = sizeof(uint32_t) * size_t(width);
  // The server's limit is in 4-byte units, less 64 bytes kept for the header: 65535 units give
  // 262076 bytes, so a 32-pixel-wide image (128 bytes a row) goes up 2047 rows at a time.
  const size_t maximum = size_t(xcb_get_maximum_request_length(Connection)) * 4 - 64;
  const int32_t rowsPerPut = int32_t(std::max<size_t>(1, maximum / rowBytes));
  for (int32_t first = 0; first < height; first += rowsPerPut) {
    // The last put takes what is left: 5000 rows at 2047 per put go as 2047, 2047 and 906.
    const int32_t rows = std::min(rowsPerPut, height - first);
    xcb_put_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(width), uint16_t(rows), 0,
                  int16_t(first), 0, 32, uint32_t(rowBytes * size_t(rows)),
                  reinterpret_cast<const uint8_t*>(&picture.Pixels[size_t(first) * size_t(width)]));
  }
  const xcb_render_picture_t source = xcb_generate_id(Connection);
  xcb_render_create_picture(Connection, source, pixmap, ArgbFormat, 0, nullptr);
  xcb_cursor_t cursor = xcb_generate_id(Connection);
  // Checked, so a refused cursor is seen here and returned as XCB_NONE.
  if (!Checked(xcb_render_create_cursor_checked(Connection, cursor, source, uint16_t(picture.Info.hotX),
                                                uint16_t(picture.Info.hotY)),
               "RenderCreateCursor"))
    cursor = XCB_NONE;
  xcb_render_free_picture(Connection, source);
  xcb_free_gc(Connection, gc);
  xcb_free_pixmap(Connection, pixmap);
  return cursor;
}

// Frees the server's cursor only when one was made and the connection is up; the map entry goes
// either way.
void TX11Backend::CursorDestroyed(WsHCURSOR cursor) {
  std::lock_guard lock(Lock);
  if (auto found = RealisedCursors.find(cursor); found != RealisedCursors.end()) {
    if (Connection && found->second) xcb_free_cursor(Connection, found->second);
    RealisedCursors.erase(found);
  }
}

// Only a top-level has an X window, so the handle is walked to its root under the books' lock,
// which is let go before Lock is taken.
void TX11Backend::CursorSet(WsHWND over, WsHCURSOR cursor) {
  WsHWND root = nullptr;
  {
    std::lock_guard books(Books().Lock);
    if (TWindow* window = RootOf(over ? FindWindow(over) : nullptr)) root = window->Handle;
  }
  std::lock_guard lock(Lock);
  auto target = Windows.find(root);
  // Nothing to do before a connection or while the root has no X window.
  if (!Connection || target == Windows.end()) return;
  xcb_cursor_t shown = XCB_NONE;
  // A cached entry is used as it is, XCB_NONE included, so a cursor that failed once is not tried
  // again until its handle dies.
  if (auto realised = RealisedCursors.find(cursor); realised != RealisedCursors.end()) {
    shown = realised->second;
  } else if (TCursorPicture picture; cursor && CursorPicture(cursor, picture)) {
    if (picture.Info.role)
      shown = CursorContext ? xcb_cursor_load_cursor(CursorContext, ThemeName(picture.Info.role)) : XCB_NONE;
    else
      shown = MakeImageCursor(picture);
    RealisedCursors[cursor] = shown;
  }
  xcb_change_window_attributes(Connection, target->second.Id, XCB_CW_CURSOR, &shown);
  xcb_flush(Connection);
}

// A negative count hides the pointer over every X window in Windows; zero or more shows it.
void TX11Backend::PointerShown(int32_t count) {
  std::lock_guard lock(Lock);
  if (!Connection) return;
  for (const auto& [hwnd, xwindow] : Windows) {
    if (count < 0)
      xcb_xfixes_hide_cursor(Connection, xwindow.Id);
    else
      xcb_xfixes_show_cursor(Connection, xwindow.Id);
  }
  xcb_flush(Connection);
}

void TX11Backend::PointerWarped(WsPOINT point) {
  std::lock_guard lock(Lock);
  if (!Connection) return;
  // The core already moved its cached position; the motion the warp causes is not the user's.
  WarpTarget = point;
  WarpPending = true;
  // Absolute root coordinates; HandleEvent drops the one motion event that lands exactly on
  // WarpTarget.
  xcb_warp_pointer(Connection, XCB_NONE, Screen->root, 0, 0, 0, 0, int16_t(point.x), int16_t(point.y));
  xcb_flush(Connection);
}

}  // namespace winsys
