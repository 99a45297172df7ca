// The scroller's value model and layout: clamping, selections, the range with its elastic
// zone, the number bar, and where track and knob lie.

#include <cmath>

#include "ScrollerTestSupport.h"
#include "platform/toolkit/FormText.h"

namespace {

using ScrollerModelTest = ScrollerTest;

// Each case builds a fresh arrowless 300×17 scroller, gives it a selection of SelLength starting
// at 0 when SelLength is positive, then writes Input and checks the clamped position and that the
// selection length is unchanged. The clamps to 0 and 100 show the default range here is 0 to 100.
TEST_F(ScrollerModelTest, PositionsClampIntoTheRange) {
  struct TCase {
    const char* Title;
    TNumBarOptions Options;
    double SelLength, Input, Expected;
  };
  // With nbInteger, 44.5 becomes 44 and 45.5 becomes 46, so ties go to the even neighbour. With a
  // selection of 10 the start can go no higher than 100 - 10 = 90. Endless wraps instead of
  // clamping: -1 becomes 90, and 91, one past 90, becomes 0.
  const TCase cases[] = {
      {"whole numbers round half to even", nbInteger, 0, 44.5, 44},
      {"and the other way at 45.5", nbInteger, 0, 45.5, 46},
      {"below Min stops at Min", 0, 0, -5, 0},
      {"above Max stops at Max", 0, 0, 120, 100},
      {"a selection stops its start at Max - SelLength", nbCanSelect, 10, 95, 90},
      {"endless: below Min wraps to Max - SelLength", nbEndless | nbCanSelect, 10, -1, 90},
      {"endless: beyond the end wraps to Min", nbEndless | nbCanSelect, 10, 91, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(300, 17, nbHideArrows | c.Options);
    // The selection is set before the position, so the clamp in SetPosition already sees
    // SelLength.
    if (c.SelLength > 0) s->SetSelection(0, c.SelLength, false, 0);
    s->SetPosition(c.Input);
    EXPECT_EQ(s->Position(), c.Expected);
    EXPECT_EQ(s->SelLength(), c.SelLength);
    // Each case frees its scroller, so the form never holds more than one scroller from this loop.
    delete s;
  }
}

// The 300×17 scroller at 50 of 100 puts its knob at 139, the same value as the first layout case
// below. SetPosition still jumps while a smoothing time is set, and it logs nothing. MoveTo with
// smSmooth glides, and the handlers see it.
TEST_F(ScrollerModelTest, ThePositionSetterNeitherSmoothsNorFires) {
  auto* s = AddScroller(300, 17);
  s->SetSmoothingTime(350);
  s->SetPosition(50);
  EXPECT_EQ(s->Position(), 50);
  EXPECT_EQ(s->ShownPosition(), NotSmoothing);
  EXPECT_EQ(s->KnobPos(), 139) << "the knob is placed at once";
  EXPECT_TRUE(Events.empty());
  s->MoveTo(60, true, smSmooth);
  EXPECT_NE(s->ShownPosition(), NotSmoothing) << "a move with smoothing allowed glides";
  EXPECT_FALSE(Events.empty());
}

// Worked numbers: with SelMin 30, the span 45..55 (length 10) grows about its middle 50 to 35..65.
// The span 0..4 (middle 2) grows to -13..17 and is shifted back to 0..30. The span 97..100 (middle
// 98.5) grows to 83.5..113.5 and is shifted back to 70..100.
TEST_F(ScrollerModelTest, SelectionsAreOrderedAndGrowToSelMin) {
  struct TCase {
    const char* Title;
    double SelMin, Start, End, Position, Length;
  };
  const TCase cases[] = {
      {"ends given backwards are ordered", 0, 60, 40, 40, 20},
      {"ends outside the range are clamped", 0, -10, 120, 0, 100},
      {"a short span grows around its middle", 30, 45, 55, 35, 30},
      {"a grown span near Min is clamped again", 30, 0, 4, 0, 30},
      {"a grown span near Max is clamped again", 30, 97, 100, 70, 30},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(300, 17, nbHideArrows | nbCanSelect);
    s->SetSelMin(c.SelMin);
    s->SetSelection(c.Start, c.End, true, 0);
    EXPECT_EQ(s->Position(), c.Position);
    EXPECT_EQ(s->SelLength(), c.Length);
    delete s;
  }
  // Without nbCanSelect the SelMin write is refused too: it reads back 0 after being set to 30.
  auto* plain = AddScroller(300, 17);
  plain->SetSelMin(30);
  plain->SetSelection(40, 60, false, 0);
  EXPECT_EQ(plain->SelMin(), 0) << "without nbCanSelect there is no selection";
  EXPECT_EQ(plain->SelLength(), 0);
}

// For the range 0..100, the zone is 300 on each side at 96 PPI and 600 at 192 PPI, so it scales
// with PPI. MoveMin and MoveMax keep the requested 0..100. Animation level 0 and an empty range
// both give no zone. With nbCanSelect, SelMin 30 raises Max from 10 to 30, while MoveMax stays at
// 10.
TEST_F(ScrollerModelTest, RangesWithTheAutomaticElasticZone) {
  struct TCase {
    const char* Title;
    int32_t Ppi, Animation;
    TNumBarOptions Options;
    double AMin, AMax, ASelMin;
    double Min, Max, MoveMin, MoveMax;
    bool Enabled;
  };
  const TCase cases[] = {
      {"300 pixels each side at 96 PPI", 96, 2, nbAutoElastic, 0, 100, 0, -300, 400, 0, 100, true},
      {"scaled at 192 PPI", 192, 2, nbAutoElastic, 0, 100, 0, -600, 700, 0, 100, true},
      {"no zone without animations", 96, 0, nbAutoElastic, 0, 100, 0, 0, 100, 0, 100, true},
      {"no zone on an empty range, which disables", 96, 2, nbAutoElastic, 5, 5, 0, 5, 5, 5, 5, false},
      {"one value more enables", 96, 2, 0, 5, 6, 0, 5, 6, 5, 6, true},
      {"Max makes room for SelMin", 96, 2, nbCanSelect, 0, 10, 30, 0, 30, 0, 10, true},
      {"SelMin is 0 without nbCanSelect", 96, 2, 0, 0, 10, 30, 0, 10, 0, 10, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    SetAnimationLevel(c.Animation);
    TDispMetrics metrics;
    // The canvas keeps a pointer to this local, so the scroller is deleted within the same
    // iteration, before metrics goes out of scope.
    SetPPI(metrics, c.Ppi, c.Ppi);
    auto* s = AddScroller(300, 17, nbHideArrows | c.Options);
    // Metrics are attached before SetRange, so the range is computed at this case's PPI.
    s->QuickCanvas()->Metrics = &metrics;
    s->SetRange(c.AMin, c.AMax, c.ASelMin);
    EXPECT_EQ(s->Min(), c.Min);
    EXPECT_EQ(s->Max(), c.Max);
    EXPECT_EQ(s->MoveMin(), c.MoveMin);
    EXPECT_EQ(s->MoveMax(), c.MoveMax);
    EXPECT_EQ(s->Enabled(), c.Enabled);
    delete s;
  }
  // Undoes the third case's level of 0 for the remaining checks; TearDown restores the same level.
  SetAnimationLevel(2);
}

// TNumBar always adds nbInteger and drops nbCanSelect: nbCanSelect | nbEndless reads back
// nbInteger | nbEndless, and 0 reads back nbInteger. The integer getters round the same way as
// positions, so a line size of 2.5 gives 2.
TEST_F(ScrollerModelTest, TheNumberBarIsWholeNumbersWithoutSelection) {
  auto* bar = AddScroller<TNumBar>(300, 17, nbCanSelect | nbEndless);
  EXPECT_EQ(bar->Options(), nbInteger | nbEndless);
  bar->SetOptions(0);
  EXPECT_EQ(bar->Options(), nbInteger);
  bar->SetIntMax(10);
  bar->SetPosition(4.5);
  EXPECT_EQ(bar->IntPosition(), 4) << "whole numbers, half to even";
  bar->SetLineSize(2.5);
  EXPECT_EQ(bar->IntLineSize(), 2);
  EXPECT_TRUE(bar->Enabled());
  bar->SetIntMax(0);
  EXPECT_FALSE(bar->Enabled()) << "enabled exactly when Max > Min";
}

// Traced on these cases, the knob starts at TrackStart - 1 and travels TrackLength + 2 -
// KnobLength pixels over Min..Max, with ties rounded to even. For example, (298 + 2 - 22) × 50 /
// 100 = 139. Then 278 × 89 / 556 = 44.5 gives 44, and × 91 / 556 = 45.5 gives 46. Pages without
// arrows: (185 + 2 - 22) × 0.5 = 82.5 gives 82. With one value per pixel the knob is 300 - 100 =
// 200 long, so position 30 sits at 30.
TEST_F(ScrollerModelTest, LayoutOfTrackAndKnob) {
  struct TCase {
    const char* Title;
    int32_t Width, Height;
    TNumBarOptions Options;
    double Max, Position, SelLength;
    int32_t TrackStart, TrackLength, KnobLength, KnobPos;
  };
  const TCase cases[] = {
      {"no arrows: the track inside one line, the minimum knob", 300, 17, nbHideArrows, 100, 50, 0, 1, 298, 22, 139},
      {"an offset of 44.5 rounds to 44", 300, 17, nbHideArrows, 556, 89, 0, 1, 298, 22, 44},
      {"and 45.5 to 46", 300, 17, nbHideArrows, 556, 91, 0, 1, 298, 22, 46},
      {"arrows take their width and a line", 300, 17, 0, 100, 0, 0, 24, 252, 22, 23},
      {"vertical", 17, 200, nbHideArrows, 100, 50, 0, 1, 198, 22, 89},
      {"page cells: the arrows share the rest", 300, 17, nbPages, 100, 0, 0, 57, 185, 22, 56},
      {"page cells without arrows", 300, 17, nbHideArrows | nbPages, 100, 50, 0, 1, 185, 22, 82},
      {"one value per pixel", 300, 17, nbHideArrows | nb1To1KnobWidth, 100, 30, 0, 1, 298, 200, 30},
      {"knob lengths snap to thirds", 300, 17, nbHideArrows | nbSnapKnobWidth, 10, 0, 0, 1, 298, 25, 0},
      {"a long range gets the computed knob", 300, 17, nbHideArrows, 5, 0, 0, 1, 298, 50, 0},
      {"the knob spans the selection", 300, 17, nbHideArrows | nbCanSelect, 100, 10, 20, 1, 298, 61, 30},
      {"reversed: no knob length", 300, 17, nbHideArrows | nbReversed, 100, 0, 0, 1, 298, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    auto* s = AddScroller(c.Width, c.Height, c.Options);
    s->SetPageSize(10);
    s->SetMax(c.Max);
    if (c.SelLength > 0)
      s->SetSelection(c.Position, c.Position + c.SelLength, false, 0);
    else
      s->SetPosition(c.Position);
    EXPECT_EQ(s->TrackStart(), c.TrackStart);
    EXPECT_EQ(s->TrackLength(), c.TrackLength);
    EXPECT_EQ(s->KnobLength(), c.KnobLength);
    EXPECT_EQ(s->KnobPos(), c.KnobPos);
    // The knob button is checked only when there is a knob; the reversed case has length 0.
    if (c.KnobLength > 0) {
      // This matches AddScroller, which makes a scroller vertical when it is taller than wide.
      const bool horizontal = c.Width > c.Height;
      EXPECT_EQ(horizontal ? s->Knob().Left() : s->Knob().Top(), c.KnobPos) << "the knob button is there";
      EXPECT_EQ(horizontal ? s->Knob().Width() : s->Knob().Height(), c.KnobLength);
    }
    delete s;
  }
}

// The hook asks for 1000 pixels but gets 300. Under the default nbHideArrows that is the 298-pixel
// track plus two lines. At a width of 10 the 22-pixel minimum knob no longer fits, so the knob and
// its button are both hidden.
TEST_F(ScrollerModelTest, KnobWidthHookAndVisibility) {
  auto* s = AddScroller(300, 17);
  struct THook {
    void Wider(void*, int32_t& Width) { Width = 1000; }
  } hook;
  s->OnSetKnobWidth = MakeEvent<&THook::Wider>(&hook);
  // The hook is attached after the scroller is built, so UpdateKnob is called to make it count.
  s->UpdateKnob();
  EXPECT_EQ(s->KnobLength(), 300) << "never longer than the track and two lines";
  EXPECT_TRUE(s->KnobVisible());
  s->SetBounds(ScrollerLeft, ScrollerTop, 10, 17);
  EXPECT_FALSE(s->KnobVisible()) << "the minimum knob does not fit";
  EXPECT_FALSE(s->Knob().Visible());
}

}  // namespace

namespace {

// Both classes are registered so that reading the form text can create them by class. With
// nbAutoElastic, SetRange(0, 1000, 20) widens Min..Max to -300..1300. SetMoveMax(800) then narrows
// only the move limit, and all of this has to survive the round trip.
TEST_F(ScrollerModelTest, FormTextReadsBackSelectionsAndTheElasticZone) {
  RegisterClass(TQuickScroller::StaticClassInfo());
  RegisterClass(TNumBar::StaticClassInfo());
  auto* s = AddScroller(300, 17, nbHideArrows | nbCanSelect | nbAutoElastic);
  s->SetName(u"Range");
  s->SetRange(0, 1000, 20);
  s->SetMoveMax(800);
  s->SetSelection(100, 250, false, 0);
  auto* bar = AddScroller<TNumBar>(300, 17, nbShowNumber);
  bar->SetName(u"Count");
  bar->SetBounds(ScrollerLeft, ScrollerTop + 30, 300, 17);
  bar->SetRange(-5, 60, 0);
  bar->SetPosition(12);
  const std::string written = WriteFormText(*Form);

  // The reading root takes the written form's name before the text is read into it.
  TQuickCustomControl second(nullptr);
  second.SetName(Form->Name());
  ReadFormTextFrom(second, written, "written");
  auto* range = dynamic_cast<TQuickScroller*>(second.FindComponent(u"Range"));
  auto* count = dynamic_cast<TNumBar*>(second.FindComponent(u"Count"));
  ASSERT_NE(range, nullptr);
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(range->Min(), -300);
  EXPECT_EQ(range->Max(), 1300);
  EXPECT_EQ(range->MoveMin(), 0);
  EXPECT_EQ(range->MoveMax(), 800);
  EXPECT_EQ(range->SelMin(), 20);
  EXPECT_EQ(range->Position(), 100);
  EXPECT_EQ(range->SelLength(), 150);
  EXPECT_EQ(count->IntPosition(), 12);
  EXPECT_EQ(count->IntMin(), -5);
  EXPECT_EQ(count->Options(), nbInteger | nbShowNumber);
  // Writing the read form again must give the same text, so the round trip neither loses nor adds
  // properties.
  EXPECT_EQ(WriteFormText(second), written);
}

}  // namespace
