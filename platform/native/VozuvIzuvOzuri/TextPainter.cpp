#include "TextPainter.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "CoverageMask.h"

namespace {

// A layer drawn under the text: the text's coverage moved, blurred and strengthened.
struct TUnderLayer {
  int Offset = 0;      // pixels right and down
  int Radius = 0;      // blur radius
  int Gain = 256;      // coverage gain in 256ths
  int Strength = 256;  // opacity share in 256ths
  bool TextColour = false;
};

struct TFilterPlan {
  int TextBlur = 0;
  bool Soften = false;
  std::optional<TUnderLayer> Layer;

  int Margin() const {
    const int LayerReach = Layer ? Layer->Offset + 2 * Layer->Radius : 0;
    return 2 * TextBlur + (Soften ? 1 : 0) + LayerReach + 1;
  }
};

TFilterPlan PlanFilter(const TFontDescriptor& Shape) {
  const int Unit = std::max(1, static_cast<int>(std::lround(Shape.Height / 16.0)));
  const int Halo = std::max(1, static_cast<int>(std::lround(Shape.Height / 8.0)));
  TFilterPlan Plan;
  switch (Shape.Filter) {
    case QFF_Smoother:
      Plan.Soften = true;
      break;
    case QFF_Blur:
      Plan.TextBlur = std::max(1, static_cast<int>(std::lround(Shape.Height / 20.0)));
      break;
    case QFF_LightShadow:
      Plan.Layer = TUnderLayer{Unit, Unit, 256, 120, false};
      break;
    case QFF_StrongShadow:
      Plan.Layer = TUnderLayer{Unit, 2 * Unit, 640, 220, false};
      break;
    case QFF_Glow:
      Plan.Layer = TUnderLayer{0, Halo, 768, 150, true};
      break;
    case QFF_OutGlow:
      Plan.Layer = TUnderLayer{0, Halo, 768, 200, false};
      break;
    default:
      break;
  }
  return Plan;
}

struct TPixelBox {
  int Left, Top, Right, Bottom;  // Right and Bottom exclusive
  bool Empty() const { return Right <= Left || Bottom <= Top; }
  TPixelBox Intersect(const TPixelBox& Other) const {
    return {std::max(Left, Other.Left), std::max(Top, Other.Top), std::min(Right, Other.Right),
            std::min(Bottom, Other.Bottom)};
  }
  void Include(const TPixelBox& Other) {
    if (Other.Empty()) return;
    if (Empty()) {
      *this = Other;
      return;
    }
    *this = {std::min(Left, Other.Left), std::min(Top, Other.Top), std::max(Right, Other.Right),
             std::max(Bottom, Other.Bottom)};
  }
};

// A glyph's whole-pixel pen position and quarter-pixel phase, or nothing when the glyph lies
// outside Region (pens far outside would not even fit an int).
struct TPen {
  int X, Y, Phase;
};
std::optional<TPen> PenOf(const TPlacedGlyph& Glyph, double Reach, const TPixelBox& Region) {
  if (Glyph.X + Reach < Region.Left || Glyph.X - Reach > Region.Right || Glyph.Y + Reach < Region.Top ||
      Glyph.Y - Reach > Region.Bottom)
    return std::nullopt;
  const long Quarters = std::lround(std::floor(Glyph.X * TFontFace::SubpixelPhases + 0.5));
  const long Whole = static_cast<long>(std::floor(double(Quarters) / TFontFace::SubpixelPhases));
  return TPen{static_cast<int>(Whole), static_cast<int>(std::lround(Glyph.Y)),
              static_cast<int>(Quarters - Whole * TFontFace::SubpixelPhases)};
}

TPixelBox UnderlineBox(const TUnderlineSpan& Span, const TFaceMetrics& M, const TPixelBox& Region) {
  const double Thickness = std::max(1.0, std::round(M.UnderlineThickness));
  const double Top = std::round(Span.Baseline + M.UnderlinePosition - Thickness / 2);
  const auto Limit = [](double Value) { return static_cast<int>(std::clamp(Value, -1e9, 1e9)); };
  return TPixelBox{Limit(std::round(Span.Left)), Limit(Top), Limit(std::round(Span.Right)), Limit(Top + Thickness)}
      .Intersect(Region);
}

inline uint32_t Div255(uint32_t Value) { return (Value + 128 + ((Value + 128) >> 8)) >> 8; }

void Composite(const TCoverageMask& Mask, const TPaintTarget& Target, uint32_t Colour, int32_t Opacity) {
  const uint32_t Alpha = Colour >> 24;
  const uint32_t Red = (Colour >> 16) & 0xFF, Green = (Colour >> 8) & 0xFF, Blue = Colour & 0xFF;
  const int FromY = std::max(0, -Mask.Top), ToY = std::min(Mask.Height, Target.Height - Mask.Top);
  const int FromX = std::max(0, -Mask.Left), ToX = std::min(Mask.Width, Target.Width - Mask.Left);
  for (int Y = FromY; Y < ToY; ++Y) {
    const uint8_t* Coverage = Mask.Row(Y);
    auto* Row = reinterpret_cast<uint32_t*>(Target.Pixels + static_cast<ptrdiff_t>(Mask.Top + Y) * Target.Stride);
    for (int X = FromX; X < ToX; ++X) {
      if (Coverage[X] == 0) continue;
      const uint32_t Strength = std::min<uint32_t>(255, (uint32_t(Coverage[X]) * uint32_t(Opacity) + 128) >> 8);
      const uint32_t A = Div255(Strength * Alpha);
      if (A == 0) continue;
      const uint32_t Keep = 255 - A;
      uint32_t& Pixel = Row[Mask.Left + X];
      const uint32_t Old = Pixel;
      const uint32_t NewA = A + Div255((Old >> 24) * Keep);
      const uint32_t NewR = Div255(Red * A) + Div255(((Old >> 16) & 0xFF) * Keep);
      const uint32_t NewG = Div255(Green * A) + Div255(((Old >> 8) & 0xFF) * Keep);
      const uint32_t NewB = Div255(Blue * A) + Div255((Old & 0xFF) * Keep);
      Pixel = (std::min<uint32_t>(NewA, 255) << 24) | (std::min<uint32_t>(NewR, 255) << 16) |
               (std::min<uint32_t>(NewG, 255) << 8) | std::min<uint32_t>(NewB, 255);
    }
  }
}

}  // namespace

void PaintText(TFontFace& Face, const TLaidOutText& Layout, const TPaintTarget& Target, uint32_t Colour,
               int32_t Opacity) {
  if (Opacity < 1 || Target.Pixels == nullptr || Target.Width <= 0 || Target.Height <= 0 || !Face.Loaded()) return;
  Opacity = std::min(Opacity, 1 << 16);
  const TFilterPlan Plan = PlanFilter(Face.Descriptor());
  const int Margin = Plan.Margin();
  const TPixelBox Region{-Margin, -Margin, Target.Width + Margin, Target.Height + Margin};
  const double Reach = Face.Metrics().InkReach;

  // First pass: where does any coverage land?
  TPixelBox Inked{0, 0, 0, 0};
  for (const TPlacedGlyph& Placed : Layout.Glyphs) {
    const auto Pen = PenOf(Placed, Reach, Region);
    if (!Pen) continue;
    const TGlyphBitmap& Bitmap = Face.Glyph(Placed.Index, Pen->Phase);
    Inked.Include(TPixelBox{Pen->X + Bitmap.Left, Pen->Y + Bitmap.Top, Pen->X + Bitmap.Left + Bitmap.Width,
                            Pen->Y + Bitmap.Top + Bitmap.Height}
                      .Intersect(Region));
  }
  for (const TUnderlineSpan& Span : Layout.Underlines) Inked.Include(UnderlineBox(Span, Face.Metrics(), Region));
  if (Inked.Empty()) return;
  const TPixelBox Area =
      TPixelBox{Inked.Left - Margin, Inked.Top - Margin, Inked.Right + Margin, Inked.Bottom + Margin}.Intersect(Region);

  TCoverageMask Mask;
  Mask.Reset(Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top);
  for (const TPlacedGlyph& Placed : Layout.Glyphs) {
    const auto Pen = PenOf(Placed, Reach, Area);
    if (!Pen) continue;
    const TGlyphBitmap& Bitmap = Face.Glyph(Placed.Index, Pen->Phase);
    const int Left = Pen->X + Bitmap.Left - Area.Left, Top = Pen->Y + Bitmap.Top - Area.Top;
    const int FromY = std::max(0, -Top), ToY = std::min(Bitmap.Height, Mask.Height - Top);
    const int FromX = std::max(0, -Left), ToX = std::min(Bitmap.Width, Mask.Width - Left);
    for (int Y = FromY; Y < ToY; ++Y) {
      const uint8_t* From = Bitmap.Coverage.data() + static_cast<size_t>(Y) * Bitmap.Width;
      uint8_t* To = Mask.Row(Top + Y) + Left;
      for (int X = FromX; X < ToX; ++X) To[X] = std::max(To[X], From[X]);
    }
  }
  for (const TUnderlineSpan& Span : Layout.Underlines) {
    const TPixelBox Line = UnderlineBox(Span, Face.Metrics(), Area);
    for (int Y = Line.Top; Y < Line.Bottom; ++Y)
      std::fill(Mask.Row(Y - Area.Top) + (Line.Left - Area.Left), Mask.Row(Y - Area.Top) + (Line.Right - Area.Left),
                uint8_t{255});
  }

  if (Plan.Soften) SoftenMask(Mask);
  BlurMask(Mask, Plan.TextBlur);
  if (Plan.Layer) {
    const TUnderLayer& Layer = *Plan.Layer;
    TCoverageMask Under = ShiftedMask(Mask, Layer.Offset, Layer.Offset);
    BlurMask(Under, Layer.Radius);
    AmplifyMask(Under, Layer.Gain);
    const uint32_t LayerColour = Layer.TextColour ? Colour : (Colour & 0xFF000000u);
    Composite(Under, Target, LayerColour, static_cast<int32_t>((int64_t(Opacity) * Layer.Strength) >> 8));
  }
  Composite(Mask, Target, Colour, Opacity);
}
