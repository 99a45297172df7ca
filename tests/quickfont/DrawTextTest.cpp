// Text on a surface: where it lands (origin, alignment, offset), what limits it (clip, opacity,
// surface depth) and the boxes reported back.

#include <gtest/gtest.h>

#include "QuickFontTestSupport.h"

namespace {

// Paper fills the surface, and any pixel of another colour counts as ink.
constexpr uint32_t Paper = 0xFF000000;
constexpr uint32_t Blue = 0xFF3080C0;

// A surface with ink counting by rows and columns.
struct TInkBox {
  // The start values make any first ink pixel replace them. An untouched box keeps Right below
  // Left, which is what Empty reports.
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN;
  bool Empty() const { return Right < Left; }
};

TInkBox InkOf(const TDIB& Surface) {
  TInkBox box;
  for (int32_t y = 0; y < Surface.Height(); ++y)
    for (int32_t x = 0; x < Surface.Width(); ++x)
      if (PixelAt(Surface, x, y) != Paper) {
        box.Left = std::min(box.Left, x);
        box.Top = std::min(box.Top, y);
        // Right and Bottom are exclusive, so one ink pixel at x gives a box from x to x + 1.
        box.Right = std::max(box.Right, x + 1);
        box.Bottom = std::max(box.Bottom, y + 1);
      }
  return box;
}

class DrawText : public testing::Test {
 protected:
  void SetUp() override {
    UsePresets();
    Font.SetName("P_Normal");
    Fill(Surface, Paper);
  }
  TQuickFont Font;
  TDIB Surface{200, 60};
};

TEST_F(DrawText, PlacementFollowsTheFlags) {
  const TRect area{20, 10, 180, 50};
  const struct {
    const char* Name;
    int32_t Flags;
    bool LeftEdge, CentredX, RightEdge, CentredY, BottomEdge;
  } cases[] = {
      {"left top", 0, true, false, false, false, false},
      {"centred", QTF_Center | QTF_VCenter, false, true, false, true, false},
      {"right bottom", QTF_Right | QTF_Bottom, false, false, true, false, true},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Name);
    Fill(Surface, Paper);
    TRect box = area;
    // QTF_ReportBox writes the laid-out text box back into box.
    Surface.DrawTextI(Font, u"Stereo", box, testCase.Flags | QTF_ReportBox, Blue, 256);
    const TInkBox ink = InkOf(Surface);
    ASSERT_FALSE(ink.Empty());
    // The reported box holds the ink and lies inside the area.
    EXPECT_LE(box.Left, ink.Left + 1);
    EXPECT_GE(box.Right, ink.Right - 1);
    EXPECT_GE(box.Left, area.Left);
    EXPECT_LE(box.Right, area.Right);
    if (testCase.LeftEdge) {
      EXPECT_NEAR(box.Left, area.Left, 1);
    }
    if (testCase.RightEdge) {
      EXPECT_NEAR(box.Right, area.Right, 1);
    }
    if (testCase.CentredX) {
      // Centring is checked on sums: in the area 20..180 a centred box has Left + Right near 200.
      EXPECT_NEAR(box.Left + box.Right, area.Left + area.Right, 2);
    }
    if (testCase.CentredY) {
      EXPECT_NEAR(box.Top + box.Bottom, area.Top + area.Bottom, 2);
    }
    if (testCase.BottomEdge) {
      EXPECT_NEAR(box.Bottom, area.Bottom, 1);
    }
  }
}

TEST_F(DrawText, DrawsRelativeToTheOrigin) {
  TDIB moved(200, 60);
  Fill(moved, Paper);
  // After the origin moves to 37,11, a rectangle at 0,0 must paint the same pixels as one at 37,11
  // on a surface with no offset.
  moved.MoveOrigin(37, 11);
  moved.ResetClip();
  TRect atOrigin{0, 0, 120, 30};
  moved.DrawTextI(Font, u"Origin", atOrigin, 0, Blue, 256);
  TRect placed{37, 11, 157, 41};
  Surface.DrawTextI(Font, u"Origin", placed, 0, Blue, 256);
  ASSERT_FALSE(InkOf(Surface).Empty());
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(PixelAt(moved, x, y), PixelAt(Surface, x, y)) << x << "," << y;
}

TEST_F(DrawText, ClipFlagAndSurfaceClipBoundTheInk) {
  const std::u16string text = u"A caption far too long for its little box";
  TRect box{30, 15, 90, 40};
  // With QTF_Clip the box limits the ink. The two counts check for ink inside the box and, with
  // the last argument true, none outside it.
  Surface.DrawTextI(Font, text, box, QTF_Clip | QTF_VCenter, Blue, 256);
  EXPECT_GT(CountChanged(Surface, box, Paper), 0);
  EXPECT_EQ(CountChanged(Surface, box, Paper, true), 0);
  // The surface clip is restored afterwards.
  EXPECT_EQ(Surface.GetClip(), (TRect{0, 0, 200, 60}));

  Fill(Surface, Paper);
  const TRect clip{50, 0, 120, 60};
  // Without QTF_Clip the surface clip alone limits text laid out across the whole surface, and the
  // clip stays set afterwards.
  Surface.SetClip(clip);
  TRect whole{0, 0, 200, 60};
  Surface.DrawTextI(Font, text, whole, QTF_VCenter, Blue, 256);
  EXPECT_GT(CountChanged(Surface, clip, Paper), 0);
  EXPECT_EQ(CountChanged(Surface, clip, Paper, true), 0);
  EXPECT_EQ(Surface.GetClip(), clip);
}

TEST_F(DrawText, NothingToDrawInto) {
  const struct {
    const char* Name;
    TRect Box;
    int32_t Flags, Opacity;
    TRect Reported;
  } cases[] = {
      {"opacity 0", {10, 10, 150, 40}, 0, 0, {10, 10, 150, 40}},
      {"clip outside the surface", {300, 10, 400, 40}, QTF_Clip | QTF_ReportBox, 256, {0, 0, 0, 0}},
      {"empty clip rectangle", {10, 10, 10, 40}, QTF_Clip | QTF_ReportInkBox, 256, {0, 0, 0, 0}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Name);
    TRect box = testCase.Box;
    Surface.DrawTextI(Font, u"Nothing", box, testCase.Flags, Blue, testCase.Opacity);
    EXPECT_TRUE(InkOf(Surface).Empty());
    EXPECT_EQ(box, testCase.Reported);
    EXPECT_EQ(Surface.GetClip(), (TRect{0, 0, 200, 60}));
  }
  // Reporting at opacity 0 lays the text out without drawing it.
  TRect box{10, 10, 150, 40};
  Surface.DrawTextI(Font, u"Nothing", box, QTF_ReportBox, Blue, 0);
  EXPECT_TRUE(InkOf(Surface).Empty());
  // The measured width for "Nothing" must be plausible: more than 20 pixels and less than the 140
  // given.
  EXPECT_GT(box.Width(), 20);
  EXPECT_LT(box.Width(), 140);
}

TEST_F(DrawText, SolidInkTakesTheColour) {
  // A 60-pixel "I" has a stem wide enough for fully covered pixels, which must take the exact
  // colour at opacity 256.
  Font.SetHeight(60);
  TRect box{0, 0, 200, 60};
  Surface.DrawTextI(Font, u"I", box, QTF_Center | QTF_VCenter, Blue, 256);
  int32_t solid = 0;
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 200; ++x) solid += PixelAt(Surface, x, y) == Blue;
  EXPECT_GT(solid, 100);
}

TEST_F(DrawText, OffsetMovesTheInkAndTheInkBox) {
  TDIB shifted(200, 60);
  Fill(shifted, Paper);
  TQuickFont lower;
  lower.SetName("P_Normal");
  // YOffset 7 must move the ink down by exactly 7 pixels and leave its left edge where it was.
  lower.YOffset = 7;
  const TRect area{10, 5, 190, 35};
  TRect layout = area, layoutShifted = area, ink = area, inkShifted = area;
  Surface.DrawTextI(Font, u"Offset", layout, QTF_ReportBox, Blue, 256);
  shifted.DrawTextI(lower, u"Offset", layoutShifted, QTF_ReportBox, Blue, 256);
  const TInkBox before = InkOf(Surface), after = InkOf(shifted);
  EXPECT_EQ(after.Top - before.Top, 7);
  EXPECT_EQ(after.Left, before.Left);
  // The layout box is the caller's; the ink box says where the text landed.
  EXPECT_EQ(layoutShifted, layout);
  Fill(Surface, Paper);
  Surface.DrawTextI(Font, u"Offset", ink, QTF_ReportInkBox, Blue, 256);
  Surface.DrawTextI(lower, u"Offset", inkShifted, QTF_ReportInkBox, Blue, 256);
  // The ink box moves by the same 7 pixels at both its top and its bottom.
  EXPECT_EQ(inkShifted.Top - ink.Top, 7);
  EXPECT_EQ(inkShifted.Bottom - ink.Bottom, 7);
}

TEST_F(DrawText, FloatRectanglesReportUnrounded) {
  TDIB::TTextRect rect{10.25, 5.5, 150.75, 40.5};
  Surface.DrawTextF(Font, u"Stereo", rect, QTF_ReportBox, Blue, 256);
  // The float call reports fractional edges unrounded, while the integer call below reports whole
  // pixels.
  EXPECT_NEAR(rect.Left, 10.25, 1e-9);
  EXPECT_GT(rect.Right, 30);
  TRect rounded{10, 5, 151, 40};
  Surface.DrawTextI(Font, u"Stereo", rounded, QTF_ReportBox, Blue, 256);
  EXPECT_EQ(rounded.Left, 10);
}

TEST_F(DrawText, OtherDepthsAreMeasuredButNotDrawn) {
  TDIB deep(100, 30, 24);
  // A snapshot of the 24-bit surface's bits shows the draw left them untouched, while the box is
  // still measured.
  std::vector<uint8_t> before(deep.Image()->Bits, deep.Image()->Bits + deep.Image()->ImageSize);
  TRect box{0, 0, 100, 30};
  deep.DrawTextI(Font, u"Deep", box, QTF_ReportBox, Blue, 256);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), deep.Image()->Bits));
  EXPECT_GT(box.Width(), 10);
}

}  // namespace
