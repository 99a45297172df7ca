#pragma once
// Turns laid-out glyphs into pixels: gathers their coverage into one mask over the part of the
// clip area they reach, applies the font's filter (blur, softening, shadow or glow layers) and
// blends the result into premultiplied 0xAARRGGBB pixels.

#include <cstddef>
#include <cstdint>

#include "FontFace.h"
#include "TextLayout.h"

struct TPaintTarget {
  uint8_t* Pixels;    // first pixel of the clip area
  ptrdiff_t Stride;   // bytes from one row to the next, may be negative
  int Width, Height;  // of the clip area
};

// Opacity is in 256ths: 256 lays coverage down as it is, more strengthens partial coverage
// (saturating at full), below 1 draws nothing.
void PaintText(TFontFace& Face, const TLaidOutText& Layout, const TPaintTarget& Target, uint32_t Colour,
               int32_t Opacity);
