#pragma once
// Helpers of the font tests: presets built once for the test process, pixels by bitmap position,
// and a counter of OnChange calls.

#include <cstdint>

#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"

// Builds the presets (once per process) with the install tree's font cache.
void UsePresets();

// The 32-bit pixel at bitmap position (X, Y), whatever the origin.
uint32_t PixelAt(const TDIB& Surface, int32_t X, int32_t Y);
void Fill(TDIB& Surface, uint32_t Colour);
// Pixels of the bitmap inside (or, with Outside, outside) R that differ from Colour.
int32_t CountChanged(const TDIB& Surface, const TRect& R, uint32_t Colour, bool Outside = false);

// Counts a font's OnChange calls and checks that the font is the sender.
struct TChangeCounter {
  explicit TChangeCounter(TQuickFont& Font);
  int32_t Calls = 0;
  const void* LastSender = nullptr;
};
