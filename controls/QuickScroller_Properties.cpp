// What form text sees of the scroller and the number bar.

#include <string>
#include <vector>

#include "controls/Numb.h"
#include "controls/QuickScroller.h"
#include "framework/QuickFramework.h"

namespace {

// Passed to AddFrameworkClasses as a callback rather than called here, so when the two
// descriptions are registered is up to that function.
void RegisterScrollers() {
  // The order of these two calls does not decide which description is built first:
  // TNumBar::StaticClassInfo builds its parent's description itself before its own.
  RegisterClass(TQuickScroller::StaticClassInfo());
  RegisterClass(TNumBar::StaticClassInfo());
}
// The comma expression runs AddFrameworkClasses during static initialization and stores true, so
// linking this file is enough to hand the callback over; nothing reads the flag.
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterScrollers), true);

// A function-local static is built on first use, so the names exist even when a class description
// is built during static initialization of another file.
const std::vector<std::string>& OptionNames() {
  static const std::vector<std::string> names = {
      "nbInteger", "nbCanSelect", "nbEndless", "nbPages", "nbSnapToPage", "nbElastic", "nbAutoElastic",
      "nbHideArrows", "nbArrowsOnly", "nbShowNumber", "nbNoGrip", "nbNotPressed", "nbSlideKnob",
      "nbSlideKnobOnly", "nbUpdateOnChange", "nbSnapKnobWidth", "nb1To1KnobWidth", "nbPaint_Arrows",
      "nbPaint_Handle", "nbPaint_Background", "nbIncrementalScroll", "nbReversed"};
  return names;
}

// The frame style names of the buttons, in their order.
std::vector<std::string> BtnStyleNames() {
  // The names are read from the button class's own Style property, so the two lists cannot drift
  // apart. This call also builds that class's description if it does not exist yet.
  const TPropertyInfo* style = TCustomQuickBtn::StaticClassInfo().FindProperty("Style");
  // If the button class has no Style property, the list is empty.
  return style ? style->Names : std::vector<std::string>{};
}

}  // namespace

// Built once, on the first call, as a function-local static; every later call returns the same
// description.
const TClassInfo& TQuickScroller::StaticClassInfo() {
  using C = TQuickScroller;
  // The third argument is the factory that creates a scroller for an owner. Each entry gives a
  // property's name, getter, setter and, where one is given, its default. BtnStyleNames runs while
  // this list is built.
  static const TClassInfo info(
      "TQuickScroller", &TQuickBorderedControl::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new C(Owner); },
      // Options first: they decide what the values read after them may be.
      {SetProperty<TNumBarOptions, C>("Options", &C::Options, &C::SetOptions, OptionNames(),
                                      nbHideArrows | nbSlideKnob),
       ValueProperty<double, C>("Min", &C::Min, &C::SetMin, 0.0),
       ValueProperty<double, C>("Max", &C::Max, &C::SetMax, 100.0),
       ValueProperty<double, C>("SelMin", &C::SelMin, &C::SetSelMin, 0.0),
       // Always stored: reading Min and Max moves them.
       ValueProperty<double, C>("MoveMin", &C::MoveMin, &C::SetMoveMin),
       ValueProperty<double, C>("MoveMax", &C::MoveMax, &C::SetMoveMax),
       ValueProperty<double, C>("Position", &C::Position, &C::SetPosition, 0.0),
       ValueProperty<double, C>("SelLength", &C::SelLength, &C::SetSelLength, 0.0),
       ValueProperty<double, C>("LineSize", &C::LineSize, &C::SetLineSize, 1.0),
       ValueProperty<double, C>("PageSize", &C::PageSize, &C::SetPageSize, 10.0),
       ValueProperty<float, C>("MoveSpeed", &C::MoveSpeed, &C::SetMoveSpeed, 1.0),
       EnumProperty<TTrackBarOrientation, C>("Orientation", &C::Orientation, &C::SetOrientation,
                                             {"trHorizontal", "trVertical"}, trHorizontal),
       ValueProperty<int32_t, C>("SmoothingTime", &C::SmoothingTime, &C::SetSmoothingTime, int64_t{0}),
       ValueProperty<int32_t, C>("InertiaTime", &C::InertiaTime, &C::SetInertiaTime, int64_t{0}),
       ValueProperty<int32_t, C>("ArrowsWidth", &C::ArrowsWidth, &C::SetArrowsWidth, int64_t{23}),
       ReferenceProperty<TQuickScroller, C>("LinkedScroller", &C::LinkedScroller, &C::SetLinkedScroller),
       ValueProperty<std::u16string, C>("Text", &C::Text, &C::SetText, std::u16string()),
       EnumProperty<TBtnFrameStyle, C>("BtnStyle", &C::BtnStyle, &C::SetBtnStyle, BtnStyleNames(), FS_GolFlat2),
       EnumProperty<TQuickScrollerStyle, C>("Style", &C::Style, &C::SetStyle,
                                            {"ssDefault", "ssSimple", "ssSimpleOpaque", "ssSimpleTransparent",
                                             "ssSober", "ssSoberOpaque", "ssArrowEnds", "ssRoundedEnds"},
                                            ssDefault),
       EventProperty<C>("OnChange", &C::OnChange), EventProperty<C>("OnRelease", &C::OnRelease),
       EventProperty<C>("OnSetKnobWidth", &C::OnSetKnobWidth), EventProperty<C>("OnPaintKnob", &C::OnPaintKnob)});
  return info;
}

// Has TQuickScroller as its parent and repeats seven of the parent's property names with
// whole-number getters and setters. The remaining properties, such as Options, SelMin and
// SelLength, are listed only in the parent's description.
const TClassInfo& TNumBar::StaticClassInfo() {
  using C = TNumBar;
  // MoveMin and MoveMax again have no default, matching the parent's entries.
  static const TClassInfo info(
      "TNumBar", &TQuickScroller::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new C(Owner); },
      {ValueProperty<int32_t, C>("Min", &C::IntMin, &C::SetIntMin, int64_t{0}),
       ValueProperty<int32_t, C>("Max", &C::IntMax, &C::SetIntMax, int64_t{100}),
       ValueProperty<int32_t, C>("MoveMin", &C::IntMoveMin, &C::SetIntMoveMin),
       ValueProperty<int32_t, C>("MoveMax", &C::IntMoveMax, &C::SetIntMoveMax),
       ValueProperty<int32_t, C>("Position", &C::IntPosition, &C::SetIntPosition, int64_t{0}),
       ValueProperty<int32_t, C>("LineSize", &C::IntLineSize, &C::SetIntLineSize, int64_t{1}),
       ValueProperty<int32_t, C>("PageSize", &C::IntPageSize, &C::SetIntPageSize, int64_t{10})});
  return info;
}
