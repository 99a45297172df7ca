// The knob under fingers and gestures: the first finger drags at twice the mouse rate (halved at
// 192 PPI, damped when it wanders sideways, driving a linked knob sideways), Alt at the touch
// resets; zoom, rotate, pan and the two-finger tap.

#include <cmath>
#include <functional>
#include <tuple>

#include "ValueControlsTestSupport.h"
#include "controls/CommonQuickControls_WheelRelocation.h"

namespace {

class WheelTouchTest : public ValueControlTest {
 protected:
  // One batch; positions in Knob's own pixels.
  static void Finger(const TControl& Knob, std::initializer_list<std::tuple<uint32_t, uint32_t, double, double>> Inputs) {
    std::vector<WsTOUCHINPUT> batch;
    for (const auto& [id, kind, x, y] : Inputs) {
      WsTOUCHINPUT input{};
      input.id = id;
      input.flags = kind;
      input.x = int32_t(std::lround((FormLeft + Knob.Left() + x) * 100));
      input.y = int32_t(std::lround((FormTop + Knob.Top() + y) * 100));
      batch.push_back(input);
    }
    ASSERT_TRUE(WinSysHeadlessTouch(batch.data(), uint32_t(batch.size())));
    Pump();
  }
  // One gesture event at the knob's centre, Y pixels below it.
  static void Gesture(const TControl& Knob, int32_t Id, uint32_t Flags, int32_t Distance, double Angle, int32_t Y = 0) {
    // The gesture point is the knob's centre moved Y pixels down. Distance and Angle pass straight
    // through to the event.
    WsGESTUREINFO info{uint32_t(Id), Flags,
                       {FormLeft + Knob.Left() + Knob.Width() / 2, FormTop + Knob.Top() + Knob.Height() / 2 + Y},
                       Distance, Angle};
    ASSERT_TRUE(WinSysHeadlessGesture(&info));
    Pump();
  }
};

// Short names for the touch flags, used in the case tables.
constexpr uint32_t Down = WsTOUCHEVENTF_DOWN, Move = WsTOUCHEVENTF_MOVE, Up = WsTOUCHEVENTF_UP;

TEST_F(WheelTouchTest, FingersAndGesturesTurnTheKnob) {
  struct TCase {
    const char* Name;
    int32_t Ppi;
    bool Linked;
    std::function<void(TCustomWheel& Pan)> Act;
    TRecords Expected;
    int32_t Value;  // Pan's at the end
  };
  // At 96 PPI one unit of travel is 2 value steps. A 5-pixel finger move is 10 units and 20 steps,
  // so the value goes 10 to 30. A zoom growth of 20 gives 10 units, 20 steps. A −0.25 rad rotation
  // gives 16 units, so the value goes 10 to 42. Pan steps come from the gesture's y offset: −5 at
  // 96 PPI and −10 at 192 PPI both give +10.
  const TCase cases[] = {
      {"a finger up 5 pixels: 10 units of travel, 20 steps, released on the change", 96, false,
       [](TCustomWheel& k) {
         Finger(k, {{1, Down, 29, 29}});
         Finger(k, {{1, Move, 29, 24}});
         Finger(k, {{1, Up, 29, 24}});
       },
       {{"change", "Pan", 30, -1}, {"release", "Pan", 30, -1}}, 30},
      {"at 192 PPI the same finger turns half as far", 192, false,
       [](TCustomWheel& k) {
         Finger(k, {{1, Down, 29, 29}});
         Finger(k, {{1, Move, 29, 24}});
         Finger(k, {{1, Up, 29, 24}});
       },
       {{"change", "Pan", 20, -1}, {"release", "Pan", 20, -1}}, 20},
      {"a finger 40 pixels sideways counts 2^(-28/200) less", 96, false,
       [](TCustomWheel& k) {
         // The finger starts at x = 9 and ends 40 pixels to the right, so the same 5-pixel rise
         // counts only 18 steps instead of 20.
         Finger(k, {{1, Down, 9, 29}});
         Finger(k, {{1, Move, 49, 24}});
         Finger(k, {{1, Up, 49, 24}});
       },
       {{"change", "Pan", 28, -1}, {"release", "Pan", 28, -1}}, 28},
      {"a second finger does not drag; back where it began, no release", 96, false,
       [](TCustomWheel& k) {
         // Only finger 2 moves, and finger 1 goes back up where it began, so nothing is recorded
         // and the value stays 10.
         Finger(k, {{1, Down, 20, 29}});
         Finger(k, {{2, Down, 40, 29}});
         Finger(k, {{2, Move, 40, 9}});
         Finger(k, {{1, Up, 20, 29}, {2, Up, 40, 9}});
       },
       {}, 10},
      {"Alt held at the first touch resets", 96, false,
       [](TCustomWheel& k) {
         Modifiers(WsMK_ALT);
         Finger(k, {{1, Down, 29, 29}});
         Finger(k, {{1, Move, 29, 19}});
         Finger(k, {{1, Up, 29, 19}});
         Modifiers(0);
       },
       {{"change", "Pan", 0, 0}, {"release", "Pan", 0, 0}}, 0},
      {"with a linked knob the sideways motion turns it, undamped", 96, true,
       [](TCustomWheel& k) {
         // With a linked knob, the 10-pixel sideways move turns Sep from 5 to 25, and Pan keeps
         // its full 20 steps.
         Finger(k, {{1, Down, 9, 29}});
         Finger(k, {{1, Move, 19, 24}});
         Finger(k, {{1, Up, 19, 24}});
       },
       {{"change", "Pan", 30, -1}, {"change", "Sep", 25, 0}, {"release", "Pan", 30, -1}}, 30},
      {"zoom: half the spread's growth", 96, false,
       [](TCustomWheel& k) {
         Gesture(k, WsGID_ZOOM, WsGF_BEGIN, 100, 0);
         Gesture(k, WsGID_ZOOM, 0, 120, 0);
         Gesture(k, WsGID_ZOOM, WsGF_END, 120, 0);
       },
       {{"change", "Pan", 30, 0}, {"release", "Pan", 30, 0}}, 30},
      {"rotate: a quarter radian clockwise is 16 units up", 96, false,
       [](TCustomWheel& k) {
         Gesture(k, WsGID_ROTATE, WsGF_BEGIN, 0, 0);
         Gesture(k, WsGID_ROTATE, 0, 0, -0.25);
         Gesture(k, WsGID_ROTATE, WsGF_END, 0, -0.25);
       },
       {{"change", "Pan", 42, 0}, {"release", "Pan", 42, 0}}, 42},
      {"pan drags by its y through the relocation and never releases", 96, false,
       [](TCustomWheel& k) {
         // Pan is handled only once igPan is added to the knob's interactive gestures. The next
         // case leaves it out and changes nothing.
         k.Touch().InteractiveGestures |= igPan;
         Gesture(k, WsGID_PAN, WsGF_BEGIN, 0, 0);
         Gesture(k, WsGID_PAN, 0, 0, 0, -5);
         EXPECT_TRUE(RelocationActive());
         Gesture(k, WsGID_PAN, WsGF_END, 0, 0, -5);
         EXPECT_FALSE(RelocationActive());
       },
       {{"change", "Pan", 20, 1}}, 20},
      {"pan at 192 PPI", 192, false,
       [](TCustomWheel& k) {
         k.Touch().InteractiveGestures |= igPan;
         Gesture(k, WsGID_PAN, WsGF_BEGIN, 0, 0);
         Gesture(k, WsGID_PAN, 0, 0, 0, -10);
         Gesture(k, WsGID_PAN, WsGF_END, 0, 0, -10);
       },
       {{"change", "Pan", 20, 1}}, 20},
      {"pan is not the knob's unless asked for", 96, false,
       [](TCustomWheel& k) {
         Gesture(k, WsGID_PAN, WsGF_BEGIN, 0, 0);
         Gesture(k, WsGID_PAN, WsGF_END, 0, 0, -10);
       },
       {}, 10},
      {"a two-finger tap resets", 96, false,
       [](TCustomWheel& k) { Gesture(k, WsGID_TWOFINGERTAP, WsGF_BEGIN | WsGF_END, 40, 0); },
       {{"change", "Pan", 0, 0}, {"release", "Pan", 0, 0}}, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDispMetrics metrics;
    SetPPI(metrics, c.Ppi, c.Ppi);
    auto* pan = AddKnob(TKnob::Pan);
    // The knob keeps a pointer to this loop-local metrics object. Both knobs are deleted at the
    // end of the iteration, before the metrics leave scope.
    pan->QuickCanvas()->Metrics = &metrics;
    pan->SetControlStyle(pan->ControlStyle() | csTouch);
    // Starting at 10 lets a reset to 0 show up as a change.
    pan->SetValue(10);
    TVectorWheel* sep = nullptr;
    if (c.Linked) {
      sep = AddKnob(TKnob::Separation, 120, 20);
      sep->SetValue(5);
      pan->SetLinkedWheel(sep);
    }
    // Discards the records made during setup, such as SetValue and the link, so only the gesture's
    // records are compared.
    Recorder.Taken();
    c.Act(*pan);
    EXPECT_EQ(Recorder.Taken(), c.Expected);
    EXPECT_EQ(pan->Value(), c.Value);
    // Every case must end with no drag in progress and the knob not pressed.
    EXPECT_EQ(pan->DragState(), 0);
    EXPECT_FALSE(pan->Pressed());
    // Sep is deleted first. It is null when no linked knob was made, and deleting null does
    // nothing.
    delete sep;
    delete pan;
  }
}

}  // namespace
