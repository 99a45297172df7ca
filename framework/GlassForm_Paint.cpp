// The vector form's picture: the background at the fill opacity, the light streak along the top,
// the frame (plain, glowing around the dragged zone, or swept by a band of light) and the grip.

#include <algorithm>
#include <cmath>

#include "framework/GlassForm.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "graphics/DrawingConstants.h"
#include "graphics/NativeRasterizer.h"
#include "platform/toolkit/Canvas.h"

namespace {

// A TColor at an opacity in 256ths as a premultiplied surface pixel.
uint32_t PremultipliedPixel(TColor Colour, int32_t Opacity) {
  const uint32_t a = Opacity >= 256 ? 255u : static_cast<uint32_t>((std::max(Opacity, 0) * 255 + 128) >> 8);
  const uint32_t argb = SwapRB(Colour);
  const auto channel = [a](uint32_t C) { return (C * a + 127) / 255; };
  return a << 24 | channel(argb >> 16 & 0xFF) << 16 | channel(argb >> 8 & 0xFF) << 8 | channel(argb & 0xFF);
}

}  // namespace

int32_t TVectorForm::FrameLineWidth() const {
  return NCBorder().Top == 0 && (Options() & wpNoMaximizedBorder) ? 0 : Metrics()->ThinLineWidth;
}

void TVectorForm::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (!surface || surface->ClipIsEmpty()) return;
  const int32_t w = Width(), h = Height();
  const int32_t b = FrameLineWidth();
  const TRect inner{b, b, w - b, h - b};
  surface->FillRect(inner, PremultipliedPixel(GetBackColor(), FillOpacity()));

  if (FStyle == fsSober && b > 0 && (NCBorder().Top > 0 || Parent())) {
    const TRect saved = surface->GetClip();
    if (surface->IntersectClip({inner.Left, inner.Top, inner.Right, inner.Top + b})) {
      const uint8_t mode = surface->PixelMode();
      surface->SetPixelMode(pmAdd);
      const double width = inner.Width();
      surface->DrawEllipseLight(w / 2.0, inner.Top, width, Metrics()->LineWidth / width, 0x0C0C0C, 1.0, 0);
      surface->SetPixelMode(mode);
    }
    surface->SetClip(saved);
  }

  const TRect& clip = surface->GetClip();
  if (b > 0 && (clip.Left < inner.Left || clip.Top < inner.Top || clip.Right > inner.Right || clip.Bottom > inner.Bottom))
    PaintFrame(*surface);
  OnPaint(this);
}

void TVectorForm::PaintFrame(TDIB& Surface) {
  const int32_t w = Width(), h = Height();
  const int32_t b = FrameLineWidth();
  const TColor back = GetBackColor();
  const TColor frame = OffsetColor(back, -RoundToEven(Luma(back) * 76 / 256.0));
  const TColor hot = MixColor(FHighlightColour, frame, RoundToEven(FSizingLevel * 256));
  const TBorderWidths& nc = NCBorder();
  double grip = 0;
  if (Sizable() && (nc.Right > 0 || nc.Bottom > 0)) {
    grip = std::min(nc.Right, nc.Bottom) - b;
    if (FZone == 8) grip *= 1 + FSizingLevel / 2;
  }

  TRasterizer& r = Surface.Rasterizer();
  // The rasterizer clips and places by what the surface says now, not by its last user.
  Surface.SetClip(Surface.GetClip(), 1);
  Surface.MoveOrigin(0, 0, 1);
  // The ring between the window's edge and the inner rectangle (the hole runs the other way
  // round), with the grip's triangle in the bottom-right corner. Coordinates map through X.
  const auto ringPath = [&](auto X) {
    r.ResetPath();
    r.MoveTo(X(0), 0);
    r.LineTo(X(w), 0);
    r.LineTo(X(w), h);
    r.LineTo(X(0), h);
    r.ClosePolygon();
    r.MoveTo(X(b), b);
    r.LineTo(X(b), h - b);
    r.LineTo(X(w - b), h - b);
    r.LineTo(X(w - b), b);
    r.ClosePolygon();
    if (grip > 0) {
      r.MoveTo(X(w - b), h - b - grip);
      r.LineTo(X(w - b), h - b);
      r.LineTo(X(w - b - grip), h - b);
      r.ClosePolygon();
    }
  };
  const auto same = [](double X) { return X; };
  r.NoLine();

  if (FSizingLevel > 0) {
    // A glow around the dragged zone: an ellipse as wide as the form is high, in proportion.
    const int32_t edge = EdgeOfZone(FZone);
    const double cx = IsLeftEdge(edge) ? 0 : IsRightEdge(edge) ? w : w / 2.0;
    const double cy = IsTopEdge(edge) ? 0 : IsBottomEdge(edge) ? h : h / 2.0;
    const bool middle = cx == w / 2.0 && cy == h / 2.0;
    const double radius = h * (2.0 / 3.0 + (middle ? 0.0 : 0.5));
    const double aspect = h > 0 ? static_cast<double>(w) / h : 1.0;
    Surface.ScaleAbout(cx, cy, aspect, 1, 0, 0);
    ringPath([&](double X) { return cx + (X - cx) / aspect; });
    Surface.SetRamp2(ColorToPixel(hot), ColorToPixel(frame), 0, 0, AggTargetFill);
    r.SetRadialGradient(cx, cy, radius, AggTargetFill);
    r.DrawPath(AggDrawFill);
    Surface.MoveOrigin(0, 0, 1);
  } else if (FShowProgress < 1) {
    ringPath(same);
    r.SetFillColor(ColorToPixel(hot));
    r.DrawPath(AggDrawFill);
  } else {
    Surface.FrameRect({0, 0, w, h}, ColorToPixel(hot), 256, b);
    if (grip > 0) {
      r.ResetPath();
      r.MoveTo(w - b, h - b - grip);
      r.LineTo(w - b, h - b);
      r.LineTo(w - b - grip, h - b);
      r.ClosePolygon();
      r.SetFillColor(ColorToPixel(hot));
      r.DrawPath(AggDrawFill);
    }
  }

  if (FShowProgress < 1) {
    // A band of light running along the frame from the top-left corner to the bottom-right one.
    const double p = FShowProgress, m = 2 * p - 1;
    const uint32_t sweep = SwapRB(FSweepColour) & 0xFFFFFF;
    const uint32_t peak = static_cast<uint32_t>(std::lround(255 * (1 - p / 2))) << 24 | sweep;
    ringPath(same);
    Surface.SetRamp3(sweep, peak, sweep, 128, 0, 0, 0, AggTargetFill);
    r.SetLinearGradient(m * w, m * h, m * w + w, m * h + h, AggTargetFill);
    r.DrawPath(AggDrawFill);
  }
}
