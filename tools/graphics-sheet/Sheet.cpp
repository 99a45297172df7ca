#include "Sheet.h"

#include <cmath>
#include <numbers>

#include "graphics/CornerStyles.h"
#include "graphics/DIBmp.h"
#include "graphics/NativeRasterizer.h"

namespace {

constexpr double Pi = std::numbers::pi;

class TSheet {
 public:
  TSheet(TDIB& Surface, double Scale) : S(Surface), K(Scale) {}

  int I(double V) const { return static_cast<int>(std::lround(V * K)); }
  double D(double V) const { return V * K; }
  TRect R(double X, double Y, double W, double H) const { return {I(X), I(Y), I(X + W), I(Y + H)}; }

  void Rectangles(double Y);
  void RoundRects(double Y);
  void Primitives(double Y);
  void Lights(double Y);
  void Vector(double Y);
  void Corners(double Y);

 private:
  TDIB& S;
  double K;
};

void TSheet::Rectangles(double Y) {
  S.FillRect(R(10, Y, 60, 40), 0xFF3A7BD5);
  S.FillRect(R(80, Y, 60, 40), 0xFF3A7BD5);
  S.FillRect(R(100, Y + 10, 60, 40), 0xFFE0A030, 128);
  S.FrameRect(R(180, Y, 60, 40), 0xFFE0E0E0, 256, I(2));
  S.BevelFrame(R(250, Y, 60, 40), 0xFFF0F0F0, 0xFF404040, 256, I(3));
  S.FrameAndFill(R(320, Y, 60, 40), 0xFF80C080, 0xFF204020, 256, I(2));
  S.FillGradientV(R(390, Y, 60, 50), 0xFFFFFFFF, 0xFF000000, 256, 0);
  S.FillGradientV(R(455, Y, 30, 50), 0xFF2060C0, 0xFF80E0FF, 256, 2);
  for (int kind = 0; kind < 5; ++kind)
    S.FillPattern(R(495 + kind * 36, Y, 32, 32), 0xFFE0E0E0, 0xFF606060, 0xFF303030, kind);
  for (int curve = 0; curve < 4; ++curve) {
    const double x = 685 + curve * 66;
    S.FillRectF(D(x + 0.25), D(Y + 0.5), D(x + 40.6), D(Y + 20.3), 0xFFFFFFFF, 256, curve);
    S.FillRectF(D(x + 10.5), D(Y + 26.75), D(x + 11.25), D(Y + 48.5), 0xFFFFFFFF, 256, curve);  // thinner than a pixel
  }
}

void TSheet::RoundRects(double Y) {
  S.FillRoundRect(R(10, Y, 80, 50), I(4), 0xFF3A7BD5, 256, true, true, true, true);
  S.FillRoundRect(R(100, Y, 80, 50), I(12), 0xFF3A7BD5, 256, true, true, true, true);
  S.FillRoundRect(R(190, Y, 80, 50), I(100), 0xFFE0A030, 256, true, true, true, true);  // clamped to 25
  S.FillRoundRect(R(280, Y, 80, 50), I(14), 0xFFE05050, 200, true, false, false, true);
  S.FillRoundRectV(R(370, Y, 80, 50), I(10), 0xFFFFFFFF, 0xFF202020, 256, true, true, true, true);
  S.FillRoundRectV(R(460, Y, 80, 50), I(25), 0xFF80E0FF, 0xFF2060C0, 256, true, true, false, false);
  for (int width = 1; width <= 3; ++width)
    S.FrameRoundRect(R(550 + (width - 1) * 90, Y, 80, 50), I(8 + 4 * width), I(width), 0xFFE0E0E0, 256, true, true,
                     true, width != 2);
  S.FrameRoundRect(R(820, Y, 1, 50), I(4), 1, 0xFFE0E0E0, 256, true, true, true, true);  // thinner than 2: filled
}

void TSheet::Primitives(double Y) {
  // A star centred on a whole pixel (pixels are sampled at their corner points), so the
  // horizontal and vertical spokes lie on a pixel row or column even when thinner than a pixel.
  const double cx = 60, cy = Y + 50;
  for (int i = 0; i < 16; ++i) {
    const double a = i * Pi / 8;
    const double half = 0.25 + 0.25 * (i % 4);
    S.DrawLineAA(D(cx), D(cy), D(cx + 45 * std::cos(a)), D(cy + 45 * std::sin(a)), D(half), 0xFFFFFFFF, 0, 1.0);
  }
  S.DrawLineAA(D(120), D(Y + 20), D(200), D(Y + 30), D(4), 0xFF3A7BD5, 0, 1.0);
  S.DrawLineAA(D(120), D(Y + 45), D(200), D(Y + 55), D(4), 0xFF3A7BD5, 0xFF00FF00u, 1.0);  // trimmed ends
  S.DrawLineAA(D(160), D(Y + 80), D(160), D(Y + 80), D(6), 0xFFE0A030, 0, 1.0);         // a dot
  S.DrawLineAA(D(120), D(Y + 95), D(200), D(Y + 95), D(1), 0xFFFFFFFF, 0, 0.5);
  S.DrawDisc(D(230) - 0.5, D(Y + 20) - 0.5, 0, D(3), 0xFFFFFFFF, 1.0);
  S.DrawDisc(D(250) - 0.5, D(Y + 20) - 0.5, 0, D(8), 0xFFFFFFFF, 1.0);
  S.DrawDisc(D(290) - 0.5, D(Y + 30) - 0.5, 0, D(20), 0xFF3A7BD5, 1.0);
  S.DrawDisc(D(345) - 0.5, D(Y + 30) - 0.5, D(17), D(20), 0xFFE0E0E0, 1.0);  // thin ring
  S.DrawDisc(D(400) - 0.5, D(Y + 30) - 0.5, D(8), D(20), 0xFFE0A030, 0.8);  // thick ring
  S.DrawDisc(D(250) - 0.5, D(Y + 75) - 0.5, 0, D(20), 0xFFE05050, 0.5);
  S.DrawGlowRing(D(460) - 0.5, D(Y + 50) - 0.5, D(15), D(45), 0xFF40A0FF, 1.0, 6);
  S.DrawRadialFade(D(550) - 0.5, D(Y + 50) - 0.5, D(10), D(40), 0xFFFFFFFF, 1.0, false);
  S.DrawRadialFade(D(640) - 0.5, D(Y + 50) - 0.5, D(10), D(40), 0xFFFFFFFF, 1.0, true);
  S.DrawAngularPattern(D(730) - 0.5, D(Y + 50) - 0.5, 0, D(40), 0xFFFFFFFF, 1.0, 8, 0, 0, 0, 0, 0);
  S.DrawAngularPattern(D(830) - 0.5, D(Y + 50) - 0.5, D(20), D(40), 0xFFE0A030, 1.0, 12, 1 | 16, 0.3, 0.5 / K, 0.6, 0);
  S.DrawAngularPattern(D(910) - 0.5, D(Y + 50) - 0.5, 0, D(40), 0xFF40A0FF, 1.0, 0, 32 | 8, 0, 0, 0, -0.2);
}

void TSheet::Lights(double Y) {
  S.FillRect(R(10, Y, 200, 100), 0xFF808080);
  S.ShadeVignette(R(10, Y, 200, 100), D(110), D(Y + 50), D(110), 0.5, 0x40000000, 0.75);
  S.DrawEllipseLight(D(300) - 0.5, D(Y + 50) - 0.5, D(40), 0.5, 0xFFFFFFFF, 0.8, 0);
  S.DrawEllipseLight(D(400) - 0.5, D(Y + 50) - 0.5, D(40), 1, 0xFFFFE080, 1.0, 8);
  S.FillRect(R(460, Y, 120, 100), 0xFF202020);
  S.SetPixelMode(pmAdd);
  S.DrawEllipseLight(D(520) - 0.5, D(Y + 50) - 0.5, D(45), 0.6, 0x60606060, 1.0, 2);
  S.SetPixelMode(pmReplace);
}

void TSheet::Vector(double Y) {
  TRasterizer& r = S.Rasterizer();
  // A knob: bevel ring with a light ramp on the line paint and a radial ramp inside.
  const double cx = D(60), cy = D(Y + 55), radius = D(35), ring = D(6);
  S.SetLightRamp(0xFF505560, 70, -50, 0, 0, AggTargetLine);
  r.SetLinearGradient(cx, cy - radius - ring, cx, cy + radius + ring, AggTargetLine);
  S.SetRamp2(0xFF707884, 0xFF30343C, 0.6, 0, AggTargetFill);
  r.SetRadialGradient(cx - radius * 0.3, cy - radius * 0.3, radius * 1.4, AggTargetFill);
  S.DrawBevelRing(cx, cy, radius, ring);
  // A radial disc with the anti-aliased range of the surfaces.
  S.SetRamp3(0xFFFFFFFF, 0xFF40A0FF, 0xFF102040, 90, 0, 0.4, 1, AggTargetFill);
  r.SetRadialGradient(D(160), D(Y + 55), D(40), AggTargetFill);
  r.SetRadialRange(D(40), D(40) + 0.70710678118);
  r.NoLine();
  r.Rectangle(D(115), D(Y + 10), D(205), D(Y + 100));
  r.SetRadialRange(0, 0);
  // Scaled about a point, then the origin transform comes back.
  r.SetFillColor(0xFFE0A030);
  S.ScaleAbout(D(260), D(Y + 55), 2, 0.5, 0, 0);
  r.Ellipse(D(260), D(Y + 55), D(20), D(20));
  S.MoveOrigin(0, 0, 1);
  // Strokes with caps and joins, an arc and curves.
  r.SetLineColor(0xFFFFFFFF);
  r.SetLineWidth(D(5));
  for (int cap = 0; cap < 3; ++cap) {
    r.SetLineCap(cap);
    r.Line(D(320), D(Y + 15 + cap * 15), D(380), D(Y + 15 + cap * 15));
  }
  r.SetLineJoin(0);
  r.ResetPath();
  r.MoveTo(D(400), D(Y + 90));
  r.LineTo(D(420), D(Y + 20));
  r.LineTo(D(440), D(Y + 90));
  r.QuadTo(D(470), D(Y + 10), D(500), D(Y + 90));
  r.CubicTo(D(520), D(Y + 10), D(540), D(Y + 100), D(560), D(Y + 30));
  r.ArcTo(D(20), D(20), 0, false, true, D(600), D(Y + 30));
  r.DrawPath(AggDrawStroke);
  r.SetLineJoin(2);
  // Chevrons at four angles, filled and stroked; their colours are TColor values (red in the
  // low byte): the stroked ones are the sheet's light blue.
  for (int i = 0; i < 4; ++i) {
    S.DrawChevron(D(640 + i * 35), D(Y + 30), D(14), 1, 0.5, i * Pi / 2, 0xFFFFFFFF, 0);
    S.DrawChevron(D(640 + i * 35), D(Y + 75), D(14), 1, D(1.5), i * Pi / 2, 0xFFFFA040, 1);
  }
  // Overlay blending lightens what is below: a fill only, without the chevrons' line paint.
  S.FillRect(R(790, Y + 10, 160, 90), 0xFF605040);
  r.NoLine();
  r.SetBlendMode(AggBlendOverlay);
  r.SetFillColor(0xC0FFFFFF);
  r.Ellipse(D(870), D(Y + 55), D(40), D(30));
  r.SetBlendMode(AggBlendNormal);
}

void TSheet::Corners(double Y) {
  TRasterizer& r = S.Rasterizer();
  r.NoLine();
  // Horizontal styles on wide cells (all four corners), vertical ones on tall cells, skews on the
  // top-left and bottom-right corners only, as buttons use them.
  int wide = 0, tall = 0;
  for (int style = 0; style < BtnCornerStyleCount; ++style) {
    const auto corner = static_cast<TBtnCornerStyle>(style);
    const bool vertical = corner == BC_Rounded_Full_V || corner == BC_Bulge_V || corner == BC_Drop_V ||
                          corner == BC_Bean_V || corner == BC_Arrow_In_V || corner == BC_Arrow_Out_V ||
                          corner == BC_Skew_V || corner == BC_AltSkew_V || corner == BC_SharpSkew_V;
    const bool skew = corner >= BC_Skew_H;
    double x, y, w, h;
    if (vertical) {
      x = 10 + tall * 55;
      y = Y + 150;
      w = 40;
      h = 80;
      ++tall;
    } else {
      x = 10 + (wide % 10) * 95;
      y = Y + (wide / 10) * 50;
      w = 85;
      h = 40;
      ++wide;
    }
    const TBtnCornerStyle styles[4] = {corner, skew ? BC_Square : corner, corner, skew ? BC_Square : corner};
    const TCornerShape shape = CornerShapeFromStyles(D(x), D(y), D(x + w), D(y + h), styles, K);
    S.BuildCornerPath(shape);
    r.SetFillColor(style % 2 ? 0xFF3A7BD5 : 0xFF5A9BF5);
    r.DrawPath(AggDrawFill);
  }
}

}  // namespace

void DrawSheet(TDIB& Surface, double Scale) {
  Surface.FillGradientV(Surface.BoundsRect(), 0xFF2A2E34, 0xFF121418, 256, 0);
  TSheet sheet(Surface, Scale);
  sheet.Rectangles(10);
  sheet.RoundRects(70);
  sheet.Primitives(130);
  sheet.Lights(240);
  sheet.Vector(350);
  sheet.Corners(470);
}
