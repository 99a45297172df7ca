// The control sheets compared with stored pictures at 1× and 2×, with a small tolerance: they
// guard the look of the knobs, labels, bevels, the spotlight and the buttons.
// STERVANE_UPDATE_GOLDEN=1 rewrites the pictures after a change that was looked at; a mismatch
// leaves the picture drawn and a difference picture in the working folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ControlsTestSupport.h"
#include "graphics/RgbaPng.h"
#include "tools/qcdemo/SheetPictures.h"

namespace {

struct TDifference {
  int32_t Worst = 0;
  int32_t Off = 0;  // channels off by more than 2
};

// Compares every channel, alpha included; Diff shows where they differ (brighter: more).
TDifference Compare(const TDIB& Drawn, const TDIB& Golden, TDIB& Diff) {
  TDifference result;
  for (int32_t y = 0; y < Drawn.Height(); ++y)
    for (int32_t x = 0; x < Drawn.Width(); ++x) {
      int32_t pixelWorst = 0;
      for (int k = 0; k < 4; ++k)
        pixelWorst = std::max(pixelWorst, std::abs(ChannelOf(Pixel(Drawn, x, y), k) - ChannelOf(Pixel(Golden, x, y), k)));
      result.Worst = std::max(result.Worst, pixelWorst);
      for (int k = 0; k < 4; ++k)
        result.Off += std::abs(ChannelOf(Pixel(Drawn, x, y), k) - ChannelOf(Pixel(Golden, x, y), k)) > 2;
      const uint32_t level = static_cast<uint32_t>(std::min(255, pixelWorst * 16));
      Diff.PlotPixel(x, y, 0xFF000000u | level << 16 | level << 8 | level);
    }
  return result;
}

TEST(SheetGolden, SheetsMatchTheirPictures) {
  const std::string folder = std::string(STERVANE_SOURCE_DIR) + "/tests/controls/golden/";
  const bool update = std::getenv("STERVANE_UPDATE_GOLDEN") != nullptr;
  for (int32_t scale : {1, 2})
    for (const TSheet& sheet : DrawSheets(scale)) {
      const std::string name = sheet.Name + "-" + std::to_string(scale) + "x";
      SCOPED_TRACE(name);
      const std::string file = folder + name + ".png";
      if (update) SaveRgbaPng(*sheet.Picture, file);
      ASSERT_TRUE(std::filesystem::exists(file)) << file;
      TDIB golden;
      golden.LoadFromFile(file);
      ASSERT_EQ(golden.Width(), sheet.Picture->Width());
      ASSERT_EQ(golden.Height(), sheet.Picture->Height());
      TDIB diff(golden.Width(), golden.Height());
      const TDifference difference = Compare(*sheet.Picture, golden, diff);
      EXPECT_LE(difference.Worst, 16) << "largest channel difference";
      EXPECT_LE(difference.Off, 40) << "channels off by more than 2";
      if (difference.Worst > 16 || difference.Off > 40) {
        SaveRgbaPng(*sheet.Picture, name + "-actual.png");
        SaveRgbaPng(diff, name + "-diff.png");
      }
    }
}

// Every frame style looks like itself: no two rows of states are the same picture.
TEST(SheetGolden, ButtonStylesDifferPairwise) {
  for (int32_t scale : {1, 2}) {
    SCOPED_TRACE(scale);
    const auto rows = ButtonStyleRows(scale);
    ASSERT_EQ(rows.size(), 39u);
    for (size_t a = 0; a < rows.size(); ++a)
      for (size_t b = a + 1; b < rows.size(); ++b) EXPECT_FALSE(SamePixels(*rows[a], *rows[b])) << a << " and " << b;
  }
}

}  // namespace
