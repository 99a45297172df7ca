// The value model every value control shares: code writes never fire, resets fire OnChange only
// on a change and OnRelease always, the range is stored without re-clamping.

#include "ValueControlsTestSupport.h"

namespace {

class SelectorModelTest : public ValueControlTest {
 protected:
  // One knob and one cell selector; the contract holds for both.
  std::vector<TCustomSelector*> Both() {
    auto* knob = AddKnob(TKnob::Volume);
    auto* cells = Add<TNoPaintSelector>(u"Cells", 100, 20, 30, 30);
    return {knob, cells};
  }
};

TEST_F(SelectorModelTest, ResetFiresReleaseAlwaysAndChangeOnlyOnAChange) {
  struct TCase {
    const char* Title;
    int32_t Default, Value;
    std::vector<std::string> Events;
    int32_t After;
  };
  const TCase cases[] = {
      {"no default", NoDefaultValue, 2, {}, 2},
      {"at the default", 2, 2, {"release"}, 2},
      {"away from the default", 1, 2, {"change", "release"}, 1},
      {"a default below the range resets to Min", -5, 2, {"change", "release"}, 0},
      {"at Min that default only releases", -5, 0, {"release"}, 0},
  };
  for (TCustomSelector* control : Both()) {
    const std::string name(control->Name().begin(), control->Name().end());
    for (const TCase& c : cases) {
      SCOPED_TRACE(std::string(c.Title) + " on " + name);
      control->SetDefaultValue(c.Default);
      control->SetValue(c.Value);
      Recorder.Taken();
      control->ResetToDefault();
      // Each event names the control and sees the stored value.
      TRecords expected;
      for (const std::string& event : c.Events) expected.push_back({event, name, c.After, 0});
      EXPECT_EQ(Recorder.Taken(), expected);
      EXPECT_EQ(control->Value(), c.After);
    }
  }
}

TEST_F(SelectorModelTest, CodeWritesClampAndFireNothing) {
  auto* knob = AddKnob(TKnob::Volume);
  knob->SetValue(500);
  EXPECT_EQ(knob->Value(), 320);
  knob->SetValue(-3);
  EXPECT_EQ(knob->Value(), 0);
  EXPECT_TRUE(Recorder.Records.empty());
}

TEST_F(SelectorModelTest, RangeWritesStoreOnly) {
  auto* knob = AddKnob(TKnob::Volume);
  knob->SetValue(300);
  EXPECT_EQ(knob->SetRange(1, 200), 200) << "answers Max − Min";
  EXPECT_EQ(knob->Value(), 300) << "not re-clamped";
  knob->SetValueEx(knob->Value(), false);
  EXPECT_EQ(knob->Value(), 200) << "the next set brings it into range";
  EXPECT_TRUE(Recorder.Records.empty());
}

// A handler writing the sender's own value fires nothing more.
struct TRewriter {
  TCustomSelector* Control = nullptr;
  int Calls = 0;
  void Changed(void*) {
    ++Calls;
    Control->SetValue(7);
  }
};

TEST_F(SelectorModelTest, HandlersMayWriteTheSendersValue) {
  auto* knob = AddKnob(TKnob::Volume);
  TRewriter rewriter{knob};
  knob->OnChange = MakeEvent<&TRewriter::Changed>(&rewriter);
  knob->SetValueEx(100, true);
  EXPECT_EQ(rewriter.Calls, 1);
  EXPECT_EQ(knob->Value(), 7);
}

}  // namespace
