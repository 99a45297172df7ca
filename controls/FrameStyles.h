#pragma once
// The frame styles buttons and bordered controls are drawn in.

#include <cstdint>

// Border kinds; the first three have no width, the next ten a width of one pixel, the last seven
// of two.
enum class TQuickBorderStyle : uint8_t {
  bsNone,
  bsUnknown,
  bsRaised,
  bsRounded,
  bsBlack,
  bsSingle,
  bsFlatSingle,
  bsOpaqueSingle,
  bsMiterSingle,
  bsOpaqueMiterSingle,
  bsColorSingle,
  bsColorMiterSingle,
  bsRoomSingle,
  bsDouble,
  bsFlatDouble,
  bsOpaqueDouble,
  bsMiterDouble,
  bsColorDouble,
  bsOutlineDouble,
  bsOpaqueDoubleAlt,
};
constexpr int32_t QuickBorderStyleCount = static_cast<int32_t>(TQuickBorderStyle::bsOpaqueDoubleAlt) + 1;

// The width in pixels a border takes from each side.
constexpr int32_t BorderWidth(TQuickBorderStyle Style) {
  return Style <= TQuickBorderStyle::bsRaised ? 0 : Style < TQuickBorderStyle::bsDouble ? 1 : 2;
}

// Button frames: the first fourteen are drawn by the classic painter, the rest are vector shapes.
enum TBtnFrameStyle : uint8_t {
  FS_Bitmap,
  FS_Transparent,
  FS_Gol3D,
  FS_Gol3D2,
  FS_GolFlat,
  FS_GolFlat2,
  FS_GolGradient,
  FS_Raised,
  FS_Engraved,
  FS_Plain,
  FS_FlatBorder,
  FS_Glass,
  FS_Glass2,
  FS_GolFlatOld,
  FS_VectorTransparent,
  FS_Sober,
  FS_SoberCombo,
  FS_SoberDarkBottom,
  FS_SoberFlat,
  FS_SoberLight,
  FS_SoberLightFill,
  FS_SoberGlass,
  FS_SoberPlain,
  FS_Pad,
  FS_TitleBar,
  FS_DigiWheel,
  FS_SoberSunken,
  FS_SoberOutline,
  FS_SoberOutlineColor,
  FS_SoberOutlineTransparent,
  FS_SoberOutlineSwitch,
  FS_SoberOutlineFill,
  FS_SoberPlainFadeIn,
  FS_Channel,
  FS_PanelTab,
  FS_DistinctArrow,
  FS_ColorBtn,
  FS_Pad2Color,
  FS_ChannelPulse,
};
constexpr int32_t BtnFrameStyleCount = FS_ChannelPulse + 1;
constexpr bool IsVectorFrameStyle(TBtnFrameStyle Style) { return Style >= FS_VectorTransparent; }
