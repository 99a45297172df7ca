// The drawn position glides to the value and the highlight fades, counted in elapsed frames of
// the animation timer (16 ms here).

#include "ValueControlsTestSupport.h"

namespace {

// A 0..1000 knob with smoothing only. DisplayPos is a fraction of the span, so the value 800 is
// drawn at 0.8.
class WheelAnimationTest : public ValueControlTest {
 protected:
  TVectorWheel* AddGlider() {
    auto* knob = Add<TVectorWheel>(u"Glide", 20, 20, 58, 58);
    knob->SetMax(1000);
    knob->SetOptions(wwSmoothing);
    return knob;
  }
  // Ticks until Done holds; the tick count, or 0 when it did not within Limit.
  template <typename TDone>
  static int TicksUntil(TDone Done, int Limit = 500) {
    // Counts from 1 after the first tick, so a condition already true before any tick is not
    // noticed.
    for (int tick = 1; tick <= Limit; ++tick) {
      Tick();
      if (Done()) return tick;
    }
    return 0;
  }
};

TEST_F(WheelAnimationTest, GlideSnapsAtTheFifteenthTick) {
  auto* knob = AddGlider();
  knob->SetValue(800);
  EXPECT_EQ(knob->DisplayPos(), 0) << "code writes glide";
  Tick();
  // The first tick covers a SmoothingCoefficient share of the distance from 0 to 0.8.
  EXPECT_NEAR(knob->DisplayPos(), 0.8 * SmoothingCoefficient, 1e-6);
  // Counting starts after the tick above, so 14 more ticks means the glide snaps on its fifteenth
  // tick.
  EXPECT_EQ(TicksUntil([&] { return knob->DisplayPos() == 0.8; }), 14) << "snapped at tick 15";
  EXPECT_TRUE(Recorder.Records.empty()) << "smoothing fires nothing";
}

TEST_F(WheelAnimationTest, DrawnPositionJumpsWithoutSmoothingOrWhenNotShown) {
  struct TCase {
    const char* Title;
    std::function<void(TVectorWheel&)> Make;
  };
  const TCase cases[] = {
      {"factor 0", [](TVectorWheel&) { SetSmoothingFactor(0); }},
      {"option off", [](TVectorWheel& K) { K.SetOptions(0); }},
      {"hidden", [](TVectorWheel& K) { K.Hide(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* knob = AddGlider();
    // Each Make changes one condition before the write; the factor is reset at the end of every
    // iteration because the first case changes a global setting.
    c.Make(*knob);
    knob->SetValue(250);
    EXPECT_EQ(knob->DisplayPos(), 0.25);
    SetSmoothingFactor(128);
    delete knob;
  }
}

// With a maximum of 99, the 30 ticks let the glide to 0.95 settle first. Going from 95 to 5 then
// passes 0.95 upward across the wrap instead of sliding back down, and it must land on 0.05 within
// 30 ticks.
TEST_F(WheelAnimationTest, EndlessGlideTakesTheShortWayRound) {
  auto* knob = AddGlider();
  knob->SetMax(99);
  knob->SetOptions(wwSmoothing | wwEndless);
  knob->SetValue(95);
  Tick(30);
  ASSERT_DOUBLE_EQ(knob->DisplayPos(), 0.95);
  knob->SetValue(5);
  Tick();
  EXPECT_GT(knob->DisplayPos(), 0.95) << "forward across the seam";
  EXPECT_GT(TicksUntil([&] { return knob->DisplayPos() == knob->Value() * knob->InvSpan(); }, 30), 0);
  EXPECT_DOUBLE_EQ(knob->DisplayPos(), 0.05);
}

TEST_F(WheelAnimationTest, HighlightRisesIn32TicksAndRestsAfter94) {
  auto* knob = AddKnob(TKnob::Pan);
  knob->SetFXWhen(FX_OnOver);
  MoveTo(*knob, 28, 28);
  EXPECT_TRUE(knob->FxTarget());
  // With FX_OnOver, hovering alone drives the fade: rising takes 32 ticks and falling takes 94.
  EXPECT_EQ(TicksUntil([&] { return knob->FxLevel() == 1.0f; }), 32);
  MoveTo(*knob, 200, 200);
  EXPECT_FALSE(knob->FxTarget());
  EXPECT_EQ(TicksUntil([&] { return knob->FxLevel() == 0.0f; }), 94);
}

// A host that lets the timer through only every other frame (a 30 Hz idle) sees two elapsed
// ticks per delivery: the glide and the fade keep their times in milliseconds.
TEST_F(WheelAnimationTest, SlowDeliveriesCountElapsedTicks) {
  // Each delivery advances 32 ms with a single pump, two frames' worth, so the counts halve. The
  // 15-tick glide ends at delivery 8, which covers ticks 15 and 16, 32 ticks become 16, and 94
  // become 47.
  const auto slowTicksUntil = [](auto Done) {
    for (int delivery = 1; delivery <= 100; ++delivery) {
      WinSysHeadlessAdvance(32);
      Pump();
      if (Done()) return delivery;
    }
    return 0;
  };
  auto* glider = AddGlider();
  glider->SetValue(800);
  EXPECT_EQ(slowTicksUntil([&] { return glider->DisplayPos() == 0.8; }), 8) << "ticks 15 and 16";
  auto* pan = AddKnob(TKnob::Pan, 200, 20);
  pan->SetFXWhen(FX_OnOver);
  MoveTo(*pan, 28, 28);
  EXPECT_EQ(slowTicksUntil([&] { return pan->FxLevel() == 1.0f; }), 16);
  MoveTo(*pan, 400, 200);
  EXPECT_EQ(slowTicksUntil([&] { return pan->FxLevel() == 0.0f; }), 47);
}

TEST_F(WheelAnimationTest, HighlightFollowsPressesAndBlinksWhileHovered) {
  auto* knob = AddKnob(TKnob::Pan);
  MoveTo(*knob, 28, 28);
  EXPECT_FALSE(knob->FxTarget()) << "on press by default: hovering does nothing";
  Button(WsButtonLeft, true);
  EXPECT_TRUE(knob->Pressed());
  EXPECT_TRUE(knob->FxTarget());
  Button(WsButtonLeft, false);
  EXPECT_FALSE(knob->FxTarget());

  knob->SetFXWhen(FX_OnOver);
  knob->SetFXBlink(FX_BlinkOnOver);
  MoveTo(*knob, 27, 27);
  int turns = 0;
  bool rising = knob->FxTarget();
  // Counts how often FxTarget flips over 400 ticks while the pointer stays on the knob.
  for (int i = 0; i < 400; ++i) {
    Tick();
    if (knob->FxTarget() != rising) ++turns, rising = knob->FxTarget();
  }
  EXPECT_GE(turns, 3) << "it blinks on and off";
  EXPECT_GT(knob->FxLevel(), 0.0f);
  MoveTo(*knob, 200, 200);
  EXPECT_GT(TicksUntil([&] { return knob->FxLevel() == 0.0f; }), 0) << "and rests once the pointer left";
}

TEST_F(WheelAnimationTest, NoAnimationsMeansNoFade) {
  // At animation level 0 the level jumps straight to its target. Once wwShowDisabled is set it
  // stays at 0 even under the pointer.
  SetAnimationLevel(0);
  auto* knob = AddKnob(TKnob::Pan);
  knob->SetFXWhen(FX_OnOver);
  MoveTo(*knob, 28, 28);
  EXPECT_EQ(knob->FxLevel(), 1.0f);
  knob->SetOptions(knob->Options() | wwShowDisabled);
  MoveTo(*knob, 200, 200);
  EXPECT_EQ(knob->FxLevel(), 0.0f);
  MoveTo(*knob, 28, 28);
  EXPECT_EQ(knob->FxLevel(), 0.0f) << "a disabled look never lights";
}

}  // namespace
