// Read-back: a real window's store, or the screen composed from them as a display would show it.
#include <png.h>

#include <algorithm>
#include <cstring>

#include "platform/win/Blend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/headless/HeadlessBackend.h"

using namespace winsys;

namespace {

// The picture of a real window, or of the screen for nullptr; under the books' lock.
bool Picture(WsHWND hwnd, std::vector<uint32_t>& pixels, int32_t& width, int32_t& height) {
  // A window's picture is a copy of its store. An unknown handle or one that is not a real window
  // gives false.
  if (hwnd) {
    TWindow* window = FindWindow(hwnd);
    if (!window || !IsReal(*window)) return false;
    width = window->Width();
    height = window->Height();
    pixels = window->Store;
    return true;
  }
  WsSCREEN screen;
  ScreenFacts(screen);
  width = screen.desktopWidth;
  height = screen.desktopHeight;
  // The screen starts opaque black where no window covers it.
  pixels.assign(size_t(width) * size_t(height), 0xFF000000u);
  // Bottom of the stack first.
  for (auto root = Books().Roots.rbegin(); root != Books().Roots.rend(); ++root) {
    const TWindow& window = **root;
    if (!(window.Style & WsWS_VISIBLE)) continue;
    // Only layered windows use their Alpha; all others blend at 255.
    const uint32_t alpha = window.ExStyle & WsWS_EX_LAYERED ? window.Alpha : 255;
    // Starting at max(0, -top) skips rows above the screen, and the bounds stop at its bottom
    // edge. A window with top -10 and height 50 on a 1080-row screen draws its rows 10 to 49 at
    // screen rows 0 to 39.
    for (int32_t y = std::max(0, -window.Rect.top); y < window.Height() && window.Rect.top + y < height; ++y)
      for (int32_t x = std::max(0, -window.Rect.left); x < window.Width() && window.Rect.left + x < width; ++x) {
        // The shape is tested in window coordinates, so pixels outside it leave the screen below
        // untouched.
        if (window.HasShape && !window.Shape.Contains(x, y)) continue;
        uint32_t& target = pixels[size_t(window.Rect.top + y) * width + size_t(window.Rect.left + x)];
        target = Over(window.Store[size_t(y) * window.Width() + x], target, alpha);
      }
  }
  return true;
}

}  // namespace

extern "C" {

bool WinSysHeadlessPictureSize(WsHWND hwnd, int32_t* width, int32_t* height) {
  std::vector<uint32_t> pixels;
  int32_t w = 0, h = 0;
  {
    // The lock covers only the copy; everything after it works on that private copy.
    std::lock_guard lock(Books().Lock);
    if (!Picture(hwnd, pixels, w, h)) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WinSysHeadlessPictureSize"), false;
  }
  if (width) *width = w;
  if (height) *height = h;
  return true;
}

bool WinSysHeadlessReadPixels(WsHWND hwnd, const WsBUFFER* destination) {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  {
    std::lock_guard lock(Books().Lock);
    if (!Picture(hwnd, pixels, width, height)) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WinSysHeadlessReadPixels"), false;
  }
  // The destination is checked after the picture is known: at least as wide and tall as the
  // picture, with a stride of at least width * 4 bytes.
  if (!destination || !destination->bits || destination->width < width || destination->height < height ||
      destination->stride < width * 4)
    return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessReadPixels"), false;
  // Each row lands at its stride offset; padding bytes past width * 4 are left as they were.
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(reinterpret_cast<uint8_t*>(destination->bits) + size_t(y) * size_t(destination->stride),
                &pixels[size_t(y) * width], sizeof(uint32_t) * size_t(width));
  return true;
}

bool WinSysHeadlessWritePng(WsHWND hwnd, const char* path) {
  std::vector<uint32_t> pixels;
  int32_t width = 0, height = 0;
  {
    std::lock_guard lock(Books().Lock);
    if (!path || !Picture(hwnd, pixels, width, height))
      return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessWritePng"), false;
  }
  // An empty picture cannot be written, so it fails here before libpng is called.
  if (width <= 0 || height <= 0) return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessWritePng"), false;
  // PNG holds straight alpha.
  for (uint32_t& pixel : pixels) {
    const uint32_t alpha = pixel >> 24;
    // Fully transparent and fully opaque pixels need no change. With alpha 128, a channel of 64
    // becomes (64 * 255 + 64) / 128 = 128, and min caps rounding at 255.
    if (alpha == 0 || alpha == 255) continue;
    uint32_t out = alpha << 24;
    for (int shift = 0; shift < 24; shift += 8)
      out |= std::min<uint32_t>(255, (((pixel >> shift) & 0xFF) * 255 + alpha / 2) / alpha) << shift;
    pixel = out;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_BGRA;
  // The row stride is width * 4. BGRA byte order is a 0xAARRGGBB value in little-endian memory. A
  // write failure is reported as WsERROR_INVALID_PARAMETER.
  if (!png_image_write_to_file(&image, path, 0, pixels.data(), width * 4, nullptr))
    return Fail(WsERROR_INVALID_PARAMETER, "WinSysHeadlessWritePng"), false;
  return true;
}

}  // extern "C"
