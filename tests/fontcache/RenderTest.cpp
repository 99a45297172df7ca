// Drawing: premultiplied colour, the opacity rule, the clip area with its stride, measure-only
// operations that keep away from the pixel fields, and every filter and hinting mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "FontCacheLibrary.h"

namespace {

const std::string Sans = ShippedFont("OpenSans-Regular.ttf");

// The top byte of a 32-bit pixel, read as alpha by every test here.
uint32_t AlphaOf(uint32_t Pixel) { return Pixel >> 24; }

TEST(RenderTest, MeasureOnlyReadsAndWritesNoPixelField) {
  TFont Font(Sans, Descriptor(16));
  // Value-initialised, so Left and Top start at 0 and the rectangle runs from 0 to 500.
  TTextOperation Operation{};
  // Not a usable pointer: touching it would crash.
  Operation.Pixels = reinterpret_cast<uint8_t*>(uintptr_t{0x10});
  // Each pixel field holds a distinctive value, so any write to it shows in the checks below.
  Operation.Stride = 12345;
  Operation.ClipWidth = 7;
  Operation.ClipHeight = 9;
  Operation.Colour = 0xDEADBEEF;
  Operation.Opacity = 77;
  Operation.Right = 500;
  Operation.Bottom = 100;
  const std::u16string Text = u"Volume";
  Operation.Text = Text.c_str();
  Operation.Flags = QTF_MeasureOnly | QTF_ReportBox | QTF_Center;
  Operation.YSpacing = 1;
  Operation.MaxXSpacing = 8;
  Font->RenderText(&Operation);
  const uint8_t* Pixels = Operation.Pixels;  // the record is packed: no reference to its fields
  EXPECT_EQ(Pixels, reinterpret_cast<uint8_t*>(uintptr_t{0x10}));
  EXPECT_EQ(Operation.Stride, 12345);
  EXPECT_EQ(Operation.ClipWidth, 7);
  EXPECT_EQ(Operation.ClipHeight, 9);
  EXPECT_EQ(Operation.Colour, 0xDEADBEEFu);
  EXPECT_EQ(Operation.Opacity, 77);
  EXPECT_GT(Operation.Right - Operation.Left, 20);
  // Centring within 0..500 puts the middle of the reported box at 250.
  EXPECT_NEAR((Operation.Left + Operation.Right) / 2, 250, 1e-9);
}

TEST(RenderTest, WithoutReportFlagsTheRectangleStaysAsGiven) {
  TFont Font(Sans, Descriptor(16));
  TGuardedSurface Surface(100, 30);
  // Without QTF_ReportBox, the rectangle fields stay as the input gave them, even though text was
  // drawn.
  TTextOperation Operation = Surface.Operation(u"Pan", {2, 3, 98, 27}, QTF_Center, 0xFFFFFFFF);
  Font->RenderText(&Operation);
  EXPECT_EQ(Operation.Left, 2);
  EXPECT_EQ(Operation.Top, 3);
  EXPECT_EQ(Operation.Right, 98);
  EXPECT_EQ(Operation.Bottom, 27);
  EXPECT_GT(Surface.CountDifferentFrom(0), 0);
}

TEST(RenderTest, OpacityBelowOneDrawsNothingAndAboveFullStrengthensEdges) {
  TFont Font(Sans, Descriptor(24));
  // Returns the surface by owning pointer, so it outlives the lambda and can be compared
  // afterwards.
  auto Draw = [&](int32_t Opacity) {
    auto Surface = std::make_unique<TGuardedSurface>(80, 40);
    TTextOperation Operation = Surface->Operation(u"Hog", {0, 0, 80, 40}, 0, 0xFFFFFFFF, Opacity);
    Font->RenderText(&Operation);
    return Surface;
  };
  struct TCase {
    int32_t Opacity;
    bool Draws;
  };
  // -5 and 0 draw nothing, 1 is the weakest opacity that draws, 256 is full and 272 is above full.
  for (const TCase& Case : {TCase{-5, false}, TCase{0, false}, TCase{1, true}, TCase{256, true}, TCase{272, true}}) {
    SCOPED_TRACE(Case.Opacity);
    EXPECT_EQ(Draw(Case.Opacity)->CountDifferentFrom(0) > 0, Case.Draws);
  }
  const auto Full = Draw(256), Strong = Draw(272);
  bool Stronger = false;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 80; ++X) {
      // Above-full opacity must never lower a pixel's alpha, and must raise it at least once.
      ASSERT_GE(AlphaOf(Strong->At(X, Y)), AlphaOf(Full->At(X, Y)));
      Stronger |= AlphaOf(Strong->At(X, Y)) > AlphaOf(Full->At(X, Y));
    }
  EXPECT_TRUE(Stronger);
}

TEST(RenderTest, OutputIsPremultipliedAndSolidWhereFullyCovered) {
  TFont Font(Sans, Descriptor(40, QFF_None));
  TGuardedSurface Surface(60, 60);
  // The colour has alpha 0x80 and channels FF, 80 and 40. QFF_None keeps filters from changing the
  // stem pixels.
  TTextOperation Operation = Surface.Operation(u"I", {10, 0, 60, 60}, 0, 0x80FF8040);
  Font->RenderText(&Operation);
  int Solid = 0;
  for (int Y = 0; Y < 60; ++Y)
    for (int X = 0; X < 60; ++X) {
      const uint32_t Pixel = Surface.At(X, Y);
      const uint32_t Alpha = AlphaOf(Pixel);
      // The premultiplied rule: no colour channel may exceed alpha, on any pixel.
      EXPECT_LE((Pixel >> 16) & 0xFF, Alpha);
      EXPECT_LE((Pixel >> 8) & 0xFF, Alpha);
      EXPECT_LE(Pixel & 0xFF, Alpha);
      // Premultiplying by alpha 0x80 halves each channel: FF gives 80, 80 gives 40 and 40 gives
      // 20.
      Solid += Pixel == 0x80804020u;
    }
  EXPECT_GT(Solid, 20) << "the stem of the I is half-transparent orange, premultiplied";
}

TEST(RenderTest, OpaqueTextOnOpaqueBackgroundBlends) {
  TFont Font(Sans, Descriptor(40, QFF_None));
  TGuardedSurface Surface(60, 60, 0xFF000080);
  TTextOperation Operation = Surface.Operation(u"I", {10, 0, 60, 60}, 0, 0xFFFFFFFF);
  Font->RenderText(&Operation);
  int Full = 0, Partial = 0;
  for (int Y = 0; Y < 60; ++Y)
    for (int X = 0; X < 60; ++X) {
      const uint32_t Pixel = Surface.At(X, Y);
      // Opaque text on an opaque background must leave every pixel opaque.
      ASSERT_EQ(AlphaOf(Pixel), 255u);
      Full += Pixel == 0xFFFFFFFF;
      Partial += Pixel != 0xFFFFFFFF && Pixel != 0xFF000080;
    }
  EXPECT_GT(Full, 20);
  EXPECT_GT(Partial, 0) << "edges are antialiased";
}

TEST(RenderTest, TheAcceleratorIsUnderlinedBelowTheBaseline) {
  TFont Font(Sans, Descriptor(20));
  TFontMetrics M{};
  Font->GetMetrics(&M);
  auto Draw = [&](const char16_t* Text, int32_t Flags) {
    auto Surface = std::make_unique<TGuardedSurface>(80, 40);
    // The rectangle starts at x = 2 and y = 0, so the baseline sits at row Ascent.
    TTextOperation Operation = Surface->Operation(Text, {2, 0, 80, 40}, Flags, 0xFFFFFFFF);
    Font->RenderText(&Operation);
    return Surface;
  };
  const auto Marked = Draw(u"&File", 0), Plain = Draw(u"File", 0), Literal = Draw(u"F&&ile", 0);
  int Below = 0;
  for (int Y = 0; Y < 40; ++Y)
    for (int X = 0; X < 80; ++X) {
      // Pixels where the marked text matches the plain text are skipped, so only the underline is
      // examined.
      if (Marked->At(X, Y) == Plain->At(X, Y)) continue;
      ASSERT_GT(Y, M.Ascent) << "only the underline differs";
      ASSERT_LT(X, 16) << "under the F alone";
      ++Below;
    }
  EXPECT_GT(Below, 5);
  // A doubled marker draws an ampersand, so more pixels change than for the plain text.
  EXPECT_GT(Literal->CountDifferentFrom(0), Plain->CountDifferentFrom(0)) << "a doubled marker is an ampersand";
}

TEST(RenderTest, NothingIsWrittenOutsideTheClipArea) {
  // A large text that spills over every side, with the filters that reach farthest.
  for (uint16_t Filter : {QFF_Default, QFF_StrongShadow, QFF_OutGlow, QFF_Blur}) {
    SCOPED_TRACE(Filter);
    TFont Font(Sans, Descriptor(70, Filter));
    TGuardedSurface Surface(50, 30, 0x11223344);
    // A fractional, negative origin and a rectangle larger than the 50×30 surface push ink past
    // every edge.
    TTextOperation Operation =
        Surface.Operation(u"Wide&& ellipse\nand more", {-37.5, -20.25, 90, 60}, QTF_WordWrap, 0xFF00FF00);
    Font->RenderText(&Operation);
    EXPECT_TRUE(Surface.GuardIntact());
    // Some ink must still land inside, so the guard check does not pass just because nothing was
    // drawn.
    EXPECT_GT(Surface.CountDifferentFrom(0x11223344), 0);
  }
}

TEST(RenderTest, NegativeStrideDrawsBottomUpSurfaces) {
  TFont Font(Sans, Descriptor(18));
  TGuardedSurface TopDown(64, 24), BottomUp(64, 24);
  TTextOperation Normal = TopDown.Operation(u"Phase", {0, 0, 64, 24}, 0, 0xFFFFFFFF);
  Font->RenderText(&Normal);
  TTextOperation Flipped = BottomUp.Operation(u"Phase", {0, 0, 64, 24}, 0, 0xFFFFFFFF);
  // Points at row 23, the last row, and negates the stride, so row y is written at memory row 23 -
  // y.
  Flipped.Pixels += static_cast<ptrdiff_t>(23) * Flipped.Stride;
  Flipped.Stride = -Flipped.Stride;
  Font->RenderText(&Flipped);
  EXPECT_TRUE(BottomUp.GuardIntact());
  for (int Y = 0; Y < 24; ++Y)
    for (int X = 0; X < 64; ++X) ASSERT_EQ(TopDown.At(X, Y), BottomUp.At(X, 23 - Y)) << X << "," << Y;
}

TEST(RenderTest, EveryFilterAndHintingModeDraws) {
  // Returns the count of changed pixels. Through Darker it also counts pixels whose lowest byte
  // fell below the background's, which white text alone cannot cause on grey.
  auto Inked = [](const TFontDescriptor& Shape, uint32_t Background, int& Darker) {
    TFont Font(Sans, Shape);
    TGuardedSurface Surface(120, 40, Background);
    TTextOperation Operation = Surface.Operation(u"Gain", {4, 4, 120, 40}, 0, 0xFFFFFFFF);
    Font->RenderText(&Operation);
    Darker = 0;
    for (int Y = 0; Y < 40; ++Y)
      for (int X = 0; X < 120; ++X) Darker += (Surface.At(X, Y) & 0xFF) < (Background & 0xFF);
    return Surface.CountDifferentFrom(Background);
  };
  int Darker = 0;
  const int Plain = Inked(Descriptor(20, QFF_None), 0xFF808080, Darker);
  // Runs every numeric value from QFF_None through QFF_OutGlow.
  for (uint16_t Filter = QFF_None; Filter <= QFF_OutGlow; ++Filter) {
    SCOPED_TRACE(Filter);
    const int Count = Inked(Descriptor(20, Filter), 0xFF808080, Darker);
    EXPECT_GT(Count, 0);
    const bool DarkLayer = Filter == QFF_LightShadow || Filter == QFF_StrongShadow || Filter == QFF_OutGlow;
    EXPECT_EQ(Darker > 0, DarkLayer) << "only shadows and the outer glow darken the background";
    // The spreading filters must change more pixels than the plain draw does.
    if (DarkLayer || Filter == QFF_Glow || Filter == QFF_Blur) {
      EXPECT_GT(Count, Plain) << "the effect spreads";
    }
  }
  // Each hinting mode is drawn at size 11 on black and only has to produce some ink.
  for (uint16_t Hinting = QFH_None; Hinting <= QFH_LCD; ++Hinting) {
    SCOPED_TRACE(Hinting);
    TFontDescriptor Shape = Descriptor(11);
    Shape.Hinting = Hinting;
    EXPECT_GT(Inked(Shape, 0xFF000000, Darker), 0);
  }
}

TEST(RenderTest, EmboldeningAndSlantChangeTheInk) {
  // Also finds the leftmost inked column on row 12, near the top of the stem. It stays 80 if that
  // row is empty.
  auto InkCount = [](const TFontDescriptor& Shape, int& LeftmostTopInk) {
    TFont Font(Sans, Shape);
    TGuardedSurface Surface(80, 40);
    TTextOperation Operation = Surface.Operation(u"l", {20, 0, 80, 40}, 0, 0xFFFFFFFF);
    Font->RenderText(&Operation);
    LeftmostTopInk = 80;
    for (int X = 0; X < 80; ++X)
      if (Surface.At(X, 12) != 0) {
        LeftmostTopInk = X;
        break;
      }
    return Surface.CountDifferentFrom(0);
  };
  int Upright = 0, Leaning = 0, Unused = 0;
  TFontDescriptor Shape = Descriptor(30);
  const int Regular = InkCount(Shape, Upright);
  Shape.Weight = 1;
  // Weight 1 must add ink compared with the regular draw.
  EXPECT_GT(InkCount(Shape, Unused), Regular);
  Shape.Weight = 0;
  // Weight is reset first, so only the slant differs from the upright draw.
  Shape.Italic = 1;
  InkCount(Shape, Leaning);
  EXPECT_GT(Leaning, Upright) << "the top of a slanted stem leans to the right";
}

}  // namespace
