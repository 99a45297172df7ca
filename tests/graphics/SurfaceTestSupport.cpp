/*
 * Reads, fills and counts pixels of a TDIB by raw byte offsets into its image bits. PixelAt copies
 * BytesPerPixel bytes into a zeroed word, while Fill always writes four bytes per pixel, so Fill
 * assumes a 32-bit surface.
 */
#include "SurfaceTestSupport.h"

uint32_t PixelAt(const TDIB& Surface, int32_t X, int32_t Y) {
  uint32_t value = 0;
  // Rows step by Stride, so any row padding is skipped, and Y counts rows as they are stored in
  // the buffer.
  const uint8_t* p = Surface.Image()->Bits + Y * Surface.Stride() + X * Surface.BytesPerPixel();
  std::memcpy(&value, p, static_cast<size_t>(Surface.BytesPerPixel()));
  return value;
}

void Fill(TDIB& Surface, uint32_t Colour) {
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x)
      std::memcpy(Surface.Image()->Bits + y * Surface.Stride() + x * 4, &Colour, 4);
}

int32_t CountNot(const TDIB& Surface, uint32_t Colour) {
  int32_t count = 0;
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x) count += PixelAt(Surface, x, y) != Colour;
  return count;
}
