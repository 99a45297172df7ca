// The popup-menu look: its values at the popup scales, the colours of the default scheme and of
// the derived schemes, and how the process-wide instance follows the display settings.

#include <gtest/gtest.h>

#include <tuple>

#include "framework/QuickDispMetrics.h"
#include "menus/QuickPopup.h"

namespace {

// Each test may change the process-wide animation level, menu transparency and input device type,
// so SetUp saves the three values and TearDown puts them back.
class MenuLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SavedDevice = InputDeviceType;
    SavedLevel = AnimationLevel;
    SavedTransparency = MenuTransparency;
  }
  void TearDown() override {
    // All five densities go back to 96 first, so that the later restores and any later test start
    // from the 96-PPI look.
    ApplyDisplaySettings(96, 96, 96, 96, 96);
    SetAnimationLevel(SavedLevel);
    SetMenuTransparency(SavedTransparency);
    // The device type is restored last because setting it resets the process-wide look, as the
    // last test shows; done last, the reset sees the animation level and transparency already
    // restored.
    SetInputDeviceType(SavedDevice, true);
  }
  int32_t SavedDevice = 0, SavedLevel = 0, SavedTransparency = 0;
};

// The line height a menu row of the preset takes, as it is or made a header's.
int32_t RowHeight(const char* Preset, float Height, bool Header) {
  TQuickFont font;
  font.SetName(Preset);
  font.SetHeight(Height);
  if (Header) {
    font.SetWeight(0.2f);
    font.SetWeightAspect(0.5f);
  }
  return font.LineHeight(1.25f);
}

// Only the popup density, the second argument, changes; the scale is that density over 96, so 144
// gives 1.5, which turns the item height 11 into 16.5, the gutter 16 into 24 and the shortcut gap
// 22 into 33. Not every metric is a straight product: the frame width stays 2 at 144 and becomes 3
// at 192, the shortcut font height grows more slowly than the item height, and the item preset
// changes at 192.
TEST_F(MenuLookTest, TheLookFollowsThePopupScale) {
  struct TCase {
    int32_t PopupsPpi;
    float Scale;
    const char* ItemPreset;
    float ItemHeightPx, ShortCutHeight, HeaderHeightPx, GlyphHeight, SmallGlyphHeight;
    int32_t Pad, FrameWidth, BarBreakGap, Gutter, GutterHidden, ArrowHidden, IconPad, HeaderIndent,
        SeparatorThickness, SeparatorMargin, ShortCutGap;
  };
  // Columns follow TCase: the density, the scale and preset, the five font heights, then the
  // integer metrics from the padding to the shortcut gap.
  const TCase cases[] = {
      {96, 1, "P_Normal", 11, 11, 9, 16, 9, 2, 2, 1, 16, 3, 8, 8, 3, 1, 3, 22},
      {144, 1.5f, "P_Normal", 16.5f, 14, 13.5f, 24, 13.5f, 3, 2, 1, 24, 4, 12, 12, 4, 1, 4, 33},
      {192, 2, "P_NormalLight", 22, 17.6f, 18, 32, 18, 4, 3, 1, 32, 6, 16, 16, 6, 1, 6, 44},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.PopupsPpi);
    ApplyDisplaySettings(96, test.PopupsPpi, 96, 96, 96);
    // The reference is taken again in each round, after the settings have been applied for that
    // density.
    const TQuickMenuProp& look = QuickMenuProp();
    EXPECT_FLOAT_EQ(look.Scale, test.Scale);
    EXPECT_EQ(look.ItemFont.Name(), test.ItemPreset);
    EXPECT_EQ(look.DefaultItemFont.Name(), test.ItemPreset);
    EXPECT_FLOAT_EQ(look.ItemFont.Height(), test.ItemHeightPx);
    EXPECT_FLOAT_EQ(look.DefaultItemFont.Height(), test.ItemHeightPx);
    // The default item font's weight and the shortcut font's slant and aspect are the same at
    // every scale.
    EXPECT_FLOAT_EQ(look.DefaultItemFont.Weight(), 0.5f);
    EXPECT_FLOAT_EQ(look.ShortCutFont.Height(), test.ShortCutHeight);
    EXPECT_FLOAT_EQ(look.ShortCutFont.Italic(), 0.75f);
    EXPECT_FLOAT_EQ(look.ShortCutFont.Aspect(), 0.97f);
    EXPECT_FLOAT_EQ(look.HeaderFont.Height(), test.HeaderHeightPx);
    EXPECT_FLOAT_EQ(look.GlyphFont.Height(), test.GlyphHeight);
    EXPECT_EQ(look.GlyphFont.Name(), "P_ZRGlyphs");
    EXPECT_FLOAT_EQ(look.SmallGlyphFont.Height(), test.SmallGlyphHeight);
    EXPECT_EQ(look.PadLeft, test.Pad);
    EXPECT_EQ(look.PadTop, test.Pad);
    EXPECT_EQ(look.PadRight, test.Pad);
    EXPECT_EQ(look.PadBottom, test.Pad);
    EXPECT_EQ(look.FrameWidth, test.FrameWidth);
    EXPECT_EQ(look.BarBreakGap, test.BarBreakGap);
    EXPECT_EQ(look.GutterWidth, test.Gutter);
    EXPECT_EQ(look.ArrowWidth, test.Gutter);
    EXPECT_EQ(look.GutterWidthHidden, test.GutterHidden);
    EXPECT_EQ(look.ArrowWidthHidden, test.ArrowHidden);
    EXPECT_EQ(look.IconPad, test.IconPad);
    EXPECT_EQ(look.HeaderIndent, test.HeaderIndent);
    EXPECT_EQ(look.SeparatorThickness, test.SeparatorThickness);
    EXPECT_EQ(look.SeparatorMargin, test.SeparatorMargin);
    EXPECT_EQ(look.ShortCutGap, test.ShortCutGap);
    // Applying the display settings leaves no minimum width, no icon width and no flip, whatever
    // the density.
    EXPECT_EQ(look.MinWidth, 0);
    EXPECT_EQ(look.IconWidth, 0);
    EXPECT_FALSE(look.Flip);
    EXPECT_EQ(look.Background, 0xC7C2B9u);
    const int32_t itemRow = RowHeight(test.ItemPreset, test.ItemHeightPx, false);
    // The row is taller than the font's pixel height, which shows that the row height comes from
    // the line height rather than from the font size.
    EXPECT_GT(itemRow, test.ItemHeightPx);
    EXPECT_EQ(look.ItemHeight, itemRow);
    EXPECT_EQ(look.HeaderHeight, RowHeight(test.ItemPreset, test.HeaderHeightPx, true));
  }
}

// A scale of 0.5 is raised to 9/11, the scale at which the 11-pixel item font becomes 9 pixels.
// The integer metrics keep their 96-PPI values (padding 2, gutter 16, gap 22) instead of shrinking
// with the scale.
TEST_F(MenuLookTest, SmallScalesStopAtNineElevenths) {
  TQuickMenuProp look;
  look.SetScale(0.5f);
  EXPECT_FLOAT_EQ(look.Scale, 9.0f / 11.0f);
  EXPECT_FLOAT_EQ(look.ItemFont.Height(), 9);
  EXPECT_FLOAT_EQ(look.ShortCutFont.Height(), 9) << "the item height, under 14 and above the 7.2 floor";
  EXPECT_EQ(look.PadLeft, 2);
  EXPECT_EQ(look.FrameWidth, 2) << "the other metrics never go below the 96-PPI values";
  EXPECT_EQ(look.GutterWidth, 16);
  EXPECT_EQ(look.ShortCutGap, 22);
}

// A look built directly, with no settings applied, carries the default scheme; the disabled text
// and the separator share one colour.
TEST_F(MenuLookTest, DefaultSchemeColours) {
  TQuickMenuProp look;
  EXPECT_EQ(look.Background, 0xC7C2B9u);
  EXPECT_EQ(look.HotBackground, 0x756C5Eu);
  EXPECT_EQ(look.FrameColor, 0x1F1A11u);
  EXPECT_EQ(look.ItemText, 0u);
  EXPECT_EQ(look.HotText, 0xFDF4E6u);
  EXPECT_EQ(look.DisabledText, 0xA39D91u);
  EXPECT_EQ(look.SeparatorColor, 0xA39D91u);
  EXPECT_EQ(look.HeaderText, 0xE7E1D5u);
  EXPECT_EQ(look.AlphaStep, 40);
}

// SchemeFromBase takes a base colour and a selection colour. The selection colour becomes the hot
// background unchanged, and the hot text is the same for both bases, so it depends only on the
// selection colour. Deriving a scheme also clears all four paddings and sets the alpha to 236.
TEST_F(MenuLookTest, DerivedSchemes) {
  struct TCase {
    const char* Name;
    TColor Base;
    TColor Background, Frame, Separator, Header, Item, Disabled;
  };
  const TCase cases[] = {
      {"a light base gives a dark menu", 0xFFFFFF, 0x5B5B5B, 0x101010, 0x6F6F6F, 0xCBCBCB, 0xFFFFFF, 0x737373},
      {"a dark base is darkened", 0x404040, 0x202020, 0x101010, 0x343434, 0x909090, 0x505050, 0x383838},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TQuickMenuProp look;
    look.SchemeFromBase(test.Base, 0x102030);
    EXPECT_EQ(look.Background, test.Background);
    EXPECT_EQ(look.HotBackground, 0x102030u);
    EXPECT_EQ(look.HotText, 0xA8B8C8u);
    EXPECT_EQ(look.FrameColor, test.Frame);
    EXPECT_EQ(look.SeparatorColor, test.Separator);
    EXPECT_EQ(look.HeaderText, test.Header);
    EXPECT_EQ(look.ItemText, test.Item);
    EXPECT_EQ(look.DisabledText, test.Disabled);
    EXPECT_EQ(look.PadLeft + look.PadTop + look.PadRight + look.PadBottom, 0);
    EXPECT_EQ(look.Alpha, 236);
  }

  // Fade mixes each text colour toward the colour it is drawn on, by 160 out of 256: the hot text
  // toward the hot background, the header text toward 0xA39D91 and the rest toward the background.
  // For black item text, each background byte keeps 96/256 of its value, rounded down; for example
  // 0xC7 (199) gives 74.6, which becomes 0x4A.
  TQuickMenuProp faded;
  faded.Fade(160);
  EXPECT_EQ(faded.ItemText, 0x4A4845u) << "160/256 of black over the background";
  EXPECT_EQ(faded.HotText, MixColor(0xFDF4E6, 0x756C5E, 160));
  EXPECT_EQ(faded.HeaderText, MixColor(0xE7E1D5, 0xA39D91, 160));
  EXPECT_EQ(faded.DisabledText, MixColor(0xA39D91, 0xC7C2B9, 160));
}

TEST_F(MenuLookTest, TintTakesTheHueAndKeepsTheLightness) {
  TQuickMenuProp look;
  // The HSL values are taken before Tint, so the loop can check that the lightness survives.
  const THsl background = ColorToHSL(look.Background), selection = ColorToHSL(look.HotBackground);
  look.Tint(0xFF0000);  // pure blue: hue 2/3, saturation 1
  // The after values are computed when the loop starts, which is after Tint.
  for (const auto& [name, before, after] :
       {std::tuple{"background", background, ColorToHSL(look.Background)},
        std::tuple{"selection", selection, ColorToHSL(look.HotBackground)}}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(after.H, 2.0f / 3, 0.01f);
    // Fully saturated blue comes out near 0.3, so Tint does not pass the tint's saturation
    // through.
    EXPECT_NEAR(after.S, 0.3f, 0.02f) << "the saturation is capped";
    EXPECT_NEAR(after.L, before.L, 0.01f);
  }
  // After tinting, the hot text, frame and separator are derived again from the new background and
  // hot background instead of keeping their default colours.
  EXPECT_EQ(look.HotText, OffsetColor(look.HotBackground, 136)) << "the scheme is derived again";
  EXPECT_EQ(look.FrameColor, OffsetColor(look.Background, -168));
  EXPECT_EQ(look.SeparatorColor, MixColor(look.HotBackground, look.Background, 110));
}

// CopyFrom carries the scale-dependent fonts and metrics, the derived scheme and the program-set
// fields. PadLeft stays 0 because SchemeFromBase cleared the source's paddings, so the copy takes
// the source's values rather than working them out again from the scale.
TEST_F(MenuLookTest, CopyTakesFontsAndValues) {
  TQuickMenuProp source, copy;
  source.SetScale(2);
  source.SchemeFromBase(0x404040, 0x102030);
  source.Flip = true;
  source.MinWidth = 90;
  source.IconWidth = 17;
  source.ShortCutFont.SetName("P_Small");
  copy.CopyFrom(source);
  EXPECT_FLOAT_EQ(copy.Scale, 2);
  EXPECT_FLOAT_EQ(copy.ItemFont.Height(), 22);
  EXPECT_EQ(copy.ShortCutFont.Name(), "P_Small");
  EXPECT_EQ(copy.Background, source.Background);
  EXPECT_EQ(copy.HeaderText, source.HeaderText);
  EXPECT_EQ(copy.Alpha, 236);
  EXPECT_TRUE(copy.Flip);
  EXPECT_EQ(copy.MinWidth, 90);
  EXPECT_EQ(copy.IconWidth, 17);
  EXPECT_EQ(copy.PadLeft, 0);
  EXPECT_EQ(copy.FrameWidth, source.FrameWidth);
  EXPECT_EQ(copy.ItemHeight, source.ItemHeight);
  EXPECT_EQ(copy.ShortCutGap, 44);
}

// Transparency 1 gives an alpha of 251 and transparency 0 gives 255; animation level 0 also makes
// the look opaque. Animation levels 2 to 4 pad by two at scale 1, and level 1 removes the padding.
TEST_F(MenuLookTest, TheProcessWideLookFollowsTheSettings) {
  SetMenuTransparency(1);
  SetAnimationLevel(2);
  TQuickMenuProp& look = QuickMenuProp();
  // The look starts from the mouse type so that the first step, switching to touch, goes through a
  // reset.
  SetInputDeviceType(idtMouse, true);
  struct TStep {
    const char* Name;
    void (*Change)();
    int32_t Pad, Alpha;
  };
  const TStep steps[] = {
      {"a reset pads by two at scale 1, translucent", [] { SetInputDeviceType(idtTouch, true); }, 2, 251},
      {"animation level 3 pads by two", [] { SetAnimationLevel(3); }, 2, 251},
      {"animation level 1 takes the paddings away", [] { SetAnimationLevel(1); }, 0, 251},
      {"transparency off makes it opaque", [] { SetMenuTransparency(0); }, 0, 255},
      {"transparency on again", [] { SetMenuTransparency(1); }, 0, 251},
      {"no animations: opaque", [] { SetAnimationLevel(0); }, 0, 255},
      {"animation level 4 pads again", [] { SetAnimationLevel(4); }, 2, 251},
  };
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    // Flip is set again before every change, so each step begins from a look that differs from a
    // fresh one.
    look.Flip = true;
    step.Change();
    EXPECT_EQ(look.PadLeft, step.Pad);
    EXPECT_EQ(look.PadTop, step.Pad);
    EXPECT_EQ(look.PadRight, step.Pad);
    EXPECT_EQ(look.PadBottom, step.Pad);
    EXPECT_EQ(look.Alpha, step.Alpha);
  }
  look.Flip = true;
  SetInputDeviceType(idtMouse, true);
  // The input device type is still mouse here, yet the reset still happens.
  EXPECT_FALSE(look.Flip) << "setting the input device type resets, even to the same type";
  EXPECT_EQ(look.Background, 0xC7C2B9u);
  // A program's tint stays through the resets that follow (a display connecting late).
  look.Tint(0xFF0000);
  const TColor tinted = look.Background;
  EXPECT_NE(tinted, 0xC7C2B9u);
  SetInputDeviceType(idtTouch, true);
  EXPECT_EQ(look.Background, tinted);
  // QuickMenuProp hands back the same object every time, so references held across resets stay
  // valid.
  EXPECT_EQ(&QuickMenuProp(), &look);
}

}  // namespace
