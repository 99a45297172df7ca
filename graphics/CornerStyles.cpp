/*
 * Turns four corner styles into an outline record: each style maps, through the rectangle's sizes
 * and the display scale, to a horizontal and a vertical radius, a curvature and a kind number.
 * CornerShapeFromStyles copies the rectangle, fills its corners in the order top-left, top-right,
 * bottom-right, bottom-left, and moves a side inward by the deepest inward corner standing on it.
 */
#include "graphics/CornerStyles.h"

#include <algorithm>
#include <cmath>

namespace {

struct TStyleCorner {
  double Rx, Ry, Curvature;
  uint8_t Kind;
};

TStyleCorner StyleCorner(TBtnCornerStyle Style, double Width, double Height, double Scale) {
  // a and c are half the width and height, m the smaller; f, g, h and k are radii capped at the
  // half side they lie along, e.g. width 40 and height 20 give f = min(20, 6.67).
  const double a = Width / 2, c = Height / 2, m = std::min(a, c);
  // p is a design size at Scale, rounded down: at Scale 1.5, p(1) is 1 and p(4) is 6.
  const auto p = [Scale](double N) { return std::floor(N * Scale); };
  const double f = std::min(a, 2 * c / 3), g = std::min(a, 0.4 * c), h = std::min(a, c / 2), k = std::min(c, 2 * a / 3);
  switch (Style) {
    case BC_Square: return {0, 0, 1, 0};
    case BC_Rounded_Light: return {Scale / 3, Scale / 3, 1, 1};
    case BC_Rounded_Medium: return {3.5 * Scale, 3.5 * Scale, 1, 1};
    case BC_Rounded_Full:
    case BC_Rounded_Full_MoreRoom: return {m, m, 1, 1};
    case BC_Rounded_Full_H: return {c, c, 1, 1};
    case BC_Rounded_Full_V: return {a, a, 1, 1};
    case BC_Rounded_Rel_Light: return {m / 16, m / 16, 1, 1};
    case BC_Balloon_Light: return {m / 3, m / 3, 0, 1};
    case BC_Balloon_Medium: return {2 * m / 3, 2 * m / 3, 0, 1};
    case BC_Balloon_Full: return {a, c, 0.5, 1};
    case BC_CRT: return {a, c, 0, 1};
    case BC_Pad_Soft: return {m - p(1), m - p(1), 0.92, 12};
    case BC_Pad_Light: return {m - p(1), m - p(1), 0.92, 13};
    case BC_Pad_Medium: return {m - p(1), m - p(1), 0.84, 13};
    case BC_Pad_Full: return {m - p(1), m - p(1), 0.76, 13};
    case BC_Pad_Cut: return {0.4 * m, 0.4 * m, 1.0 / 3, 12};
    case BC_Bulge_H: return {p(4), m, 2.0 / 3, 1};
    case BC_Bulge_V: return {m, p(4), 2.0 / 3, 1};
    case BC_Drop_H: return {f, c, 1, 1};
    case BC_Drop_V: return {a, k, 1, 1};
    case BC_Bean: return {a, c, 0.15, 1};
    case BC_Bean_H: return {f, c, 0.15, 1};
    case BC_Bean_V: return {a, k, 0.15, 1};
    case BC_Bean_Alt_H: return {std::min(m, 11 * Scale), std::min(c, 11 * Scale), 0.15, 1};
    case BC_Cushion_Light_H: return {g, c, 0, 1};
    case BC_Cushion_Medium_H: return {h, c, 0.1, 1};
    case BC_Drop_In_H: return {-f, c, 1, 1};
    // A negative horizontal radius marks an inward corner: c = 10 gives −4 + 0.15 = −3.85.
    case BC_Arrow_In_H: return {std::nearbyint(-0.37091717720031736 * c) + 0.15, c, 0.45, 4};
    case BC_Arrow_In_V: return {a, std::nearbyint(-0.37091717720031736 * a) + 0.15, 0.45, 5};
    case BC_Arrow_Out_H: return {std::nearbyint(0.824260393778483 * c), c, 0.225, 2};
    case BC_Arrow_Out_V: return {a, std::nearbyint(0.824260393778483 * a), 0.225, 3};
    case BC_Skew_H: return {Height * 0.6590990320875273, Height, 0.3, 8};
    case BC_Skew_V: return {Width, Width * 0.6590990320875273, 0.3, 9};
    case BC_AltSkew_H: return {Height * 0.7121320427833697, Height, 0.3, 10};
    case BC_AltSkew_V: return {Width, Width * 0.7121320427833697, 0.3, 11};
    case BC_SharpSkew_H: return {Height / 2, Height, 1, 0};
    case BC_SharpSkew_V: return {Width, Width / 2, 1, 0};
  }
  // Values outside the enum fall through to a square corner.
  return {0, 0, 1, 0};
}

}  // namespace

TCornerShape CornerShapeFromStyles(double Left, double Top, double Right, double Bottom,
                                   const TBtnCornerStyle (&Styles)[4], double Scale) {
  TCornerShape shape;
  shape.Left = Left;
  shape.Top = Top;
  shape.Right = Right;
  shape.Bottom = Bottom;
  double insetLeft = 0, insetRight = 0, insetTop = 0, insetBottom = 0;
  for (int i = 0; i < 4; ++i) {
    // Each corner is sized from the original rectangle, before any side moves in.
    const TStyleCorner corner = StyleCorner(Styles[i], Right - Left, Bottom - Top, Scale);
    shape.Corners[i] = {corner.Rx, corner.Ry, corner.Curvature, corner.Kind};
    // Corners 0 and 3 stand on the left side, 1 and 2 on the right; 0 and 1 on top.
    const bool leftSide = i == 0 || i == 3, topSide = i < 2;
    // Depths count only when positive, and a side takes the deeper of its two corners: a top-left
    // BC_Drop_In_H on a 60 × 30 rectangle has Rx = −10 and moves Left in by 10.
    if (Styles[i] == BC_Drop_In_H || Styles[i] == BC_Arrow_In_H)
      (leftSide ? insetLeft : insetRight) = std::max(leftSide ? insetLeft : insetRight, -corner.Rx);
    if (Styles[i] == BC_Arrow_In_V)
      (topSide ? insetTop : insetBottom) = std::max(topSide ? insetTop : insetBottom, -corner.Ry);
  }
  shape.Left += insetLeft;
  shape.Right -= insetRight;
  shape.Top += insetTop;
  shape.Bottom -= insetBottom;
  return shape;
}
