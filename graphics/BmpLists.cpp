/*
 * Every glyph change ends in GlyphChanged, which copies one frame's width and the glyph's height
 * into the defaults unless the glyph is empty.
 */
#include "graphics/BmpLists.h"

void TDIBmpList::SetGlyph(const TDIBmp& Value) {
  FGlyph.Assign(&Value);
  FGlyph.MakeUnique(true);
  FGlyph.SetStripCount(Value.StripCount());
  FGlyph.DrawMode = Value.DrawMode;
  GlyphChanged();
}

void TDIBmpList::Scale(double ScaleX, double ScaleY, int32_t Flags) {
  FGlyph.Resample(ScaleX, ScaleY, Flags);
  GlyphChanged();
}

void TDIBmpList::GlyphChanged() {
  if (FGlyph.GetEmpty()) return;
  DefaultWidth = FGlyph.FrameWidth();
  DefaultHeight = FGlyph.Height();
}
