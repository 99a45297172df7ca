#pragma once
// Turns laid-out glyphs into pixels: gathers their coverage into one mask over the part of the
// clip area they reach, applies the font's filter (blur, softening, shadow or glow layers) and
// blends the result into premultiplied 0xAARRGGBB pixels.

#include <array>
#include <cstddef>
#include <cstdint>

#include "CoverageMask.h"
#include "FontFace.h"
#include "TextLayout.h"

struct TPaintTarget {
  uint8_t* Pixels;    // first pixel of the clip area
  ptrdiff_t Stride;   // bytes from one row to the next, may be negative
  int Width, Height;  // of the clip area
};

// The premultiplied source pixel for each coverage value, for one colour and opacity.
struct TSourceTable {
  uint32_t Colour = 0;
  int32_t Opacity = -1;
  std::array<uint32_t, 256> Pixels{};
};

// Scratch space of one font object, kept between operations: the mask, and the source tables of
// the last colours (a text and its shadow or glow layer alternate between two).
struct TPaintScratch {
  TCoverageMask Mask;
  std::array<TSourceTable, 2> Tables;
  size_t NextTable = 0;
};

// Opacity is in 256ths: 256 lays coverage down as it is, more strengthens partial coverage
// (saturating at full), below 1 draws nothing.
void PaintText(TFontFace& Face, const TLaidOutText& Layout, const TPaintTarget& Target, uint32_t Colour,
               int32_t Opacity, TPaintScratch& Scratch);
