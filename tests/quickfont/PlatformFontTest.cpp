// Taking over a platform font: the classic dialog faces become presets, others keep their
// metrics with the platform's emboldening and slant.

#include <gtest/gtest.h>

#include "QuickFontTestSupport.h"

namespace {

// Each case starts from an unnamed font with italic 0.25, so the table shows that AssignFromFont
// always overwrites italic. It becomes 0, or 0.5 when the platform font is italic, except for
// preset matches such as the italic 7-point Tahoma, which keeps 0. Bold fonts that match no preset
// get weight 1/3 and aspect 1.
TEST(AssignFromFont, MapsPlatformFonts) {
  UsePresets();
  const struct {
    TPlatformFont Font;
    const char* Name;
    float Height, Weight, Aspect, Italic;
  } cases[] = {
      {{"Tahoma", 8, -11, false, false, 0x102030}, "P_Normal", 11, -0.075f, 0.92f, 0},
      {{"Tahoma", 7, 9, true, false, 0x102030}, "P_SmallBold", 9, 0.65f, 1, 0},
      {{"Tahoma", 7, -10, false, true, 0x102030}, "P_Small", 9, 0.1f, 1, 0},
      {{"Tahoma", 7, 9, false, false, 0x102030}, "P_Small", 9, 0.1f, 1, 0},
      {{"Tahoma", 10, -13, false, false, 0x102030}, "Tahoma", 13, 0, 0.96f, 0},
      {{"MS Sans Serif", 14, -19, false, false, 0x102030}, "P_Normal", 11, -0.075f, 0.92f, 0},
      {{"Arial", 9, -12, true, false, 0x102030}, "P_NormalBold", 11, 0.5f, 0.96f, 0},
      // Not bold: stays Arial, and 12 pixels become 13.
      {{"Arial", 9, -12, false, false, 0x102030}, "Arial", 13, 0, 0.96f, 0},
      {{"Segoe UI", 9, -12, false, true, 0x102030}, "segoeui", 13, 0, 0.96f, 0.5f},
      {{"Segoe UI", 8, -10, true, false, 0x102030}, "segoeui", 9, 0.33333334f, 1, 0},
      // Names compare with case.
      {{"tahoma", 8, -11, false, false, 0x102030}, "tahoma", 11, 0, 0.96f, 0},
      {{"Verdana", 12, 16, true, true, 0x102030}, "Verdana", 16, 0.33333334f, 1, 0.5f},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Font.Name + " " + std::to_string(testCase.Font.Height));
    // TUnnamed starts with an empty name, so only AssignFromFont supplies the expected name.
    TQuickFont font(TQuickFont::TUnnamed{});
    font.SetItalic(0.25f);
    font.AssignFromFont(testCase.Font);
    EXPECT_EQ(font.Name(), testCase.Name);
    EXPECT_FLOAT_EQ(font.Height(), testCase.Height);
    EXPECT_FLOAT_EQ(font.Weight(), testCase.Weight);
    EXPECT_FLOAT_EQ(font.Aspect(), testCase.Aspect);
    EXPECT_FLOAT_EQ(font.Italic(), testCase.Italic);
    // In every case the platform colour is taken as it is.
    EXPECT_EQ(font.Color(), testCase.Font.Color);
  }
}

// An unnamed font takes both the preset and the colour. A named font keeps its name but takes the
// colour, because none was set. A font with a colour keeps its default name "arial" and its own
// colour.
TEST(AdoptFont, TakesTheFontOnlyWhenUnnamedAndTheColourOnlyWhenUnset) {
  UsePresets();
  const TPlatformFont platform{"Tahoma", 8, -11, false, false, 0x445566};
  TQuickFont unnamed(TQuickFont::TUnnamed{});
  unnamed.AdoptFont(&platform);
  EXPECT_EQ(unnamed.Name(), "P_Normal");
  EXPECT_EQ(unnamed.Color(), 0x445566u);

  TQuickFont named;
  named.SetName("P_Tiny");
  named.AdoptFont(&platform);
  EXPECT_EQ(named.Name(), "P_Tiny");
  EXPECT_EQ(named.Color(), 0x445566u);

  TQuickFont coloured;
  coloured.SetColor(0x0000FF);
  coloured.AdoptFont(&platform);
  EXPECT_EQ(coloured.Name(), "arial");
  EXPECT_EQ(coloured.Color(), 0x0000FFu);

  // The counter is attached only now, so it sees nothing but the null call, which must neither
  // change the font nor notify.
  TChangeCounter counter(coloured);
  coloured.AdoptFont(nullptr);
  EXPECT_EQ(counter.Calls, 0);
}

}  // namespace
