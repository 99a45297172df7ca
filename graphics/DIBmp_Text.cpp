/*
 * Draws or measures UTF-16 text inside a rectangle through the font's font object, in
 * floating-point coordinates. DrawTextF narrows the clip to the rectangle when asked, then hands
 * the font object a rectangle relative to the clip's top-left. The font's YOffset is added on the
 * way in, and the box is translated back on the way out. FClip is saved on entry and restored on
 * every return. DrawTextI wraps it for integer rectangles, rounding any reported box back.
 */
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"

namespace {

// Each edge is rounded on its own, so a rectangle from 0.5 to 10.5 may come out with a width other
// than 10.
TRect Rounded(const TDIB::TTextRect& Rect) {
  return {RoundToInt32(Rect.Left), RoundToInt32(Rect.Top), RoundToInt32(Rect.Right), RoundToInt32(Rect.Bottom)};
}

}  // namespace

void TDIB::DrawTextF(TQuickFont& Font, const std::u16string& Text, TTextRect& Rect, int32_t Flags, uint32_t Colour,
                     int32_t Opacity) {
  const bool report = Flags & (QTF_ReportBox | QTF_ReportInkBox);
  // Below opacity 1 nothing would show, so the call is skipped unless a box is wanted back.
  if (Opacity < 1 && !report) return;
  const TRect savedClip = FClip;
  const bool narrowed = Flags & QTF_Clip;
  // An empty intersection means nothing can be drawn; the reported box is then zeroed so the
  // caller sees no ink.
  if (narrowed && !IntersectClip(Rounded(Rect))) {
    FClip = savedClip;
    if (report) Rect = {};
    return;
  }
  // The font object writes 32-bit pixels only; anywhere else, and with nothing to draw into,
  // the text is laid out without touching a pixel.
  const bool draws = FBitsPerPixel == 32 && !FClip.IsEmpty() && Opacity >= 1;
  IFontObject* font = Font.FontObject();
  // With no font object, Rect is left as passed even when a report was asked for.
  if (!font || (!draws && !report)) {
    FClip = savedClip;
    return;
  }
  TTextOperation operation{};
  if (draws) {
    // The pixel pointer starts at the clip's top-left, so the font object sees the clip as its
    // whole surface, ClipWidth by ClipHeight.
    operation.Pixels = PixelAddress(FClip.Left, FClip.Top);
    operation.Stride = FStride;
    operation.ClipWidth = FClip.Width();
    operation.ClipHeight = FClip.Height();
    operation.Colour = Colour;
    operation.Opacity = Opacity;
    operation.Flags = Flags;
  } else {
    // Measuring needs no pixels, colour or opacity; the layout box alone is filled.
    operation.Flags = Flags | QTF_MeasureOnly;
  }
  operation.Left = Rect.Left - FClip.Left;
  operation.Top = Rect.Top - FClip.Top + Font.YOffset;
  operation.Right = Rect.Right - FClip.Left;
  operation.Bottom = Rect.Bottom - FClip.Top + Font.YOffset;
  operation.Text = Text.c_str();
  operation.XSpacing = Font.XSpacing;
  operation.YSpacing = Font.YSpacing;
  operation.MaxXSpacing = Font.MaxXSpacing;
  font->RenderText(&operation);
  if (report) {
    // The ink box alone says where the text landed, shift included; the layout box is the
    // caller's.
    const double shift = (Flags & QTF_ReportBox) ? Font.YOffset : 0;
    // Adds the clip offset back to return bitmap coordinates; for QTF_ReportBox the YOffset that
    // was added on entry is removed again.
    Rect = {operation.Left + FClip.Left, operation.Top + FClip.Top - shift, operation.Right + FClip.Left,
            operation.Bottom + FClip.Top - shift};
  }
  FClip = savedClip;
}

void TDIB::DrawTextI(TQuickFont& Font, const std::u16string& Text, TRect& Rect, int32_t Flags, uint32_t Colour,
                     int32_t Opacity) {
  TTextRect rect{static_cast<double>(Rect.Left), static_cast<double>(Rect.Top), static_cast<double>(Rect.Right),
                 static_cast<double>(Rect.Bottom)};
  DrawTextF(Font, Text, rect, Flags, Colour, Opacity);
  // Rect is only written back when a box was reported; otherwise the caller's integers are
  // untouched.
  if (Flags & (QTF_ReportBox | QTF_ReportInkBox)) Rect = Rounded(rect);
}
