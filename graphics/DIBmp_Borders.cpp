// Growing and cropping a surface by margins, and trimming transparent edges.

#include <algorithm>
#include <cstring>

#include "graphics/DIBmp.h"

// Grows the surface by each margin, or crops where a margin is negative. Mode 1 repeats the
// nearest edge pixel into new space, and any other mode paints Colour there. Example: width 10
// with Left 2 and Right −3 gives width 9, where columns 0 and 1 are new and columns 2 to 8 take
// old columns 0 to 6.
void TDIB::ExtendBorders(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom, int32_t Mode, uint32_t Colour) {
  // Only 3- and 4-byte pixels are handled; empty surfaces and other depths are left unchanged.
  if (GetEmpty() || FBytesPerPixel < 3) return;
  const int32_t width = std::max(1, FWidth + Left + Right), height = std::max(1, FHeight + Top + Bottom);
  TDIB old(*this, true);
  // With old's origin and clip reset, PixelAddress(cx, cy) addresses old pixels from the image's
  // top-left corner.
  old.MoveOrigin(-old.OriginX(), -old.OriginY());
  old.ResetClip();
  const int32_t originX = FOriginX, originY = FOriginY;
  // The origin is cleared before resizing so new rows are addressed from their true left edge, and
  // it is restored at the end.
  MoveOrigin(-originX, -originY);
  SetDimensions(width, height, FBitsPerPixel);
  const int bytes = FBytesPerPixel;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t sy = y - Top;
    uint8_t* row = RowAddress(y);
    for (int32_t x = 0; x < width; ++x) {
      const int32_t sx = x - Left;
      const bool inside = sx >= 0 && sx < old.Width() && sy >= 0 && sy < old.Height();
      if (inside || Mode == 1) {
        const int32_t cx = std::clamp(sx, 0, old.Width() - 1), cy = std::clamp(sy, 0, old.Height() - 1);
        std::memcpy(row + x * bytes, old.PixelAddress(cx, cy), static_cast<size_t>(bytes));
      } else {
        // The first bytes of Colour in memory are stored, which are the low bytes on a
        // little-endian machine.
        std::memcpy(row + x * bytes, &Colour, static_cast<size_t>(bytes));
      }
    }
  }
  MoveOrigin(originX, originY);
}

void TDIB::TrimTransparent() {
  if (GetEmpty() || FBitsPerPixel != 32) return;
  auto pixel = [&](int32_t X, int32_t Y) {
    uint32_t value;
    // Reads image memory directly, ignoring origin and clip. A pixel counts as clear only when all
    // four bytes are zero, not just its alpha.
    std::memcpy(&value, FImage->Bits + Y * FStride64 + X * 4, 4);
    return value;
  };
  auto rowClear = [&](int32_t Y) {
    for (int32_t x = 0; x < FWidth; ++x)
      if (pixel(x, Y) != 0) return false;
    return true;
  };
  auto columnClear = [&](int32_t X, int32_t Top, int32_t Bottom) {
    for (int32_t y = Top; y < Bottom; ++y)
      if (pixel(X, y) != 0) return false;
    return true;
  };
  int32_t top = 0, bottom = FHeight;
  while (top < bottom && rowClear(top)) ++top;
  // A surface with nothing visible keeps its size: there is no empty surface to trim to.
  if (top == bottom) return;
  while (rowClear(bottom - 1)) --bottom;
  // The column searches cannot run past each other: row top holds a non-zero pixel, so some column
  // between top and bottom does too.
  int32_t left = 0, right = FWidth;
  while (columnClear(left, top, bottom)) ++left;
  while (columnClear(right - 1, top, bottom)) --right;
  // Nothing changes when no edge row or column is clear.
  if (left == 0 && top == 0 && right == FWidth && bottom == FHeight) return;
  FTrimmedLeft += left;
  FTrimmedTop += top;
  // Negative margins make ExtendBorders crop. Example: a 10×8 surface with rows 0–1 and 6–7 and
  // columns 0–2 and 9 all zero gives margins −3, −2, −1, −2 and a 6×4 result.
  ExtendBorders(-left, -top, -(FWidth - right), -(FHeight - bottom), 0, 0);
}
