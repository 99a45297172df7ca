#pragma once
// Corner styles of vector-style buttons and their outline records.

#include <cstdint>

#include "graphics/DIBmp.h"

enum TBtnCornerStyle : uint8_t {
  BC_Square,
  BC_Rounded_Light,
  BC_Rounded_Medium,
  BC_Rounded_Full,
  BC_Rounded_Full_MoreRoom,
  BC_Rounded_Full_H,
  BC_Rounded_Full_V,
  BC_Rounded_Rel_Light,
  BC_Balloon_Light,
  BC_Balloon_Medium,
  BC_Balloon_Full,
  BC_CRT,
  BC_Pad_Soft,
  BC_Pad_Light,
  BC_Pad_Medium,
  BC_Pad_Full,
  BC_Pad_Cut,
  BC_Bulge_H,
  BC_Bulge_V,
  BC_Drop_H,
  BC_Drop_V,
  BC_Bean,
  BC_Bean_H,
  BC_Bean_V,
  BC_Bean_Alt_H,
  BC_Cushion_Light_H,
  BC_Cushion_Medium_H,
  BC_Drop_In_H,
  BC_Arrow_In_H,
  BC_Arrow_In_V,
  BC_Arrow_Out_H,
  BC_Arrow_Out_V,
  BC_Skew_H,
  BC_Skew_V,
  BC_AltSkew_H,
  BC_AltSkew_V,
  BC_SharpSkew_H,
  BC_SharpSkew_V,
};
constexpr int32_t BtnCornerStyleCount = BC_SharpSkew_V + 1;

// The outline of a rectangle with the corner styles top-left, top-right, bottom-right,
// bottom-left, at display Scale (design sizes P(n) are n × Scale rounded down). Inward styles
// move their side of the rectangle in.
TCornerShape CornerShapeFromStyles(double Left, double Top, double Right, double Bottom,
                                   const TBtnCornerStyle (&Styles)[4], double Scale);
