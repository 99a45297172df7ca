// The text sheet (every preset, filter and placement flag) compared with its stored picture,
// with a tolerance: it guards the look of text against unnoticed change. Run with
// STERVANE_UPDATE_GOLDEN=1 to rewrite the picture after a change that was looked at.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "QuickFontTestSupport.h"
#include "TextSheet.h"

namespace {

int32_t Channel(uint32_t Pixel, int32_t K) { return static_cast<int32_t>((Pixel >> (8 * K)) & 0xFF); }

TEST(TextSheet, MatchesItsPicture) {
  UsePresets();
  TDIB drawn(TextSheetWidth(1), TextSheetHeight(1));
  DrawTextSheet(drawn, 1);
  const std::string file = std::string(STERVANE_SOURCE_DIR) + "/tests/quickfont/golden/text-sheet.png";
  if (std::getenv("STERVANE_UPDATE_GOLDEN")) drawn.SaveToFile(file);
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  TDIB golden;
  golden.LoadFromFile(file);
  ASSERT_EQ(golden.Width(), drawn.Width());
  ASSERT_EQ(golden.Height(), drawn.Height());
  int32_t worst = 0, off = 0;
  for (int32_t y = 0; y < drawn.Height(); ++y)
    for (int32_t x = 0; x < drawn.Width(); ++x)
      for (int32_t k = 0; k < 3; ++k) {
        const int32_t difference = std::abs(Channel(drawn.ColourAt(x, y), k) - Channel(golden.ColourAt(x, y), k));
        worst = std::max(worst, difference);
        off += difference > 2;
      }
  // Small rasteriser differences shift coverage by a few levels; a moved or changed glyph
  // changes hundreds of channels by far more.
  EXPECT_LE(worst, 48) << "largest channel difference";
  EXPECT_LE(off, 200) << "channels off by more than 2";
}

}  // namespace
