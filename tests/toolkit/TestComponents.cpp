/*
 * Builds the class info that describes the test components to form text, and keeps the widget's
 * partner link from dangling. Each StaticClassInfo or ClassInfo holds one function-local
 * TClassInfo, built on the first call, listing the published properties with defaults equal to the
 * field initialisers in the header. SetPartner and Notification together clear the partner
 * reference when the partner is freed. RegisterTestComponents registers the widget and form infos.
 */
#include "tests/toolkit/TestComponents.h"

#include "platform/toolkit/Utf.h"

// The font keeps its name as UTF-8 and publishes it as UTF-16 through these two converters.
std::u16string TTestFont::NameText() const { return Utf8ToUtf16(FName); }
void TTestFont::SetNameText(const std::u16string& Value) { FName = Utf16ToUtf8(Value); }

// The info has no parent and a null factory; its Height default, 16, equals FHeight's initialiser.
const TClassInfo& TTestFont::ClassInfo() const {
  static const TClassInfo info(
      "TTestFont", nullptr, nullptr,
      {ValueProperty<std::u16string, TTestFont>("Name", &TTestFont::NameText,
                                                &TTestFont::SetNameText),
       ValueProperty<float, TTestFont>("Height", &TTestFont::Height, &TTestFont::SetHeight,
                                       16.0)});
  return info;
}

// The old partner's notification is removed before the switch and the new one's requested after,
// so Notification hears only of the current partner; null on either side skips that step.
void TTestWidget::SetPartner(TTestWidget* Value) {
  if (FPartner) RemoveFreeNotification(FPartner);
  FPartner = Value;
  if (FPartner) FreeNotification(FPartner);
}

void TTestWidget::Loaded() {
  TComponent::Loaded();
  // Runs after the base Loaded; a null LoadedLog records nothing.
  if (LoadedLog) LoadedLog->push_back(Utf16ToUtf8(Name()));
}

void TTestWidget::Notification(TComponent* AComponent, TOperation Operation) {
  // Only the removal of the current partner clears it; every notification still reaches the base.
  if (Operation == TOperation::opRemove && AComponent == FPartner) FPartner = nullptr;
  TComponent::Notification(AComponent, Operation);
}

const TClassInfo& TTestWidget::StaticClassInfo() {
  using W = TTestWidget;
  // Returns a copy of the property info with Translatable set, so only Caption and Hint carry the
  // flag.
  auto translatable = [](TPropertyInfo Info) {
    Info.Translatable = true;
    return Info;
  };
  TPropertyInfo font = ObjectProperty<W>("Font", &W::Font);
  // Font is written only when ParentFont is false.
  font.Stored = [](const TPersistent& Object) { return !static_cast<const W&>(Object).ParentFont(); };
  static const TClassInfo info(
      "TTestWidget", &TComponent::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TTestWidget(Owner); },
      {ValueProperty<int32_t, W>("Left", &W::Left, &W::SetLeft, int64_t{0}),
       ValueProperty<float, W>("Weight", &W::Weight, &W::SetWeight, 1.0),
       ValueProperty<double, W>("Ratio", &W::Ratio, &W::SetRatio, 0.5),
       ValueProperty<bool, W>("Visible", &W::Visible, &W::SetVisible, true),
       translatable(ValueProperty<std::u16string, W>("Caption", &W::Caption, &W::SetCaption,
                                                     std::u16string())),
       translatable(ValueProperty<std::u16string, W>("Hint", &W::Hint, &W::SetHint,
                                                     std::u16string())),
       ValueProperty<std::u16string, W>("ThemeID", &W::ThemeID, &W::SetThemeID,
                                        std::u16string()),
       ValueProperty<std::u16string, W>("FileName", &W::FileName, &W::SetFileName,
                                        std::u16string()),
       EnumProperty<TTestAlign, W>("Align", &W::Align, &W::SetAlign,
                                   {"alNone", "alTop", "alClient"}, tlNone),
       SetProperty<uint32_t, W>("Anchors", &W::Anchors, &W::SetAnchors,
                                {"akLeft", "akTop", "akRight", "akBottom"}, taLeft | taTop),
       ValueProperty<TStringsValue, W>("Lines", &W::Lines, &W::SetLines, TStringsValue()),
       ValueProperty<TBinaryValue, W>("Data", &W::Data, &W::SetData, TBinaryValue()),
       ValueProperty<bool, W>("ParentFont", &W::ParentFont, &W::SetParentFont, true), font,
       ReferenceProperty<W, W>("Partner", &W::Partner, &W::SetPartner),
       EventProperty<W>("OnClick", &W::OnClick)});
  return info;
}

const TClassInfo& TTestForm::StaticClassInfo() {
  static const TClassInfo info(
      "TTestForm", &TTestWidget::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TTestForm(Owner); }, {},
      {PublishedMethod<&TTestForm::ButtonClick, TTestForm>("ButtonClick"),
       PublishedMethod<&TTestForm::OtherClick, TTestForm>("OtherClick"),
       PublishedMethod<&TTestForm::CountChanged, TTestForm>("CountChanged")});
  return info;
}

void RegisterTestComponents() {
  RegisterClass(TTestWidget::StaticClassInfo());
  RegisterClass(TTestForm::StaticClassInfo());
}
