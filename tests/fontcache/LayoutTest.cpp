// Layout under the text flags, checked by the boxes the font object reports and, for the
// ellipses, by the pixels of what stays visible.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "FontCacheLibrary.h"

namespace {

// 1048576 (2^20) on each side, so neither wrapping nor ellipses ever shorten a measurement.
constexpr TBox Wide{0, 0, 1048576, 1048576};
const std::u16string Sentence = u"The quick brown fox jumps over the lazy dog";

class LayoutTest : public ::testing::Test {
 protected:
  TFont Font{ShippedFont("LiberationSans-Regular.ttf"), Descriptor(20)};
  TFontMetrics Metrics() const {
    TFontMetrics M{};
    Font->GetMetrics(&M);
    return M;
  }
  // Defaults to QTF_NoPrefix, so an ampersand is measured as a character and not taken as a
  // marker.
  double Width(const std::u16string& Text, int32_t Flags = QTF_NoPrefix) {
    return Measure(Font.Get(), Text, Wide, Flags).Width();
  }
  // Lines in a box of the given height.
  double LineCount(double BoxHeight) {
    const TFontMetrics M = Metrics();
    return (BoxHeight - M.Ascent - M.Descent) / M.LineSpacing + 1;
  }
};

TEST_F(LayoutTest, PlacesTheBoxByTheHorizontalAndVerticalFlags) {
  // The rectangle is 300 wide and 100 tall, so its horizontal centre is at 160 and its vertical
  // middle at 70.
  const TBox Rect{10, 20, 310, 120};
  const double Natural = Width(u"Stereo width");
  const TFontMetrics M = Metrics();
  struct TCase {
    const char* Name;
    int32_t Flags;
    double ExpectedLeft;
    double ExpectedTop;
  };
  const double Middle = (Rect.Top + Rect.Bottom) / 2;
  // Each expected top comes from the box height Ascent + Descent. For example, bottom alignment
  // puts the top at 120 minus that height.
  const TCase Cases[] = {
      {"left top", 0, 10, 20},
      {"right", QTF_Right, 310 - Natural, 20},
      {"centre", QTF_Center, 160 - Natural / 2, 20},
      {"bottom", QTF_Bottom, 10, 120 - M.Ascent - M.Descent},
      {"vertical centre", QTF_VCenter, 10, Middle - (M.Ascent + M.Descent) / 2},
      // The capitals' middle sits on the rectangle's middle.
      {"upper centre", QTF_VCenterUpper, 10, Middle - M.Ascent + M.ReferenceHeight / 2},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TBox Box = Measure(Font.Get(), u"Stereo width", Rect, Case.Flags | QTF_NoPrefix);
    // Horizontal placement must be exact to 1e-6, while vertical placement is allowed 1e-3.
    EXPECT_NEAR(Box.Left, Case.ExpectedLeft, 1e-6);
    EXPECT_NEAR(Box.Width(), Natural, 1e-6);
    EXPECT_NEAR(Box.Top, Case.ExpectedTop, 1e-3);
    EXPECT_NEAR(Box.Height(), M.Ascent + M.Descent, 1e-3);
  }
}

TEST_F(LayoutTest, GlyphCentringCentresTheInkItself) {
  // Dots sit on the baseline: centring the line puts them low, centring the glyphs does not.
  auto InkMiddle = [&](int32_t Flags) {
    TGuardedSurface Surface(60, 60);
    TTextOperation Operation = Surface.Operation(u"...", {0, 0, 60, 60}, Flags, 0xFFFFFFFF);
    Font->RenderText(&Operation);
    // First and Last track the topmost and bottommost rows that hold any ink.
    int First = 60, Last = -1;
    for (int Y = 0; Y < 60; ++Y)
      for (int X = 0; X < 60; ++X)
        if (Surface.At(X, Y) != 0) {
          First = std::min(First, Y);
          Last = std::max(Last, Y);
        }
    // The centre of the inked band: rows 28 to 31 give (28 + 31 + 1) / 2 = 30.
    return (First + Last + 1) / 2.0;
  };
  EXPECT_NEAR(InkMiddle(QTF_VCenterGlyph), 30, 1);
  // Line centring must put the dots at least 3 rows below the surface centre.
  EXPECT_GT(InkMiddle(QTF_VCenter), 33);
}

TEST_F(LayoutTest, EllipsisKeepsTheStartTheEndOrBothAndFits) {
  const double Limit = 150;
  const TBox Rect{0, 0, Limit, 40};
  // The cut must fit before the per-flag cases run.
  const TBox Cut = Measure(Font.Get(), Sentence, Rect, QTF_EndEllipsis);
  ASSERT_LE(Cut.Right, Limit);
  // What is kept must be identical to the uncut text where the two overlap.
  struct TCase {
    const char* Name;
    int32_t Flags;
    bool SameStart, SameEnd;
  };
  // Going by the expectations, setting both start and end ellipsis keeps the end of the text.
  const TCase Cases[] = {{"end", QTF_EndEllipsis, true, false},
                         {"start", QTF_StartEllipsis | QTF_EndEllipsis, false, true},
                         {"middle", QTF_MidEllipsis, true, true}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    const TBox Box = Measure(Font.Get(), Sentence, Rect, Case.Flags);
    EXPECT_LE(Box.Width(), Limit);
    // Ellipsis trimming may waste at most 25 pixels of the limit.
    EXPECT_GT(Box.Width(), Limit - 25) << "the room is used up to less than a character";
    TGuardedSurface Shortened(200, 30), Start(200, 30), End(200, 30);
    auto Draw = [](TGuardedSurface& Surface, IFontObject* Font, const std::u16string& Text, TBox Rect, int32_t Flags) {
      TTextOperation Operation = Surface.Operation(Text, Rect, Flags, 0xFFFFFFFF);
      Font->RenderText(&Operation);
    };
    // Start is the uncut sentence, left aligned. End is the uncut sentence right aligned in a
    // 2000-wide rectangle, so it ends exactly where the shortened text ends.
    Draw(Shortened, Font.Get(), Sentence, Rect, Case.Flags);
    Draw(Start, Font.Get(), Sentence, Rect, 0);
    Draw(End, Font.Get(), Sentence, {Box.Right - 2000, 0, Box.Right, 40}, QTF_Right);
    auto SameColumns = [&](const TGuardedSurface& Other, int From, int To) {
      for (int X = From; X < To; ++X)
        for (int Y = 0; Y < 30; ++Y)
          if (Shortened.At(X, Y) != Other.At(X, Y)) return false;
      return true;
    };
    // Compares the first 30 columns against Start and the 30 columns just before the shortened
    // text's right edge against End. Each comparison must match the expected outcome exactly, so a
    // kept part must match and a dropped part must differ.
    const int Right = static_cast<int>(std::floor(Box.Right));
    EXPECT_EQ(SameColumns(Start, 0, 30), Case.SameStart);
    EXPECT_EQ(SameColumns(End, Right - 30, Right), Case.SameEnd);
  }
}

TEST_F(LayoutTest, TextThatFitsIsNotShortened) {
  const TBox Plain = Measure(Font.Get(), u"Pan", Wide, 0);
  for (int32_t Flags : {QTF_EndEllipsis, QTF_StartEllipsis | QTF_EndEllipsis, QTF_MidEllipsis}) {
    SCOPED_TRACE(Flags);
    // Half a pixel of spare room: none of the three ellipsis modes may change the width.
    EXPECT_DOUBLE_EQ(Measure(Font.Get(), u"Pan", {0, 0, Plain.Right + 0.5, 30}, Flags).Width(), Plain.Width());
  }
}

TEST_F(LayoutTest, WordWrapBreaksBetweenWordsAndWithinOverlongOnes) {
  struct TCase {
    const char* Name;
    std::u16string Text;
    double RectWidth;
    double ExpectedLines;
  };
  const double Fox = Width(u"The quick brown fox");
  const TCase Cases[] = {
      // Two words per line at most: "The quick", "brown fox".
      {"words", u"The quick brown fox", Fox * 0.6, 2},
      {"hard breaks", u"one\ntwo\r\nthree\rfour", 1000, 4},
      {"overlong word", u"Stereoseparationswert", Width(u"Stereoseparationswert") / 2.5, 3},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // The height of 1000 leaves room for every line, so only the width limits the result.
    const TBox Box = Measure(Font.Get(), Case.Text, {0, 0, Case.RectWidth, 1000}, QTF_WordWrap);
    EXPECT_LE(Box.Width(), Case.RectWidth);
    EXPECT_NEAR(LineCount(Box.Height()), Case.ExpectedLines, 1e-6);
  }
  // The first line of the wrapped words is exactly "The quick".
  EXPECT_NEAR(Measure(Font.Get(), u"The quick brown fox", {0, 0, Fox * 0.6, 1000}, QTF_WordWrap).Width(),
              Width(u"The quick"), 1e-6);
}

TEST_F(LayoutTest, WrappedTextWithEllipsisStopsAtTheRectangleBottom) {
  const TFontMetrics M = Metrics();
  // One pixel more than two lines need, and less than three need.
  const double TwoLines = M.Ascent + M.Descent + M.LineSpacing + 1;
  // The doubled sentence needs far more than two lines, so the ellipsis has to end the second
  // line.
  const TBox Box = Measure(Font.Get(), Sentence + Sentence, {0, 0, 120, TwoLines}, QTF_WordWrap | QTF_EndEllipsis);
  EXPECT_NEAR(LineCount(Box.Height()), 2, 1e-6);
  EXPECT_LE(Box.Width(), 120);
}

TEST_F(LayoutTest, LetterAndLineSpacing) {
  const double Natural = Width(u"abcd");
  // Four letters have three gaps, so a spacing of 2 adds 3 × 2 = 6.
  EXPECT_NEAR(Measure(Font.Get(), u"abcd", Wide, 0, 2).Width(), Natural + 3 * 2, 1e-6);
  // With a maximum of 0.5, the same spacing adds only 3 × 0.5 = 1.5.
  EXPECT_NEAR(Measure(Font.Get(), u"abcd", Wide, 0, 2, 1, 0.5).Width(), Natural + 3 * 0.5, 1e-6)
      << "the maximum bounds the spacing";
  const TFontMetrics M = Metrics();
  // Three lines have two line advances, each scaled by 1.5.
  EXPECT_NEAR(Measure(Font.Get(), u"a\nb\nc", Wide, 0, 0, 1.5).Height(),
              M.Ascent + M.Descent + 2 * 1.5 * M.LineSpacing, 1e-3);
}

TEST_F(LayoutTest, FillWidthSpreadsTheLettersUpToTheMaximum) {
  const double Natural = Width(u"VOL");
  // Three letters have two gaps, which share the 10 pixels of spare room.
  EXPECT_NEAR(Measure(Font.Get(), u"VOL", {0, 0, Natural + 10, 30}, QTF_FillWidth).Width(), Natural + 10, 1e-6);
  // There are 100 pixels of room, but each of the two gaps is capped at 8, so the width grows by
  // 16.
  EXPECT_NEAR(Measure(Font.Get(), u"VOL", {0, 0, Natural + 100, 30}, QTF_FillWidth, 0, 1, 8).Width(),
              Natural + 2 * 8, 1e-6);
}

TEST_F(LayoutTest, AmpersandMarksAnAcceleratorUnlessPlain) {
  // Without QTF_NoPrefix a single ampersand is dropped from the width, and a doubled one counts as
  // one ampersand.
  EXPECT_DOUBLE_EQ(Width(u"&File", 0), Width(u"File"));
  EXPECT_DOUBLE_EQ(Width(u"Save && Load", 0), Width(u"Save & Load"));
  EXPECT_GT(Width(u"&File", QTF_NoPrefix), Width(u"File"));
}

TEST_F(LayoutTest, KeepInsidePullsOverflowingTextBackFromLeftAndTop) {
  // The rectangle is only 30×10, so the sentence overflows on every side.
  const TBox Rect{50, 50, 80, 60};
  // Right and bottom alignment push the overflow out past the left and top edges.
  const TBox Loose = Measure(Font.Get(), Sentence, Rect, QTF_Right | QTF_Bottom);
  EXPECT_LT(Loose.Left, Rect.Left);
  const TBox Kept = Measure(Font.Get(), Sentence, Rect, QTF_Right | QTF_Bottom | QTF_KeepInside);
  EXPECT_DOUBLE_EQ(Kept.Left, Rect.Left);
  EXPECT_DOUBLE_EQ(Kept.Top, Rect.Top);
  const TBox Small = Measure(Font.Get(), u"i", {0, 0, 100, 100}, QTF_KeepInside | QTF_Right);
  EXPECT_DOUBLE_EQ(Small.Right, 100) << "text that fits stays where its flags put it";
}

TEST_F(LayoutTest, AspectWidensTheTextAndWeightKeepsTheAdvances) {
  // Aspect is doubled on one descriptor, and weight is raised on another.
  TFontDescriptor Wide2 = Descriptor(20);
  Wide2.Aspect = 2;
  TFontDescriptor Bold = Descriptor(20);
  Bold.Weight = 1;
  TFont Stretched(ShippedFont("LiberationSans-Regular.ttf"), Wide2);
  TFont Heavy(ShippedFont("LiberationSans-Regular.ttf"), Bold);
  const double Natural = Width(u"Separation");
  // Doubling the aspect roughly doubles the width, within 5%.
  EXPECT_NEAR(Measure(Stretched.Get(), u"Separation", Wide, 0).Width() / Natural, 2, 0.05);
  // Emboldening keeps the advances, so the width stays within one pixel.
  EXPECT_NEAR(Measure(Heavy.Get(), u"Separation", Wide, 0).Width(), Natural, 1);
}

}  // namespace
