// Scroller gestures beyond the single press: linked scrollers, content drags, page snapping,
// smoothed selections, lost captures, the repeat timer at destruction and the paint hook.

#include <algorithm>

#include "ScrollerTestSupport.h"
#include "framework/QuickTimers.h"

namespace {

using ScrollerGestureTest = ScrollerTest;

// Drives scrollers from the ScrollerTest fixture with pointer moves, buttons, timer ticks and lost
// capture, then checks positions, drag modes, recorded events and the shared repeat timer. The
// cases cover relative drags with and without a linked scroller, reversed content drags, page
// snapping at release, smoothed selection lengths, a knob drag ended by a lost capture, arrow
// repeats when a scroller is deleted or another owner takes the timer, and which parts the paint
// hook receives. Most tests work on scrollers added by AddScroller. Events is cleared where a
// count must start from zero.
TEST_F(ScrollerGestureTest, ARelativeDragDrivesTheLinkedScrollerAcross) {
  auto* linked = AddScroller(300, 17);
  linked->SetBounds(ScrollerLeft, ScrollerTop + 40, 300, 17);
  linked->SetPosition(20);
  linked->SetMoveSpeed(2);
  auto* s = AddScroller(300, 17);
  s->SetPosition(50);
  s->SetLinkedScroller(linked);
  // The right button starts a relative drag; the pointer then moves 4 pixels along the axis and 5
  // across it.
  MoveTo(*s, 150, 8);
  Button(WsButtonRight, true);
  MoveScreen(Pointer().x + 4, Pointer().y + 5);
  // 5 pixels across the horizontal axis at a speed of 2 give 20 + 10 = 30. The 4 pixels along the
  // axis move nothing.
  EXPECT_EQ(linked->Position(), 30) << "across the axis, at the linked scroller's speed";
  EXPECT_EQ(s->Position(), 50) << "the scroller with a link stays";
  Events.clear();
  Button(WsButtonRight, false);
  // Events were cleared after the press, so the two releases come from this button-up alone: one
  // for each scroller.
  EXPECT_EQ(Count("release"), 2) << "the linked scroller is released too";
  // Deleting the scroller that holds the link leaves the linked one where the drag put it.
  delete s;
  EXPECT_EQ(linked->Position(), 30);
}

TEST_F(ScrollerGestureTest, ARelativeDragWithoutALinkMovesByThePointer) {
  auto* s = AddScroller(300, 17);
  s->SetPosition(50);
  s->SetMoveSpeed(0.5f);
  MoveTo(*s, 150, 8);
  Button(WsButtonMiddle, true);
  MoveScreen(Pointer().x + 10, Pointer().y + 30);
  // 10 pixels along the axis at speed 0.5 give 50 + 5 = 55. The 30 pixels across are ignored
  // because no scroller is linked.
  EXPECT_EQ(s->Position(), 55) << "along the axis only, times MoveSpeed";
  Button(WsButtonMiddle, false);
}

TEST_F(ScrollerGestureTest, ReversedDragsMoveTheContentTheOtherWay) {
  // With nb1To1KnobWidth each pixel is one value, so the moves below map straight to positions.
  auto* s = AddScroller(300, 17, nbHideArrows | nbReversed | nb1To1KnobWidth);
  s->SetPosition(50);
  MoveTo(*s, 100, 8);
  Button(WsButtonLeft, true);
  EXPECT_EQ(s->Position(), 50) << "the press does not jump";
  MoveTo(*s, 130, 8);
  // The position follows the pointer's distance from the press: 30 pixels right gives 50 − 30 =
  // 20, and 10 pixels gives 40.
  EXPECT_EQ(s->Position(), 20) << "one value per pixel, backwards";
  MoveTo(*s, 110, 8);
  EXPECT_EQ(s->Position(), 40);
  Button(WsButtonLeft, false);
}

TEST_F(ScrollerGestureTest, TheEndOfAGestureSnapsToAPage) {
  auto* s = AddScroller(300, 17, nbHideArrows | nbSlideKnob | nbSnapToPage);
  s->SetPosition(50);
  MoveTo(*s, 145, 8);
  Button(WsButtonLeft, true);
  MoveTo(*s, 145 + 50, 8);
  // 50 pixels over the 278-pixel track for the 100 range is about 17.99, so the knob sits near
  // 67.99 mid-drag.
  EXPECT_NEAR(s->Position(), 50 + 50 * 100.0 / 278, 1e-9) << "no snapping while dragged";
  Button(WsButtonLeft, false);
  // The button-up moves the position from near 68 to the page boundary at 70.
  EXPECT_EQ(s->Position(), 70);
}

TEST_F(ScrollerGestureTest, ANegativeSmoothingTimeSmoothsTheSelectionLength) {
  for (int32_t time : {-200, 200}) {
    SCOPED_TRACE(time);
    // Each pass adds a new scroller with the selection 10 … 30, whose length is 20.
    auto* s = AddScroller(300, 17, nbHideArrows | nbCanSelect);
    s->SetSelection(10, 30, false, 0);
    s->SetSmoothingTime(time);
    // The selection length is 60 at once; only the shown length moves towards it over ticks.
    s->SetSelLength(60);
    EXPECT_EQ(s->SelLength(), 60);
    if (time < 0) {
      EXPECT_GT(s->ShownLength(), 20);
      EXPECT_LT(s->ShownLength(), 60) << "the length glides";
      // This stops after 200 ticks so a glide that never ends fails the next check instead of
      // hanging.
      for (int i = 0; i < 200 && s->ShownLength() != NotSmoothing; ++i) Tick();
      EXPECT_EQ(s->ShownLength(), NotSmoothing);
    } else {
      EXPECT_EQ(s->ShownLength(), NotSmoothing) << "a length change jumps";
    }
    delete s;
  }
}

TEST_F(ScrollerGestureTest, ALostCaptureEndsTheDrag) {
  auto* s = AddScroller(300, 17);
  s->SetPosition(50);
  MoveTo(*s, 145, 8);
  Button(WsButtonLeft, true);
  ASSERT_EQ(s->DragMode(), sdKnob);
  // The capture is dropped without a button-up; Pump delivers the message that ends the drag.
  WsReleaseCapture();
  Pump();
  EXPECT_EQ(s->DragMode(), sdNone);
  EXPECT_FALSE(s->Knob().Down());
  EXPECT_EQ(Count("release"), 1);
  Button(WsButtonLeft, false);
  EXPECT_EQ(Count("release"), 1) << "the button's release finds nothing to end";
}

TEST_F(ScrollerGestureTest, DestroyingAScrollerStopsTheRepeatItsArrowRuns) {
  auto* s = AddScroller(300, 17, 0);
  MoveTo(*s, 290, 8);
  Button(WsButtonLeft, true);
  ASSERT_NE(RepeatTimer(), nullptr);
  EXPECT_TRUE(RepeatTimer()->Enabled());
  // The arrow at 290 started the shared repeat timer, and deleting its scroller disables it.
  delete s;
  EXPECT_FALSE(RepeatTimer()->Enabled());
  // Time is advanced and messages pumped after the delete, so a repeat that still ran would act on
  // the deleted scroller. The button-up then lands with no scroller under it.
  WinSysHeadlessAdvance(300);
  Pump();
  Button(WsButtonLeft, false);
}

TEST_F(ScrollerGestureTest, TheRepeatOfAnotherOwnerSurvivesAnArrowRelease) {
  auto* s = AddScroller(300, 17, 0);
  MoveTo(*s, 290, 8);
  Button(WsButtonLeft, true);
  // Someone else takes the shared repeat timer while the arrow is held.
  struct TOther {
    int32_t Fired = 0;
    void Repeat(void*) { ++Fired; }
  } other;
  // The other owner takes the shared timer on a 30 ms interval while the arrow is still held.
  StartRepeat(30, MakeEvent<&TOther::Repeat>(&other));
  Button(WsButtonLeft, false);
  EXPECT_TRUE(RepeatTimer()->Enabled()) << "the arrow stops only its own repeat";
  WinSysHeadlessAdvance(30);
  Pump();
  EXPECT_EQ(other.Fired, 1);
  // The scroller moved only by its first arrow step from 0. The tick after the release went to the
  // other owner.
  EXPECT_EQ(s->Position(), 1);
  // The timer is stopped through the same event it was started with.
  StopRepeat(MakeEvent<&TOther::Repeat>(&other));
}

TEST_F(ScrollerGestureTest, ThePaintHookTakesThePartsItIsGiven) {
  struct THook {
    std::vector<int32_t> Painted;
    void Paint(void*, TDIB&, const TRect&, int32_t Part, bool) { Painted.push_back(Part); }
  } hook;
  auto* s = AddScroller(300, 17, nbPaint_Background | nbPaint_Handle | nbPaint_Arrows);
  s->OnPaintKnob = MakeEvent<&THook::Paint>(&hook);
  TDIB surface(300, 17);
  PaintControlTo(*s, surface, 0, 0);
  // Parts are sorted because only the set of parts painted is checked, not their order.
  std::sort(hook.Painted.begin(), hook.Painted.end());
  EXPECT_EQ(hook.Painted, (std::vector<int32_t>{-2, -1, 0, 1}));
  hook.Painted.clear();
  s->SetOptions(nbPaint_Handle);
  PaintControlTo(*s, surface, 0, 0);
  // With nbPaint_Handle alone the hook receives only part −2.
  EXPECT_EQ(hook.Painted, (std::vector<int32_t>{-2})) << "only the knob";
}

}  // namespace
