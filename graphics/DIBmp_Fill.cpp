// Rectangle fills and frames, dithered vertical gradients, patterns, sub-pixel rectangles and
// rounded rectangles. All rectangles are origin-relative and clipped.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "graphics/DIBmp.h"
#include "graphics/DrawingConstants.h"

namespace {

uint8_t Saturate(int32_t V) { return static_cast<uint8_t>(std::clamp(V, 0, 255)); }
int32_t ByteOf(uint32_t Colour, int K) { return static_cast<int32_t>((Colour >> (8 * K)) & 0xFF); }

// Runs Edit on every pixel of Area, stepping Bytes bytes along each row. Callers clip Area first.
template <int Bytes, class TEdit>
void EachPixel(TDIB& Surface, const TRect& Area, TEdit Edit) {
  for (int32_t y = Area.Top; y < Area.Bottom; ++y) {
    uint8_t* p = Surface.PixelAddress(Area.Left, y);
    for (int32_t x = Area.Left; x < Area.Right; ++x, p += Bytes) Edit(p);
  }
}

template <int Bytes>
void FillArea(TDIB& Surface, const TRect& Area, uint32_t Colour, int32_t Opacity) {
  // Opacity is capped at 256, where 256 means fully the new colour.
  const int32_t a = std::min(Opacity, 256);
  switch (Surface.PixelMode()) {
    case pmReplace:
      // At full opacity, replace writes the colour directly with no blending.
      if (Opacity >= 256) {
        if constexpr (Bytes == 4) {
          for (int32_t y = Area.Top; y < Area.Bottom; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(Surface.PixelAddress(Area.Left, y));
            std::fill_n(row, Area.Width(), Colour);
          }
        } else {
          EachPixel<Bytes>(Surface, Area, [&](uint8_t* P) { std::memcpy(P, &Colour, Bytes); });
        }
      } else {
        EachPixel<Bytes>(Surface, Area, [&](uint8_t* P) {
          // Example: a = 128 and colour byte 255 over 0 gives (255·128) >> 8 = 127.
          for (int k = 0; k < Bytes; ++k) P[k] = static_cast<uint8_t>((ByteOf(Colour, k) * a + P[k] * (256 - a)) >> 8);
        });
      }
      break;
    case pmAdd:
      EachPixel<Bytes>(Surface, Area, [&](uint8_t* P) {
        // For example, 200 plus 100 at full opacity gives 300, which saturates to 255.
        for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] + ((ByteOf(Colour, k) * a) >> 8));
      });
      break;
    case pmSubtract:
      EachPixel<Bytes>(Surface, Area, [&](uint8_t* P) {
        for (int k = 0; k < Bytes; ++k) P[k] = Saturate(P[k] - ((ByteOf(Colour, k) * a) >> 8));
      });
      break;
    case pmChannel: {
      // A channel beyond the pixel, such as 3 on a 3-byte surface, falls back to the last byte.
      const int k = std::min(Surface.ChannelIndex(), Bytes - 1);
      EachPixel<Bytes>(Surface, Area, [&](uint8_t* P) {
        P[k] = static_cast<uint8_t>((ByteOf(Colour, k) * a + P[k] * (256 - a)) >> 8);
      });
      break;
    }
    default: break;  // the gradient mode: fills draw nothing
  }
}

// The clip narrowed to Area for the lifetime of the guard.
class TClipGuard {
 public:
  // The saved clip is put back on scope exit, including when an exception leaves the scope.
  // Copying is deleted so the clip is restored once.
  TClipGuard(TDIB& Surface, const TRect& Area) : FSurface(Surface), FSaved(Surface.GetClip()) {
    Surface.IntersectClip(Area);
  }
  ~TClipGuard() { FSurface.SetClip(FSaved); }
  TClipGuard(const TClipGuard&) = delete;
  TClipGuard& operator=(const TClipGuard&) = delete;

 private:
  TDIB& FSurface;
  TRect FSaved;
};

// The gradient row colour of FillGradientV at row Y of R as floats per channel.
struct TGradientRows {
  float Start[4], Delta[4];
  double TopRow, Step;
  bool Squared;

  // Flag 1 places rows strictly inside the range: for height 3 the fractions are 0.25, 0.5 and
  // 0.75. Without it they are 0, 0.5 and 1, so the first and last rows take Top and Bottom
  // exactly. A one-row rectangle gets fraction 0.
  TGradientRows(const TRect& R, uint32_t Top, uint32_t Bottom, int32_t Flags) {
    const int32_t height = R.Height();
    if (Flags & 1) {
      TopRow = R.Top - 1.0;
      Step = 1.0 / std::max(1, height + 1);
    } else {
      TopRow = R.Top;
      Step = 1.0 / std::max(1, height - 1);
    }
    // Flag 2 squares the fraction.
    Squared = (Flags & 2) != 0;
    for (int k = 0; k < 4; ++k) {
      Start[k] = static_cast<float>(ByteOf(Top, k));
      Delta[k] = static_cast<float>(ByteOf(Bottom, k) - ByteOf(Top, k));
    }
  }
  float Fraction(int32_t Y) const {
    float f = static_cast<float>((Y - TopRow) * Step);
    return Squared ? f * f : f;
  }
  uint32_t ColourAt(int32_t Y) const {
    const float f = Fraction(Y);
    uint32_t colour = 0;
    for (int k = 0; k < 4; ++k)
      colour |= uint32_t(Saturate(static_cast<int32_t>(std::rint(Start[k] + Delta[k] * f)))) << (8 * k);
    return colour;
  }
};

}  // namespace

void TDIB::FillRect(const TRect& R, uint32_t Colour, int32_t Opacity) {
  TRect area = R;
  // Nothing is drawn for Opacity 0 or below or for a rectangle outside the clip. Depths other than
  // 3 and 4 bytes are also skipped.
  if (Opacity <= 0 || !ClipToClip(area)) return;
  if (FBytesPerPixel == 4) FillArea<4>(*this, area, Colour, Opacity);
  else if (FBytesPerPixel == 3) FillArea<3>(*this, area, Colour, Opacity);
}

void TDIB::FrameRect(const TRect& R, uint32_t Colour, int32_t Opacity, int32_t Width) {
  if (R.IsEmpty() || Width <= 0) return;
  // The top and bottom bands take the full width and the sides only the rows between, so no pixel
  // is painted twice, which matters at partial opacity. For height 10 and width 3 the bands are
  // rows 0–3 and 7–10 and the sides rows 3–7. With width 6 the bottom band starts at row 6 and the
  // sides are empty.
  const int32_t top = std::min(R.Top + Width, R.Bottom);
  const int32_t bottom = std::max(R.Bottom - Width, top);
  FillRect({R.Left, R.Top, R.Right, top}, Colour, Opacity);
  FillRect({R.Left, bottom, R.Right, R.Bottom}, Colour, Opacity);
  const int32_t left = std::min(R.Left + Width, R.Right);
  const int32_t right = std::max(R.Right - Width, left);
  FillRect({R.Left, top, left, bottom}, Colour, Opacity);
  FillRect({right, top, R.Right, bottom}, Colour, Opacity);
}

void TDIB::BevelFrame(const TRect& R, uint32_t Light, uint32_t Dark, int32_t Opacity, int32_t Width) {
  if (R.IsEmpty() || Width <= 0) return;
  const int32_t top = std::min(R.Top + Width, R.Bottom), bottom = std::max(R.Bottom - Width, R.Top);
  const int32_t left = std::min(R.Left + Width, R.Right), right = std::max(R.Right - Width, R.Left);
  // Light takes the top band short of the right band and the left band above the bottom band. Dark
  // takes the full bottom band and the right band, so the top-right and bottom-left corners are
  // dark.
  FillRect({R.Left, R.Top, right, top}, Light, Opacity);
  FillRect({R.Left, top, left, bottom}, Light, Opacity);
  FillRect({R.Left, bottom, R.Right, R.Bottom}, Dark, Opacity);
  FillRect({right, R.Top, R.Right, bottom}, Dark, Opacity);
}

void TDIB::FrameAndFill(const TRect& R, uint32_t Frame, uint32_t Fill, int32_t Opacity, int32_t Width) {
  FrameRect(R, Frame, Opacity, Width);
  TRect inner = R;
  // The fill starts Width pixels inside R, where the frame ends.
  InflateRect(inner, -Width, -Width);
  FillRect(inner, Fill, Opacity);
}

void TDIB::FillGradientV(const TRect& R, uint32_t Top, uint32_t Bottom, int32_t Opacity, int32_t Flags) {
  TRect area = R;
  if (Opacity <= 0 || FBytesPerPixel < 3 || !ClipToClip(area)) return;
  const uint8_t mode = FPixelMode;
  if (mode != pmReplace && mode != pmAdd && mode != pmSubtract) return;
  // Unless flag 4 is set, the dither pattern is anchored at R's top-left for this call and reset
  // afterwards. With flag 4 the caller's origin stands.
  if (!(Flags & 4)) SetDitherOrigin(R.Left, R.Top);
  // Rows are positioned on R, not on the clipped area, so clipping does not shift the colours.
  const TGradientRows rows(R, Top, Bottom, Flags);
  const int bytes = FBytesPerPixel;
  // Opacity scales the gradient value itself.
  const float scale = std::min(Opacity, 256) / 256.0f;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const float f = rows.Fraction(y);
    float value[4];
    for (int k = 0; k < 4; ++k) value[k] = (rows.Start[k] + rows.Delta[k] * f) * scale;
    uint8_t* p = PixelAddress(area.Left, y);
    for (int32_t x = area.Left; x < area.Right; ++x, p += bytes) {
      for (int k = 0; k < bytes; ++k) {
        // The sum is formed in double: in float32, 255 − 0.49999997 is the tie 254.5 and would
        // round an opaque channel down to 254.
        const double dithered = static_cast<double>(value[k]) + OrderedDither(x - FDitherX, y - FDitherY, k);
        const int32_t v = Saturate(static_cast<int32_t>(std::rint(dithered)));
        switch (mode) {
          case pmReplace:
            // Below full opacity the old pixel is weighted by 256 − Opacity and added. Example: at
            // Opacity 128, a gradient byte 200 (scaled to 100) over a pixel 100 gives 100 + 50 =
            // 150.
            p[k] = Opacity >= 256 ? static_cast<uint8_t>(v) : Saturate(((p[k] * (256 - Opacity)) >> 8) + v);
            break;
          case pmAdd: p[k] = Saturate(p[k] + v); break;
          default: p[k] = Saturate(p[k] - v); break;
        }
      }
    }
  }
  if (!(Flags & 4)) ResetDitherOrigin();
}

void TDIB::FillPattern(const TRect& R, uint32_t Colour1, uint32_t Colour2, uint32_t Colour3, int32_t Kind) {
  TRect area = R;
  if (FBytesPerPixel < 3 || !ClipToClip(area)) return;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    // The 4×4 cell is anchored at the dither origin, and & 3 also wraps negative offsets into 0 …
    // 3.
    const int32_t py = (y - FDitherY) & 3;
    for (int32_t x = area.Left; x < area.Right; ++x) {
      const int32_t px = (x - FDitherX) & 3;
      // rising stays constant along "/" diagonals and falling along "\" diagonals.
      const int32_t rising = (px + py) & 3, falling = (px - py) & 3;
      uint32_t colour;
      switch (Kind) {
        case 0: colour = ((px + py) & 1) ? Colour2 : Colour1; break;  // checkerboard
        case 1: colour = rising == 0 ? Colour1 : rising == 2 ? Colour2 : Colour3; break;   // "/" hatch
        case 2: colour = falling == 0 ? Colour1 : falling == 2 ? Colour2 : Colour3; break;  // "\" hatch
        case 3: colour = rising == 0 || falling == 0 ? Colour1 : rising == 2 ? Colour2 : Colour3; break;  // cross
        case 4: colour = rising < 2 ? Colour1 : rising == 2 ? Colour2 : Colour3; break;  // broad "/" bands
        // An unknown Kind returns at the first pixel, so nothing is drawn.
        default: return;
      }
      // Drawing goes through FPlotPixel, so the pixel mode applies and no opacity is given.
      FPlotPixel(*this, PixelAddress(x, y), colour);
    }
  }
}

void TDIB::FillRectF(double Left, double Top, double Right, double Bottom, uint32_t Colour, int32_t Opacity,
                     int32_t EdgeCurve) {
  // The negated comparisons also reject NaN coordinates.
  if (Opacity <= 0 || !(Right > Left) || !(Bottom > Top)) return;
  const auto& curve = EdgeCurveTable(std::clamp(EdgeCurve, 0, 3));
  // Multiplies by 256 and rounds down to a whole 1/256 step while keeping exact steps unchanged:
  // 2.75 gives 704 and 2.999 gives 767.
  auto quantise = [](double V) { return static_cast<int32_t>(std::rint(V * 256 - 0.4999999701976776)); };
  const int32_t ql = quantise(Left), qt = quantise(Top), qr = quantise(Right), qb = quantise(Bottom);
  const int32_t pl = ql >> 8, pt = qt >> 8, pr = qr >> 8, pb = qb >> 8;
  // Coverage of the leading and trailing pixel of each axis (0 … 255).
  auto coverage = [](int32_t Lead, int32_t Trail, int32_t LeadPixel, int32_t TrailPixel, int32_t& LeadCover,
                     int32_t& TrailCover) {
    // Example: Left 2.75 and Right 5.5 give pixels 2 and 5, with covers 255 − 192 = 63 and 128.
    // Within one pixel, 2.25 to 2.75 gives (192 − 64 − 1) & 255 = 127 and no trailing cover.
    if (LeadPixel == TrailPixel) {
      LeadCover = ((Trail & 255) - (Lead & 255) - 1) & 255;
      TrailCover = 0;
    } else {
      LeadCover = 255 - (Lead & 255);
      TrailCover = Trail & 255;
    }
  };
  int32_t cl, cr, ct, cb;
  coverage(ql, qr, pl, pr, cl, cr);
  coverage(qt, qb, pt, pb, ct, cb);
  // The edge curve maps coverage to a weight before Opacity scales it.
  auto weight = [&](int32_t Cover) { return (curve[Cover] * Opacity) >> 8; };
  // The interior and the four edges exclude each other. The pr != pl and pb != pt tests keep a
  // one-pixel span from being drawn twice.
  FillRect({pl + 1, pt + 1, pr, pb}, Colour, Opacity);
  FillRect({pl, pt + 1, pl + 1, pb}, Colour, weight(cl));
  if (pr != pl) FillRect({pr, pt + 1, pr + 1, pb}, Colour, weight(cr));
  FillRect({pl + 1, pt, pr, pt + 1}, Colour, weight(ct));
  if (pb != pt) FillRect({pl + 1, pb, pr, pb + 1}, Colour, weight(cb));
  auto corner = [&](int32_t X, int32_t Y, int32_t CoverX, int32_t CoverY) {
    // A corner's coverage is the product of its two edge covers; for example, 63 and 128 give 31.
    const int32_t w = weight((CoverX * CoverY) >> 8);
    if (w > 0) BlendPixel(X, Y, Colour, w);
  };
  corner(pl, pt, cl, ct);
  if (pr != pl) corner(pr, pt, cr, ct);
  if (pb != pt) corner(pl, pb, cl, cb);
  if (pr != pl && pb != pt) corner(pr, pb, cr, cb);
}

namespace {

// The four corner squares of a rounded rectangle with radius r, each with the centre of its
// quarter disc and whether it is rounded at all.
struct TRoundCorner {
  bool Round;
  TRect Square;
  double Cx, Cy;
};
std::array<TRoundCorner, 4> RoundRectCorners(const TRect& R, int32_t r, bool TopLeft, bool TopRight,
                                             bool BottomLeft, bool BottomRight) {
  // Left and top centres sit at Left + r and Top + r, while right and bottom ones sit at Right − r
  // − 1 and Bottom − r − 1 because Right and Bottom are exclusive. Each centre is the body pixel
  // next to its corner square.
  return {{
      {TopLeft, {R.Left, R.Top, R.Left + r, R.Top + r}, double(R.Left + r), double(R.Top + r)},
      {TopRight, {R.Right - r, R.Top, R.Right, R.Top + r}, double(R.Right - r - 1), double(R.Top + r)},
      {BottomLeft, {R.Left, R.Bottom - r, R.Left + r, R.Bottom}, double(R.Left + r), double(R.Bottom - r - 1)},
      {BottomRight, {R.Right - r, R.Bottom - r, R.Right, R.Bottom}, double(R.Right - r - 1), double(R.Bottom - r - 1)},
  }};
}

}  // namespace

void TDIB::FillRoundRect(const TRect& R, int32_t Radius, uint32_t Colour, int32_t Opacity, bool TopLeft,
                         bool TopRight, bool BottomLeft, bool BottomRight) {
  if (R.IsEmpty() || Opacity <= 0) return;
  // r is at most half the shorter side; for example, 20×10 with Radius 8 gives 5.
  const int32_t r = std::clamp(Radius, 0, std::min(R.Width(), R.Height()) / 2);
  // The middle band and the top and bottom strips between the corner squares do not overlap.
  FillRect({R.Left, R.Top + r, R.Right, R.Bottom - r}, Colour, Opacity);
  FillRect({R.Left + r, R.Top, R.Right - r, R.Top + r}, Colour, Opacity);
  FillRect({R.Left + r, R.Bottom - r, R.Right - r, R.Bottom}, Colour, Opacity);
  if (r == 0) return;
  const auto corners = RoundRectCorners(R, r, TopLeft, TopRight, BottomLeft, BottomRight);
  for (const auto& corner : corners) {
    if (!corner.Round) {
      FillRect(corner.Square, Colour, Opacity);
      continue;
    }
    TClipGuard clip(*this, corner.Square);
    // The disc is clipped to the corner square, and opacity is passed as a fraction where 256
    // becomes 1.0.
    if (!ClipIsEmpty()) DrawDisc(corner.Cx, corner.Cy, 0, r + 1, Colour, std::min(Opacity, 256) / 256.0);
  }
}

void TDIB::FillRoundRectV(const TRect& R, int32_t Radius, uint32_t Top, uint32_t Bottom, int32_t Opacity,
                          bool TopLeft, bool TopRight, bool BottomLeft, bool BottomRight) {
  if (R.IsEmpty() || Opacity <= 0) return;
  const int32_t r = std::clamp(Radius, 0, std::min(R.Width(), R.Height()) / 2);
  const TRect column = {R.Left + r, R.Top, R.Right - r, R.Bottom};
  // Flag 1 matches the FillGradientV calls below, so rows.ColourAt gives the same colours as those
  // calls.
  const TGradientRows rows(column, Top, Bottom, 1);
  // The gradient keeps the whole column's positions; the clip picks the rows written.
  auto columnPart = [&](const TRect& Part) {
    TClipGuard clip(*this, Part);
    if (!ClipIsEmpty()) FillGradientV(column, Top, Bottom, Opacity, 1);
  };
  columnPart({column.Left, R.Top, column.Right, R.Top + r});
  columnPart({column.Left, R.Bottom - r, column.Right, R.Bottom});
  // The middle band spans the full width, with end colours taken from the column's gradient so it
  // continues the strips above and below.
  FillGradientV({R.Left, R.Top + r, R.Right, R.Bottom - r}, rows.ColourAt(R.Top + r), rows.ColourAt(R.Bottom - r),
                Opacity, 0);
  if (r == 0) return;
  const auto corners = RoundRectCorners(R, r, TopLeft, TopRight, BottomLeft, BottomRight);
  for (const auto& corner : corners) {
    TClipGuard clip(*this, corner.Square);
    if (ClipIsEmpty()) continue;
    // A square corner takes the gradient over R, which shares the column's top and bottom, so its
    // rows match the column.
    if (corner.Round) {
      // Row by row, each in the gradient's colour of that row, so the corner meets the column.
      const TRect square = GetClip();
      for (int32_t y = square.Top; y < square.Bottom; ++y) {
        // A one-row clip lets each row of the disc take its own colour.
        TClipGuard row(*this, {square.Left, y, square.Right, y + 1});
        DrawDisc(corner.Cx, corner.Cy, 0, r + 1, rows.ColourAt(y), std::min(Opacity, 256) / 256.0);
      }
    } else
      FillGradientV(R, Top, Bottom, Opacity, 1);
  }
}

void TDIB::FrameRoundRect(const TRect& R, int32_t Radius, int32_t Width, uint32_t Colour, int32_t Opacity,
                          bool TopLeft, bool TopRight, bool BottomLeft, bool BottomRight) {
  if (R.IsEmpty() || Opacity <= 0 || Width <= 0) return;
  // A rectangle under 2 pixels on either side is filled whole.
  if (R.Width() < 2 || R.Height() < 2) {
    FillRect(R, Colour, Opacity);
    return;
  }
  const int32_t r = std::clamp(Radius, 0, std::min(R.Width(), R.Height()) / 2);
  // Width is also capped at half the shorter side.
  const int32_t w = std::min(Width, std::min(R.Width(), R.Height()) / 2);
  // The top and bottom bands run between the corner squares. The side bands fill the rows
  // between the corner squares, and where the width is above the radius their inner part
  // continues between the top and bottom bands: every pixel of the frame once.
  const int32_t m = std::min(w, r), n = std::max(w, r);
  // Example: with r 4 and w 6, m is 4 and n is 6. The side bands are 4 wide between rows Top+4 and
  // Bottom−4, and their inner 2 columns continue between rows Top+6 and Bottom−6, where the top
  // and bottom bands end. With r 0 only these inner parts draw the sides.
  FillRect({R.Left + r, R.Top, R.Right - r, R.Top + w}, Colour, Opacity);
  FillRect({R.Left + r, R.Bottom - w, R.Right - r, R.Bottom}, Colour, Opacity);
  FillRect({R.Left, R.Top + r, R.Left + m, R.Bottom - r}, Colour, Opacity);
  FillRect({R.Right - m, R.Top + r, R.Right, R.Bottom - r}, Colour, Opacity);
  FillRect({R.Left + m, R.Top + n, R.Left + w, R.Bottom - n}, Colour, Opacity);
  FillRect({R.Right - w, R.Top + n, R.Right - m, R.Bottom - n}, Colour, Opacity);
  if (r == 0) return;
  // For a square corner, the horizontal strip covers its top or bottom m rows and the vertical
  // strip the rest of its m edge columns. Together they cover the square's part of the frame.
  const struct {
    bool Round;
    TRect Square, Horizontal, Vertical;
    double Cx, Cy;
  } corners[4] = {
      {TopLeft, {R.Left, R.Top, R.Left + r, R.Top + r}, {R.Left, R.Top, R.Left + r, R.Top + m},
       {R.Left, R.Top + m, R.Left + m, R.Top + r}, double(R.Left + r), double(R.Top + r)},
      {TopRight, {R.Right - r, R.Top, R.Right, R.Top + r}, {R.Right - r, R.Top, R.Right, R.Top + m},
       {R.Right - m, R.Top + m, R.Right, R.Top + r}, double(R.Right - r - 1), double(R.Top + r)},
      {BottomLeft, {R.Left, R.Bottom - r, R.Left + r, R.Bottom}, {R.Left, R.Bottom - m, R.Left + r, R.Bottom},
       {R.Left, R.Bottom - r, R.Left + m, R.Bottom - m}, double(R.Left + r), double(R.Bottom - r - 1)},
      {BottomRight, {R.Right - r, R.Bottom - r, R.Right, R.Bottom}, {R.Right - r, R.Bottom - m, R.Right, R.Bottom},
       {R.Right - m, R.Bottom - r, R.Right, R.Bottom - m}, double(R.Right - r - 1), double(R.Bottom - r - 1)},
  };
  for (const auto& corner : corners) {
    if (!corner.Round) {
      FillRect(corner.Horizontal, Colour, Opacity);
      FillRect(corner.Vertical, Colour, Opacity);
      continue;
    }
    TClipGuard clip(*this, corner.Square);
    if (!ClipIsEmpty())
      DrawDisc(corner.Cx, corner.Cy, std::max(0, r + 1 - w), r + 1, Colour, std::min(Opacity, 256) / 256.0);
  }
}
