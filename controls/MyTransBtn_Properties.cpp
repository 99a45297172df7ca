// What form text sees of the buttons.

#include <string>
#include <vector>

#include "controls/MyTransBtn.h"
#include "framework/QuickFramework.h"

namespace {

const std::vector<std::string>& CornerNames() {
  // Built once on first use and shared by all four corner properties.
  static const std::vector<std::string> names = {"BC_Square", "BC_Rounded_Light", "BC_Rounded_Medium", "BC_Rounded_Full", "BC_Rounded_Full_MoreRoom", "BC_Rounded_Full_H", "BC_Rounded_Full_V", "BC_Rounded_Rel_Light", "BC_Balloon_Light", "BC_Balloon_Medium", "BC_Balloon_Full", "BC_CRT", "BC_Pad_Soft", "BC_Pad_Light", "BC_Pad_Medium", "BC_Pad_Full", "BC_Pad_Cut", "BC_Bulge_H", "BC_Bulge_V", "BC_Drop_H", "BC_Drop_V", "BC_Bean", "BC_Bean_H", "BC_Bean_V", "BC_Bean_Alt_H", "BC_Cushion_Light_H", "BC_Cushion_Medium_H", "BC_Drop_In_H", "BC_Arrow_In_H", "BC_Arrow_In_V", "BC_Arrow_Out_H", "BC_Arrow_Out_V", "BC_Skew_H", "BC_Skew_V", "BC_AltSkew_H", "BC_AltSkew_V", "BC_SharpSkew_H", "BC_SharpSkew_V"};
  return names;
}

const std::vector<std::string>& FrameStyleNames() {
  // The names form text uses for Style, whose default is FS_Bitmap.
  static const std::vector<std::string> names = {"FS_Bitmap", "FS_Transparent", "FS_Gol3D", "FS_Gol3D2", "FS_GolFlat", "FS_GolFlat2", "FS_GolGradient", "FS_Raised", "FS_Engraved", "FS_Plain", "FS_FlatBorder", "FS_Glass", "FS_Glass2", "FS_GolFlatOld", "FS_VectorTransparent", "FS_Sober", "FS_SoberCombo", "FS_SoberDarkBottom", "FS_SoberFlat", "FS_SoberLight", "FS_SoberLightFill", "FS_SoberGlass", "FS_SoberPlain", "FS_Pad", "FS_TitleBar", "FS_DigiWheel", "FS_SoberSunken", "FS_SoberOutline", "FS_SoberOutlineColor", "FS_SoberOutlineTransparent", "FS_SoberOutlineSwitch", "FS_SoberOutlineFill", "FS_SoberPlainFadeIn", "FS_Channel", "FS_PanelTab", "FS_DistinctArrow", "FS_ColorBtn", "FS_Pad2Color", "FS_ChannelPulse"};
  return names;
}

const std::vector<std::string>& BorderStyleNames() {
  // The names for BorderStyle, whose default is bsDouble.
  static const std::vector<std::string> names = {"bsNone", "bsUnknown", "bsRaised", "bsRounded", "bsBlack", "bsSingle", "bsFlatSingle", "bsOpaqueSingle", "bsMiterSingle", "bsOpaqueMiterSingle", "bsColorSingle", "bsColorMiterSingle", "bsRoomSingle", "bsDouble", "bsFlatDouble", "bsOpaqueDouble", "bsMiterDouble", "bsColorDouble", "bsOutlineDouble", "bsOpaqueDoubleAlt"};
  return names;
}

// Takes the description by value, sets its flag and returns the copy; Caption is the only property
// marked this way.
TPropertyInfo Translatable(TPropertyInfo Info) {
  Info.Translatable = true;
  return Info;
}

// The four corner properties differ only in name and accessors; all use CornerNames and default to
// BC_Square.
template <typename C>
TPropertyInfo CornerProperty(const char* Name, TBtnCornerStyle (C::*Get)() const, void (C::*Set)(TBtnCornerStyle)) {
  return EnumProperty<TBtnCornerStyle, C>(Name, Get, Set, CornerNames(), BC_Square);
}

// Registers the base class before the class derived from it.
void RegisterButtons() {
  RegisterClass(TCustomQuickBtn::StaticClassInfo());
  RegisterClass(TQuickBtn::StaticClassInfo());
}
// The comma expression hands RegisterButtons to AddFrameworkClasses while this file's statics are
// initialised; the stored value is always true and is kept only to force that call.
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterButtons), true);

}  // namespace

// Built once on the first call; the parent description is TCustomSelector's.
const TClassInfo& TCustomQuickBtn::StaticClassInfo() {
  using C = TCustomQuickBtn;
  // The third argument is null here, while TQuickBtn passes a function that creates the object
  // with its owner. Integer defaults are written as int64_t, and Options defaults to
  // tbHasDownGlyph | tbAutoSize.
  static const TClassInfo info(
      "TCustomQuickBtn", &TCustomSelector::StaticClassInfo(), nullptr,
      {Translatable(ValueProperty<std::u16string, C>("Caption", &C::Caption, &C::SetCaption, std::u16string())),
       EnumProperty<TBtnFrameStyle, C>("Style", &C::Style, &C::SetStyle, FrameStyleNames(), FS_Bitmap),
       CornerProperty<C>("TopLeftCorner", &C::TopLeftCorner, &C::SetTopLeftCorner),
       CornerProperty<C>("TopRightCorner", &C::TopRightCorner, &C::SetTopRightCorner),
       CornerProperty<C>("BottomRightCorner", &C::BottomRightCorner, &C::SetBottomRightCorner),
       CornerProperty<C>("BottomLeftCorner", &C::BottomLeftCorner, &C::SetBottomLeftCorner),
       SetProperty<TTransBtnOptions, C>(
           "Options", &C::Options, &C::SetOptions,
           {"tbDirectClick", "tbNoRelease", "tbNoLostFocus", "tbShowPressed", "tbShowDisabled", "tbOnOver",
            "tbHasDownGlyph", "tbHasDisabledGlyph", "tbHasOnOverGlyph", "tbAutoOnOverGlyph", "tbAutoDisabledGlyph",
            "tbAutoSize", "tbBorder", "tbFocusParent", "tbTransparent", "tbOwnPopupProp", "tbFlatCornersOnPopup",
            "tbHiddenAnim", "tbDownArrow", "tbHighlight", "tbCanEdit", "tbSplitList", "tbGlyphFromValue", "tbNoText",
            "tbLeftPopupAlign", "tbTextFillWidth", "tbTextCenterUpper", "tbTextCenterGlyph", "tbTextMidEllipsis",
            "tbNoAutoMargins", "tbTrashGlyph", "tbLightenCaption"},
           tbHasDownGlyph | tbAutoSize),
       SetProperty<TTransBtnOptions2, C>("Options2", &C::Options2, &C::SetOptions2,
                                         {"tbStayDown", "tbSorted", "tbNoTree", "tbKeepStateOnPopup",
                                          "tbRemoveEmptyMenus", "tbMatchFontSize"},
                                         0),
       ValueProperty<int32_t, C>("Spacing", &C::Spacing, &C::SetSpacing, int64_t{2}),
       EnumProperty<TTextAlign, C>("TextAlign", &C::TextAlign, &C::SetTextAlign,
                                   {"ttaTopLeft", "ttaTop", "ttaTopRight", "ttaRight", "ttaBottomRight", "ttaBottom",
                                    "ttaBottomLeft", "ttaLeft", "ttaCenter", "ttaBitmapLeft", "ttaBitmapRight",
                                    "ttaBitmapTop", "ttaBitmapBottom"},
                                   ttaCenter),
       ValueProperty<int32_t, C>("AccelKey", &C::AccelKey, &C::SetAccelKey, int64_t{255}),
       EnumProperty<TQuickBorderStyle, C>("BorderStyle", &C::BorderStyle, &C::SetBorderStyle,
                                          BorderStyleNames(), TQuickBorderStyle::bsDouble),
       EnumProperty<TFXType, C>("FXType", &C::FXType, &C::SetFXType,
                                {"FX_None", "FX_Blend", "FX_Color", "FX_HRasterBlend"}, FX_None),
       EnumProperty<TFXWhen, C>("FXWhen", &C::FXWhen, &C::SetFXWhen, {"FX_OnPress", "FX_OnOver", "FX_OnDemand"},
                                FX_OnPress),
       EnumProperty<TFXBlink, C>("FXBlink", &C::FXBlink, &C::SetFXBlink,
                                 {"FX_NoBlink", "FX_BlinkOnPress", "FX_BlinkOnOver"}, FX_NoBlink),
       ValueProperty<int32_t, C>("FXAttack", &C::FXAttack, &C::SetFXAttack, int64_t{85}),
       ValueProperty<int32_t, C>("FXRelease", &C::FXRelease, &C::SetFXRelease, int64_t{64}),
       ValueProperty<int32_t, C>("NumGlyphs", &C::NumGlyphs, &C::SetNumGlyphs, int64_t{1}),
       ValueProperty<int32_t, C>("StripIndex", &C::StripIndex, &C::SetStripIndex, int64_t{0}),
       ValueProperty<TColor, C>("ExtraColor", &C::ExtraColor, &C::SetExtraColor, int64_t{0}),
       ReferenceProperty<TCustomQuickBtn, C>("SourceButton", &C::SourceButton, &C::SetSourceButton),
       EventProperty<C>("OnPaint", &C::OnPaint)});
  return info;
}

// Adds the pressed state, popup settings and OnGetText on top of every TCustomQuickBtn property.
const TClassInfo& TQuickBtn::StaticClassInfo() {
  using C = TQuickBtn;
  static const TClassInfo info(
      "TQuickBtn", &TCustomQuickBtn::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new C(Owner); },
      {ValueProperty<bool, C>("Down", &C::Down, &C::SetDownProperty, false),
       ValueProperty<bool, C>("StayDown", &C::StayDown, &C::SetStayDown, false),
       EnumProperty<TPopupAlign, C>("PopupAlign", &C::PopupAlign, &C::SetPopupAlign,
                                    {"Popup_Right", "Popup_Bottom", "Popup_Normal", "Popup_Left", "Popup_Top"},
                                    Popup_Right),
       EnumProperty<TMouseButton, C>("PopupButton", &C::PopupButton, &C::SetPopupButton,
                                     {"mbLeft", "mbRight", "mbMiddle"}, mbRight),
       EventProperty<C>("OnGetText", &C::OnGetText)});
  return info;
}
