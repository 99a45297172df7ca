#include <algorithm>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "menus/QuickPopup.h"

namespace {

constexpr TColor DefaultBackground = 0xC7C2B9;
constexpr TColor DefaultSelection = 0x756C5E;
// Below this the menu's text would be too small to read.
constexpr float MinScale = 9.0f / 11.0f;

int32_t Round(double Value) { return RoundToInt32(Value); }

TQuickMenuProp* Global = nullptr;

void FollowDisplaySettings(TMenuLookChange Change) {
  if (!Global) return;
  switch (Change) {
    case TMenuLookChange::InputDeviceType:
      Global->Reset();
      break;
    case TMenuLookChange::AnimationLevel: {
      // The glow of the hot item needs room around the items; without it they fill the frame.
      const int32_t pad = AnimationLevel >= 3 ? 2 : 0;
      Global->PadLeft = Global->PadTop = Global->PadRight = Global->PadBottom = pad;
      Global->Alpha = MenuAlphaForSettings();
      break;
    }
    case TMenuLookChange::MenuTransparency:
      Global->Alpha = MenuAlphaForSettings();
      break;
  }
}

void FreeGlobal() {
  SetMenuLookHandler(nullptr);
  delete Global;
  Global = nullptr;
}

}  // namespace

TQuickMenuProp::TQuickMenuProp() { Reset(); }

int32_t MenuAlphaForSettings() { return MenuTransparency != 0 && AnimationLevel > 0 ? 251 : 255; }

void TQuickMenuProp::Reset() {
  const float popupScale = PopupMetrics ? PopupMetrics->Scale : 1.0f;
  // The light face keeps large text from looking heavy.
  ItemFont.SetName(popupScale >= 2 ? "P_NormalLight" : "P_Normal");
  DefaultItemFont.CopyStyleFrom(ItemFont);
  DefaultItemFont.SetWeight(0.5f);
  HeaderFont.CopyStyleFrom(ItemFont);
  HeaderFont.SetWeight(0.2f);
  HeaderFont.SetWeightAspect(0.5f);
  ShortCutFont.CopyStyleFrom(ItemFont);
  ShortCutFont.SetItalic(0.75f);
  ShortCutFont.SetAspect(0.97f);
  ShortCutFont.SetWeight(0.25f);
  GlyphFont.SetName("P_ZRGlyphs");
  SmallGlyphFont.SetName("P_ZRGlyphs");
  SetScheme(DefaultBackground, DefaultSelection);
  Alpha = MenuAlphaForSettings();
  AlphaStep = 40;
  Flip = false;
  MinWidth = 0;
  TextPad = 0;
  IconWidth = 0;
  SetScale(popupScale);
}

void TQuickMenuProp::SetScale(float Value) {
  Scale = std::max(Value, MinScale);
  const float s = std::max(Scale, 1.0f);
  ItemFont.SetHeight(Scale * 11);
  DefaultItemFont.SetHeight(Scale * 11);
  ShortCutFont.SetHeight(std::max(std::min(ItemFont.Height(), 14.0f), Scale * 8.8f));
  HeaderFont.SetHeight(Scale * 9);
  GlyphFont.SetHeight(s * 16);
  SmallGlyphFont.SetHeight(s * 9);
  PadLeft = PadTop = PadRight = PadBottom = Round(Scale * 2);
  ItemHeight = ItemFont.LineHeight(1.25f);
  FrameWidth = std::max(2, Round(s * 1.4));
  BarBreakGap = Round(s * 0.6);
  GutterWidth = Round(GlyphFont.Height());
  GutterWidthHidden = Round(s * 3);
  ArrowWidth = Round(GlyphFont.Height());
  ArrowWidthHidden = Round(s * 8);
  IconPad = Round(s * 8);
  HeaderIndent = Round(s * 3);
  HeaderHeight = HeaderFont.LineHeight(1.25f);
  SeparatorThickness = std::max(1, Round(s * 0.45));
  SeparatorMargin = Round(s * 3);
  ShortCutGap = Round(s * 22);
}

void TQuickMenuProp::CopyFrom(const TQuickMenuProp& Source) {
  if (&Source == this) return;
  ItemFont.CopyFrom(Source.ItemFont);
  DefaultItemFont.CopyFrom(Source.DefaultItemFont);
  HeaderFont.CopyFrom(Source.HeaderFont);
  ShortCutFont.CopyFrom(Source.ShortCutFont);
  GlyphFont.CopyFrom(Source.GlyphFont);
  SmallGlyphFont.CopyFrom(Source.SmallGlyphFont);
  FrameColor = Source.FrameColor;
  Background = Source.Background;
  ItemText = Source.ItemText;
  HotBackground = Source.HotBackground;
  HotText = Source.HotText;
  DisabledText = Source.DisabledText;
  SeparatorColor = Source.SeparatorColor;
  HeaderText = Source.HeaderText;
  Alpha = Source.Alpha;
  AlphaStep = Source.AlphaStep;
  Flip = Source.Flip;
  Scale = Source.Scale;
  PadLeft = Source.PadLeft;
  PadTop = Source.PadTop;
  PadRight = Source.PadRight;
  PadBottom = Source.PadBottom;
  MinWidth = Source.MinWidth;
  ItemHeight = Source.ItemHeight;
  TextPad = Source.TextPad;
  FrameWidth = Source.FrameWidth;
  BarBreakGap = Source.BarBreakGap;
  GutterWidth = Source.GutterWidth;
  GutterWidthHidden = Source.GutterWidthHidden;
  ArrowWidth = Source.ArrowWidth;
  ArrowWidthHidden = Source.ArrowWidthHidden;
  IconWidth = Source.IconWidth;
  IconPad = Source.IconPad;
  HeaderIndent = Source.HeaderIndent;
  HeaderHeight = Source.HeaderHeight;
  SeparatorThickness = Source.SeparatorThickness;
  SeparatorMargin = Source.SeparatorMargin;
  ShortCutGap = Source.ShortCutGap;
}

void TQuickMenuProp::SetScheme(TColor NewBackground, TColor Selection) {
  Background = NewBackground;
  HotBackground = Selection;
  FrameColor = OffsetColor(Background, -168);
  ItemText = 0;
  HotText = OffsetColor(HotBackground, 136);
  DisabledText = MixColor(HotBackground, Background, 110);
  SeparatorColor = DisabledText;
  HeaderText = OffsetColor(SeparatorColor, 68);
}

void TQuickMenuProp::Tint(TColor Color) {
  SetScheme(TintColor(Background, Color, 0.3f), TintColor(HotBackground, Color, 0.3f));
}

void TQuickMenuProp::SchemeFromBase(TColor Base, TColor Selection) {
  const int32_t luma = Luma(Base);
  const int32_t d = luma < 196 ? 32 - luma : -164;
  SetScheme(OffsetColor(Base, d), Selection);
  FrameColor = OffsetColor(Base, 16 - luma);
  SeparatorColor = OffsetColor(Base, d + 20);
  HeaderText = OffsetColor(Base, d + 112);
  ItemText = OffsetColor(Base, 16);
  HotText = OffsetColor(HotBackground, 152);
  DisabledText = OffsetColor(Base, d + 24);
  PadLeft = PadTop = PadRight = PadBottom = 0;
  Alpha = 236;
}

void TQuickMenuProp::Fade(int32_t Weight) {
  ItemText = MixColor(ItemText, Background, Weight);
  DisabledText = MixColor(DisabledText, Background, Weight);
  HeaderText = MixColor(HeaderText, SeparatorColor, Weight);
  HotText = MixColor(HotText, HotBackground, Weight);
}

TQuickMenuProp& QuickMenuProp() {
  if (!Global) {
    Global = new TQuickMenuProp;
    SetMenuLookHandler(&FollowDisplaySettings);
    AtFrameworkStop(&FreeGlobal);
  }
  return *Global;
}
