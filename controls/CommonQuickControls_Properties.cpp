// What form text sees of the editor's controls: the value model, the knobs with their look, the
// cell selectors, labels, bevels and the spotlight. The classes join the framework's own when it
// starts (or at once when it already runs).

#include "controls/CommonQuickControls.h"
#include <cstdint>

#include "framework/QuickFramework.h"

namespace {

// Factory handed to each registered class info so the framework can build the class from form text
// with an owner; the tables for TCustomSelector and TBaseVectorWheel pass nullptr instead and get
// none.
template <typename C>
TComponent* Create(TComponent* Owner) {
  return new C(Owner);
}

// Returns a copy of the property with Translatable set; only the label's Caption goes through it.
TPropertyInfo Translatable(TPropertyInfo Info) {
  Info.Translatable = true;
  return Info;
}

// Colours of the knob look are published signed, so that −1 (white with the alpha set) and the
// "no colour" mark both read as written.
TPropertyValue SignedColor(TColor Value) { return int64_t{static_cast<int32_t>(Value)}; }
// Accepts the whole span from INT32_MIN to UINT32_MAX, so the signed form written by SignedColor
// (−1) and an unsigned form of the same bits both pass CheckRange before the cast to TColor.
TColor ColorOf(const TPropertyValue& Value) {
  const int64_t number = std::get<int64_t>(Value);
  ClassInfoDetail::CheckRange(number, INT32_MIN, UINT32_MAX);
  return static_cast<TColor>(number);
}

// Stored always answers false, so the property can still be read from form text but is never
// written back; the knob's Color uses it.
TPropertyInfo Never(TPropertyInfo Info) {
  Info.Stored = [](const TPersistent&) { return false; };
  return Info;
}

// Not kept while the knob's vector option Option is on.
template <TVectorWheelOption Option>
TPropertyInfo StoredUnless(TPropertyInfo Info) {
  // The cast assumes the object is a TBaseVectorWheel, which holds for the one place it is used,
  // RailColor in that class's table.
  Info.Stored = [](const TPersistent& Object) {
    return !(static_cast<const TBaseVectorWheel&>(Object).VectorOptions() & Option);
  };
  return Info;
}

// Kept only while the cell selector's option Option is on.
template <TSelectorOption Option>
TPropertyInfo StoredWhen(TPropertyInfo Info) {
  // The cast assumes a TNoPaintSelector; it wraps that class's Max, which is then kept only while
  // seNoAutoMax is on.
  Info.Stored = [](const TPersistent& Object) {
    return (static_cast<const TNoPaintSelector&>(Object).Options() & Option) != 0;
  };
  return Info;
}

// A property of a plain field, read and written by the given functions.
TPropertyInfo FieldProperty(std::string Name, TPropertyKind Kind, TPropertyValue Default,
                            std::function<TPropertyValue(const TPersistent&)> Get,
                            std::function<void(TPersistent&, const TPropertyValue&)> Set) {
  // No Stored rule is set here, so the property keeps whatever TPropertyInfo holds by default.
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = Kind;
  info.Default = std::move(Default);
  info.Get = std::move(Get);
  info.Set = std::move(Set);
  return info;
}

// ---- The knob look: every field goes through a copy of the look and SetLook, which measures
// the drawn extent again.

const TVectorWheel& Wheel(const TPersistent& Object) { return static_cast<const TVectorWheel&>(Object); }

// The getter reads through the wheel's current look and needs nothing else; the setter edits one
// field of a copy and hands the whole copy back, so Sender and extent are handled by SetLook each
// time.
TPropertyInfo LookProperty(std::string Name, TPropertyKind Kind, TPropertyValue Default,
                           std::function<TPropertyValue(const TVectorWheelLook&)> Get,
                           std::function<void(TVectorWheelLook&, const TPropertyValue&)> Set) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = Kind;
  info.Default = std::move(Default);
  info.Get = [Get](const TPersistent& Object) { return Get(Wheel(Object).Look()); };
  info.Set = [Set](TPersistent& Object, const TPropertyValue& Value) {
    // Assumes the object is a TVectorWheel; these properties appear only in TVectorWheel's table.
    auto& wheel = static_cast<TVectorWheel&>(Object);
    TVectorWheelLook look = wheel.Look();
    Set(look, Value);
    wheel.SetLook(look);
  };
  return info;
}

// The enum's numeric value is its index in Names, and the default comes from a default-constructed
// look; Names.at throws std::out_of_range if a field holds a value past the end of the list.
template <typename TEnum>
TPropertyInfo LookEnum(std::string Name, TEnum TVectorWheelLook::*Field, std::vector<std::string> Names) {
  const TVectorWheelLook defaults;
  TPropertyInfo info = LookProperty(
      std::move(Name), TPropertyKind::Identifier, Names.at(defaults.*Field),
      [Field, Names](const TVectorWheelLook& Look) -> TPropertyValue { return Names.at(Look.*Field); },
      [Field, Names](TVectorWheelLook& Look, const TPropertyValue& Value) {
        // The first name that SameText matches sets the field to its index; a name matching none
        // ends in InvalidPropertyValue and leaves the look unchanged.
        for (size_t index = 0; index < Names.size(); ++index)
          if (SameText(Names[index], std::get<std::string>(Value))) {
            Look.*Field = static_cast<TEnum>(index);
            return;
          }
        ClassInfoDetail::InvalidPropertyValue();
      });
  // Names can be moved here because the default and both lambdas already took their own copies
  // while the arguments to LookProperty were built.
  info.Names = std::move(Names);
  return info;
}

// The float field travels as a double in the property value and is narrowed back to float on
// write; SinglePrecision marks it as such.
TPropertyInfo LookFloat(std::string Name, float TVectorWheelLook::*Field) {
  TPropertyInfo info = LookProperty(
      std::move(Name), TPropertyKind::Float, double{TVectorWheelLook().*Field},
      [Field](const TVectorWheelLook& Look) -> TPropertyValue { return double{Look.*Field}; },
      [Field](TVectorWheelLook& Look, const TPropertyValue& Value) {
        // std::get<double> requires the value to hold a double alternative.
        Look.*Field = static_cast<float>(std::get<double>(Value));
      });
  // Set after LookProperty returns, since LookProperty only fills name, kind, default and
  // accessors.
  info.SinglePrecision = true;
  return info;
}

// A plain colour field of the look, published as a signed integer with a default from a fresh
// look.
TPropertyInfo LookColor(std::string Name, TColor TVectorWheelLook::*Field) {
  return LookProperty(
      std::move(Name), TPropertyKind::Integer, SignedColor(TVectorWheelLook().*Field),
      [Field](const TVectorWheelLook& Look) { return SignedColor(Look.*Field); },
      [Field](TVectorWheelLook& Look, const TPropertyValue& Value) { Look.*Field = ColorOf(Value); });
}

// A colour whose setter derives others from it.
TPropertyInfo LookDerivingColor(std::string Name, TColor (TVectorWheelLook::*Getter)() const,
                                void (TVectorWheelLook::*Setter)(TColor)) {
  // Reads through Getter and writes through Setter, so setting it runs whatever the look's setter
  // derives from the colour; the default is what a fresh look's getter answers.
  return LookProperty(
      std::move(Name), TPropertyKind::Integer, SignedColor((TVectorWheelLook().*Getter)()),
      [Getter](const TVectorWheelLook& Look) { return SignedColor((Look.*Getter)()); },
      [Setter](TVectorWheelLook& Look, const TPropertyValue& Value) { (Look.*Setter)(ColorOf(Value)); });
}

// Event fields have an empty default; the handler is read with MethodOf and rebuilt with
// EventOfValue for the event's own argument types.
template <typename... Args>
TPropertyInfo LookEvent(std::string Name, TEvent<Args...> TVectorWheelLook::*Field) {
  TPropertyInfo info = LookProperty(
      std::move(Name), TPropertyKind::Event, {},
      [Field](const TVectorWheelLook& Look) -> TPropertyValue { return ClassInfoDetail::MethodOf(Look.*Field); },
      [Field](TVectorWheelLook& Look, const TPropertyValue& Value) {
        Look.*Field = ClassInfoDetail::EventOfValue<Args...>(Value);
      });
  // Records the exact TEvent type of the field alongside the property.
  info.EventSignature = &typeid(TEvent<Args...>);
  return info;
}

// Works on TBaseVectorWheel's own getter and setter rather than through a look copy, so it fits
// classes without SetLook; the default is passed in explicitly.
TPropertyInfo SignedColorProperty(std::string Name, TColor (TBaseVectorWheel::*Getter)() const,
                                  void (TBaseVectorWheel::*Setter)(TColor), TColor Default) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Default = SignedColor(Default);
  info.Get = [Getter](const TPersistent& Object) {
    return SignedColor((static_cast<const TBaseVectorWheel&>(Object).*Getter)());
  };
  info.Set = [Setter](TPersistent& Object, const TPropertyValue& Value) {
    (static_cast<TBaseVectorWheel&>(Object).*Setter)(ColorOf(Value));
  };
  return info;
}

// Registers exactly the seven classes whose tables carry a factory; TCustomSelector and
// TBaseVectorWheel are not registered here and appear only as ancestors of these.
void RegisterCommonQuickControls() {
  for (const TClassInfo* info :
       {&TCustomWheel::StaticClassInfo(), &TVectorWheel::StaticClassInfo(), &TNoPaintSelector::StaticClassInfo(),
        &TPaintBoxSelector::StaticClassInfo(), &TQuickLabel::StaticClassInfo(), &TVectorBevel::StaticClassInfo(),
        &TVectorGradient::StaticClassInfo()})
    RegisterClass(*info);
}

// Linked whenever one of these classes is: their tables live in this file.
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterCommonQuickControls), true);

}  // namespace

// Base of the value model's published part: HighVisibility with its default HV_OnDown, and TagEx
// carried as a 64-bit integer.
const TClassInfo& TCustomSelector::StaticClassInfo() {
  using C = TCustomSelector;
  // The value model is published by the knobs and the cell selectors, each their part of it.
  static const TClassInfo info(
      "TCustomSelector", &TQuickGraphicControl::StaticClassInfo(), nullptr,
      {EnumProperty<THighVisibilityMode, C>("HighVisibility", &C::HighVisibility, &C::SetHighVisibility,
                                            {"HV_Off", "HV_Always", "HV_OnDown"}, HV_OnDown),
       FieldProperty("TagEx", TPropertyKind::Integer, int64_t{0},
                     [](const TPersistent& Object) -> TPropertyValue {
                       return int64_t{static_cast<const C&>(Object).TagEx};
                     },
                     [](TPersistent& Object, const TPropertyValue& Value) {
                       // The stored 64-bit value is narrowed to intptr_t on write.
                       static_cast<C&>(Object).TagEx = static_cast<intptr_t>(std::get<int64_t>(Value));
                     })});
  return info;
}

// Max is listed without a default; Value follows Min, Max and DefaultValue so that SetValueEx
// clamps against the range just read.
const TClassInfo& TCustomWheel::StaticClassInfo() {
  using C = TCustomWheel;
  // The range comes before the values that are clamped to it.
  static const TClassInfo info(
      "TCustomWheel", &TCustomSelector::StaticClassInfo(), &Create<C>,
      {ValueProperty<int32_t, C>("Min", &C::Min, &C::SetMin, int64_t{0}),
       ValueProperty<int32_t, C>("Max", &C::Max, &C::SetMax),
       ValueProperty<int32_t, C>("DefaultValue", &C::DefaultValue, &C::SetDefaultValue, int64_t{NoDefaultValue}),
       ValueProperty<int32_t, C>("Value", &C::Value, &C::SetValue, int64_t{0}),
       EventProperty<TCustomSelector>("OnChange", &C::OnChange),
       EventProperty<TCustomSelector>("OnRelease", &C::OnRelease),
       SetProperty<TWheelOptions, C>(
           "Options", &C::Options, &C::SetOptions,
           {"wwAutoSize",       "wwCentered",         "wwRight",           "wwEndless",          "wwPause",
            "wwRulerPauses",    "wwRulerPauses_Small", "wwShowDisabled",   "wwNoMouseRelocation", "wwSmoothing",
            "wwTweakSmoothing", "wwBorder",           "wwNoPress",         "wwIncMode",          "wwSliderIncMode",
            "wwNeedRelease",    "wwDelayedChange",    "wwNoVisSmoothing",  "wwInvalidateHandle", "wwKnobBeforeMask",
            "wwFixedMoveSpeed", "wwFlipOrientation",  "wwNoRightClick",    "wwBigLine",          "wwShadow",
            "wwUpdateOnSmooth", "wwReversedLink"},
           wwAutoSize),
       ValueProperty<int32_t, C>("MoveSpeed", &C::MoveSpeed, &C::SetMoveSpeed, int64_t{32}),
       ValueProperty<int32_t, C>("SlowMotionDiv", &C::SlowMotionDiv, &C::SetSlowMotionDiv, int64_t{4}),
       ReferenceProperty<TCustomWheel, C>("LinkedWheel", &C::LinkedWheel, &C::SetLinkedWheel),
       EnumProperty<TMouseButton, C>("MouseButton", &C::MouseButton, &C::SetMouseButton,
                                     {"mbLeft", "mbRight", "mbMiddle"}, mbLeft),
       ValueProperty<int32_t, C>("HotSideX", &C::HotSideX, &C::SetHotSideX, int64_t{0}),
       ValueProperty<int32_t, C>("HotSideY", &C::HotSideY, &C::SetHotSideY, int64_t{0})});
  // Built once on first call, like each StaticClassInfo here, and shared by every later caller.
  return info;
}

const TClassInfo& TBaseVectorWheel::StaticClassInfo() {
  using C = TBaseVectorWheel;
  // Rebuilt on every call but read only while the static below is first initialised, to take the
  // look's default rail colours.
  const TVectorWheelLook defaults;
  static const TClassInfo info(
      "TBaseVectorWheel", &TCustomWheel::StaticClassInfo(), nullptr,
      {SetProperty<TVectorWheelOptions, C>(
           "VectorOptions", &C::VectorOptions, &C::SetVectorOptions,
           {"vwPointerOnCap", "vwFillRuler", "vwReflection", "vwSnapRuler", "vwSnapHandle", "vwFillRail",
            "vwAutoRailColor", "vwAutoGearOutColor", "vwRaiseCap", "vwAltRulerPan", "vwPointerWithGearColor"},
           0),
       ValueProperty<int32_t, C>("RulerBigSteps", &C::RulerBigSteps, &C::SetRulerBigSteps, int64_t{8}),
       ValueProperty<int32_t, C>("RulerSmallSteps", &C::RulerSmallSteps, &C::SetRulerSmallSteps, int64_t{4}),
       // An automatic rail colour comes from the parent's colour: nothing to keep.
       StoredUnless<vwAutoRailColor>(
           SignedColorProperty("RailColor", &C::RailColor, &C::SetRailColor, defaults.RailColor())),
       SignedColorProperty("RailRingColor", &C::RailRingColor, &C::SetRailRingColor, defaults.RailRingColor)});
  // RailColor and RailRingColor go through the wheel's own setters, not through a look copy.
  return info;
}

// Most properties here edit the look through LookProperty; FXWhen and FXBlink go to the wheel
// itself.
const TClassInfo& TVectorWheel::StaticClassInfo() {
  using C = TVectorWheel;
  using L = TVectorWheelLook;
  static const TClassInfo info(
      "TVectorWheel", &TBaseVectorWheel::StaticClassInfo(), &Create<C>,
      {EnumProperty<TFXWhen, C>("FXWhen", &C::FXWhen, &C::SetFXWhen, {"FX_OnPress", "FX_OnOver", "FX_OnDemand"},
                                FX_OnPress),
       EnumProperty<TFXBlink, C>("FXBlink", &C::FXBlink, &C::SetFXBlink,
                                 {"FX_NoBlink", "FX_BlinkOnPress", "FX_BlinkOnOver"}, FX_NoBlink),
       // Rail, gear and cap colours at once; what it reads is the cap colour, kept on its own.
       Never(LookDerivingColor("Color", &L::Color, &L::SetColor)),
       LookFloat("StartAngle", &L::StartAngle), LookFloat("EndAngle", &L::EndAngle),
       LookEnum("PauseStepStyle", &L::PauseStepStyle,
                {"VWPS_InRuler", "VWPS_None", "VWPS_Dot", "VWPS_Arc", "VWPS_Arrow", "VWPS_Ruler"}),
       LookEnum("RailStyle", &L::RailStyle,
                {"VWR_None", "VWR_RulerIn", "VWR_RulerOut", "VWR_InterFillIn", "VWR_InterFill", "VWR_SolidRulerIn",
                 "VWR_SolidRulerOut", "VWR_Gauge", "VWR_FlatGauge", "VWR_Line", "VWR_RulerInDaver",
                 "VWR_LineStartEnd"}),
       LookEnum("GearStyle", &L::GearStyle, {"VWG_None", "VWG_Smooth", "VWG_Cog", "VWG_Dented"}),
       LookEnum("GearTexture", &L::GearTexture,
                {"VWGT_Plain", "VWGT_Glossy", "VWGT_AltGlossy", "VWGT_BrightGlossy", "VWGT_HardGlossy",
                 "VWGT_SmoothGlossy", "VWGT_MidGlossy", "VWGT_LinearGlossy", "VWGT_UnderColor", "VWGT_Glass",
                 "VWGT_Glow", "VWGT_BevelledGlossy"}),
       LookEnum("CapStyle", &L::CapStyle,
                {"VWC_None",        "VWC_Nothing",     "VWC_GearOutline", "VWC_SoftBump",  "VWC_SoftBump2",
                 "VWC_SofterBump",  "VWC_SoftBumpDbl", "VWC_GearBumpIn",  "VWC_GearBumpOut", "VWC_GearHole",
                 "VWC_GearChrome",  "VWC_Chrome2",     "VWC_Chrome3",     "VWC_Chrome4",   "VWC_Chrome5",
                 "VWC_Chrome",      "VWC_Chrome6",     "VWC_Bevelled",    "VWC_BevelledDaver", "VWC_GearGlow",
                 "VWC_GearGlass",   "VWC_ColorRing",   "VWC_LEDRing",     "VWC_Flat",      "VWC_Retro"}),
       LookEnum("PointerStyle", &L::PointerStyle,
                {"VWP_None", "VWP_Dot", "VWP_GlowDot", "VWP_ShortLine", "VWP_LongLine", "VWP_LongestLine",
                 "VWP_BevelledLine", "VWP_Hole", "VWP_LongLineDaver"}),
       LookColor("FillColor", &L::FillColor), LookColor("FillPressedColor", &L::FillPressedColor),
       LookColor("CapColor", &L::CapColor), LookColor("CapPressedColor", &L::CapPressedColor),
       LookDerivingColor("GearColor", &L::GearColor, &L::SetGearColor),
       LookDerivingColor("GearOutColor", &L::GearOutColor, &L::SetGearOutColor),
       LookFloat("GearSize", &L::GearSize), LookFloat("CapSize", &L::CapSize), LookFloat("DentSize", &L::DentSize),
       LookFloat("PointerDentSize", &L::PointerDentSize), LookFloat("DentGap", &L::DentGap),
       LookFloat("GearShadowSize", &L::GearShadowSize), LookFloat("CapShadowSize", &L::CapShadowSize),
       LookProperty(
           "DentCount", TPropertyKind::Integer, int64_t{7},
           [](const L& Look) -> TPropertyValue { return int64_t{Look.DentCount}; },
           [](L& Look, const TPropertyValue& Value) {
             // Counts outside 1 to 28 are refused by CheckRange before the value is narrowed to
             // int32_t.
             const int64_t count = std::get<int64_t>(Value);
             ClassInfoDetail::CheckRange(count, 1, 28);
             Look.DentCount = static_cast<int32_t>(count);
           }),
       LookEvent("OnGhostVectorCircle", &L::OnGhostVectorCircle), LookEvent("OnAdjustParams", &L::OnAdjustParams)});
  return info;
}

// Options, NumCols and NumRows precede Max, which is stored only under seNoAutoMax; Value comes
// after both bounds and the default.
const TClassInfo& TNoPaintSelector::StaticClassInfo() {
  using C = TNoPaintSelector;
  // Min stays 0 and OnRelease is for owners that assign it from code. Options and the grid come
  // first: they decide Max, which is kept only when it does not follow from the grid.
  static const TClassInfo info(
      "TNoPaintSelector", &TCustomSelector::StaticClassInfo(), &Create<C>,
      {SetProperty<TSelectorOptions, C>("Options", &C::Options, &C::SetOptions,
                                        {"seCanSlide", "seNoAutoMax", "seAnimate", "seEndless", "seAltOrder",
                                         "seMustFit", "seCacheCellRect", "seMultiImage"},
                                        0),
       ValueProperty<int32_t, C>("NumCols", &C::NumCols, &C::SetNumCols, int64_t{3}),
       ValueProperty<int32_t, C>("NumRows", &C::NumRows, &C::SetNumRows, int64_t{3}),
       StoredWhen<seNoAutoMax>(ValueProperty<int32_t, C>("Max", &C::Max, &C::SetMax)),
       ValueProperty<int32_t, C>("DefaultValue", &C::DefaultValue, &C::SetDefaultValue, int64_t{NoDefaultValue}),
       ValueProperty<int32_t, C>("Value", &C::Value, &C::SetValue, int64_t{0}),
       FieldProperty("Hints", TPropertyKind::Strings, TStringsValue(),
                     [](const TPersistent& Object) -> TPropertyValue { return static_cast<const C&>(Object).Hints; },
                     [](TPersistent& Object, const TPropertyValue& Value) {
                       // The whole list of hints is replaced by the one read.
                       static_cast<C&>(Object).Hints = std::get<TStringsValue>(Value);
                     }),
       EventProperty<TCustomSelector>("OnChange", &C::OnChange), EventProperty<C>("OnPaint", &C::OnPaint)});
  return info;
}

// Adds OnPaintCell and publishes OnPaint again at this level on top of everything TNoPaintSelector
// publishes.
const TClassInfo& TPaintBoxSelector::StaticClassInfo() {
  using C = TPaintBoxSelector;
  static const TClassInfo info("TPaintBoxSelector", &TNoPaintSelector::StaticClassInfo(), &Create<C>,
                               {EventProperty<C>("OnPaint", &C::OnPaint),
                                EventProperty<C>("OnPaintCell", &C::OnPaintCell)});
  return info;
}

// Caption is the only translatable property; TextOpacity's published default equals the field's
// initial 272.
const TClassInfo& TQuickLabel::StaticClassInfo() {
  using C = TQuickLabel;
  static const TClassInfo info(
      "TQuickLabel", &TQuickGraphicControl::StaticClassInfo(), &Create<C>,
      {Translatable(ValueProperty<std::u16string, C>("Caption", &C::Caption, &C::SetCaption, std::u16string())),
       EnumProperty<TQuickLabelStyle, C>("Style", &C::Style, &C::SetStyle,
                                         {"QL_Square", "QL_Rounded", "QL_RoundedTop", "QL_RoundedBottom",
                                          "QL_RoundedSubtle"},
                                         QL_Square),
       SetProperty<TQuickLabelOptions, C>(
           "Options", &C::Options, &C::SetOptions,
           {"loAutoSize", "loAutoWidth", "loKeepInside", "loVCenter", "loVCenterUpper", "loWordWrap",
            "loEndEllipsis", "loPathEllipsis", "loTransparent", "loNoFlicker", "loNoClicks", "loShowDisabled",
            "loNoMoveUp", "loHCenter"},
           loAutoSize),
       EnumProperty<TAlignment, C>("Alignment", &C::Alignment, &C::SetAlignment,
                                   {"taLeftJustify", "taRightJustify", "taCenter"}, taLeftJustify),
       EnumProperty<TTextLayout, C>("Layout", &C::Layout, &C::SetLayout, {"tlTop", "tlCenter", "tlBottom"}, tlTop),
       ValueProperty<int32_t, C>("TextOpacity", &C::TextOpacity, &C::SetTextOpacity, int64_t{272})});
  return info;
}

// A single Style enum whose published default is VB_OpaqueSingle.
const TClassInfo& TVectorBevel::StaticClassInfo() {
  using C = TVectorBevel;
  static const TClassInfo info(
      "TVectorBevel", &TQuickGraphicControl::StaticClassInfo(), &Create<C>,
      {EnumProperty<TVectorBevelStyle, C>(
          "Style", &C::Style, &C::SetStyle,
          {"VB_Single", "VB_OpaqueSingle", "VB_Plain", "VB_ShadowSplit_Up", "VB_ShadowSplit_Down",
           "VB_PlainRounded", "VB_OpaqueDouble", "VB_OpaqueDoubleRounded", "VB_OpaqueSingleRounded",
           "VB_PlainRoundedTop", "VB_PlainRoundedBottom", "VB_PlainRoundedGradient"},
          VB_OpaqueSingle)});
  return info;
}

// Float fields published through ValueProperty with plain double defaults.
const TClassInfo& TVectorGradient::StaticClassInfo() {
  using C = TVectorGradient;
  static const TClassInfo info(
      "TVectorGradient", &TQuickGraphicControl::StaticClassInfo(), &Create<C>,
      {EnumProperty<TVectorGradientStyle, C>("Style", &C::Style, &C::SetStyle, {"VG_SpotLight"}, VG_SpotLight),
       ValueProperty<float, C>("XOffset", &C::XOffset, &C::SetXOffset, 0.0),
       ValueProperty<float, C>("YOffset", &C::YOffset, &C::SetYOffset, 0.0),
       ValueProperty<float, C>("Radius", &C::Radius, &C::SetRadius, 1.0),
       ValueProperty<float, C>("Aspect", &C::Aspect, &C::SetAspect, 1.0),
       ValueProperty<float, C>("Lightness", &C::Lightness, &C::SetLightness, double{0.7f}),
       ValueProperty<float, C>("Tension", &C::Tension, &C::SetTension, double{1.0f / 3})});
  return info;
}
