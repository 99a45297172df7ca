/*
 * Draws rectangles, frames and pen lines by turning each into solid rectangle fills through one
 * private helper, and copies other contexts opaque or blended.
 */
#include "platform/toolkit/Canvas.h"

#include <cstdlib>

uint32_t ColorToPixel(TColor Color) {
  // Swaps the red and blue bytes and sets alpha to opaque: 0x000000FF becomes 0xFFFF0000.
  return 0xFF000000u | ((Color & 0xFF) << 16) | (Color & 0xFF00) | ((Color >> 16) & 0xFF);
}

void TCanvas::Fill(const TRect& R, TColor Color) {
  if (!FHandle || R.IsEmpty()) return;
  WsRECT rect{R.Left, R.Top, R.Right, R.Bottom};
  WsFillRect(FHandle, &rect, ColorToPixel(Color));
}

void TCanvas::FillRect(const TRect& R) {
  if (!FBrushClear) Fill(R, FBrushColor);
}

void TCanvas::FrameRect(const TRect& R) {
  int32_t w = FPenWidth;
  if (w == 0 || R.IsEmpty()) return;
  // The top and bottom bands span the full width and the side bands sit between them, so each
  // corner is filled once. With width 2 on (0,0,10,10) the sides are (0,2,2,8) and (8,2,10,8).
  Fill({R.Left, R.Top, R.Right, R.Top + w}, FPenColor);
  Fill({R.Left, R.Bottom - w, R.Right, R.Bottom}, FPenColor);
  Fill({R.Left, R.Top + w, R.Left + w, R.Bottom - w}, FPenColor);
  Fill({R.Right - w, R.Top + w, R.Right, R.Bottom - w}, FPenColor);
}

void TCanvas::Rectangle(const TRect& R) {
  int32_t w = FPenWidth;
  // Shrinks R by the pen width so the brush paints only the area inside the frame.
  FillRect({R.Left + w, R.Top + w, R.Right - w, R.Bottom - w});
  FrameRect(R);
}

void TCanvas::LineTo(int32_t X, int32_t Y) {
  // Bresenham, one pen square per step.
  int32_t x = FPenPos.X, y = FPenPos.Y;
  int32_t dx = std::abs(X - x), dy = -std::abs(Y - y);
  int32_t stepX = x < X ? 1 : -1, stepY = y < Y ? 1 : -1;
  int32_t error = dx + dy;
  int32_t w = FPenWidth;
  // The end point is never filled: from (0,0) to (3,1) this fills the squares at (0,0), (1,0) and
  // (2,1). A zero pen width draws nothing but still moves the pen.
  while (w > 0 && (x != X || y != Y)) {
    Fill({x, y, x + w, y + w}, FPenColor);
    int32_t doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += stepX;
    }
    if (doubled <= dx) {
      error += dx;
      y += stepY;
    }
  }
  FPenPos = {X, Y};
}

void TCanvas::Draw(int32_t X, int32_t Y, int32_t Width, int32_t Height, WsHDC Source,
                   int32_t SourceX, int32_t SourceY, uint8_t Alpha) {
  if (!FHandle || !Source) return;
  if (Alpha == 255)
    WsBitBlt(FHandle, X, Y, Width, Height, Source, SourceX, SourceY);
  else
    WsAlphaBlend(FHandle, X, Y, Width, Height, Source, SourceX, SourceY, Alpha, true);
}
