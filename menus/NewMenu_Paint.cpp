// Painting the menu bar: the bar in its colour with a darker frame, separators as short vertical
// lines, the cell texts, and the hot cell's highlight in the popup menus' frame colour.

#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopup.h"
#include "menus/QuickPopupMenu.h"
#include "platform/native/dsp_ippv2/AggRendererAbi.h"

namespace {

int32_t RoundInt(double Value) { return static_cast<int32_t>(std::nearbyint(Value)); }

// C darkened by the part Amount / 256 of its luma.
TColor Darkened(TColor C, int32_t Amount) { return OffsetColor(C, -RoundInt(Luma(C) * Amount / 256.0)); }

// 0xAARRGGBB, not premultiplied, of a colour and an alpha.
uint32_t WithAlpha(TColor C, uint32_t Alpha) { return (ColorToPixel(C) & 0xFFFFFFu) | (Alpha << 24); }

// A rectangle filled with a vertical gradient running from GradientTop to GradientBottom.
void FillVertical(TDIB& Surface, const TRect& R, uint32_t From, uint32_t To, double Profile, int32_t Flags,
                  double GradientTop, double GradientBottom) {
  // An empty rectangle draws nothing, which leaves the rasterizer's path untouched.
  if (R.IsEmpty()) return;
  TRasterizer& r = Surface.Rasterizer();
  r.NoLine();
  r.ResetPath();
  r.MoveTo(R.Left, R.Top);
  r.LineTo(R.Right, R.Top);
  r.LineTo(R.Right, R.Bottom);
  r.LineTo(R.Left, R.Bottom);
  r.ClosePolygon();
  Surface.SetRamp2(From, To, Profile, Flags, AggTargetFill);
  // The gradient runs along y only, between the two given heights. These can lie outside R, so a
  // strip can show only part of the ramp.
  r.SetLinearGradient(0, GradientTop, 0, GradientBottom, AggTargetFill);
  r.DrawPath(AggDrawFill);
}

}  // namespace

void TNewMenu::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  // With no target surface, nothing is painted and OnPaint does not fire.
  if (!surface) return;
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  // Without display metrics, frame and highlight lines are 1 pixel thick.
  const int32_t line = metrics ? metrics->LineWidth : 1;
  const int32_t h = Height();
  const TColor bar = Color();
  // The frame is the bar colour darkened by 72/256 of its luma.
  const TColor frame = Darkened(bar, 72);
  const TQuickMenuProp& look = QuickMenuProp();
  const TColor f = look.FrameColor;
  // The transparent style leaves the background to whatever lies behind. Only the separators,
  // texts and hot highlight are drawn.
  if (FStyle != CS_Transparent) {
    surface->FillRect({0, 0, Width(), h}, ColorToPixel(bar));
    surface->FrameRect({0, 0, Width(), h}, ColorToPixel(frame), 256, line);
  }
  const TColor fontColour = QuickFont().Color();
  for (size_t index = 0; index < FCells.size(); ++index) {
    const TNewMenuCell& cell = FCells[index];
    const TRect r{cell.Edges.Left, 0, cell.Edges.Right, h};
    // Any cell that is not skNone, headers included, is drawn as a 1-pixel line in the frame
    // colour at its centre, covering the middle third. For h = 30 the inset is 10, so the line
    // runs from 10 to 20.
    if (SeparatorKindOf(*cell.Item) != skNone) {
      const int32_t x = (r.Left + r.Right) / 2, inset = RoundInt(h / 3.0);
      surface->FillRect({x, inset, x + 1, h - inset}, ColorToPixel(frame));
      continue;
    }
    const bool hot = static_cast<int32_t>(index) == FHotCell;
    if (hot && FStyle == CS_Transparent) {
      // The transparent highlight fades from alpha 0xAF to nothing over the top half. Two 1-pixel
      // side lines fade over the full height.
      FillVertical(*surface, r, WithAlpha(f, 0xAF), WithAlpha(f, 0), -0.25, 3, 0, h / 2.0);
      FillVertical(*surface, {r.Left, 0, r.Left + 1, h}, WithAlpha(f, 0xFF), WithAlpha(f, 0), -1.5, 3, 0, h);
      FillVertical(*surface, {r.Right - 1, 0, r.Right, h}, WithAlpha(f, 0xFF), WithAlpha(f, 0), -1.5, 3, 0, h);
    } else if (hot) {
      // The opaque highlight uses a darker fill, a top line mixed half and half from that fill and
      // the frame colour, and a bottom line in the frame colour.
      const TColor d = Darkened(bar, 88);
      const TColor topLine = MixColor(d, f, 128);
      surface->FillRect(r, ColorToPixel(d));
      surface->FillRect({r.Left, 0, r.Right, line}, ColorToPixel(topLine));
      surface->FillRect({r.Left, h - line, r.Right, h}, ColorToPixel(f));
      const int32_t side = look.FrameWidth;
      const bool first = index == 0, last = index + 1 == FCells.size();
      // The side strips fade from the frame colour. On inner edges the gradient starts half a
      // height above the bar, so the top is already part way towards d. The outer edges of the
      // first and last cells fade to the top line's colour from the very top.
      FillVertical(*surface, {r.Left, line, r.Left + side, h}, ColorToPixel(f), ColorToPixel(first ? topLine : d), -1,
                   2, first ? 0 : -h / 2.0, h);
      FillVertical(*surface, {r.Right - side, line, r.Right, h}, ColorToPixel(f), ColorToPixel(last ? topLine : d),
                   -1, 2, last ? 0 : -h / 2.0, h);
    }
    TRect text = r;
    // The hot cell's text uses ExtraColor; all other cells use the font colour.
    surface->DrawTextI(QuickFont(), cell.Text, text, QTF_Center | QTF_VCenterUpper,
                       ColorToPixel(hot ? FExtraColor : fontColour), 272);
  }
  // OnPaint fires after the cells, so a handler draws over them.
  OnPaint(this);
}
