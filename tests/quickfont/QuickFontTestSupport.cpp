/*
 * Test helpers: presets built on first use, raw 32-bit pixel access through the row stride,
 * filling a bitmap, counting changed pixels inside or outside a rectangle, and an OnChange
 * counter.
 */
#include "QuickFontTestSupport.h"

#include <cstring>

void UsePresets() { InitFontPresets(); }

uint32_t PixelAt(const TDIB& Surface, int32_t X, int32_t Y) {
  uint32_t value = 0;
  // The byte offset is Y × stride + X × 4. For example, (3, 2) with a stride of 160 is byte 332.
  std::memcpy(&value, Surface.Image()->Bits + Y * Surface.Stride() + X * 4, 4);
  return value;
}

void Fill(TDIB& Surface, uint32_t Colour) {
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x)
      std::memcpy(Surface.Image()->Bits + y * Surface.Stride() + x * 4, &Colour, 4);
}

int32_t CountChanged(const TDIB& Surface, const TRect& R, uint32_t Colour, bool Outside) {
  int32_t count = 0;
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x) {
      const bool inside = x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom;
      // A pixel is counted only on the requested side: inside when Outside is false, outside when
      // it is true.
      if (inside != Outside) count += PixelAt(Surface, x, y) != Colour;
    }
  return count;
}

TChangeCounter::TChangeCounter(TQuickFont& Font) {
  // The captureless lambda converts to a plain function, and the font keeps a raw pointer to this
  // counter. The counter must therefore outlive any change made to the font.
  Font.OnChange = {this, [](void* Object, void* Sender) {
                     auto* counter = static_cast<TChangeCounter*>(Object);
                     ++counter->Calls;
                     counter->LastSender = Sender;
                   }};
}
