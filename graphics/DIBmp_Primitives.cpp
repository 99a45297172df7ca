// Anti-aliased software primitives. Pixel (x, y) is sampled at the point (x, y); coverage comes
// from exact distances, row by row, and is written through the surface's pixel procedures.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/DIBmp.h"
#include "graphics/DrawingConstants.h"

namespace {

// Rasterises anti-aliased lines, discs and rings, glow rings, radial fades, elliptical lights and
// angular patterns, doing nothing on surfaces under 3 bytes per pixel. Each routine keeps its work
// inside FClip and walks rows with a byte pointer stepped by FBytesPerPixel. It turns each pixel's
// exact distance to the shape into a coverage, which times Opacity × 256 becomes a weight in
// 256ths. Partial weights go through FBlendPixel, and some routines plot full ones, so the bound
// pixel mode decides how colour combines. Additive grey and the gradient mode write bytes
// directly.
struct TSpan {
  int32_t Left, Top, Right, Bottom;  // inclusive pixel bounds
  bool Empty() const { return Left > Right || Top > Bottom; }
};

// Pixels within Extent (horizontally) and ExtentY (vertically) of the centre, inside the clip.
TSpan BoxAround(const TRect& Clip, double Cx, double Cy, double Extent, double ExtentY) {
  // Ceil of the low edge and floor of the high edge keep only pixels whose sample points lie
  // within the extent; the clip's Right and Bottom are exclusive, hence the −1, and a box wholly
  // outside the clip comes back Empty.
  return {std::max(Clip.Left, static_cast<int32_t>(std::ceil(Cx - Extent))),
          std::max(Clip.Top, static_cast<int32_t>(std::ceil(Cy - ExtentY))),
          std::min(Clip.Right - 1, static_cast<int32_t>(std::floor(Cx + Extent))),
          std::min(Clip.Bottom - 1, static_cast<int32_t>(std::floor(Cy + ExtentY)))};
}

bool IsGrey(uint32_t Colour) {
  const uint32_t a = Colour & 0xFF;
  return Colour == a * 0x01010101u;
}

uint8_t Saturate(int32_t V) { return static_cast<uint8_t>(std::clamp(V, 0, 255)); }

// A deterministic noise source for the dithered additive light while a gradient control paints.
struct TNoise {
  uint32_t State = 0x9E3779B9u;
  int32_t Next() {
    State = State * 1664525u + 1013904223u;
    // Each TNoise starts from the same seed, so every draw repeats the same sequence; the top byte
    // of the state gives 0..255.
    return static_cast<int32_t>(State >> 24);
  }
};

}  // namespace

void TDIB::DrawLineAA(double X1, double Y1, double X2, double Y2, double HalfWidth, uint32_t Colour, uint32_t Trim,
                      double Opacity) {
  if (!(HalfWidth > 0) || !(Opacity > 0) || FBytesPerPixel < 3) return;
  double dx = X2 - X1, dy = Y2 - Y1;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (length > 0) {
    const double ux = dx / length, uy = dy / length;
    // Trim holds the start's trim in byte 1 and the end's in byte 3, as 255ths of HalfWidth, each
    // capped at half the length: HalfWidth 4 with byte 128 trims about 2.01.
    const double trimStart = std::min(HalfWidth * ((Trim >> 8) & 0xFF) / 255, length / 2);
    const double trimEnd = std::min(HalfWidth * ((Trim >> 24) & 0xFF) / 255, length / 2);
    X1 += ux * trimStart;
    Y1 += uy * trimStart;
    X2 -= ux * trimEnd;
    Y2 -= uy * trimEnd;
    dx = X2 - X1;
    dy = Y2 - Y1;
  }
  const double lengthSquared = dx * dx + dy * dy;
  const double grow = HalfWidth + 0.5;
  const TSpan box = {std::max(FClip.Left, static_cast<int32_t>(std::ceil(std::min(X1, X2) - grow))),
                     std::max(FClip.Top, static_cast<int32_t>(std::ceil(std::min(Y1, Y2) - grow))),
                     std::min(FClip.Right - 1, static_cast<int32_t>(std::floor(std::max(X1, X2) + grow))),
                     std::min(FClip.Bottom - 1, static_cast<int32_t>(std::floor(std::max(Y1, Y2) + grow)))};
  if (box.Empty()) return;
  const double full = Opacity * 256;
  const bool horizontal = std::fabs(dy) <= DrawingEpsilon;
  const double trimmedLength = std::sqrt(lengthSquared);
  const double inverseLength = trimmedLength > 0 ? 1 / trimmedLength : 0;
  // Half the width, along a row, of the band in which pixels can be closer than the half width.
  const double rowHalf = horizontal ? 0 : HalfWidth * trimmedLength / std::fabs(dy);
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    int32_t left = box.Left, right = box.Right;
    if (!horizontal) {
      const double centre = X1 + (y - Y1) * dx / dy;
      left = std::max(left, static_cast<int32_t>(std::floor(centre - rowHalf)));
      right = std::min(right, static_cast<int32_t>(std::ceil(centre + rowHalf)));
    }
    const double py = y - Y1;
    // Along a row the projection onto the segment and the cross product grow linearly.
    double along = (left - X1) * dx + py * dy;
    double cross = (left - X1) * dy - py * dx;
    uint8_t* p = PixelAddress(left, y);
    for (int32_t x = left; x <= right; ++x, p += FBytesPerPixel, along += dx, cross += dy) {
      double distance;
      // Before the start or past the end the distance is to that endpoint, which rounds the caps;
      // between them it is |cross| / length. A zero-length line has along = 0 everywhere and draws
      // a dot.
      if (along <= 0) distance = std::hypot(x - X1, py);
      else if (along >= lengthSquared) distance = std::hypot(x - X2, y - Y2);
      else distance = std::fabs(cross) * inverseLength;
      if (distance >= HalfWidth) continue;
      // Coverage ramps over the pixel inside the edge: HalfWidth 2, distance 1.6, Opacity 1 give
      // 0.4 × 256 ≈ 102, which is blended.
      const int32_t w = RoundToEven(std::min(full, (HalfWidth - distance) * full));
      if (w > 255) FPlotPixel(*this, p, Colour);
      else if (w >= 1) FBlendPixel(*this, p, Colour, w);
    }
  }
}

void TDIB::DrawDisc(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity) {
  if (!(Outer > 0) || !(Opacity > 0) || FBytesPerPixel < 3) return;
  const TSpan box = BoxAround(FClip, Cx, Cy, Outer + 0.5, Outer + 0.5);
  if (box.Empty()) return;
  const double r2 = Outer * Outer, twoR = 2 * Outer, full = Opacity * 256;
  // cp is one pixel inside Inner, kept above zero so innerEdge never divides by zero.
  const double c = Inner, cp = std::max(c - 1, 1.0 / 1024), cp2 = cp * cp, twoCp = 2 * cp;
  // (R² − d²) / 2R is close to R − d near the rim: R = 10, d = 9.5 gives 0.4875; innerEdge mirrors
  // it about cp.
  auto edge = [&](double D2) { return std::min(1.0, (r2 - D2) / twoR); };
  auto innerEdge = [&](double D2) { return std::min(1.0, (D2 - cp2) / twoCp); };
  auto put = [&](uint8_t* P, int32_t W) {
    if (W >= 256) FPlotPixel(*this, P, Colour);
    else if (W > 0) FBlendPixel(*this, P, Colour, W);
  };
  // A filled disc, or a ring whose hole exceeds four fifths of its radius, is drawn row by row:
  // Outer 10 takes this path for Inner 9 (11.25 > 10) but not for Inner 5.
  if (c == 0 || c * 1.25 > Outer) {
    const int32_t fullWeight = static_cast<int32_t>(std::rint(full));
    for (int32_t y = box.Top; y <= box.Bottom; ++y) {
      const double dy = y - Cy, dy2 = dy * dy;
      if (dy2 > r2) continue;
      const double half = std::sqrt(r2 - dy2);
      const int32_t left = std::max(box.Left, static_cast<int32_t>(std::ceil(Cx - half - 0.5)));
      const int32_t right = std::min(box.Right, static_cast<int32_t>(std::floor(Cx + half + 0.5)));
      int32_t fillLeft = right + 1, fillRight = right;  // no interior for a ring
      double hole = -1;
      if (c == 0) {
        // Pixels at least one pixel inside the edge (d ≤ R − 1) are covered fully.
        const double inside = (Outer - 1) * (Outer - 1) - dy2;
        const double fillHalf = inside >= 0 ? std::sqrt(inside) : -1;
        fillLeft = std::max(left, static_cast<int32_t>(std::ceil(Cx - fillHalf)));
        fillRight = std::min(right, static_cast<int32_t>(std::floor(Cx + fillHalf)));
        if (fillLeft <= fillRight) FillRect({fillLeft, y, fillRight + 1, y + 1}, Colour, fullWeight);
        else fillLeft = right + 1;
      } else {
        // Half the hole's chord on this row, less half a pixel; pixels nearer the centre column
        // are skipped: Inner 9 on the centre row gives 7.5.
        hole = std::sqrt(std::max(0.0, (c - 1) * (c - 1) - dy2)) - 0.5;
      }
      uint8_t* p = PixelAddress(left, y);
      for (int32_t x = left; x <= right; ++x, p += FBytesPerPixel) {
        if (x == fillLeft) {
          p += (fillRight - x) * FBytesPerPixel;
          x = fillRight;
          continue;
        }
        const double dx = x - Cx;
        if (hole > 0 && std::fabs(dx) < hole) continue;
        const double d2 = dx * dx + dy2;
        double coverage = edge(d2);
        if (c != 0) coverage *= innerEdge(d2);
        if (coverage > 0) put(p, static_cast<int32_t>(coverage * full));
      }
    }
    return;
  }
  // Thicker rings test every box pixel; only an Inner above 1 cuts a hole, and each weight, even
  // full, goes through FBlendPixel.
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    const double dy2 = (y - Cy) * (y - Cy);
    uint8_t* p = PixelAddress(box.Left, y);
    for (int32_t x = box.Left; x <= box.Right; ++x, p += FBytesPerPixel) {
      const double d2 = (x - Cx) * (x - Cx) + dy2;
      double coverage = std::max(0.0, edge(d2));
      if (c > 1) coverage *= std::max(0.0, innerEdge(d2));
      const int32_t w = static_cast<int32_t>(coverage * full);
      if (w > 0) FBlendPixel(*this, p, Colour, w);
    }
  }
}

void TDIB::DrawGlowRing(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity,
                        double Falloff) {
  if (!(Outer > Inner) || !(Falloff > 0) || !(Opacity > 0) || FBytesPerPixel < 3) return;
  const TSpan box = BoxAround(FClip, Cx, Cy, Outer + 0.5, Outer + 0.5);
  // With b = ln(Falloff + 1), (e^(b(1 − t)) − 1) / Falloff falls from 1 at Inner (t = 0) to 0 at
  // Outer (t = 1); Falloff 1 gives √2 − 1 ≈ 0.41 midway.
  const double h = Outer - Inner, b = std::log(Falloff + 1), full = Opacity * 256;
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    const double dy2 = (y - Cy) * (y - Cy);
    uint8_t* p = PixelAddress(box.Left, y);
    for (int32_t x = box.Left; x <= box.Right; ++x, p += FBytesPerPixel) {
      const double d = std::sqrt((x - Cx) * (x - Cx) + dy2);
      // Inside Inner the glow fades out over one pixel: d = Inner − 0.5 gives 0.5; past Outer the
      // fade turns negative and the pixel is skipped.
      const double edge = std::min(1.0, d - Inner + 1);
      const double fade = std::min(1.0, (std::exp(b * (1 - (d - Inner) / h)) - 1) / Falloff);
      if (edge <= 0 || fade <= 0) continue;
      const int32_t w = static_cast<int32_t>(std::rint(edge * fade * full));
      if (w > 0) FBlendPixel(*this, p, Colour, w);
    }
  }
}

void TDIB::DrawRadialFade(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity,
                          bool Steep) {
  if (!(Outer > Inner) || !(Opacity > 0) || FBytesPerPixel < 3) return;
  const TSpan box = BoxAround(FClip, Cx, Cy, Outer + 0.5, Outer + 0.5);
  const double span = Outer - Inner, full = Opacity * 256;
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    const double dy2 = (y - Cy) * (y - Cy);
    uint8_t* p = PixelAddress(box.Left, y);
    for (int32_t x = box.Left; x <= box.Right; ++x, p += FBytesPerPixel) {
      const double d = std::sqrt((x - Cx) * (x - Cx) + dy2);
      // t climbs from 0 at Inner to 1 at Outer, so the colour strengthens outward; Steep takes its
      // fourth power, turning 0.5 into 0.0625.
      double t = (d - Inner) / span;
      if (t <= 0) continue;
      if (Steep) t = t * t * t * t;
      const int32_t w = static_cast<int32_t>(std::rint(t * std::min(1.0, Outer - d) * full));
      if (w >= 256) FPlotPixel(*this, p, Colour);
      else if (w >= 1) FBlendPixel(*this, p, Colour, w);
    }
  }
}

void TDIB::DrawEllipseLight(double Cx, double Cy, double Radius, double Aspect, uint32_t Colour, double Opacity,
                            double Falloff) {
  if (!(Radius > 0) || !(Aspect > 0) || FBytesPerPixel < 3) return;
  const double b = std::log(Falloff + 1), full = Opacity * 256;
  auto intensity = [&](int32_t X, int32_t Y) {
    const double dx = X - Cx, dy = (Y - Cy) / Aspect;
    const double r = std::sqrt(dx * dx + dy * dy) / Radius;
    // Falloff 0 gives a straight 1 − r; otherwise the same curve as the glow ring, from 1 at the
    // centre to 0 at r = 1.
    return Falloff == 0 ? 1 - r : std::min(1.0, (std::exp(b * (1 - r)) - 1) / Falloff);
  };
  const int32_t grey = static_cast<int32_t>(Colour & 0xFF);
  if (FPixelMode > pmChannel) {
    // The gradient mode multiplies what is there as a vignette does: F = A + i × opacity × 256
    // over the whole clip, A the colour's alpha byte.
    const int32_t alpha = static_cast<int32_t>(Colour >> 24);
    for (int32_t y = FClip.Top; y < FClip.Bottom; ++y) {
      uint8_t* p = PixelAddress(FClip.Left, y);
      for (int32_t x = FClip.Left; x < FClip.Right; ++x, p += FBytesPerPixel) {
        const double i = std::max(0.0, intensity(x, y));
        // m carries 64 × F, so p × m >> 8 holds 64 × p × F / 256 and the final >> 6 returns to
        // byte scale after the dither is added: F = 256 gives m = 16384 and 64p before the dither
        // and shift.
        const int32_t m = std::max(0, static_cast<int32_t>(std::rint(64 * (alpha + i * full))));
        for (int k = 0; k < FBytesPerPixel; ++k)
          p[k] = Saturate((((p[k] * m) >> 8) + VignetteDither(x - FDitherX, y - FDitherY, k)) >> 6);
      }
    }
    return;
  }
  const TSpan box = BoxAround(FClip, Cx, Cy, Radius + 0.5, Radius * Aspect + 0.5);
  // Additive grey light is written directly, only on 4-byte surfaces, and raises all four bytes,
  // alpha included, by the same amount.
  const bool additiveGrey = FPixelMode == pmAdd && FBytesPerPixel == 4 && IsGrey(Colour);
  TNoise noise;
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    uint8_t* p = PixelAddress(box.Left, y);
    for (int32_t x = box.Left; x <= box.Right; ++x, p += FBytesPerPixel) {
      const double i = intensity(x, y);
      if (i <= 0) continue;
      const int32_t w = static_cast<int32_t>(std::rint(i * full));
      if (additiveGrey) {
        const int32_t dither = GradientInProgress ? noise.Next() : 0;
        // Noise added before the shift dithers the dropped fraction: w = 100 and grey 200 give
        // 20000, so 78, or 79 when the noise is 224 or more.
        const int32_t add = (w * grey + dither) >> 8;
        for (int k = 0; k < 4; ++k) p[k] = Saturate(p[k] + add);
      } else if (w > 0) {
        FBlendPixel(*this, p, Colour, std::min(w, 256));
      }
    }
  }
}

void TDIB::DrawAngularPattern(double Cx, double Cy, double Inner, double Outer, uint32_t Colour, double Opacity,
                              double Repeats, int32_t Flags, double StartAngle, double RingFrequency,
                              double RingDepth, double Offset) {
  if (!(Outer > 0) || !(Opacity > 0) || FBytesPerPixel < 3) return;
  constexpr double pi = std::numbers::pi;
  const TSpan box = BoxAround(FClip, Cx, Cy, Outer + 0.5, Outer + 0.5);
  const double full = Opacity * 256;
  const bool additiveGrey = FPixelMode == pmAdd && IsGrey(Colour);
  auto frac = [](double V) { return V - std::floor(V); };
  for (int32_t y = box.Top; y <= box.Bottom; ++y) {
    double dy = y - Cy;
    if (std::fabs(dy) < DrawingEpsilon) dy = DrawingEpsilon;
    // Only the row's chord of the circle (a pixel wider on each side) can be covered.
    const double chord = std::sqrt(std::max(0.0, Outer * Outer - dy * dy));
    const int32_t left = std::max(box.Left, static_cast<int32_t>(std::floor(Cx - chord)) - 1);
    const int32_t right = std::min(box.Right, static_cast<int32_t>(std::ceil(Cx + chord)) + 1);
    uint8_t* p = PixelAddress(left, y);
    for (int32_t x = left; x <= right; ++x, p += FBytesPerPixel) {
      const double dx = x - Cx;
      const double d = std::sqrt(dx * dx + dy * dy);
      double coverage = Inner > 0 ? std::min(1.0, Outer - d) * std::min(1.0, d - Inner + 1) : std::min(1.0, Outer - d);
      if (coverage <= 0) continue;
      double v;
      if (Flags & 32) {
        // Bit 32 gives 0 along the column through the centre, nearing 1 toward the centre row.
        v = std::atan((dx / dy) * (dx / dy)) * 2 / pi;
      } else {
        // atan spans half a turn, so the sign of dy picks the half; v is a triangle wave of the
        // angle with Repeats peaks per turn, squared unless bit 1 is set.
        const double theta = std::atan(dx / dy) + (dy >= 0 ? 3 * pi / 2 : pi / 2) + StartAngle + 3 * pi / 2;
        v = std::fabs(2 * frac(theta * Repeats / (2 * pi)) - 1);
        if (!(Flags & 1)) v *= v;
      }
      // A negative Offset lowers v and stretches the rest back to 0..1: Offset −0.5 turns 0.75
      // into 0.25 / 0.5 = 0.5.
      if (Offset < 0) v = std::max(0.0, v + Offset) / (1 + Offset);
      if (Flags & 2) v *= v;
      if (Flags & 4) v = v * v * (2 - v) * (2 - v);
      if (Offset > 0) v += Offset;
      if (Flags & 8) v *= 1 - (1 - d / Outer) * (1 - d / Outer);
      // Bit 16 lays rings with a period of 2 / RingFrequency in d, dipping the value to 1 −
      // RingDepth at their peaks.
      if (Flags & 16) v *= 1 - std::fabs(2 * frac(d * RingFrequency / 2) - 1) * RingDepth;
      const int32_t w = std::min(256, static_cast<int32_t>(std::rint(coverage * full * v)));
      if (w <= 0) continue;
      if (additiveGrey) {
        // The weight itself, whatever the grey: the colour only selects this way of adding.
        for (int k = 0; k < FBytesPerPixel; ++k) p[k] = Saturate(p[k] + w);
      } else {
        FBlendPixel(*this, p, Colour, w);
      }
    }
  }
}
