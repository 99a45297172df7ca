/*
 * Builds the menu look: fonts, colours and metrics derived from a scale and a colour scheme, plus
 * one process-wide instance made on first use. Reset rebuilds everything from the popup metrics
 * and reapplies any tint set earlier. SetScale recomputes every size from the scale, and SetScheme
 * derives the text, frame and separator colours from two backgrounds. The shared instance follows
 * display-setting changes through a handler registered when it is created, and is freed at
 * framework stop.
 */
#include <algorithm>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "menus/QuickPopup.h"

namespace {

constexpr TColor DefaultBackground = 0xC7C2B9;
constexpr TColor DefaultSelection = 0x756C5E;
// Below this the menu's text would be too small to read.
constexpr float MinScale = 9.0f / 11.0f;


TQuickMenuProp* Global = nullptr;

// A change of input device rebuilds the whole look. An animation-level change touches only the
// paddings and the alpha, and a transparency change only the alpha.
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
  // The handler is cleared before the delete, so no setting change reaches a freed look.
  SetMenuLookHandler(nullptr);
  delete Global;
  Global = nullptr;
}

}  // namespace

TQuickMenuProp::TQuickMenuProp() { Reset(); }

// Slightly translucent only when transparency is on and animation is not off; otherwise opaque.
int32_t MenuAlphaForSettings() { return MenuTransparency != 0 && AnimationLevel > 0 ? 251 : 255; }

void TQuickMenuProp::Reset() {
  const float popupScale = PopupMetrics ? PopupMetrics->Scale : 1.0f;
  // The light face keeps large text from looking heavy.
  ItemFont.SetName(popupScale >= 2 ? "P_NormalLight" : "P_Normal");
  // The derived fonts start from the item font's style, so they follow the face chosen just above.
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
  if (FTint) Tint(*FTint);
  Alpha = MenuAlphaForSettings();
  AlphaStep = 40;
  Flip = false;
  MinWidth = 0;
  TextPad = 0;
  IconWidth = 0;
  // Called last so the heights land on the fonts named above.
  SetScale(popupScale);
}

void TQuickMenuProp::SetScale(float Value) {
  // Scale never drops below MinScale, and s never below 1. Text can therefore shrink while glyphs
  // and frame metrics keep their unscaled size: at Scale 0.9 the item font is 9.9 but the glyph
  // font stays 16.
  Scale = std::max(Value, MinScale);
  const float s = std::max(Scale, 1.0f);
  ItemFont.SetHeight(Scale * 11);
  DefaultItemFont.SetHeight(Scale * 11);
  // The item height capped at 14, but never under Scale * 8.8. At Scale 2 the item font is 22,
  // which gives max(14, 17.6) = 17.6.
  ShortCutFont.SetHeight(std::max(std::min(ItemFont.Height(), 14.0f), Scale * 8.8f));
  HeaderFont.SetHeight(Scale * 9);
  GlyphFont.SetHeight(s * 16);
  SmallGlyphFont.SetHeight(s * 9);
  PadLeft = PadTop = PadRight = PadBottom = RoundToInt32(Scale * 2);
  ItemHeight = ItemFont.LineHeight(1.25f);
  FrameWidth = std::max(2, RoundToInt32(s * 1.4));
  BarBreakGap = RoundToInt32(s * 0.6);
  GutterWidth = RoundToInt32(GlyphFont.Height());
  GutterWidthHidden = RoundToInt32(s * 3);
  ArrowWidth = RoundToInt32(GlyphFont.Height());
  ArrowWidthHidden = RoundToInt32(s * 8);
  IconPad = RoundToInt32(s * 8);
  HeaderIndent = RoundToInt32(s * 3);
  HeaderHeight = HeaderFont.LineHeight(1.25f);
  SeparatorThickness = std::max(1, RoundToInt32(s * 0.45));
  SeparatorMargin = RoundToInt32(s * 3);
  ShortCutGap = RoundToInt32(s * 22);
}

void TQuickMenuProp::CopyFrom(const TQuickMenuProp& Source) {
  // Guards against copying a look onto itself.
  if (&Source == this) return;
  ItemFont.CopyFrom(Source.ItemFont);
  DefaultItemFont.CopyFrom(Source.DefaultItemFont);
  HeaderFont.CopyFrom(Source.HeaderFont);
  ShortCutFont.CopyFrom(Source.ShortCutFont);
  GlyphFont.CopyFrom(Source.GlyphFont);
  SmallGlyphFont.CopyFrom(Source.SmallGlyphFont);
  static_cast<TQuickMenuValues&>(*this) = Source;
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
  FTint = Color;
  SetScheme(TintColor(Background, Color, 0.3f), TintColor(HotBackground, Color, 0.3f));
}

void TQuickMenuProp::SchemeFromBase(TColor Base, TColor Selection) {
  const int32_t luma = Luma(Base);
  // A darker base (luma under 196) is offset by 32 - luma, a lighter one by -164. For example,
  // luma 100 gives d = -68, and the frame uses 16 - luma = -84.
  const int32_t d = luma < 196 ? 32 - luma : -164;
  // Every colour of the scheme but the two backgrounds comes from the base here.
  Background = OffsetColor(Base, d);
  HotBackground = Selection;
  FrameColor = OffsetColor(Base, 16 - luma);
  SeparatorColor = OffsetColor(Base, d + 20);
  HeaderText = OffsetColor(Base, d + 112);
  ItemText = OffsetColor(Base, 16);
  HotText = OffsetColor(HotBackground, 152);
  DisabledText = OffsetColor(Base, d + 24);
  PadLeft = PadTop = PadRight = PadBottom = 0;
  Alpha = 236;
}

// Each text colour is mixed toward the colour it is painted on: the header text toward the
// separator colour, the hot text toward the hot background.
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
