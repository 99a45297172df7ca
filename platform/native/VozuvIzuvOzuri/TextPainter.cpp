/*
 * Paints laid-out text into premultiplied pixels of a clip area. Without a filter, each glyph
 * bitmap and underline is blended straight into the target. With a filter, a first pass finds the
 * box the ink reaches and a second merges all coverage into the scratch mask. The mask is then
 * softened or blurred, and any under-layer is blended before the mask so it lies beneath. Colours
 * go through cached 256-entry source tables, and the scalar and SSE2 blends share one arithmetic.
 */
#include "TextPainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "CoverageMask.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// A layer drawn under the text: the text's coverage moved, blurred and strengthened.
struct TUnderLayer {
  int Offset = 0;      // pixels right and down
  int Radius = 0;      // blur radius
  int Gain = 256;      // coverage gain in 256ths
  int Strength = 256;  // opacity share in 256ths
  bool TextColour = false;
};

// Direct means no filter needs the merged mask, so glyphs can be blended one by one.
struct TFilterPlan {
  int TextBlur = 0;
  bool Soften = false;
  std::optional<TUnderLayer> Layer;

  bool Direct() const { return TextBlur == 0 && !Soften && !Layer; }
  // The ink spreads at most this far when filtered, plus one pixel. Example: StrongShadow with
  // Unit 2 has LayerReach 2 + 2·4 = 10, so Margin is 11.
  int Margin() const {
    const int LayerReach = Layer ? Layer->Offset + 2 * Layer->Radius : 0;
    return 2 * TextBlur + (Soften ? 1 : 0) + LayerReach + 1;
  }
};

// Sizes follow the font height. At Height 32, Unit is 2, Halo is 4 and a Blur radius is round(1.6)
// = 2. Each is at least 1, so small fonts still show the effect. Filters not listed draw directly.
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
      Plan.Layer = TUnderLayer{Unit, Unit, 256, 150, false};
      break;
    case QFF_StrongShadow:
      Plan.Layer = TUnderLayer{Unit, 2 * Unit, 448, 180, false};
      break;
    case QFF_Glow:
      // Glow takes the text colour, while OutGlow is black at the text's alpha, because PaintText
      // keeps only the alpha byte when TextColour is false.
      Plan.Layer = TUnderLayer{0, Halo, 512, 120, true};
      break;
    case QFF_OutGlow:
      Plan.Layer = TUnderLayer{0, Halo, 512, 170, false};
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
  // Empty boxes are ignored and an empty accumulator is replaced, so a starting {0,0,0,0} does not
  // pull the union toward the origin.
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
  // The reach test runs in double before any conversion, so only pens near Region reach the
  // integer casts.
  if (!std::isfinite(Glyph.X) || !std::isfinite(Glyph.Y)) return std::nullopt;
  if (Glyph.X + Reach < Region.Left || Glyph.X - Reach > Region.Right || Glyph.Y + Reach < Region.Top ||
      Glyph.Y - Reach > Region.Bottom)
    return std::nullopt;
  // In range now: plain conversions are safe.
  const auto Quarters = static_cast<int64_t>(std::floor(Glyph.X * TFontFace::SubpixelPhases + 0.5));
  // Integer division truncates toward zero, so negatives are floored by hand. With SubpixelPhases
  // 4 and X = -1.3, Quarters is -5, Whole is -2 and Phase is 3, which is pen -2 + 3/4.
  const int64_t Whole = Quarters >= 0 ? Quarters / TFontFace::SubpixelPhases
                                      : -((-Quarters + TFontFace::SubpixelPhases - 1) / TFontFace::SubpixelPhases);
  return TPen{static_cast<int>(Whole), static_cast<int>(std::floor(Glyph.Y + 0.5)),
              static_cast<int>(Quarters - Whole * TFontFace::SubpixelPhases)};
}

TPixelBox UnderlineBox(const TUnderlineSpan& Span, const TFaceMetrics& M, const TPixelBox& Region) {
  // The line is at least one pixel thick and centred on Baseline + UnderlinePosition.
  const double Thickness = std::max(1.0, std::round(M.UnderlineThickness));
  const double Top = std::round(Span.Baseline + M.UnderlinePosition - Thickness / 2);
  // Converting an out-of-range double to int is undefined, so values are clamped first.
  const auto Limit = [](double Value) { return static_cast<int>(std::clamp(Value, -1e9, 1e9)); };
  return TPixelBox{Limit(std::round(Span.Left)), Limit(Top), Limit(std::round(Span.Right)), Limit(Top + Thickness)}
      .Intersect(Region);
}

// Rounded division by 255 for products up to 255·255. Example: 65025 gives (65153 + 254) >> 8 =
// 255.
inline uint32_t Div255(uint32_t Value) { return (Value + 128 + ((Value + 128) >> 8)) >> 8; }

// Blends premultiplied Source over Destination, Keep = 255 − Source's alpha. Two channels travel
// in each 32-bit product; no channel can overflow because Source's channels never exceed its
// alpha.
inline uint32_t Over(uint32_t Source, uint32_t Destination, uint32_t Keep) {
  // Red and blue sit in separate 16-bit halves of one word, and alpha and green in another, so
  // each product stays inside its half.
  uint32_t RedBlue = (Destination & 0x00FF00FFu) * Keep + 0x00800080u;
  uint32_t AlphaGreen = ((Destination >> 8) & 0x00FF00FFu) * Keep + 0x00800080u;
  RedBlue = ((RedBlue + ((RedBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  // Masking the high bytes equals shifting right by 8 and back, which leaves alpha and green in
  // place.
  AlphaGreen = (AlphaGreen + ((AlphaGreen >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return Source + (RedBlue | AlphaGreen);
}

const std::array<uint32_t, 256>& SourceTable(TPaintScratch& Scratch, uint32_t Colour, int32_t Opacity) {
  // Returns a cached table for this colour and opacity. Otherwise it overwrites the next slot in
  // turn.
  for (const TSourceTable& Table : Scratch.Tables)
    if (Table.Colour == Colour && Table.Opacity == Opacity) return Table.Pixels;
  TSourceTable& Table = Scratch.Tables[Scratch.NextTable];
  Scratch.NextTable = (Scratch.NextTable + 1) % Scratch.Tables.size();
  const uint32_t Alpha = Colour >> 24;
  const uint32_t Red = (Colour >> 16) & 0xFF, Green = (Colour >> 8) & 0xFF, Blue = Colour & 0xFF;
  // Entry 0 is never written and stays 0. Zero coverage therefore maps to a transparent pixel that
  // the blend loops skip.
  for (uint32_t Coverage = 1; Coverage < 256; ++Coverage) {
    // At Opacity 256, Strength equals Coverage. At 512, coverage 200 gives 400, which is capped at
    // 255.
    const uint32_t Strength = std::min<uint32_t>(255, (Coverage * uint32_t(Opacity) + 128) >> 8);
    const uint32_t A = Div255(Strength * Alpha);
    // Colour's red, green and blue are straight values, premultiplied here by the resulting alpha.
    Table.Pixels[Coverage] = (A << 24) | (Div255(Red * A) << 16) | (Div255(Green * A) << 8) | Div255(Blue * A);
  }
  Table.Colour = Colour;
  Table.Opacity = Opacity;
  return Table.Pixels;
}

#if defined(__SSE2__)
// Over() for four pixels at once, with the same arithmetic in 16-bit lanes (every intermediate
// stays below 65536), so the result does not depend on which path a pixel takes.
inline __m128i OverFour(__m128i Source, __m128i Destination) {
  const __m128i Zero = _mm_setzero_si128();
  const __m128i Alpha = _mm_srli_epi32(Source, 24);
  // Each pixel's alpha is copied into both 16-bit halves. The unpack below then lines it up with
  // all four channels of that pixel.
  const __m128i AlphaPairs = _mm_or_si128(Alpha, _mm_slli_epi32(Alpha, 16));
  const __m128i Full = _mm_set1_epi16(255);
  const __m128i Half = _mm_set1_epi16(128);
  auto Scale = [&](__m128i Channels, __m128i Alphas) {
    // The largest value is 255·255 + 128 + 254 = 65407, which fits an unsigned 16-bit lane.
    const __m128i Product = _mm_add_epi16(_mm_mullo_epi16(Channels, _mm_sub_epi16(Full, Alphas)), Half);
    return _mm_srli_epi16(_mm_add_epi16(Product, _mm_srli_epi16(Product, 8)), 8);
  };
  const __m128i Low = Scale(_mm_unpacklo_epi8(Destination, Zero), _mm_unpacklo_epi32(AlphaPairs, AlphaPairs));
  const __m128i High = Scale(_mm_unpackhi_epi8(Destination, Zero), _mm_unpackhi_epi32(AlphaPairs, AlphaPairs));
  // Saturating packing cannot clip, since each scaled channel is at most 255.
  return _mm_add_epi8(Source, _mm_packus_epi16(Low, High));
}
#endif

// Blends Height rows of Width coverage values, Pitch apart, placed at (Left, Top) of the clip area.
void Composite(const uint8_t* Coverage, ptrdiff_t Pitch, int Left, int Top, int Width, int Height,
               const TPaintTarget& Target, const std::array<uint32_t, 256>& Source) {
  // Only rows and columns inside the clip area are visited, so negative Left or Top and overhangs
  // are cut off.
  const int FromY = std::max(0, -Top), ToY = std::min(Height, Target.Height - Top);
  const int FromX = std::max(0, -Left), ToX = std::min(Width, Target.Width - Left);
  for (int Y = FromY; Y < ToY; ++Y) {
    const uint8_t* Values = Coverage + Y * Pitch;
    // Stride may be negative, so the row offset is computed as a signed ptrdiff_t.
    auto* Line = reinterpret_cast<uint32_t*>(Target.Pixels + static_cast<ptrdiff_t>(Top + Y) * Target.Stride);
    int X = FromX;
#if defined(__SSE2__)
    for (; X + 4 <= ToX; X += 4) {
      uint32_t Four = 0;
      std::memcpy(&Four, Values + X, 4);
      if (Four == 0) continue;  // glyph boxes are mostly empty
      const __m128i Pixels = _mm_setr_epi32(static_cast<int>(Source[Values[X]]), static_cast<int>(Source[Values[X + 1]]),
                                            static_cast<int>(Source[Values[X + 2]]),
                                            static_cast<int>(Source[Values[X + 3]]));
      auto* Destination = reinterpret_cast<__m128i*>(Line + (Left + X));
      _mm_storeu_si128(Destination, OverFour(Pixels, _mm_loadu_si128(Destination)));
    }
#endif
    for (; X < ToX; ++X) {
      const uint32_t Pixel = Source[Values[X]];
      const uint32_t Keep = 255 - (Pixel >> 24);
      // A transparent source changes nothing, and an opaque one simply replaces the pixel.
      if (Keep == 255) continue;
      uint32_t& Destination = Line[Left + X];
      Destination = Keep == 0 ? Pixel : Over(Pixel, Destination, Keep);
    }
  }
}

void Composite(const TCoverageMask& Mask, const TPaintTarget& Target, const std::array<uint32_t, 256>& Source) {
  Composite(Mask.Values.data(), Mask.Width, Mask.Left, Mask.Top, Mask.Width, Mask.Height, Target, Source);
}

// Without a filter that needs the whole text's coverage, each glyph goes straight to the pixels,
// as in any glyph compositor (overlapping glyphs then blend twice where they overlap).
void PaintGlyphs(TFontFace& Face, const TLaidOutText& Layout, const TPaintTarget& Target,
                 const std::array<uint32_t, 256>& Source) {
  const TPixelBox Clip{0, 0, Target.Width, Target.Height};
  const double Reach = Face.Metrics().InkReach;
  for (const TPlacedGlyph& Placed : Layout.Glyphs) {
    const auto Pen = PenOf(Placed, Reach, Clip);
    if (!Pen) continue;
    const TGlyphBitmap& Bitmap = Face.Glyph(Placed.Index, Pen->Phase);
    Composite(Bitmap.Coverage.data(), Bitmap.Width, Pen->X + Bitmap.Left, Pen->Y + Bitmap.Top, Bitmap.Width,
              Bitmap.Height, Target, Source);
  }
  for (const TUnderlineSpan& Span : Layout.Underlines) {
    const TPixelBox Line = UnderlineBox(Span, Face.Metrics(), Clip);
    if (Line.Empty()) continue;
    // One row of full coverage serves every row of the line, because Pitch is 0.
    const std::vector<uint8_t> Full(static_cast<size_t>(Line.Right - Line.Left), 255);
    Composite(Full.data(), 0, Line.Left, Line.Top, Line.Right - Line.Left, Line.Bottom - Line.Top, Target, Source);
  }
}

}  // namespace

void PaintText(TFontFace& Face, const TLaidOutText& Layout, const TPaintTarget& Target, uint32_t Colour,
               int32_t Opacity, TPaintScratch& Scratch) {
  // Non-positive opacity, no pixels, an empty clip area or an unloaded face draw nothing.
  if (Opacity < 1 || Target.Pixels == nullptr || Target.Width <= 0 || Target.Height <= 0 || !Face.Loaded()) return;
  // Capping at 65536 keeps Coverage·Opacity within 255·65536 in SourceTable's 32-bit product.
  Opacity = std::min(Opacity, 1 << 16);
  const TFilterPlan Plan = PlanFilter(Face.Descriptor());
  if (Plan.Direct()) {
    PaintGlyphs(Face, Layout, Target, SourceTable(Scratch, Colour, Opacity));
    return;
  }
  const int Margin = Plan.Margin();
  // Ink up to Margin outside the clip area can still blur or shift into it, so glyphs there are
  // kept.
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
  // Nothing lands in the region, so no mask is built.
  if (Inked.Empty()) return;
  const TPixelBox Area =
      TPixelBox{Inked.Left - Margin, Inked.Top - Margin, Inked.Right + Margin, Inked.Bottom + Margin}.Intersect(Region);

  TCoverageMask& Mask = Scratch.Mask;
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
      // Overlapping glyphs take the larger coverage, so overlaps are not darkened twice as on the
      // direct path.
      for (int X = FromX; X < ToX; ++X) To[X] = std::max(To[X], From[X]);
    }
  }
  for (const TUnderlineSpan& Span : Layout.Underlines) {
    const TPixelBox Line = UnderlineBox(Span, Face.Metrics(), Area);
    if (Line.Empty()) continue;
    for (int Y = Line.Top; Y < Line.Bottom; ++Y)
      std::fill(Mask.Row(Y - Area.Top) + (Line.Left - Area.Left), Mask.Row(Y - Area.Top) + (Line.Right - Area.Left),
                uint8_t{255});
  }

  if (Plan.Soften) SoftenMask(Mask);
  BlurMask(Mask, Plan.TextBlur);
  // The layer is blended before the text so it shows only around and beneath it.
  if (Plan.Layer) {
    const TUnderLayer& Layer = *Plan.Layer;
    TCoverageMask Under = ShiftedMask(Mask, Layer.Offset, Layer.Offset);
    BlurMask(Under, Layer.Radius);
    AmplifyMask(Under, Layer.Gain);
    const uint32_t LayerColour = Layer.TextColour ? Colour : (Colour & 0xFF000000u);
    // The layer's opacity is the text's scaled by Strength. Example: Opacity 256 with LightShadow
    // gives 150.
    Composite(Under, Target,
              SourceTable(Scratch, LayerColour, static_cast<int32_t>((int64_t(Opacity) * Layer.Strength) >> 8)));
  }
  Composite(Mask, Target, SourceTable(Scratch, Colour, Opacity));
}
