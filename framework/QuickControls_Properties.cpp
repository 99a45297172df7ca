// What form text sees of the quick controls: their published properties, the QuickFont as a
// nested object, and the creators that let a form text name the classes.

#include "framework/QuickControls.h"
#include "framework/QuickTimers.h"
#include "graphics/QuickFont.h"

namespace {

// Slot must really be a TQuickFontSlot, because the static_cast does no check. The const_cast lets
// const getters and Stored tests reach the non-const Get.
TQuickFont& FontOf(const TPersistent& Slot) {
  // Reading a property is a use of the font: it is made then, like on any other first use.
  return static_cast<TQuickFontSlot&>(const_cast<TPersistent&>(Slot)).Get();
}

// A font set to a preset stores only its name and colour: the name brings the rest back.
bool NotPreset(const TPersistent& Slot) { return FindPreset(FontOf(Slot).Name()) < 0; }

// Any earlier Stored test on Info is replaced, so the property is written only while FindPreset
// finds no preset under the font's name.
TPropertyInfo StoredUnlessPreset(TPropertyInfo Info) {
  Info.Stored = NotPreset;
  return Info;
}

// Wraps a property so it can still be read and set from form text, but is never written out,
// whatever its value.
TPropertyInfo Never(TPropertyInfo Info) {
  Info.Stored = [](const TPersistent&) { return false; };
  return Info;
}

// Builds a float property over a pair of TQuickFont accessors. The value travels through the
// property system as a double and is narrowed to float on the way in, which SinglePrecision marks.
TPropertyInfo FontShape(std::string Name, float (TQuickFont::*Getter)() const,
                        void (TQuickFont::*Setter)(float), double Default) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Float;
  info.SinglePrecision = true;
  info.Default = Default;
  // The float is widened to double on the way out, so reading a value back gives the same number
  // the font holds.
  info.Get = [Getter](const TPersistent& Slot) -> TPropertyValue { return double{(FontOf(Slot).*Getter)()}; };
  // std::get<double> throws std::bad_variant_access if the value holds any other alternative, so
  // Set only accepts doubles.
  info.Set = [Setter](TPersistent& Slot, const TPropertyValue& Value) {
    (FontOf(Slot).*Setter)(static_cast<float>(std::get<double>(Value)));
  };
  // Like every font shape, it is kept only for fonts that are not presets.
  return StoredUnlessPreset(std::move(info));
}

// Works like FontShape but over a double field reached through a member pointer. Nothing is
// narrowed, so SinglePrecision stays unset.
TPropertyInfo FontSpacing(std::string Name, double TQuickFont::*Field, double Default) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Float;
  info.Default = Default;
  info.Get = [Field](const TPersistent& Slot) -> TPropertyValue { return FontOf(Slot).*Field; };
  info.Set = [Field](TPersistent& Slot, const TPropertyValue& Value) { FontOf(Slot).*Field = std::get<double>(Value); };
  return StoredUnlessPreset(std::move(info));
}

// Kept only by controls that do not take it from a quick parent, and only once it exists.
TPropertyInfo QuickFontObject(TPropertyInfo Info) {
  // The slot is looked up through whichever quick base the control has. A control that is neither
  // leaves slot null and the object is not written.
  Info.Stored = [](const TPersistent& Object) {
    const auto& control = static_cast<const TControl&>(Object);
    const TQuickFontSlot* slot = nullptr;
    if (auto* windowless = dynamic_cast<const TQuickGraphicControl*>(&control)) slot = windowless->QuickFontSlot();
    if (auto* windowed = dynamic_cast<const TQuickWinControl*>(&control)) slot = windowed->QuickFontSlot();
    // Exists keeps an unused slot from being written, and Stored drops a font taken from a quick
    // parent that has one. Neither test creates the font.
    return slot && slot->Exists() && slot->Stored();
  };
  return Info;
}

// The bits of the flag word that have properties of their own, and the theme id.
template <typename C>
std::vector<TPropertyInfo> SharedProperties() {
  // The flags and the theme id are published the same way for both windowless and windowed
  // controls. Solid is the only flag whose default is true.
  return {ValueProperty<bool, C>("NoScroll", &C::NoScroll, &C::SetNoScroll, false),
          ValueProperty<bool, C>("Solid", &C::Solid, &C::SetSolid, true),
          ValueProperty<bool, C>("NoFlicker", &C::NoFlicker, &C::SetNoFlicker, false),
          ValueProperty<bool, C>("Transparent", &C::Transparent, &C::SetTransparent, false),
          ValueProperty<std::u16string, C>("ThemeID", &C::ThemeID, &C::SetThemeID, std::u16string()),
          QuickFontObject(ObjectProperty<C>("QuickFont", &C::QuickFontSlot))};
}

// This is the creator each class info hands to the form reader. It makes a new C owned by Owner.
template <typename C>
TComponent* Create(TComponent* Owner) {
  return new C(Owner);
}

}  // namespace

// The font's own setters clamp; Color is published as a signed number so that −1 reads "not set".
int32_t TQuickFontSlot::ColorValue() const { return static_cast<int32_t>(FontOf(*this).Color()); }
// The setter goes through Get, so the font is created first if it does not exist yet. The signed
// value is cast straight to TColor.
void TQuickFontSlot::SetColorValue(int32_t Value) { Get().SetColor(static_cast<TColor>(Value)); }
TQFFilter TQuickFontSlot::Filter() const { return FontOf(*this).Filter(); }
void TQuickFontSlot::SetFilter(TQFFilter Value) { Get().SetFilter(Value); }
TQFHinting TQuickFontSlot::Hinting() const { return FontOf(*this).Hinting(); }
void TQuickFontSlot::SetHinting(TQFHinting Value) { Get().SetHinting(Value); }
const std::string& TQuickFontSlot::Name() const { return FontOf(*this).Name(); }
void TQuickFontSlot::SetName(const std::string& Value) { Get().SetName(Value); }

// The table is a function-local static, built once on the first call and shared by every later
// call.
const TClassInfo& TQuickFontSlot::StaticClassInfo() {
  using S = TQuickFontSlot;
  // Name comes first: reading a preset name copies the preset before anything else arrives.
  static const TClassInfo info(
      "TQuickFont", nullptr, nullptr,
      {ValueProperty<std::string, S>("Name", &S::Name, &S::SetName),
       FontShape("Height", &TQuickFont::Height, &TQuickFont::SetHeight, 16.0),
       Never(FontShape("Size", &TQuickFont::Size, &TQuickFont::SetSize, 12.0)),
       FontShape("Aspect", &TQuickFont::Aspect, &TQuickFont::SetAspect, 1.0),
       FontShape("Weight", &TQuickFont::Weight, &TQuickFont::SetWeight, 0.0),
       FontShape("WeightAspect", &TQuickFont::WeightAspect, &TQuickFont::SetWeightAspect, 0.0),
       FontShape("Italic", &TQuickFont::Italic, &TQuickFont::SetItalic, 0.0),
       FontShape("Sharpness", &TQuickFont::Sharpness, &TQuickFont::SetSharpness, 1.0),
       StoredUnlessPreset(EnumProperty<TQFFilter, S>(
           "Filter", &S::Filter, &S::SetFilter,
           {"QFF_None", "QFF_Default", "QFF_Sharper", "QFF_Smoother", "QFF_Greyscale", "QFF_Blur",
            "QFF_LightShadow", "QFF_StrongShadow", "QFF_Glow", "QFF_OutGlow"},
           QFF_Default)),
       StoredUnlessPreset(EnumProperty<TQFHinting, S>(
           "Hinting", &S::Hinting, &S::SetHinting,
           {"QFH_None", "QFH_Default", "QFH_Light", "QFH_Internal", "QFH_LCD"}, QFH_Default)),
       FontSpacing("XSpacing", &TQuickFont::XSpacing, 0.0),
       FontSpacing("YSpacing", &TQuickFont::YSpacing, 1.0),
       FontSpacing("MaxXSpacing", &TQuickFont::MaxXSpacing, 8.0),
       FontSpacing("YOffset", &TQuickFont::YOffset, 0.0),
       ValueProperty<int32_t, S>("Color", &S::ColorValue, &S::SetColorValue, int64_t{-1})});
  return info;
}

const TClassInfo& TQuickGraphicControl::StaticClassInfo() {
  using C = TQuickGraphicControl;
  // The immediately invoked lambda takes the shared list and appends the three properties only
  // windowless controls publish, before the table is built.
  static const TClassInfo info("TQuickGraphicControl", &TGraphicControl::StaticClassInfo(), &Create<C>, [] {
    auto properties = SharedProperties<C>();
    properties.push_back(ValueProperty<bool, C>("HotMargins", &C::HotMargins, &C::SetHotMargins, false));
    properties.push_back(ValueProperty<bool, C>("PreciseHitTest", &C::PreciseHitTest, &C::SetPreciseHitTest, false));
    properties.push_back(ValueProperty<bool, C>("ShowDisabled", &C::ShowDisabled, &C::SetShowDisabled, false));
    return properties;
  }());
  return info;
}

const TClassInfo& TQuickWinControl::StaticClassInfo() {
  using C = TQuickWinControl;
  // The windowed base publishes just the shared list, with TWinControl's info as its parent.
  static const TClassInfo info("TQuickWinControl", &TWinControl::StaticClassInfo(), &Create<C>,
                               SharedProperties<C>());
  return info;
}

const TClassInfo& TQuickCustomControl::StaticClassInfo() {
  using C = TQuickCustomControl;
  // Lists only ShowDisabled of its own, naming TQuickWinControl's info as its base.
  static const TClassInfo info(
      "TQuickCustomControl", &TQuickWinControl::StaticClassInfo(), &Create<C>,
      {ValueProperty<bool, C>("ShowDisabled", &C::ShowDisabled, &C::SetShowDisabled, false)});
  return info;
}

const TClassInfo& TExtraQuickCustomControl::StaticClassInfo() {
  using C = TExtraQuickCustomControl;
  // FillAlpha defaults to 256, and OnDropFiles is published as an event.
  static const TClassInfo info(
      "TExtraQuickCustomControl", &TQuickCustomControl::StaticClassInfo(), &Create<C>,
      {ValueProperty<int32_t, C>("FillAlpha", &C::FillAlpha, &C::SetFillAlpha, int64_t{256}),
       EventProperty<C>("OnDropFiles", &C::OnDropFiles, &C::SetOnDropFiles)});
  return info;
}

// Each call also builds its class's static table, so all five tables exist once this returns.
void RegisterQuickControls() {
  RegisterClass(TQuickGraphicControl::StaticClassInfo());
  RegisterClass(TQuickWinControl::StaticClassInfo());
  RegisterClass(TQuickCustomControl::StaticClassInfo());
  RegisterClass(TExtraQuickCustomControl::StaticClassInfo());
  RegisterClass(TQuickTimer::StaticClassInfo());
}
