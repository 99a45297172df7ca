// Drawing through the surface's rasterizer: gradient ramps, bevel rings, scaling about a point,
// shaped outlines from corner records, hit tests and chevrons. Coordinates are origin-relative;
// the rasterizer's transform carries the origin.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/DIBmp.h"
#include "graphics/DrawingConstants.h"
#include "graphics/NativeRasterizer.h"

namespace {

// Ramp positions t_0 … t_(n−1) of a profile.
double RampPosition(int32_t I, int32_t N, double Profile, int32_t Flags) {
  const double s = N == 256 ? 1.0 / 255 : 1.0 / std::max(1, N - 1);
  double t;
  if (Profile == 0) {
    t = I * s;
  } else if (Flags & 2) {
    t = (1 - std::exp(4 * Profile * s * I)) / (1 - std::exp(4 * Profile * s * (N - 1)));
  } else if (Profile > 0) {
    t = I * s;
    t = t + Profile * (t * t * t - t);
  } else {
    t = 1 - I * s;
    t = t + -Profile * (t * t * t - t);
    t = 1 - t;
  }
  if (Flags & 1) t = t * t * (2 - t) * (2 - t);
  return t;
}

// Rounded to nearest even after the clamp: the same as clamping the rounded value, without a
// library call per channel.
int16_t RampValue(double V) { return static_cast<int16_t>(RoundToEven(std::clamp(V, -32768.0, 32767.0))); }

// Fills Count entries from Start to End (channel values in 8-bit units, B, G, R, A).
void FillRamp(TAggRampEntry* Entries, int32_t Count, const double Start[4], const double End[4], double Profile,
              int32_t Flags) {
  for (int32_t i = 0; i < Count; ++i) {
    const double t = RampPosition(i, Count, Profile, Flags);
    for (int k = 0; k < 4; ++k) Entries[i][k] = RampValue(Start[k] * 128 + t * (End[k] - Start[k]) * 128);
  }
}

void Channels(uint32_t Colour, double Out[4]) {
  for (int k = 0; k < 4; ++k) Out[k] = static_cast<double>((Colour >> (8 * k)) & 0xFF);
}

bool Same(double Ax, double Ay, double Bx, double By) {
  return std::fabs(Ax - Bx) <= DrawingEpsilon && std::fabs(Ay - By) <= DrawingEpsilon;
}

// Factors F0 … F5 of the two-curve corner kinds 2–13.
const double* CornerFactors(uint8_t Kind) {
  static constexpr double table[14][6] = {
      {},
      {},
      {1, 0.5, 0, 0, 1, 0.5},
      {0.5, 1, 0, 0, 0.5, 1},
      {0, 1, 0, -1, 0, 1},
      {1, 0, -1, 0, 1, 0},
      {0, 0, 1, -1, 0, 0},
      {0, 0, -1, 1, 0, 0},
      {1, 0.5, 0, 0, 1, 0.5},
      {0.5, 1, 0, 0, 0.5, 1},
      {1, 0, 0, 0, 1, 0},
      {0, 1, 0, 0, 0, 1},
      {1, 1, 0, 0, 1, 1},
      {1, 1, 0, 0, 0, 0},
  };
  return table[std::min<uint8_t>(Kind, 13)];
}

// Builds the path, skipping steps that do not move.
class TPathBuilder {
 public:
  explicit TPathBuilder(TRasterizer& Target) : FTarget(Target) {}
  void MoveTo(double X, double Y) {
    FTarget.MoveTo(X, Y);
    FX = X;
    FY = Y;
  }
  void LineTo(double X, double Y) {
    if (Same(X, Y, FX, FY)) return;
    FTarget.LineTo(X, Y);
    FX = X;
    FY = Y;
  }
  void CubicTo(double C1x, double C1y, double C2x, double C2y, double X, double Y) {
    if (Same(X, Y, FX, FY)) return;
    FTarget.CubicTo(C1x, C1y, C2x, C2y, X, Y);
    FX = X;
    FY = Y;
  }

 private:
  TRasterizer& FTarget;
  double FX = 0, FY = 0;
};

struct TPoint {
  double X, Y;
};

// One corner in its own frame: a runs inward along the horizontal side, b along the vertical one.
// Forward corners (top-left, bottom-right) go from the vertical side to the horizontal one.
void AddCorner(TPathBuilder& Path, const TCornerShape::TCorner& Corner, TPoint Apex, double Ux, double Vy,
               bool Forward) {
  auto at = [&](double A, double B) { return TPoint{Apex.X + Ux * A, Apex.Y + Vy * B}; };
  const double rx = Corner.Rx, ry = Corner.Ry;
  const TPoint s = at(0, ry), e = at(rx, 0);
  const TPoint from = Forward ? s : e, to = Forward ? e : s;
  Path.LineTo(from.X, from.Y);
  if (Corner.Kind == 0) {
    Path.LineTo(to.X, to.Y);
    return;
  }
  if (Corner.Kind == 1) {
    const double k = Corner.Curvature * CornerKappa;
    TPoint c1 = at(0, ry * k), c2 = at(rx * k, 0);
    if (!Forward) std::swap(c1, c2);
    Path.CubicTo(c1.X, c1.Y, c2.X, c2.Y, to.X, to.Y);
    return;
  }
  const double* f = CornerFactors(Corner.Kind);
  const double l = std::min(std::fabs(rx), std::fabs(ry)) * Corner.Curvature;
  const TPoint a1 = at(-l * f[2], ry - l * f[5]), a2 = at(-l * f[2], ry - l * f[1]);
  const TPoint m = at((rx - l * f[2] - l * f[0]) / 2, (ry - l * f[3] - l * f[1]) / 2);
  const TPoint b1 = at(rx - l * f[0], -l * f[3]), b2 = at(rx - l * f[4], -l * f[3]);
  if (Forward) {
    Path.CubicTo(a1.X, a1.Y, a2.X, a2.Y, m.X, m.Y);
    Path.CubicTo(b1.X, b1.Y, b2.X, b2.Y, to.X, to.Y);
  } else {
    Path.CubicTo(b2.X, b2.Y, b1.X, b1.Y, m.X, m.Y);
    Path.CubicTo(a2.X, a2.Y, a1.X, a1.Y, to.X, to.Y);
  }
}

}  // namespace

void TDIB::SetRamp2(uint32_t A, uint32_t B, double Profile, int32_t Flags, int32_t Target) {
  double start[4], end[4];
  Channels(A, start);
  Channels(B, end);
  FillRamp(Rasterizer().GradientRamp(Target), 256, start, end, Profile, Flags);
}

void TDIB::SetRamp3(uint32_t A, uint32_t B, uint32_t C, int32_t Split, double ProfileAB, double ProfileBC,
                    int32_t Flags, int32_t Target) {
  Split = std::clamp(Split, 0, 256);
  double a[4], b[4], c[4];
  Channels(A, a);
  Channels(B, b);
  Channels(C, c);
  TAggRampEntry* ramp = Rasterizer().GradientRamp(Target);
  FillRamp(ramp, Split, a, b, ProfileAB, Flags);
  FillRamp(ramp + Split, 256 - Split, b, c, ProfileBC, Flags);
}

namespace {

// Count ramp entries from the colour lifted by From to the colour lifted by To (alpha kept).
void FillLightRamp(TAggRampEntry* Ramp, int32_t Count, uint32_t Colour, int32_t From, int32_t To, double Profile,
                   int32_t Flags) {
  double start[4], end[4];
  Channels(Colour, start);
  Channels(Colour, end);
  for (int k = 0; k < 3; ++k) {
    start[k] += From;
    end[k] += To;
  }
  FillRamp(Ramp, Count, start, end, Profile, Flags);
}

}  // namespace

void TDIB::SetLightRamp(uint32_t Colour, int32_t From, int32_t To, double Profile, int32_t Flags, int32_t Target) {
  FillLightRamp(Rasterizer().GradientRamp(Target), 256, Colour, From, To, Profile, Flags);
}

void TDIB::SetLightRampFrom(uint32_t Colour, int32_t From, int32_t To, int32_t First, double Profile, int32_t Target) {
  First = std::clamp(First, 0, 255);
  TAggRampEntry* ramp = Rasterizer().GradientRamp(Target);
  FillLightRamp(ramp + First, 256 - First, Colour, From, To, Profile, 2);
  for (int32_t i = 0; i < First; ++i) std::copy_n(ramp[First], 4, ramp[i]);
}

void TDIB::DrawBevelRing(double Cx, double Cy, double Radius, double RingWidth) {
  TRasterizer& r = Rasterizer();
  r.ResetPath();
  r.AddEllipse(Cx, Cy, Radius + RingWidth, Radius + RingWidth, 1);
  r.AddEllipse(Cx, Cy, Radius - 0.70710678118, Radius - 0.70710678118, 0);
  r.DrawPath(AggDrawFillWithLine);
  r.ResetPath();
  r.AddEllipse(Cx, Cy, Radius, Radius, 1);
  r.DrawPath(AggDrawFill);
}

void TDIB::ScaleAbout(double X, double Y, double Sx, double Sy, double Dx, double Dy) {
  TRasterizer& r = Rasterizer();
  r.Translate(-(X + FOriginX), -(Y + FOriginY));
  r.Scale(Sx, Sy);
  r.Translate(X + FOriginX + Dx, Y + FOriginY + Dy);
}

void TDIB::BuildCornerPath(const TCornerShape& Shape) {
  TRasterizer& r = Rasterizer();
  r.ResetPath();
  TPathBuilder path(r);
  const auto& c = Shape.Corners;
  path.MoveTo(Shape.Left, Shape.Top + c[0].Ry);
  AddCorner(path, c[0], {Shape.Left, Shape.Top}, 1, 1, true);
  AddCorner(path, c[1], {Shape.Right, Shape.Top}, -1, 1, false);
  AddCorner(path, c[2], {Shape.Right, Shape.Bottom}, -1, -1, true);
  AddCorner(path, c[3], {Shape.Left, Shape.Bottom}, 1, -1, false);
  r.ClosePolygon();
}

bool TDIB::HitTestShape(const TCornerShape& Shape, double X, double Y) {
  BuildCornerPath(Shape);
  // The hit test works in bitmap pixels; the path carries the origin through the transform.
  return Rasterizer().HitTest(static_cast<int32_t>(std::floor(X + FOriginX)),
                              static_cast<int32_t>(std::floor(Y + FOriginY)));
}

void TDIB::DrawChevron(double X, double Y, double Size, double Length, double Height, double Angle, uint32_t Colour,
                       int32_t Flags) {
  double v, g;
  if (Flags & 2) {
    v = Size * 0.5;
    g = -v * 0.5;
  } else {
    v = std::nearbyint(Size + 1) / 2;
    g = -0.5 - static_cast<double>((static_cast<int64_t>(std::nearbyint(v)) - 1) / 2);
  }
  const double hv = v * Length;
  const TPoint local[6] = {{0, g + v}, {-hv, g}, {-0.12 * hv, g + v}, {hv, g}, {0.12 * hv, g + v}, {0, g + v * Height}};
  const double m = Angle - 3 * std::numbers::pi / 2, cm = std::cos(m), sm = std::sin(m);
  TPoint p[6];
  for (int i = 0; i < 6; ++i)
    p[i] = {X + 0.5 - local[i].X * cm + local[i].Y * sm, Y + 0.5 + local[i].X * sm + local[i].Y * cm};
  // The colour comes in TColor channel order with alpha on top.
  const uint32_t argb = (Colour & 0xFF00FF00u) | ((Colour & 0xFF) << 16) | ((Colour >> 16) & 0xFF);
  TRasterizer& r = Rasterizer();
  r.ResetPath();
  r.MoveTo(p[3].X, p[3].Y);
  r.CubicTo(p[4].X, p[4].Y, p[4].X, p[4].Y, p[0].X, p[0].Y);
  r.CubicTo(p[2].X, p[2].Y, p[2].X, p[2].Y, p[1].X, p[1].Y);
  if (Flags & 1) {
    r.SetLineWidth(Height);
    if (!(Flags & 4)) r.SetLineColor(argb);
    r.DrawPath(AggDrawStroke);
    return;
  }
  if (Height == 0)
    r.LineTo(p[3].X, p[3].Y);
  else
    r.QuadTo(p[5].X, p[5].Y, p[3].X, p[3].Y);
  r.ClosePolygon();
  r.SetLineJoin(1);
  if (!(Flags & 4)) r.SetFillColor(argb);
  r.DrawPath(AggDrawFill);
  r.SetLineJoin(2);
}
