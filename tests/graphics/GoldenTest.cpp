// Small scenes compared with stored pictures, with a tolerance: they guard the look of the
// anti-aliased primitives, fills and rasterizer paths against unnoticed change. Run with
// STERVANE_UPDATE_GOLDEN=1 to rewrite the pictures after a change that was looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "SurfaceTestSupport.h"
#include "graphics/CornerStyles.h"
#include "graphics/NativeRasterizer.h"

namespace {

// The discs, line, glow ring and angular pattern are centred on half-pixel coordinates such as
// 15.5, so their edges are anti-aliased rather than aligned to pixels.
void Primitives(TDIB& S) {
  S.DrawDisc(15.5, 15.5, 0, 12, 0xFF3A7BD5, 1.0);
  S.DrawDisc(47.5, 15.5, 8, 12, 0xFFE0E0E0, 1.0);
  S.DrawLineAA(4, 60, 60, 34, 1.5, 0xFFFFFFFF, 0, 1.0);
  S.DrawGlowRing(47.5, 47.5, 6, 16, 0xFF40A0FF, 1.0, 4);
  S.DrawAngularPattern(15.5, 47.5, 0, 12, 0xFFE0A030, 1.0, 6, 0, 0, 0, 0, 0);
}

void Fills(TDIB& S) {
  S.FillGradientV({0, 0, 64, 64}, 0xFF303840, 0xFF101418, 256, 0);
  S.FillRoundRect({4, 4, 60, 28}, 8, 0xFF3A7BD5, 256, true, true, true, true);
  S.FillRoundRectV({4, 34, 30, 60}, 6, 0xFFFFFFFF, 0xFF404040, 256, true, true, true, true);
  S.FrameRoundRect({34, 34, 60, 60}, 7, 2, 0xFFE0E0E0, 256, true, false, true, false);
  S.FillRectF(20.25, 12.5, 44.75, 20.5, 0xFFFFFFFF, 200, 2);
}

void Vector(TDIB& S) {
  TRasterizer& r = S.Rasterizer();
  // The line and fill ramps and their gradient geometry are set on the surface and its rasterizer
  // before DrawBevelRing, which draws with them. NoLine then drops the outline, so the corner path
  // is only filled.
  S.SetLightRamp(0xFF505560, 70, -50, 0, 0, AggTargetLine);
  r.SetLinearGradient(20, 2, 20, 38, AggTargetLine);
  S.SetRamp2(0xFF707884, 0xFF30343C, 0.6, 0, AggTargetFill);
  r.SetRadialGradient(15, 15, 22, AggTargetFill);
  S.DrawBevelRing(20, 20, 14, 4);
  r.NoLine();
  r.SetFillColor(0xFFE0A030);
  const TBtnCornerStyle styles[4] = {BC_Arrow_Out_H, BC_Arrow_Out_H, BC_Arrow_Out_H, BC_Arrow_Out_H};
  S.BuildCornerPath(CornerShapeFromStyles(4, 44, 60, 60, styles, 1));
  r.DrawPath(AggDrawFill);
  S.DrawChevron(50, 16, 10, 1, 0.5, 0, 0xFFFFFFFF, 0);
}

TEST(Golden, ScenesMatchTheirPictures) {
  // The pictures live in the source tree under tests/graphics/golden, so an update rewrites them
  // there rather than in the build directory.
  const std::string source = STERVANE_SOURCE_DIR;
  const bool update = std::getenv("STERVANE_UPDATE_GOLDEN") != nullptr;
  const struct {
    const char* Name;
    std::function<void(TDIB&)> Draw;
  } scenes[] = {{"primitives", Primitives}, {"fills", Fills}, {"vector", Vector}};
  for (const auto& scene : scenes) {
    SCOPED_TRACE(scene.Name);
    TDIB drawn(64, 64);
    Fill(drawn, 0xFF202020);
    scene.Draw(drawn);
    const std::string file = source + "/tests/graphics/golden/" + scene.Name + ".png";
    // In update mode the picture is written first, so the comparison that follows only measures
    // what saving and reloading change.
    if (update) drawn.SaveToFile(file);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    TDIB golden;
    golden.LoadFromFile(file);
    ASSERT_EQ(golden.Width(), 64);
    ASSERT_EQ(golden.Height(), 64);
    // Only channels 0 to 2 are compared, so alpha is ignored. A scene fails if any channel differs
    // by more than 16, or if more than 20 channel values differ by more than 2.
    int32_t off = 0, worst = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x)
        for (int k = 0; k < 3; ++k) {
          const int32_t difference = std::abs(Channel(PixelAt(drawn, x, y), k) - Channel(PixelAt(golden, x, y), k));
          worst = std::max(worst, difference);
          off += difference > 2;
        }
    EXPECT_LE(worst, 16) << "largest channel difference";
    EXPECT_LE(off, 20) << "channels off by more than 2";
  }
}

}  // namespace
