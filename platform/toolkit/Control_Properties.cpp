// The published properties of TControl and TWinControl.

#include "platform/toolkit/Menus.h"
#include "platform/toolkit/WinControl.h"

namespace {

// Returns a copy with the Translatable flag set, for use inside the list initialiser.
TPropertyInfo Translatable(TPropertyInfo Info) {
  Info.Translatable = true;
  return Info;
}

// The property is written only while the control does not follow its parent. For example, with
// ParentColor true, Color is left out and comes from the parent after loading.
template <bool (TControl::*Follows)() const>
TPropertyInfo StoredUnlessFollowing(TPropertyInfo Info) {
  Info.Stored = [](const TPersistent& Object) {
    return !(static_cast<const TControl&>(Object).*Follows)();
  };
  return Info;
}

// Written only when the parent's tab order is not the order its windowed children come in, and
// then for all of them: read back, unnumbered children take the order they come in.
TPropertyInfo TabOrderProperty() {
  TPropertyInfo info = ValueProperty<int32_t, TWinControl>("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
  // A control without a parent never writes TabOrder.
  info.Stored = [](const TPersistent& Object) {
    const TWinControl* parent = static_cast<const TWinControl&>(Object).Parent();
    return parent && parent->TabList() != parent->WinControls();
  };
  return info;
}

}  // namespace

// Built once on the first call as a function-local static. Each Parent flag comes before the value
// it governs.
const TClassInfo& TControl::StaticClassInfo() {
  using C = TControl;
  static const TClassInfo info(
      "TControl", &TComponent::StaticClassInfo(), nullptr,
      {ValueProperty<int32_t, C>("Left", &C::Left, &C::SetLeft, int64_t{0}),
       ValueProperty<int32_t, C>("Top", &C::Top, &C::SetTop, int64_t{0}),
       ValueProperty<int32_t, C>("Width", &C::Width, &C::SetWidth),
       ValueProperty<int32_t, C>("Height", &C::Height, &C::SetHeight),
       ValueProperty<bool, C>("Visible", &C::Visible, &C::SetVisible, true),
       ValueProperty<bool, C>("Enabled", &C::Enabled, &C::SetEnabled, true),
       EnumProperty<TAlign, C>("Align", &C::Align, &C::SetAlign,
                               {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient",
                                "alCustom"},
                               alNone),
       ValueProperty<bool, C>("AlignWithMargins", &C::AlignWithMargins, &C::SetAlignWithMargins,
                              false),
       ObjectProperty<C>("Margins", &C::Margins),
       SetProperty<TAnchors, C>("Anchors", &C::Anchors, &C::SetAnchors,
                                {"akLeft", "akTop", "akRight", "akBottom"}, akLeft | akTop),
       ValueProperty<bool, C>("ParentColor", &C::ParentColor, &C::SetParentColor, false),
       StoredUnlessFollowing<&C::ParentColor>(
           ValueProperty<TColor, C>("Color", &C::Color, &C::SetColor, int64_t{clWindowText})),
       ValueProperty<bool, C>("ParentFont", &C::ParentFont, &C::SetParentFont, true),
       StoredUnlessFollowing<&C::ParentFont>(ObjectProperty<C>("Font", &C::Font)),
       Translatable(ValueProperty<std::u16string, C>("Hint", &C::Hint, &C::SetHint,
                                                     std::u16string())),
       ValueProperty<bool, C>("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, true),
       StoredUnlessFollowing<&C::ParentShowHint>(
           ValueProperty<bool, C>("ShowHint", &C::ShowHint, &C::SetShowHint, false)),
       ValueProperty<TCursor, C>("Cursor", &C::Cursor, &C::SetCursor, int64_t{crDefault}),
       ReferenceProperty<TPopupMenu, C>("PopupMenu", &C::PopupMenu, &C::SetPopupMenu),
       EventProperty<C>("OnClick", &C::OnClick),
       EventProperty<C>("OnDblClick", &C::OnDblClick),
       EventProperty<C>("OnMouseDown", &C::OnMouseDown),
       EventProperty<C>("OnMouseUp", &C::OnMouseUp),
       EventProperty<C>("OnMouseMove", &C::OnMouseMove),
       EventProperty<C>("OnMouseEnter", &C::OnMouseEnter),
       EventProperty<C>("OnMouseLeave", &C::OnMouseLeave),
       EventProperty<C>("OnMouseWheel", &C::OnMouseWheel),
       EventProperty<C>("OnContextPopup", &C::OnContextPopup),
       EventProperty<C>("OnResize", &C::OnResize)});
  return info;
}

// Unlike TControl and TCustomControl, which pass no factory, TWinControl registers one that builds
// a TWinControl for the given owner.
const TClassInfo& TWinControl::StaticClassInfo() {
  using W = TWinControl;
  static const TClassInfo info(
      "TWinControl", &TControl::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TWinControl(Owner); },
      {ObjectProperty<W>("Padding", &W::Padding), ValueProperty<bool, W>("TabStop", &W::TabStop, &W::SetTabStop, false),
       TabOrderProperty(), EventProperty<W>("OnEnter", &W::OnEnter),
       EventProperty<W>("OnExit", &W::OnExit), EventProperty<W>("OnKeyDown", &W::OnKeyDown),
       EventProperty<W>("OnKeyUp", &W::OnKeyUp), EventProperty<W>("OnKeyPress", &W::OnKeyPress)});
  return info;
}
