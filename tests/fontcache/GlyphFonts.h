#pragma once
// What the program draws from our two glyph fonts, and how.

#include <string>

#include "FontCacheLibrary.h"

inline const std::string Marks = ShippedFont("ZRGlyphsEx.zrfont");
inline const std::string Cursors = ShippedFont("VEVororiz.zrfont");
// Stock menu marks "a" … "l", then the separation knob's plus and minus.
inline const std::u16string MarkCharacters = u"abcdefghijkl\uF07B\uF08A";
// Every glyph of the cursor table.
inline const std::u16string CursorCharacters = u"ZuAMGHONJIPUCDEFVmWQRlqnstv";

// The look of the glyph-font preset and of the cursor font: sharp, own hinting, emboldened
// evenly in both directions.
inline TFontDescriptor GlyphShape(float Height, float Weight = 0, uint16_t Filter = QFF_Sharper) {
  TFontDescriptor Shape = Descriptor(Height, Filter, FontFlag_GlyphFont);
  Shape.Hinting = QFH_Internal;
  Shape.Weight = Weight;
  Shape.WeightAspect = 1;
  return Shape;
}
