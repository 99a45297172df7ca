// Resampling strips and display-scale changes.

#include <gtest/gtest.h>

#include "SurfaceTestSupport.h"

namespace {

// The strip holds two 2 × 2 frames of different colours. Doubling scales each frame on its own, so
// column 3 (last of frame 0) and column 4 (first of frame 1) keep their own colours in every row.
TEST(Resample, NearestNeighbourScalesEachFrameOnItsOwn) {
  TDIBmp strip(4, 2);
  strip.SetStripCount(2);
  strip.FillRect({0, 0, 2, 2}, 0xFF0000FF);
  strip.FillRect({2, 0, 4, 2}, 0xFF00FF00);
  strip.Resample(2, 2, 1);
  ASSERT_EQ(strip.Width(), 8);
  ASSERT_EQ(strip.Height(), 4);
  EXPECT_EQ(strip.FrameWidth(), 4);
  for (int32_t y = 0; y < 4; ++y) {
    EXPECT_EQ(PixelAt(strip, 3, y), 0xFF0000FFu);
    EXPECT_EQ(PixelAt(strip, 4, y), 0xFF00FF00u);
  }
}

// A negative strip count gives the frame width, here 16. Scaling by 1.5 makes it 24, stored as
// −24.
TEST(Resample, NegativeStripCountFollowsTheNewFrameWidth) {
  TDIBmp strip(64, 16);
  strip.SetStripCount(-16);
  strip.Resample(1.5, 1.5, 0);
  EXPECT_EQ(strip.StripCount(), -24);
  EXPECT_EQ(strip.Width(), 96);
  EXPECT_EQ(strip.Height(), 24);
}

TEST(Resample, UnitScaleKeepsPixelsAndShrinkingAverages) {
  TDIBmp surface(8, 8);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) surface.PlotPixel(x, y, ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000);
  TDIBmp same(surface, true);
  same.Resample(1, 1, 0);
  for (int32_t y = 0; y < 8; ++y)
    for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(PixelAt(same, x, y), PixelAt(surface, x, y));
  // Each output pixel covers a 2 × 2 block of two black and two white pixels, which averages to
  // about 128.
  surface.Resample(0.5, 0.5, 0);  // super-sampling: a checkerboard becomes mid grey
  ASSERT_EQ(surface.Width(), 4);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 4; ++x) EXPECT_NEAR(Channel(PixelAt(surface, x, y), 0), 128, 2);
}

TEST(Resample, EdgeHandlingKeepsUniformImagesUniform) {
  for (int32_t edges : {1 << 16, 2 << 16}) {
    SCOPED_TRACE(edges);
    TDIBmp surface(6, 6);
    Fill(surface, 0xFF406080);
    surface.Resample(1.5, 1.5, edges);
    ASSERT_EQ(surface.Width(), 9);
    const int32_t wrong = CountNot(surface, 0xFF406080);
    if (edges == (2 << 16)) EXPECT_EQ(wrong, 0);
    else EXPECT_GT(wrong, 0);  // a constant (transparent) border darkens the edges
    // Pixel (4, 4) is far enough from the edges to stay unchanged in both modes.
    EXPECT_EQ(PixelAt(surface, 4, 4), 0xFF406080u);
  }
}

TEST(SetImagePPI, ScalesByTheRatioAndNeverBelow96) {
  TDIBmp surface(10, 6);
  // A PPI below 96 is raised to 96, so the ratio is 1 and the size stays 10 × 6. Then 144 scales
  // by 144 / 96 = 1.5 to 15 × 9, and asking for 144 again changes nothing.
  surface.SetImagePPI(72, 0);
  EXPECT_EQ(surface.Width(), 10);
  EXPECT_EQ(surface.PPI(), 96);
  surface.SetImagePPI(144, 0);
  EXPECT_EQ(surface.Width(), 15);
  EXPECT_EQ(surface.Height(), 9);
  EXPECT_EQ(surface.PPI(), 144);
  surface.SetImagePPI(144, 0);
  EXPECT_EQ(surface.Width(), 15);
}

}  // namespace
