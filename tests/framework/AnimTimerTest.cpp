// The shared animation timer on the manual clock: registration results, elapsed values,
// removal and addition during a delivery, idle spells.

#include <gtest/gtest.h>

#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/QuickTimers.h"

namespace {

// The elapsed ticks and milliseconds seen inside one call, compared field by field.
struct TStep {
  int32_t Ticks, Ms;
  bool operator==(const TStep&) const = default;
};

struct TAnimated {
  std::vector<TStep> Steps;
  // Runs after the step is recorded, so a test can change registrations in the middle of a
  // delivery.
  std::function<void()> During;
  void Step() {
    Steps.push_back({AnimTimer()->ElapsedTicks(), AnimTimer()->ElapsedMs()});
    if (During) During();
  }
  // Binds Step to this object, and the timer keys each registration by that method and object.
  TAnimMethod Method() { return MakeEvent<&TAnimated::Step>(this); }
};

class AnimTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The headless backend supplies the manual clock that AdvanceAndPump moves.
    WinSysSelectBackend(WsBackendHeadless);
    ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
  }
  void TearDown() override {
    // Everything is unregistered and the queue pumped before the timer is released, so the next
    // test starts with no registrations.
    for (TAnimated* animated : {&A, &B, &C}) UnregisterAnimObject(animated);
    Pump();
    ReleaseAnimTimer();
  }
  static void AdvanceAndPump(uint32_t Ms) {
    WinSysHeadlessAdvance(Ms);
    Pump();
  }
  TAnimated A, B, C;
};

TEST_F(AnimTimerTest, RegistrationResults) {
  EXPECT_TRUE(RegisterAnim(A.Method(), true));
  // Called at once, outside a delivery: nothing has elapsed.
  EXPECT_EQ(A.Steps, (std::vector<TStep>{{0, 0}}));
  // Returns 2 for a pair that is already registered.
  EXPECT_EQ(AnimTimer()->AddCallback(A.Method().Code, &A), 2);
  EXPECT_TRUE(RegisterAnim(A.Method(), true));
  EXPECT_EQ(A.Steps.size(), 1u) << "an existing registration is not called now";
  // A null code is refused with 0.
  EXPECT_EQ(AnimTimer()->AddCallback(nullptr, &A), 0);
  EXPECT_TRUE(AnimTimer()->RemoveCallback(A.Method().Code, &A));
  EXPECT_FALSE(AnimTimer()->RemoveCallback(A.Method().Code, &A));
  // False here because A has nothing left registered.
  EXPECT_FALSE(AnimTimer()->RemoveObjectCallbacks(&A));
  RegisterAnim(A.Method(), false);
  RegisterAnim(B.Method(), false);
  // Only A's callback is removed; B's stays.
  EXPECT_TRUE(AnimTimer()->RemoveObjectCallbacks(&A));
  EXPECT_EQ(A.Steps.size(), 1u);
}

TEST_F(AnimTimerTest, ElapsedValuesCountPeriodsSinceThePreviousDelivery) {
  SetAnimInterval(16);
  RegisterAnim(A.Method(), false);
  AdvanceAndPump(16);
  AdvanceAndPump(16);
  // A slow thread: three periods pass before the next pump, which delivers once.
  AdvanceAndPump(48);
  // Two 16 ms deliveries count one tick each, and the late 48 ms one counts three ticks in a
  // single call.
  EXPECT_EQ(A.Steps, (std::vector<TStep>{{1, 16}, {1, 16}, {3, 48}}));
  EXPECT_EQ(AnimTimer()->ElapsedTicks(), 0);
  EXPECT_EQ(AnimTimer()->ElapsedMs(), 0);
  EXPECT_EQ(TickDecay(600), 1.0) << "outside a delivery nothing has elapsed";
}

TEST_F(AnimTimerTest, FirstDeliveryAfterAnIdleSpellCountsFromTheRestart) {
  SetAnimInterval(16);
  RegisterAnim(A.Method(), false);
  AdvanceAndPump(16);
  UnregisterAnim(A.Method());
  // Nothing is registered for this second, so the timer sits idle.
  AdvanceAndPump(1000);
  RegisterAnim(A.Method(), false);
  AdvanceAndPump(16);
  // The first call after re-registering reports 16 ms, not the 1016 ms since the previous call.
  EXPECT_EQ(A.Steps, (std::vector<TStep>{{1, 16}, {1, 16}}));
}

TEST_F(AnimTimerTest, RemovalAndAdditionDuringADelivery) {
  SetAnimInterval(16);
  // A removes B, adds C and then removes itself, all within one delivery.
  A.During = [&] {
    UnregisterAnimObject(&B);
    RegisterAnim(C.Method(), false);
    UnregisterAnim(A.Method());
  };
  RegisterAnim(A.Method(), false);
  RegisterAnim(B.Method(), false);
  AdvanceAndPump(16);
  EXPECT_EQ(A.Steps.size(), 1u);
  EXPECT_TRUE(B.Steps.empty()) << "removed by an earlier callback of the same delivery";
  EXPECT_TRUE(C.Steps.empty()) << "added during the delivery: first called at the next";
  AdvanceAndPump(16);
  // A's self-removal holds, and C gets its first call at the next delivery.
  EXPECT_EQ(A.Steps.size(), 1u);
  EXPECT_EQ(C.Steps, (std::vector<TStep>{{1, 16}}));
}

TEST_F(AnimTimerTest, TickDecayDuringADelivery) {
  SetAnimInterval(60);
  // Set to -1 so a callback that never runs cannot pass.
  double decay = -1, small = -1;
  A.During = [&] {
    // One 60 ms tick against a 600 ms constant gives 0.01 raised to 60 / 600 = 0.1.
    decay = TickDecay(600);
    small = TickDecay(0.5);
  };
  RegisterAnim(A.Method(), false);
  AdvanceAndPump(60);
  EXPECT_NEAR(decay, 0.630957, 1e-6);  // 0.01^0.1
  // A half-millisecond constant must come out exactly zero.
  EXPECT_EQ(small, 0.0);
  // Restores the 16 ms interval for the tests that follow.
  SetAnimInterval(16);
}

}  // namespace
