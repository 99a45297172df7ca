#pragma once
// The look of the framework's popup menus: fonts, colours and metrics in a TQuickMenuProp. One
// process-wide instance serves every menu; each open level copies it (or its parent level's
// copy) and may change its copy. The process-wide instance follows the display settings: the
// input device type resets it, the animation level sets its paddings, the animation level and
// the menu transparency its opacity. User-interface thread only.

#include <cstdint>
#include <optional>

#include "graphics/Colors.h"
#include "graphics/QuickFont.h"

// The look's colours and metrics: plain values, copied as a whole.
struct TQuickMenuValues {
  TColor FrameColor = 0;
  TColor Background = 0;
  TColor ItemText = 0;
  TColor HotBackground = 0;
  TColor HotText = 0;
  TColor DisabledText = 0;
  TColor SeparatorColor = 0;
  TColor HeaderText = 0;

  int32_t Alpha = 255;      // opacity of the top level
  int32_t AlphaStep = 40;   // opacity step between levels
  bool Flip = false;        // sub-menus open to the left
  float Scale = 1;          // all sizes below follow it
  int32_t PadLeft = 0, PadTop = 0, PadRight = 0, PadBottom = 0;
  int32_t MinWidth = 0;
  int32_t ItemHeight = 0;
  int32_t TextPad = 0;
  int32_t FrameWidth = 0;   // frame and column-break gap
  int32_t BarBreakGap = 0;  // gap between columns of an overflow or a bar break
  int32_t GutterWidth = 0, GutterWidthHidden = 0;
  int32_t ArrowWidth = 0, ArrowWidthHidden = 0;
  int32_t IconWidth = 0;    // grows while a level is laid out
  int32_t IconPad = 0;
  int32_t HeaderIndent = 0;
  int32_t HeaderHeight = 0;
  int32_t SeparatorThickness = 0;
  int32_t SeparatorMargin = 0;
  int32_t ShortCutGap = 0;
};

class TQuickMenuProp : public TQuickMenuValues {
 public:
  // Reset.
  TQuickMenuProp();
  TQuickMenuProp(const TQuickMenuProp&) = delete;
  TQuickMenuProp& operator=(const TQuickMenuProp&) = delete;

  TQuickFont ItemFont, DefaultItemFont, HeaderFont, ShortCutFont, GlyphFont, SmallGlyphFont;

  // Fonts, colours and metrics for the popup scale of the display metrics.
  void Reset();
  // The fonts' heights and every metric for Value (never below 9/11).
  void SetScale(float Value);
  // Fonts and every value.
  void CopyFrom(const TQuickMenuProp& Source);
  // The colours derived from a background and a selection colour.
  void SetScheme(TColor NewBackground, TColor Selection);
  // Background and selection take the hue of Color (saturation at most 0.3) and keep their
  // lightness; the scheme follows from them. The tint stays through later resets: a program's
  // menus keep its colours when the display settings change.
  void Tint(TColor Color);
  // The colours of a menu painted in a control's own colour Base: a dark menu on a light base,
  // the base darkened otherwise; no paddings, a little translucent.
  void SchemeFromBase(TColor Base, TColor Selection);
  // Texts fade towards their backgrounds, keeping Weight / 256 of their colour.
  void Fade(int32_t Weight);

 private:
  std::optional<TColor> FTint;  // not copied: only the look itself is ever reset
};

// The opacity a reset gives the top level: a little translucent while the menu transparency
// setting is on and animations are not off.
int32_t MenuAlphaForSettings();

// The process-wide look, made and reset at its first use while the framework runs; it goes when
// the framework stops.
TQuickMenuProp& QuickMenuProp();
