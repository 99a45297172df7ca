/*
 * A bevel control that paints itself from its style onto its canvas's target surface, scaling
 * frame widths and corner radii by the display's line width. SetStyle stores the style, makes the
 * control opaque only for the plain fill and repaints; Paint reads the style every time. The two
 * split styles go through DrawSplitLight, which draws the same elliptical light twice, once
 * clipped to one row and once to the area it spreads over, restoring the surface's clip after
 * each.
 */
#include "controls/CommonQuickControls_Bevel.h"

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"

namespace {

// The soft light of the split styles: a third of the colour, steep along its own row and soft
// where it spreads.
constexpr double SplitOpacity = 1.0 / 3;
// The falloffs passed to DrawEllipseLight: 1 along the row, 5 over the spread.
constexpr double SplitRowFalloff = 1, SplitSpreadFalloff = 5;

// A light along row Row that spreads over Spread (the rest of the control above or below it).
void DrawSplitLight(TDIB& Surface, int32_t Width, int32_t Height, int32_t Row, const TRect& Spread,
                    uint32_t Colour) {
  // For a 100 x 20 control: half 50, cx 49.5 (the middle of pixels 0 … 99), aspect 20 / 50 = 0.4.
  const double half = Width / 2.0;
  const double cx = half - 0.5, aspect = Height / half;
  const TRect savedClip = Surface.GetClip();
  // When the clipped area is empty nothing is drawn; the clip is restored after each draw, so the
  // second draw sees the original clip, not the one-row clip.
  if (Surface.IntersectClip({0, Row, Width, Row + 1}))
    Surface.DrawEllipseLight(cx, Row, half, aspect, Colour, SplitOpacity, SplitRowFalloff);
  Surface.SetClip(savedClip);
  if (Surface.IntersectClip(Spread))
    Surface.DrawEllipseLight(cx, Row, half, aspect, Colour, SplitOpacity, SplitSpreadFalloff);
  Surface.SetClip(savedClip);
}

}  // namespace

// A new bevel starts transparent and not solid.
TVectorBevel::TVectorBevel(TComponent* AOwner) : TQuickGraphicControl(AOwner) {
  SetTransparent(true);
  SetNoFlicker(true);
  SetSolid(false);
}

void TVectorBevel::SetStyle(TVectorBevelStyle Value) {
  FStyle = Value;
  // Only VB_Plain covers the whole rectangle at full opacity; the rounded fills leave their
  // corners, so every other style stays transparent.
  SetTransparent(Value != VB_Plain);
  Invalidate();
}

void TVectorBevel::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (surface == nullptr) return;
  // The unit for widths and radii: with a line width of 2, the rounded styles get a radius of 8.
  const int32_t u = QuickCanvas()->Metrics->LineWidth;
  // Swapped into the surface's channel order and made opaque.
  const uint32_t c = SwapRB(Color()) | 0xFF000000u;
  const int32_t w = Width(), h = Height();
  const TRect r{0, 0, w, h};
  switch (FStyle) {
    case VB_Single:
      // VB_Single paints nothing.
      break;
    case VB_OpaqueSingle:
      surface->FrameRect(r, c, 256, u);
      break;
    case VB_Plain:
      surface->FillRect(r, c, 256);
      break;
    case VB_ShadowSplit_Up:
      // The light runs along the bottom row and spreads up over the rest; VB_ShadowSplit_Down
      // mirrors it from the top row.
      DrawSplitLight(*surface, w, h, h - 1, {0, 0, w, h - 1}, c);
      break;
    case VB_ShadowSplit_Down:
      DrawSplitLight(*surface, w, h, 0, {0, 1, w, h}, c);
      break;
    case VB_PlainRounded:
      surface->FillRoundRect(r, 4 * u, c, 256, true, true, true, true);
      break;
    case VB_OpaqueDouble:
      surface->FrameRect(r, c, 256, 2 * u);
      break;
    case VB_OpaqueDoubleRounded:
      surface->FrameRoundRect(r, 5 * u, 3 * u, c, 256, true, true, true, true);
      break;
    case VB_OpaqueSingleRounded:
      surface->FrameRoundRect(r, 3 * u, u, c, 256, true, true, true, true);
      break;
    case VB_PlainRoundedTop:
      surface->FillRoundRect(r, 4 * u, c, 256, true, true, false, false);
      break;
    case VB_PlainRoundedBottom:
      surface->FillRoundRect(r, 4 * u, c, 256, false, false, true, true);
      break;
    case VB_PlainRoundedGradient:
      // A vertical gradient from the colour to the colour offset by -16.
      surface->FillRoundRectV(r, 4 * u, c, SwapRB(OffsetColor(Color(), -16)) | 0xFF000000u, 256, true, true, true,
                              true);
      break;
  }
}
