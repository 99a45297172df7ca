// Without the font cache library: one report on stderr, and text operations that do nothing
// instead of calling into the absent library.

#include <gtest/gtest.h>

#include <cstdlib>

#include "graphics/DIBmp.h"
#include "graphics/FontCacheBinding.h"
#include "graphics/QuickFont.h"

namespace {

TEST(MissingFontCache, TextOperationsDoNothing) {
  // A settings store that names no engine folder, and a test binary far from the install tree:
  // the library is nowhere to be found.
  ::setenv("STERVANE_REGISTRY", "/nonexistent/registry.reg", 1);
  testing::internal::CaptureStderr();
  InitFontPresets();
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_NE(report.find("VozuvIzuvOzuri DLL not found!"), std::string::npos) << report;
  EXPECT_NE(report.find("Failed to load VozuvIzuvOzuri"), std::string::npos) << report;
  EXPECT_EQ(FontCacheProcs(), nullptr);

  // The presets are still there to copy from.
  EXPECT_EQ(PresetCount(), 15);
  TQuickFont font;
  font.SetName("P_Normal");
  EXPECT_EQ(font.Name(), "P_Normal");
  EXPECT_EQ(font.FontObject(), nullptr);
  EXPECT_EQ(font.GlyphHeight(), 0);
  double width = 1, height = 1;
  EXPECT_EQ(font.MeasureText(u"Text", width, height, 0, 0), 0);
  EXPECT_EQ(width, 0);

  TDIB surface(40, 20);
  TRect box{0, 0, 40, 20};
  surface.DrawTextI(font, u"Text", box, QTF_ReportBox, 0xFFFFFFFF, 256);
  for (int32_t y = 0; y < 20; ++y)
    for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(surface.ReadPixel(x, y), 0u);

  // Reported once per process, not on every look-up.
  testing::internal::CaptureStderr();
  EXPECT_EQ(FontCacheProcs(), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
