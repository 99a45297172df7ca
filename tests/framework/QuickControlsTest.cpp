// The quick control base on a headless form: the flag word and the style, hot margins, the
// QuickFont, the disabled-look fade on the manual clock, paint opacity, hit tests, the
// context-menu memory, capture, dropped files, the content extent and destruction mid-fade.

#include <gtest/gtest.h>

#include <functional>

#include "QuickControlsTestSupport.h"
#include "framework/QuickTimers.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Screen.h"

namespace {

// What the form reader does at the end: Loaded through the component's public door.
void FinishLoading(TComponent& Component) { Component.Loaded(); }

// Each case builds a fresh control with no owner, so no setter carries over to the next case. It
// applies one setter sequence and then checks three things: the flag word, the canvas's copy of
// it, and the style bits. Every On bit must be set and every Off bit must be clear; an Off of 0
// makes that check pass trivially.
TEST_F(QuickFormTest, FlagSettersKeepStyleAndCanvasInStep) {
  // The Flags values are compared exactly, so a case must list the whole word a setter leaves, not
  // only the bit it touched.
  struct TCase {
    const char* Title;
    std::function<void(TQuickGraphicControl&)> Set;
    uint32_t Flags;
    TControlStyle On, Off;
  };
  const TCase cases[] = {
      {"defaults", [](TQuickGraphicControl&) {}, 1536, csOpaque, csQuickTransparent | csNoStdEvents},
      {"transparent", [](TQuickGraphicControl& C) { C.SetTransparent(true); }, 1536 | qcTransparent,
       csQuickTransparent, csOpaque},
      {"transparent and back",
       [](TQuickGraphicControl& C) {
         C.SetTransparent(true);
         C.SetTransparent(false);
       },
       1536, csOpaque, csQuickTransparent},
      {"not solid", [](TQuickGraphicControl& C) { C.SetSolid(false); }, qcTouchTarget, csNoStdEvents | csOpaque, 0},
      {"solid again",
       [](TQuickGraphicControl& C) {
         C.SetSolid(false);
         C.SetSolid(true);
       },
       1536, csOpaque, csNoStdEvents},
      {"no flicker", [](TQuickGraphicControl& C) { C.SetNoFlicker(true); }, 1536 | qcNoFlicker, csOpaque, 0},
      {"precise", [](TQuickGraphicControl& C) { C.SetPreciseHitTest(true); }, 1536 | qcPreciseHitTest, csOpaque, 0},
      {"no scroll", [](TQuickGraphicControl& C) { C.SetNoScroll(true); }, 1536 | qcNoScroll, csOpaque, 0},
      {"hot margins", [](TQuickGraphicControl& C) { C.SetHotMargins(true); }, 1536 | qcHotMargins, csOpaque, 0},
      {"word", [](TQuickGraphicControl& C) { C.SetQuickFlags(qcTransparent | qcClipRects); },
       qcTransparent | qcClipRects, csQuickTransparent, csOpaque},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TQuickGraphicControl control(nullptr);
    // Setters run on a control that has no parent and no window, so only the flag word, the canvas
    // and the style can change here.
    c.Set(control);
    EXPECT_EQ(control.QuickFlags(), c.Flags);
    // The canvas keeps its own Flags field, so a setter that changed only the control's word would
    // fail this check and not the one above.
    EXPECT_EQ(control.QuickCanvas()->Flags, c.Flags) << "the canvas reads a copy";
    // Masking with On and comparing to On requires all of those bits, not any one of them.
    EXPECT_EQ(control.ControlStyle() & c.On, c.On);
    EXPECT_EQ(control.ControlStyle() & c.Off, 0u);
  }
}

// On a windowed control, qcPaintRoot drives the window's clip-children style, and touch hit
// testing follows qcTouchTarget or csAcceptsControls.
TEST_F(QuickFormTest, WindowedFlagsReachCanvasAndWindowStyle) {
  auto* child = Add<TLoggedCustom>(u"W", 10, 10, 50, 40);
  // Reads the live window style on each call, so every check sees the style as it stands at that
  // moment.
  auto clipsChildren = [&] { return (WsGetWindowLongPtr(child->Handle(), WsGWL_STYLE) & WsWS_CLIPCHILDREN) != 0; };
  // A freshly added windowed control starts with qcSolid alone, unlike the graphic control's
  // default word in the test above.
  EXPECT_EQ(child->QuickFlags(), uint32_t{qcSolid});
  EXPECT_TRUE(child->ControlStyle() & csOpaque);
  EXPECT_TRUE(clipsChildren());
  EXPECT_FALSE(child->TouchHitTesting());

  // SetQuickFlags replaces the whole word, so qcSolid is gone after this call.
  child->SetQuickFlags(qcPaintRoot | qcTransparent | qcTouchTarget);
  EXPECT_EQ(child->QuickCanvas()->Flags, uint32_t{qcPaintRoot | qcTransparent | qcTouchTarget});
  EXPECT_FALSE(clipsChildren()) << "a paint root draws over its child windows";
  EXPECT_TRUE(child->TouchHitTesting());
  // Transparent swaps csOpaque for csQuickTransparent; the mask shows that exactly one of the two
  // is set.
  EXPECT_EQ(child->ControlStyle() & (csOpaque | csQuickTransparent), TControlStyle{csQuickTransparent});

  child->SetSolid(false);
  EXPECT_TRUE(child->ControlStyle() & csNoStdEvents);
  // Clearing the word brings clip-children back and ends touch hit testing, since neither
  // qcPaintRoot nor qcTouchTarget is left.
  child->SetQuickFlags(0);
  EXPECT_TRUE(clipsChildren());
  EXPECT_FALSE(child->TouchHitTesting());
  // A change of control style alone does not reach the window, so UpdateWindowStyle is called
  // before the check.
  child->SetControlStyle(child->ControlStyle() | csAcceptsControls);
  child->UpdateWindowStyle();
  EXPECT_TRUE(child->TouchHitTesting()) << "containers take part in touch hit testing";

  // A window made after the flags were set gets the style at creation.
  auto* late = new TQuickCustomControl(Form);
  // The flags are set while no window exists yet; SetParent lets Handle() create one, and the
  // style is applied at that point.
  late->SetQuickFlags(qcPaintRoot);
  late->SetParent(child);
  EXPECT_FALSE(WsGetWindowLongPtr(late->Handle(), WsGWL_STYLE) & WsWS_CLIPCHILDREN);
}

TEST_F(QuickFormTest, HotMarginsMakeTheClientRectangleAndScaleWithIt) {
  auto* control = Add<TLoggedGraphic>(u"G", 10, 10, 30, 20);
  // The bounds are 20 by 10 at 10,10; the margins below are read as left 2, top 3, right 4, bottom
  // 5.
  control->SetBounds(10, 10, 20, 10);
  control->Margins()->SetBounds(2, 3, 4, 5);
  EXPECT_EQ(control->ClientRect(), Rect(0, 0, 20, 10));
  control->SetHotMargins(true);
  // The hot client rectangle runs from minus the left and top margins to the width plus the right
  // margin and the height plus the bottom margin: -2,-3 to 20+4, 10+5.
  EXPECT_EQ(control->ClientRect(), Rect(-2, -3, 24, 15));
  // Scaling by 2/1 doubles the bounds to 40 by 20 and the margins to 4,6,8,10, which gives -4,-6
  // to 48,30.
  control->ChangeScale(2, 1);
  EXPECT_EQ(control->ClientRect(), Rect(-4, -6, 48, 30));
  control->Margins()->SetBounds(1, 1, 1, 1);
  // With margins of 1 on the 40 by 20 control, the rectangle becomes -1,-1 to 41,21.
  EXPECT_EQ(control->ClientRect(), Rect(-1, -1, 41, 21)) << "a change of margins is followed";
  // The hot area takes hits beyond the bounds (20, 20, 60, 40).
  Move(60, 40);
  Press(WsButtonLeft, true);
  Press(WsButtonLeft, false);
  // The press at the bottom-right corner arrives at local 40,20, inside the hot rectangle though
  // outside the bounds.
  EXPECT_EQ(Taken(), (TLog{"G down 40,20", "G click", "G up 40,20 shift 0"}));
}

TEST_F(QuickFormTest, QuickFontFollowsTheParentUntilSetAndScalesWithClamps) {
  auto* child = Add<TLoggedGraphic>(u"G", 10, 10, 30, 20);
  Form->QuickFont().SetHeight(20);
  // The returned font is not used; the call reads the child's font once before the parent changes.
  child->QuickFont();
  Form->QuickFont().SetHeight(22);
  EXPECT_EQ(child->QuickFont().Height(), 22) << "a following font copies the parent's change";
  EXPECT_TRUE(child->ParentFont());
  EXPECT_FALSE(child->QuickFontStored());
  // The form has no quick parent to follow, so its own font counts as stored.
  EXPECT_TRUE(Form->QuickFontStored()) << "the form has no quick parent";

  // Setting a property on the child's own font clears ParentFont, and the next parent change is no
  // longer copied.
  child->QuickFont().SetHeight(30);
  EXPECT_FALSE(child->ParentFont()) << "its own change stops the following";
  EXPECT_TRUE(child->QuickFontStored());
  Form->QuickFont().SetHeight(12);
  EXPECT_EQ(child->QuickFont().Height(), 30);

  struct TCase {
    float Height;
    int32_t M, D;
    float Expected;
  };
  // The four cases trace the scaling rule. 0.4 is clamped up to 1, and 900×2 is clamped down to
  // 1000. 30×3/2 gives 45. 30×−1/2 gives −15, which is reported as 15.
  for (TCase c : {TCase{0.4f, 1, 1, 1}, TCase{900, 2, 1, 1000}, TCase{30, 3, 2, 45}, TCase{30, -1, 2, 15}}) {
    SCOPED_TRACE(c.Height);
    TQuickGraphicControl control(nullptr);
    // The control stops following first, so the height set next is its own and is scaled.
    control.SetParentFont(false);
    control.QuickFont().SetHeight(c.Height);
    control.ChangeScale(c.M, c.D);
    EXPECT_EQ(control.QuickFont().Height(), c.Expected);
  }
  // A font that follows the parent's is not scaled on its own.
  TQuickGraphicControl following(nullptr);
  following.QuickFont().SetHeight(10);
  // Following is switched on after the height is set, and the scale then leaves the font at 10.
  following.SetParentFont(true);
  following.ChangeScale(2, 1);
  EXPECT_EQ(following.QuickFont().Height(), 10);
}

TEST_F(QuickFormTest, AfterLoadingAnUnnamedFontTakesTheOrdinaryFont) {
  auto* child = Add<TLoggedGraphic>(u"G", 10, 10, 30, 20);
  // While reading, changes to the quick font leave ParentFont set, as the next check shows.
  child->BeginReading();
  child->QuickFont().SetHeight(17);
  EXPECT_TRUE(child->ParentFont()) << "changes while loading keep the following";
  child->SetParentFont(false);
  child->Font()->SetName("Verdana");
  child->Font()->SetColor(0x123456);
  child->EndReading();
  // Loaded runs after EndReading, as a form reader would do; this is the moment the quick font
  // takes from the ordinary font.
  FinishLoading(*child);
  // The quick font had no name of its own, so it takes both the name and the colour of the
  // ordinary font.
  EXPECT_EQ(child->QuickFont().Name(), "Verdana");
  EXPECT_EQ(child->QuickFont().Color(), TColor{0x123456});

  // A named font without a colour takes only the colour.
  auto* named = Add<TLoggedGraphic>(u"N", 10, 40, 30, 20);
  named->BeginReading();
  named->SetParentFont(false);
  // Giving the quick font a name limits the copy at load time to the colour.
  named->QuickFont().Rename("tahoma");
  named->Font()->SetColor(0x0000FF);
  named->EndReading();
  FinishLoading(*named);
  EXPECT_EQ(named->QuickFont().Name(), "tahoma");
  EXPECT_EQ(named->QuickFont().Color(), TColor{0x0000FF});

  // A following control copies its quick parent's font after loading.
  Form->QuickFont().SetHeight(26);
  auto* follower = Add<TLoggedGraphic>(u"F", 50, 40, 30, 20);
  follower->BeginReading();
  follower->QuickFont();
  follower->EndReading();
  FinishLoading(*follower);
  EXPECT_EQ(follower->QuickFont().Height(), 26);
}

// ---- The fade, on the manual clock with a delivery every 16 ms.

class QuickFadeTest : public QuickFormTest {
 protected:
  void SetUp() override {
    QuickFormTest::SetUp();
    // Every fade test needs the animation timer; a null timer stops the fixture before any control
    // is added.
    ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
    // The 16 ms interval matches Tick's advance of the clock, so each Tick delivers one animation
    // step.
    SetAnimInterval(16);
    Control = Add<TLoggedGraphic>(u"G", 10, 10, 30, 20);
    // The form is shown without activation and pumped, so its controls count as visible; invisible
    // controls jump instead of fading.
    WsShowWindow(Form->Handle(), WsSW_SHOWNA);
    Pump();
  }
  void TearDown() override {
    // The form's teardown runs before the timer is released, so controls destroyed with the form
    // still find the timer to unregister from.
    QuickFormTest::TearDown();
    ReleaseAnimTimer();
  }
  static void Tick(int Count = 1) {
    for (int i = 0; i < Count; ++i) {
      // Advances the headless clock first, then pumps so the timer message that has fallen due is
      // handled.
      WinSysHeadlessAdvance(16);
      Pump();
    }
  }
  static bool Registered(void* Object) {
    // Removing answers whether there was something to remove.
    return AnimTimer()->RemoveObjectCallbacks(Object);
  }
  TLoggedGraphic* Control = nullptr;
};

TEST_F(QuickFadeTest, SwitchingOnFadesToExactlyOneHundred) {
  // The first step runs at once with nothing elapsed, so the level stays 256 until the first tick.
  Control->SetShowDisabled(true);
  EXPECT_EQ(Control->PaintAlpha(), 256) << "the call-now step has nothing elapsed";
  std::vector<int32_t> alphas;
  for (int i = 0; i < 4; ++i) {
    Tick();
    alphas.push_back(Control->PaintAlpha());
  }
  // The steps shrink as the level nears 100: 18, 16, 14, 13.
  EXPECT_EQ(alphas, (std::vector<int32_t>{238, 222, 208, 195}));
  EXPECT_TRUE(Control->ShowDisabled());
  Tick(37);
  EXPECT_EQ(Control->PaintAlpha(), 101) << "tick 41";
  Tick();
  // The 42nd tick lands on exactly 100, not on a value near it.
  EXPECT_EQ(Control->PaintAlpha(), 100) << "tick 42 ends the fade";
  EXPECT_FALSE(Registered(Control)) << "the finished fade unregistered itself";
}

TEST_F(QuickFadeTest, SwitchingOffReturnsToExactly256AndReversesWithoutAJump) {
  Control->SetShowDisabled(true);
  Tick(42);
  Control->SetShowDisabled(false);
  // The way back from 100 to 256 takes 21 ticks: 20 bring it to 255 and the 21st ends it at 256.
  Tick(20);
  EXPECT_EQ(Control->PaintAlpha(), 255) << "tick 20";
  Tick();
  EXPECT_EQ(Control->PaintAlpha(), 256) << "tick 21";
  EXPECT_FALSE(Registered(Control));

  Control->SetShowDisabled(true);
  Tick(4);
  // Starting again from 256, four ticks give 195, the same as in the test above.
  EXPECT_EQ(Control->PaintAlpha(), 195);
  Control->SetShowDisabled(false);
  // Switching off does not change the level by itself; the reverse fade begins at the current 195.
  EXPECT_EQ(Control->PaintAlpha(), 195) << "reversing starts where the fade stood";
  Tick();
  EXPECT_GT(Control->PaintAlpha(), 195);
  // One tick back ends between 195 and 222, so the fade does not jump to a level it passed
  // earlier.
  EXPECT_LT(Control->PaintAlpha(), 222) << "the way back is taken from the current level";
  Control->SetShowDisabled(true);
  const int32_t before = Control->PaintAlpha();
  Tick();
  // Reversing again at once moves the level down from wherever it stood.
  EXPECT_LT(Control->PaintAlpha(), before);
}

// The first step of a fade comes at once with nothing elapsed: switched back before the next
// tick, the look stays as it was.
TEST_F(QuickFadeTest, SwitchedBackBeforeTheFirstTickTheLookStaysAsItWas) {
  struct TCase {
    const char* Title;
    bool Shown;
    int32_t Alpha;
  };
  // Each direction is checked on a graphic and a windowed control. A case ends at 256 when the
  // look ends switched off and at 100 when it ends switched on.
  for (const TCase& c : {TCase{"on and off again", false, 256}, TCase{"off and on again", true, 100}}) {
    SCOPED_TRACE(c.Title);
    auto* window = Add<TLoggedCustom>(u"W", 10, 40, 30, 20);
    // The first pass sets the value without ticking. The second sets the same value again, which
    // does nothing, and then ticks 42 times so any fade started in the first pass finishes.
    for (bool settled : {false, true}) {
      Control->SetShowDisabled(c.Shown);
      window->SetShowDisabled(c.Shown);
      if (settled) Tick(42);
    }
    // Switching away and back with no tick in between: the immediate step had nothing elapsed, so
    // the level never moved.
    Control->SetShowDisabled(!c.Shown);
    Control->SetShowDisabled(c.Shown);
    window->SetShowDisabled(!c.Shown);
    window->SetShowDisabled(c.Shown);
    EXPECT_EQ(Control->ShowDisabled(), c.Shown);
    // Sixty ticks are more than either fade needs, so any fade still running would have ended.
    Tick(60);
    EXPECT_EQ(Control->PaintAlpha(), c.Alpha);
    EXPECT_EQ(window->PaintAlpha(), c.Alpha);
    EXPECT_FALSE(Registered(Control));
    EXPECT_FALSE(Registered(window));
    // Each case adds a new window at the same place, so the window from this case is deleted here.
    delete window;
  }
}

TEST_F(QuickFadeTest, SettingTheReportedValueDoesNothing) {
  // The control already reports false, so this call registers nothing and the level stays 256.
  Control->SetShowDisabled(false);
  EXPECT_FALSE(Registered(Control));
  EXPECT_EQ(Control->PaintAlpha(), 256);
  Control->SetShowDisabled(true);
  Tick(2);
  const int32_t alpha = Control->PaintAlpha();
  // Repeating true in the middle of the fade neither restarts it nor moves the level.
  Control->SetShowDisabled(true);
  EXPECT_EQ(Control->PaintAlpha(), alpha);
  // This question also removes the fade's callbacks, which is harmless because the test ends here.
  EXPECT_TRUE(Registered(Control)) << "the running fade stays registered";
}

TEST_F(QuickFadeTest, ControlsThatCannotAnimateJumpAndUnregister) {
  struct TCase {
    const char* Title;
    std::function<void(QuickFadeTest&, TQuickGraphicControl&)> Make;
  };
  // A parent with a window that is made and then hidden, for the last case.
  auto* hiddenParent = new TQuickCustomControl(Form);
  hiddenParent->SetBounds(0, 50, 100, 40);
  hiddenParent->SetParent(Form);
  hiddenParent->Hide();
  // This parent has no owner and stays windowless while it serves as a parent.
  TQuickWinControl windowless(nullptr);  // a parent without a window
  const TCase cases[] = {
      {"loading", [](QuickFadeTest&, TQuickGraphicControl& C) { C.BeginReading(); }},
      {"no parent", [](QuickFadeTest&, TQuickGraphicControl& C) { C.SetParent(nullptr); }},
      {"invisible", [](QuickFadeTest&, TQuickGraphicControl& C) { C.Hide(); }},
      {"parent without window", [&](QuickFadeTest&, TQuickGraphicControl& C) { C.SetParent(&windowless); }},
      {"hidden parent window", [&](QuickFadeTest&, TQuickGraphicControl& C) { C.SetParent(hiddenParent); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TQuickGraphicControl control(nullptr);
    control.SetBounds(0, 0, 10, 10);
    control.SetParent(Form);
    // One tick proves a fade is really under way before the state changes.
    control.SetShowDisabled(true);  // a fade that runs …
    Tick();
    ASSERT_LT(control.PaintAlpha(), 256);
    // Puts the control in a state in which it cannot animate, while the fade is still registered.
    c.Make(*this, control);
    control.SetShowDisabled(false);  // … and is cut short
    // Switching off in that state jumps straight to 256 and drops the running fade's registration.
    EXPECT_EQ(control.PaintAlpha(), 256);
    EXPECT_FALSE(Registered(&control));
    control.SetShowDisabled(true);
    // Switching on in that state jumps straight to 100 without registering.
    EXPECT_EQ(control.PaintAlpha(), 100);
    EXPECT_FALSE(Registered(&control));
    // Detaches the control, which lives on the stack, before it goes out of scope at the end of
    // the iteration.
    control.SetParent(nullptr);
  }
}

TEST_F(QuickFadeTest, WindowedControlsFadeOnTheirOwnState) {
  auto* window = Add<TLoggedCustom>(u"W", 10, 40, 30, 20);
  window->SetShowDisabled(true);
  Tick(4);
  // A windowed control follows the same curve as a graphic one: 195 after four ticks and 100 after
  // 42 in all.
  EXPECT_EQ(window->PaintAlpha(), 195);
  Tick(38);
  EXPECT_EQ(window->PaintAlpha(), 100);
}

TEST_F(QuickFadeTest, DestructionMidFadeRemovesTheRegistration) {
  auto* window = Add<TLoggedCustom>(u"W", 10, 40, 30, 20);
  Control->SetShowDisabled(true);
  window->SetShowDisabled(true);
  Tick(2);
  // The addresses are kept before deletion; they are only used as keys for the registration
  // question.
  void* controlAddress = Control;
  void* windowAddress = window;
  delete Control;
  delete window;
  EXPECT_FALSE(Registered(controlAddress));
  EXPECT_FALSE(Registered(windowAddress));
  // If a registration had survived, these ticks would call into the freed controls.
  Tick(3);  // nothing calls the freed controls (the sanitizer run would see it)
}

TEST_F(QuickFormTest, PaintAlphaInvalidatesTheOutsideRectangleOnChangeOnly) {
  auto* control = Add<TLoggedGraphic>(u"G", 10, 20, 30, 15);
  WsShowWindow(Form->Handle(), WsSW_SHOWNA);
  Pump();
  // 256 is already the current value, so nothing is invalidated.
  control->SetPaintAlpha(256);
  EXPECT_EQ(UpdateRect(Form), TRect{}) << "the same value does nothing";
  control->SetPaintAlpha(128);
  // The control's rectangle in form coordinates: 10,20 plus 30 by 15 gives 10,20 to 40,35.
  EXPECT_EQ(UpdateRect(Form), Rect(10, 20, 40, 35));
}

// ---- Hit tests, context menu, capture

TEST_F(QuickFormTest, ControlsWithoutSolidLetTheClickThrough) {
  auto* control = Add<TLoggedGraphic>(u"G", 10, 10, 30, 20);
  auto* window = Add<TLoggedCustom>(u"W", 60, 10, 30, 20);
  WsShowWindow(Form->Handle(), WsSW_SHOWNA);
  Pump();
  // Each click returns the entries logged for it; positions are in the coordinates of whichever
  // control took the click.
  auto click = [&](int32_t X, int32_t Y) {
    Move(X, Y);
    Press(WsButtonLeft, true);
    Press(WsButtonLeft, false);
    return Taken();
  };
  EXPECT_EQ(click(15, 15), (TLog{"G down 5,5", "G click", "G up 5,5 shift 0"}));
  EXPECT_EQ(click(65, 15), (TLog{"W down 5,5", "W click", "W up 5,5 shift 0"}));
  control->SetSolid(false);
  window->SetSolid(false);
  // A control that is not solid answers HT_NOWHERE to the hit test, even at a point inside it.
  EXPECT_EQ(control->Perform(CM_HITTEST, 0, WsMAKELPARAM(5, 5)), WsHT_NOWHERE);
  // The form logs the click in its own coordinates, 15,15.
  EXPECT_EQ(click(15, 15), (TLog{"Form down 15,15", "Form click", "Form up 15,15 shift 0"}));
  EXPECT_EQ(click(65, 15), (TLog{"Form down 65,15", "Form click", "Form up 65,15 shift 0"}))
      << "the window answers transparent and the form beneath takes the click";
}

class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  // Counts each popup and still shows the menu through the base class.
  void Popup(int32_t X, int32_t Y) override {
    ++Shown;
    TPopupMenu::Popup(X, Y);
  }
  int Shown = 0;
};

TEST_F(QuickFormTest, OnlyTheControlThatTookTheRightPressShowsItsMenu) {
  auto* a = Add<TLoggedGraphic>(u"A", 10, 10, 30, 20);
  auto* b = Add<TLoggedGraphic>(u"B", 60, 10, 30, 20);
  TRecordingMenu menuA(nullptr), menuB(nullptr);
  a->SetPopupMenu(&menuA);
  b->SetPopupMenu(&menuB);
  // Only A is a touch control; B keeps its ordinary style for the last case.
  a->SetControlStyle(a->ControlStyle() | csTouch);
  WsShowWindow(Form->Handle(), WsSW_SHOWNA);
  Pump();
  auto rightPress = [&](int32_t X, uintptr_t Extra) {
    // The extra info is set only for this press and reset to 0 afterwards, so later input carries
    // none.
    WinSysHeadlessSetExtraInfo(Extra);
    Move(X, 15);
    Press(WsButtonRight, true);
    Press(WsButtonRight, false);
    Pump();
    WinSysHeadlessSetExtraInfo(0);
  };
  auto contextMenuAt = [&](int32_t X) {
    // The point is sent in screen coordinates; the form's client origin sits at 100,100, so the
    // point means X,15 in the form.
    return WsSendMessage(Form->Handle(), WsWM_CONTEXTMENU, reinterpret_cast<WsWPARAM>(Form->Handle()),
                         WsMAKELPARAM(100 + X, 115));
  };
  struct TCase {
    const char* Title;
    int32_t PressX;
    uintptr_t Extra;
    TControl* Remembered;
  };
  // A null Remembered means that the press leaves the memory unchanged, so B, remembered just
  // before, is still expected.
  const TCase cases[] = {
      {"mouse on A", 15, 0, a},
      {"touch on the csTouch control A", 15, 0xFF515780, nullptr},
      {"pen (no touch bit) on A", 15, 0xFF515700, a},
      {"touch bit without the signature", 15, 0x80, a},
      {"touch on B, not csTouch", 65, 0xFF515780, b},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Remembering B before each case keeps a case that remembers nothing from showing A left over
    // from an earlier case.
    rightPress(65, 0);  // B is remembered before each case
    rightPress(c.PressX, c.Extra);
    EXPECT_EQ(ContextMenuControl(), c.Remembered ? c.Remembered : b);
  }
  // The signature check is also tested directly on two more values.
  EXPECT_TRUE(IsTouchSignature(0xFF5157FF));
  EXPECT_FALSE(IsTouchSignature(0xFF515800 | 0x80));

  rightPress(15, 0);
  menuA.Shown = menuB.Shown = 0;
  // The point is over B, but A is remembered from the press just made; the message is answered as
  // handled and B's menu stays closed.
  EXPECT_EQ(contextMenuAt(65), 1) << "B answers handled …";
  EXPECT_EQ(menuB.Shown, 0) << "… and shows nothing";
  EXPECT_EQ(contextMenuAt(15), 1);
  EXPECT_EQ(menuA.Shown, 1);
  delete a;
  // Deleting the remembered control clears the memory, so no stale pointer is left behind.
  EXPECT_EQ(ContextMenuControl(), nullptr) << "a freed control is forgotten";
}

TEST_F(QuickFormTest, CaptureGoesThroughOneSlot) {
  auto* a = Add<TLoggedGraphic>(u"A", 10, 10, 30, 20);
  auto* b = Add<TLoggedGraphic>(u"B", 60, 10, 30, 20);
  // A graphic control has no window, so the platform capture goes to the form's window while the
  // slot names A.
  CaptureMouse(a);
  EXPECT_EQ(MouseCaptureControl(), a);
  EXPECT_EQ(Form->CaptureControl(), a);
  EXPECT_EQ(WsGetCapture(), Form->Handle());
  // A release from a control that does not hold the capture is ignored.
  ReleaseMouse(b);
  EXPECT_EQ(Form->CaptureControl(), a) << "B cannot release A's capture";
  ReleaseMouse(a);
  EXPECT_EQ(Form->CaptureControl(), nullptr);
  EXPECT_EQ(MouseCaptureControl(), nullptr);
  EXPECT_EQ(WsGetCapture(), nullptr);
}

TEST_F(QuickFormTest, ANewCursorShowsAtOnceUnderThePointerUnlessAnotherHoldsTheCapture) {
  auto* a = Add<TLoggedGraphic>(u"A", 10, 10, 30, 20);
  auto* b = Add<TLoggedGraphic>(u"B", 60, 10, 30, 20);
  // The pointer at 20,20 lies over A (10,10 to 40,30) and not over B.
  Move(20, 20);
  Pump();
  struct TCase {
    const char* Title;
    TControl* Changed;
    TControl* Capturing;
    TCursor Shown;
  };
  const TCase cases[] = {
      {"the control under the pointer", a, nullptr, crHandPoint},
      {"a control the pointer is not over", b, nullptr, crDefault},
      {"while another control holds the capture", a, b, crDefault},
      {"while it holds the capture itself", a, a, crHandPoint},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Both cursors and the shown cursor are reset for each case, so one case's cursor cannot leak
    // into the next.
    a->SetCursor(crDefault);
    b->SetCursor(crDefault);
    WsSetCursor(Screen().Cursors(crDefault));
    // The first two cases pass a null Capturing to both capture calls.
    CaptureMouse(c.Capturing);
    c.Changed->SetCursor(crHandPoint);
    // The new cursor shows only when the changed control is under the pointer and no other control
    // holds the capture.
    EXPECT_EQ(WsGetCursor(), Screen().Cursors(c.Shown));
    ReleaseMouse(c.Capturing);
  }
}

TEST_F(QuickFormTest, AWindowLosingACaptureItDidNotTakeThroughTheSlotHearsARelease) {
  auto* w = Add<TLoggedCustom>(u"W", 10, 10, 30, 20);
  auto* v = Add<TLoggedCustom>(u"V", 60, 10, 30, 20);
  auto pressOnW = [&] {
    Move(15, 15);
    Press(WsButtonLeft, true);
    return Taken();
  };
  // Shift is held for the whole first part, to show that the synthetic release carries no
  // modifier.
  WinSysHeadlessSetModifiers(WsMK_SHIFT);
  EXPECT_EQ(pressOnW(), TLog{"W down 5,5"});
  // The press took the capture on W's own window, without going through the slot.
  ASSERT_EQ(WsGetCapture(), w->Handle()) << "the press captured through the layer, not the slot";
  WsSetCapture(v->Handle());
  // Losing that capture gives W a release at -1,-1 with no modifier keys.
  EXPECT_EQ(Taken(), TLog{"W up -1,-1 shift 0"}) << "no modifier keys, whatever is held";
  Press(WsButtonLeft, false);
  // Discards whatever the button release logged, so the next part starts from an empty log.
  Taken();

  pressOnW();
  // This time the slot holds W, so losing the window capture is not turned into a release.
  CaptureMouse(w);
  WsSetCapture(v->Handle());
  EXPECT_EQ(Taken(), TLog{}) << "the remembered control hears nothing";
  Press(WsButtonLeft, false);
  Taken();
  // The slot is emptied and the modifiers cleared, so the plain click below is unaffected.
  ReleaseMouse(w);
  WinSysHeadlessSetModifiers(0);

  // A plain click ends with one release only: the window let go itself.
  Move(15, 15);
  Press(WsButtonLeft, true);
  Press(WsButtonLeft, false);
  // After a plain click the window has let the capture go itself, so only the normal release
  // appears.
  EXPECT_EQ(Taken(), (TLog{"W down 5,5", "W click", "W up 5,5 shift 0"}));
}

// ---- Drops

TEST_F(QuickFormTest, DroppedFilesReachTheHandlerCutTo259Characters) {
  struct TDrops {
    std::vector<std::pair<TFileList, TPoint>> Calls;
    // Records each call's files and point for the checks below.
    void Dropped(const TFileList& Files, TPoint Point) { Calls.push_back({Files, Point}); }
  } drops;
  auto* target = new TExtraQuickCustomControl(Form);
  target->SetBounds(10, 10, 80, 60);
  target->SetParent(Form);
  // A new control of this class starts with full fill alpha.
  EXPECT_EQ(target->FillAlpha(), 256);
  WsShowWindow(Form->Handle(), WsSW_SHOWNA);
  Pump();
  // Counts the drop-finished records in the headless record list.
  auto finishedDrops = [] {
    int finished = 0;
    for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i) {
      WsRECORD record{};
      WinSysHeadlessRecordAt(i, &record);
      finished += record.kind == WsRecordDropFinished;
    }
    return finished;
  };
  // Paths is taken by value and lives until the call returns, so the raw pointers stay valid
  // during the drop.
  auto drop = [&](std::vector<std::string> Paths) {
    std::vector<const char*> pointers;
    for (const std::string& path : Paths) pointers.push_back(path.c_str());
    // Screen 120,130 is form 20,30, which is 10,20 inside a target placed at 10,10.
    return WinSysHeadlessDropFiles(100 + 20, 100 + 30, pointers.data(), static_cast<uint32_t>(pointers.size()));
  };
  EXPECT_FALSE(drop({"/a"})) << "not a drop target without a handler";

  target->SetOnDropFiles(MakeEvent<&TDrops::Dropped>(&drops));
  // Clears older records, so only the drops below are counted.
  WinSysHeadlessRecordClear();
  // The path is 300 characters long: the slash plus 299 letters.
  const std::string longPath = "/" + std::string(299, 'x');
  // The backend injects no empty drop; an empty one is a handle that answers no files.
  EXPECT_EQ(target->Perform(WsWM_DROPFILES, 0, 0), 0);
  ASSERT_TRUE(drop({"/one"}));
  ASSERT_TRUE(drop({"/one", longPath}));
  Pump();
  EXPECT_EQ(finishedDrops(), 2) << "every drop is finished";
  ASSERT_EQ(drops.Calls.size(), 2u) << "zero files call no handler";
  EXPECT_EQ(drops.Calls[0].first, TFileList{u"/one"});
  EXPECT_EQ(drops.Calls[0].second, (TPoint{10, 20}));
  ASSERT_EQ(drops.Calls[1].first.size(), 2u);
  // The long path arrives cut to 259 characters: the slash plus 258 letters.
  EXPECT_EQ(drops.Calls[1].first[1], std::u16string(u"/") + std::u16string(258, u'x'));

  // An empty handler makes the control stop accepting drops.
  target->SetOnDropFiles({});
  EXPECT_FALSE(drop({"/a"})) << "clearing the handler ends the drop target";
}

TEST_F(QuickFormTest, ContentExtentLeavesOutNoScrollChildren) {
  // With no children, the extent is the empty marker: MaxInt for left and top, 0 for right and
  // bottom.
  EXPECT_EQ(Form->ContentExtent(), Rect(MaxInt, MaxInt, 0, 0));
  EXPECT_EQ(Form->GetBackColor(), TColor{0xFF000000});
  auto* a = Add<TLoggedGraphic>(u"A", 10, 10, 30, 20);
  auto* fixed = Add<TLoggedGraphic>(u"F", 150, 70, 30, 20);
  auto* w = Add<TLoggedCustom>(u"W", 20, 50, 30, 20);
  fixed->SetNoScroll(true);
  // A (10,10 to 40,30) and W (20,50 to 50,70) give 10,10 to 50,70; F is left out because it does
  // not scroll.
  EXPECT_EQ(Form->ContentExtent(), Rect(10, 10, 50, 70));
  w->SetNoScroll(true);
  a->Hide();
  // Hidden children are left out too; with W and F not scrolling and A hidden, the extent is empty
  // again.
  EXPECT_EQ(Form->ContentExtent(), Rect(MaxInt, MaxInt, 0, 0));
}

// A change of a parent's tablet options reaches its children and their children: one whose
// options (its own or the parent's it follows) let flicks fall back to keys takes no interactive
// gesture any more and passes none on; any other keeps its gestures.
TEST_F(QuickFormTest, FlickKeysFromTheParentClearAChildsGestures) {
  // Flick carries the flick-fallback-keys bit that triggers the clearing; press-and-hold alone
  // does not.
  constexpr uint32_t Flick = toPressAndHold | toFlickFallbackKeys;
  constexpr uint32_t Gestures = igZoom | igPan, Options = igoParentPassthrough | igoPanInertia;
  struct TCase {
    const char* Name;
    bool Windowed;         // the grandchild
    // A value of -1 means that no options of its own are set, so the grandchild follows its
    // parent.
    int64_t OwnOptions;    // the grandchild's own tablet options; -1: it follows its parent's
    uint32_t FormOptions;  // what the form's options become
    bool ChildCleared, GrandchildCleared;
  };
  const TCase cases[] = {
      {"windowless, following flick keys", false, -1, Flick, true, true},
      {"windowed, following flick keys", true, -1, Flick, true, true},
      {"windowless, no flick keys", false, -1, 0, false, false},
      {"windowed, no flick keys", true, -1, 0, false, false},
      {"windowless with flick keys of its own", false, Flick, 0, false, true},
      {"windowed with flick keys of its own", true, Flick, 0, false, true},
      {"windowless with its own options, without flick keys", false, toPressAndHold, Flick, true, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The form is reset to options without flick keys before the child is added, so each case
    // starts from the same state.
    Form->SetTabletOptions(toPressAndHold);
    auto* child = Add<TLoggedCustom>(u"C", 10, 10, 100, 60);
    TControl* grandchild = c.Windowed ? static_cast<TControl*>(Add<TLoggedCustom>(u"G", 5, 5, 20, 20, child))
                                      : Add<TLoggedGraphic>(u"G", 5, 5, 20, 20, child);
    for (TControl* control : {static_cast<TControl*>(child), grandchild}) {
      control->Touch().InteractiveGestures = Gestures;
      control->Touch().InteractiveGestureOptions = Options;
    }
    // The grandchild's own options are set before the form changes, so the change that follows
    // reaches a child that no longer follows.
    if (c.OwnOptions >= 0) grandchild->SetTabletOptions(uint32_t(c.OwnOptions));
    // The form's change travels down to the child and, where it follows, to the grandchild,
    // clearing gestures wherever the effective options contain the fallback keys.
    Form->SetTabletOptions(c.FormOptions);
    EXPECT_EQ(child->Touch().TabletOptions, c.FormOptions) << "the child follows the form";
    EXPECT_EQ(grandchild->Touch().TabletOptions, c.OwnOptions >= 0 ? uint32_t(c.OwnOptions) : c.FormOptions);
    EXPECT_EQ(child->Touch().InteractiveGestures, c.ChildCleared ? 0u : Gestures);
    // A cleared control keeps only igoPanInertia, so it also stops passing gestures on to its
    // parent.
    EXPECT_EQ(child->Touch().InteractiveGestureOptions, c.ChildCleared ? uint32_t{igoPanInertia} : Options);
    EXPECT_EQ(grandchild->Touch().InteractiveGestures, c.GrandchildCleared ? 0u : Gestures);
    EXPECT_EQ(grandchild->Touch().InteractiveGestureOptions, c.GrandchildCleared ? uint32_t{igoPanInertia} : Options);
    // Each case builds a fresh child and grandchild, and the child is deleted here before the next
    // case.
    delete child;
  }
}

}  // namespace
