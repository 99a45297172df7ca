#pragma once
// TDIBmpList: a glyph strip with the default frame size controls take from it.

#include <cstdint>

#include "graphics/DIBmp.h"

class TDIBmpList {
 public:
  const TDIBmp& Glyph() const { return FGlyph; }
  // Copies the pixels, strip count, draw mode and PPI of Value.
  void SetGlyph(const TDIBmp& Value);
  int32_t DefaultWidth = 0;
  int32_t DefaultHeight = 0;
  // Rescales the glyph as TDIBmp::Resample does.
  void Scale(double ScaleX, double ScaleY, int32_t Flags);

 private:
  void GlyphChanged();
  TDIBmp FGlyph;
};
