// Buttons: presses, moves, releases and the accelerator under each option; the popup menu; the
// highlight frame by frame; resets, disabling and precise hit tests.

#include "ButtonTestSupport.h"
#include "tests/framework/QuickControlsTestSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// ---- Presses, moves, releases and keys

struct TExpect {
  // The expected state after one step: shown down, the press state, the running click and release
  // counts, and whether the button holds the mouse capture.
  bool Down;
  int32_t PressState, Clicks, Releases;
  bool Captured;
};

// Options and Options2 are the button's two option sets, applied before the steps run.
struct TScenario {
  const char* Title;
  TTransBtnOptions Options;
  TTransBtnOptions2 Options2;
  // P press inside, O move outside, I move inside, R release, K the accelerator key.
  const char* Steps;
  // Read with at(), so a list shorter than Steps throws instead of reading past its end.
  std::vector<TExpect> After;  // one per step
};

// For example, "POIR" presses inside (down, captured), moves out (shown up, still captured), moves
// back (down again) and releases (one click, one release, press state 2, capture gone). In these
// tables the press state is 0 during a press and 2 after it, and a toggle that is already down
// shows 1 at its next press.
TEST_F(ButtonTest, PressMoveReleaseAndKeysUnderEachOption) {
  const TScenario scenarios[] = {
      {"a push button clicks when released over itself", 0, 0, "POIR",
       {{true, 0, 0, 0, true}, {false, 0, 0, 0, true}, {true, 0, 0, 0, true}, {false, 2, 1, 1, false}}},
      {"released outside it does not click", 0, 0, "POR",
       {{true, 0, 0, 0, true}, {false, 0, 0, 0, true}, {false, 2, 0, 1, false}}},
      {"a toggle keeps its new state", 0, tbStayDown, "PRPR",
       {{true, 0, 0, 0, true}, {true, 2, 1, 1, false}, {false, 1, 1, 1, true}, {false, 2, 2, 2, false}}},
      {"a toggle left while pressed shows and keeps its old state", 0, tbStayDown, "POR",
       {{true, 0, 0, 0, true}, {false, 0, 0, 0, true}, {false, 2, 0, 1, false}}},
      {"a direct click fires at the press", tbDirectClick, 0, "PR",
       {{true, 0, 1, 0, true}, {false, 2, 1, 1, false}}},
      {"a direct-click toggle completes its press at once", tbDirectClick, tbStayDown, "PRPR",
       {{true, 2, 1, 0, true}, {true, 2, 1, 1, false}, {false, 2, 2, 1, true}, {false, 2, 2, 2, false}}},
      {"no release: a button that is down ignores presses", tbNoRelease, tbStayDown, "PRPR",
       {{true, 0, 0, 0, true}, {true, 2, 1, 1, false}, {true, 2, 1, 1, false}, {true, 2, 1, 2, false}}},
      {"no lost focus: moves do not change the shown state, but a release outside does not click",
       tbNoLostFocus, 0, "POIR",
       {{true, 0, 0, 0, true}, {true, 0, 0, 0, true}, {true, 0, 0, 0, true}, {false, 2, 1, 1, false}}},
      {"no lost focus, released outside", tbNoLostFocus, 0, "POR",
       {{true, 0, 0, 0, true}, {true, 0, 0, 0, true}, {false, 2, 0, 1, false}}},
      {"on over: a release leaves it down", tbOnOver, 0, "PR", {{true, 0, 0, 0, true}, {true, 2, 1, 1, false}}},
      {"the accelerator clicks a push button", 0, 0, "K", {{false, 2, 1, 0, false}}},
      {"the accelerator toggles a toggle", 0, tbStayDown, "KK", {{true, 2, 1, 0, false}, {false, 2, 2, 0, false}}},
  };
  for (const TScenario& s : scenarios) {
    SCOPED_TRACE(s.Title);
    // Each scenario starts from a new button with the fixture's counters at zero, so no state
    // carries over from the previous one.
    delete Button;
    Clicks = Releases = 0;
    Button = NewButton(Form);
    Button->SetOptions(s.Options);
    Button->SetOptions2(s.Options2);
    // The accelerator is 'B', which the K steps send.
    Button->SetAccelKey('B');
    // The pointer starts at the button's centre, so the first P lands inside.
    MoveTo(BtnWidth / 2, BtnHeight / 2);
    for (size_t i = 0; s.Steps[i]; ++i) {
      SCOPED_TRACE(std::string("after step ") + std::to_string(i + 1) + " " + s.Steps[i]);
      switch (s.Steps[i]) {
        case 'P': Press(WsButtonLeft, true); break;
        case 'R': Press(WsButtonLeft, false); break;
        // 30 pixels past the right edge, outside the button.
        case 'O': MoveTo(BtnWidth + 30, BtnHeight / 2); break;
        case 'I': MoveTo(BtnWidth / 2, BtnHeight / 2); break;
        case 'K': Key('B'); break;
        // FAIL() ends the test at once, so an unknown step letter stops the test instead of
        // checking a state it did not set up.
        default: FAIL() << "unknown step";
      }
      const TExpect& e = s.After.at(i);
      EXPECT_EQ(Button->Down(), e.Down);
      EXPECT_EQ(Button->Value(), e.Down ? 1 : 0);
      EXPECT_EQ(Button->PressState(), e.PressState);
      EXPECT_EQ(Clicks, e.Clicks);
      EXPECT_EQ(Releases, e.Releases);
      EXPECT_EQ(Captured(), e.Captured);
    }
    // The extra release makes sure no button is left held before the next scenario deletes this
    // one; in scenarios that already released it changes nothing.
    Press(WsButtonLeft, false);
  }
}

TEST_F(ButtonTest, FocusParentFocusesTheParentAtThePress) {
  // The button is placed in a panel, so the parent that tbFocusParent focuses is the panel and not
  // the form.
  auto* panel = new TQuickCustomControl(Form);
  panel->SetBounds(0, 0, 300, 150);
  panel->SetParent(Form);
  delete Button;
  Button = NewButton(panel);
  Button->SetOptions(tbFocusParent);
  // The form takes the focus first, so only the press can have moved the focus to the panel.
  WsSetFocus(Form->Handle());
  Pump();
  ASSERT_FALSE(panel->Focused());
  MoveTo(10, 10);
  Press(WsButtonLeft, true);
  EXPECT_TRUE(panel->Focused());
  EXPECT_TRUE(Button->Down());
  Press(WsButtonLeft, false);
  // Focusing the parent does not stop the click.
  EXPECT_EQ(Clicks, 1);
}

TEST_F(ButtonTest, HoverFollowsThePointerWhileEnabled) {
  MoveTo(5, 5);
  EXPECT_TRUE(Button->Hover());
  // x = −5 is left of the button, so hover ends; once the button is disabled, even a move inside
  // does not set hover.
  MoveTo(-5, 5);
  EXPECT_FALSE(Button->Hover());
  Button->SetEnabled(false);
  MoveTo(5, 5);
  EXPECT_FALSE(Button->Hover());
}

// ---- The popup menu

class TRecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  // A snapshot taken as the menu opens: the point and alignment it was given, its minimum width,
  // its item painter and whether the button was shown down while it opened.
  struct TOpening {
    TPoint Point;
    TPopupAlign Align;
    int32_t MinWidth;
    TComponent* ItemPainter;
    bool ButtonDown;
  };
  // The base popup runs first and the state is recorded afterwards; a popup component that is not
  // a button records ButtonDown as false.
  void Popup(int32_t X, int32_t Y) override {
    TPopupMenu::Popup(X, Y);
    const auto* button = dynamic_cast<const TCustomQuickBtn*>(PopupComponent());
    Openings.push_back({{X, Y}, OpenAlign(), MinWidth(), ItemPainter(), button && button->Down()});
  }
  std::vector<TOpening> Openings;
};

TEST_F(ButtonTest, ThePopupOpensAgainstTheButtonThroughTheMenu) {
  struct TCase {
    const char* Title;
    TPopupAlign Align;
    TPopupAlignment MenuAlignment;
    TMouseButton PopupButton;
    WsButton Pressed;
    TTransBtnOptions Options;
    TTransBtnOptions2 Options2;
    TPoint At;  // screen point; (−1, −1): no menu
    bool DownWhileOpen;
    bool OwnPainter;
  };
  // The button's screen origin: the form's origin plus the button's offset in it.
  const int32_t left = FormLeft + BtnLeft, top = FormTop + BtnTop;
  // Each alignment picks a corner of the button; for example, bottom with a right-aligned menu
  // opens at (left + BtnWidth, top + BtnHeight), so the menu's right edge lines up with the
  // button's.
  const TCase cases[] = {
      {"right: beside the right edge", Popup_Right, paLeft, mbRight, WsButtonRight, 0, 0,
       {left + BtnWidth, top}, true, false},
      {"bottom: below, from the left", Popup_Bottom, paLeft, mbRight, WsButtonRight, 0, 0,
       {left, top + BtnHeight}, true, false},
      {"bottom, a right-aligned menu: below the right edge", Popup_Bottom, paRight, mbRight, WsButtonRight, 0, 0,
       {left + BtnWidth, top + BtnHeight}, true, false},
      {"bottom, a centred menu: below the middle", Popup_Bottom, paCenter, mbRight, WsButtonRight, 0, 0,
       {left + BtnWidth / 2, top + BtnHeight}, true, false},
      {"top", Popup_Top, paLeft, mbRight, WsButtonRight, 0, 0, {left, top}, true, false},
      {"keeping its state on popup", Popup_Right, paLeft, mbRight, WsButtonRight, 0, tbKeepStateOnPopup,
       {left + BtnWidth, top}, false, false},
      {"its own item painter", Popup_Right, paLeft, mbRight, WsButtonRight, tbOwnPopupProp, 0,
       {left + BtnWidth, top}, true, true},
      {"a left popup button opens at the left press", Popup_Bottom, paLeft, mbLeft, WsButtonLeft, 0, 0,
       {left, top + BtnHeight}, true, false},
      {"a left press on a right popup button is a click", Popup_Bottom, paLeft, mbRight, WsButtonLeft, 0, 0,
       {-1, -1}, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    delete Button;
    Clicks = Releases = 0;
    Button = NewButton(Form);
    auto* menu = new TRecordingMenu(Form);
    menu->SetAlignment(c.MenuAlignment);
    Button->SetPopupMenu(menu);
    Button->SetPopupAlign(c.Align);
    Button->SetPopupButton(c.PopupButton);
    Button->SetOptions(c.Options);
    Button->SetOptions2(c.Options2);
    MoveTo(10, 10);
    // Both press and release use the case's mouse button, which may differ from the popup button
    // set on the control.
    Press(c.Pressed, true);
    Press(c.Pressed, false);
    if (c.At.X < 0) {
      EXPECT_TRUE(menu->Openings.empty());
      EXPECT_EQ(Clicks, 1);
    } else {
      ASSERT_EQ(menu->Openings.size(), 1u) << "the release's context menu must not open it again";
      const TRecordingMenu::TOpening& o = menu->Openings[0];
      EXPECT_EQ(o.Point, c.At);
      EXPECT_EQ(o.Align, c.Align);
      // The menu is at least as wide as the button.
      EXPECT_EQ(o.MinWidth, BtnWidth);
      EXPECT_EQ(o.ItemPainter, c.OwnPainter ? Button : nullptr);
      EXPECT_EQ(o.ButtonDown, c.DownWhileOpen);
      EXPECT_EQ(Clicks, 0);
      // The menu's alignment request is cleared after it opens, so a later popup of the same menu
      // does not inherit it.
      EXPECT_EQ(menu->OpenAlign(), Popup_Normal) << "the request ends with the opening";
    }
    // In every case the button ends up with no capture and shown up.
    EXPECT_FALSE(Button->Down());
    EXPECT_FALSE(Captured());
    delete menu;
  }
}

TEST_F(ButtonTest, BeforePopupMovesThePointAndNormalAlignmentLeavesTheMenuToTheContextMessage) {
  auto* menu = new TRecordingMenu(Form);
  Button->SetPopupMenu(menu);
  struct TMove {
    // The handler gets the popup point by reference and moves it 7 pixels to the right.
    void Before(void*, TPoint& P) { P.X += 7; }
  } move;
  Button->BeforePopup = MakeEvent<&TMove::Before>(&move);
  MoveTo(10, 10);
  Press(WsButtonRight, true);
  Press(WsButtonRight, false);
  ASSERT_EQ(menu->Openings.size(), 1u);
  // With no alignment set, the menu opens at the button's top-right corner, here moved by the
  // handler's 7 pixels.
  EXPECT_EQ(menu->Openings[0].Point, (TPoint{FormLeft + BtnLeft + BtnWidth + 7, FormTop + BtnTop}));

  menu->Openings.clear();
  // Under Popup_Normal the press opens nothing, and the release's context-menu message opens the
  // menu at the pointer, 10 pixels into the button on each axis.
  Button->SetPopupAlign(Popup_Normal);
  Press(WsButtonRight, true);
  EXPECT_TRUE(menu->Openings.empty()) << "not at the press";
  Press(WsButtonRight, false);
  ASSERT_EQ(menu->Openings.size(), 1u) << "the toolkit's context menu at the pointer";
  EXPECT_EQ(menu->Openings[0].Point, (TPoint{FormLeft + BtnLeft + 10, FormTop + BtnTop + 10}));
}

// ---- Highlight

TEST_F(ButtonTest, TheHighlightRisesAndFallsFrameByFrameAndUnregisters) {
  Button->SetFXType(FX_Blend);
  MoveTo(10, 10);
  Press(WsButtonLeft, true);
  // Each 16 ms frame adds 16 × FXAttack (85) up to full, and takes 16 × FXRelease (64) away.
  std::vector<int32_t> rising, expectedRising;
  for (int32_t level = 0; level < FxFull;) {
    level = std::min(FxFull, level + 16 * 85);
    expectedRising.push_back(level);
    // Tick advances one animation frame.
    Tick();
    rising.push_back(Button->FxLevel());
  }
  EXPECT_EQ(rising, expectedRising);
  Press(WsButtonLeft, false);
  // The release does not lower the level at once; it only starts the fall from the full level.
  EXPECT_EQ(Button->FxLevel(), FxFull) << "going up starts from full";
  std::vector<int32_t> falling, expectedFalling;
  for (int32_t level = FxFull; level > 0;) {
    level = std::max(0, level - 16 * 64);
    expectedFalling.push_back(level);
    Tick();
    falling.push_back(Button->FxLevel());
  }
  EXPECT_EQ(falling, expectedFalling);
  // The call returns false when the timer holds no callback for the button, so the finished fall
  // has unregistered itself.
  EXPECT_FALSE(AnimTimer()->RemoveObjectCallbacks(Button)) << "no registration left after the fall";
}

TEST_F(ButtonTest, WithoutFancyAnimationsTheHighlightJumps) {
  // At animation level 0 the level jumps straight to full at the press and to 0 at the release,
  // and no timer callback is registered.
  SetAnimationLevel(0);
  Button->SetFXType(FX_Blend);
  MoveTo(10, 10);
  Press(WsButtonLeft, true);
  EXPECT_EQ(Button->FxLevel(), FxFull);
  Press(WsButtonLeft, false);
  EXPECT_EQ(Button->FxLevel(), 0);
  EXPECT_FALSE(AnimTimer()->RemoveObjectCallbacks(Button));
}

TEST_F(ButtonTest, OverHighlightFollowsHoverAndHighVisibilityIsOffWithoutTheSetting) {
  Button->SetFXType(FX_Blend);
  Button->SetFXWhen(FX_OnOver);
  Button->SetHighVisibility(HV_Always);
  // HV_Always has no effect because this process runs without the shared High Visibility setting,
  // so with FX_OnOver only hover turns the target on.
  EXPECT_FALSE(Button->FxTarget()) << "the shared setting is off";
  MoveTo(10, 10);
  EXPECT_TRUE(Button->FxTarget());
  MoveTo(-10, 10);
  EXPECT_FALSE(Button->FxTarget());
}

// ---- Resets, disabling and hit tests

TEST_F(ButtonTest, AResetSetsTheButtonUpClicksAndReleases) {
  struct TReleased {
    int32_t Count = 0;
    void Released(void*) { ++Count; }
  } released;
  Button->OnRelease = MakeEvent<&TReleased::Released>(&released);
  Button->SetOptions2(tbStayDown);
  // On a toggle, SetDown(true) leaves it down with a value of 1, which the first reset must undo.
  Button->SetDown(true);
  ASSERT_EQ(Button->Value(), 1);
  // Resetting a down button sets it up, clicks once and releases once; resetting an up button
  // releases again but does not click.
  Button->ResetToDefault();
  EXPECT_FALSE(Button->Down());
  EXPECT_EQ(Button->Value(), 0);
  EXPECT_EQ(Clicks, 1);
  EXPECT_EQ(released.Count, 1);
  Button->ResetToDefault();
  EXPECT_EQ(Clicks, 1) << "an up button does not click again";
  EXPECT_EQ(released.Count, 2);
}

// Disabling during a press shows the button up at once, with press state 2 and the highlight
// dropped to 0 without a fall or a timer callback; the later release does not click.
TEST_F(ButtonTest, DisablingWhileDownSetsItUpWithoutAnimationOrClick) {
  Button->SetFXType(FX_Blend);
  MoveTo(10, 10);
  Press(WsButtonLeft, true);
  Tick();
  ASSERT_TRUE(Button->Down());
  ASSERT_GT(Button->FxLevel(), 0);
  Button->SetEnabled(false);
  EXPECT_FALSE(Button->Down());
  EXPECT_EQ(Button->Value(), 0);
  EXPECT_EQ(Button->PressState(), 2);
  EXPECT_EQ(Button->FxLevel(), 0);
  EXPECT_FALSE(AnimTimer()->RemoveObjectCallbacks(Button));
  Press(WsButtonLeft, false);
  EXPECT_EQ(Clicks, 0);
}

TEST_F(ButtonTest, PreciseHitTestFollowsTheShapeAtTheCorners) {
  // With every corner fully rounded, the precise test follows the rounded outline, while the plain
  // test covers the whole rectangle.
  Button->SetStyle(FS_Sober);
  Button->SetAllCorners(BC_Rounded_Full);
  struct TCase {
    TPoint P;
    bool Precise, Hits;
  };
  // Point (1, 1) hits under the plain test but misses under the precise one; the points next to
  // the other three corners miss as well, and (48, 14) and (14, 14) lie inside the shape.
  const TCase cases[] = {
      {{1, 1}, false, true},  {{1, 1}, true, false},   {{94, 1}, true, false}, {{94, 26}, true, false},
      {{1, 26}, true, false}, {{48, 14}, true, true}, {{14, 14}, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.P.X << "," << c.P.Y << (c.Precise ? " precise" : ""));
    Button->SetPreciseHitTest(c.Precise);
    // The point goes in packed form as lParam; a hit answers WsHT_CLIENT and a miss WsHT_NOWHERE.
    EXPECT_EQ(Button->Perform(CM_HITTEST, 0, WsMAKELPARAM(c.P.X, c.P.Y)), c.Hits ? WsHT_CLIENT : WsHT_NOWHERE);
  }
}

TEST_F(ButtonTest, AGetTextHandlerNamesEachState) {
  struct TText {
    // The handler gets the down state and sets the caption for it; on this toggle the first press
    // shows "On", and the second press, which sets it up, shows "Off" before its release.
    void Get(void*, int32_t Down, std::u16string& Text) { Text = Down ? u"On" : u"Off"; }
  } text;
  Button->OnGetText = MakeEvent<&TText::Get>(&text);
  Button->SetOptions2(tbStayDown);
  MoveTo(10, 10);
  Press(WsButtonLeft, true);
  EXPECT_EQ(Button->Caption(), u"On");
  Press(WsButtonLeft, false);
  Press(WsButtonLeft, true);
  EXPECT_EQ(Button->Caption(), u"Off");
  Press(WsButtonLeft, false);
}

// Button → a → b → c, and only c has a glyph (12 × 8, two glyphs); reading and then loading
// resolves the chain, taking the glyph and its count from c.
TEST_F(ButtonTest, TheGlyphComesFromTheEndOfTheSourceChainAndALoopStops) {
  auto* a = NewButton(Form, u"A");
  auto* b = NewButton(Form, u"B");
  auto* c = NewButton(Form, u"C");
  c->Glyph().SetDimensions(12, 8, 32);
  c->SetNumGlyphs(2);
  a->SetSourceButton(b);
  b->SetSourceButton(c);
  Button->SetSourceButton(a);
  Button->BeginReading();
  Button->Loaded();
  EXPECT_TRUE(Button->HasGlyph());
  EXPECT_EQ(Button->Glyph().Width(), 12);
  EXPECT_EQ(Button->NumGlyphs(), 2);

  // Pointing c back at a closes the loop, so resolving from d must stop once it has passed every
  // button.
  c->SetSourceButton(a);  // a → b → c → a
  auto* d = NewButton(Form, u"D");
  d->SetSourceButton(a);
  d->BeginReading();
  d->Loaded();  // must come back
  EXPECT_TRUE(d->HasGlyph()) << "the chain ends at c, the last button before the loop";
}

// A shared strip of four 6 x 6 frames: red, green, blue, white.
struct TSharedStrip {
  // The strip is 24 × 6 with a strip count of 4, so frame n covers columns 6n to 6n + 5.
  TDIBmpList List;
  TSharedStrip() {
    TDIBmp strip;
    strip.SetDimensions(24, 6, 32);
    const uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
    for (int32_t frame = 0; frame < 4; ++frame) strip.FillRect({frame * 6, 0, frame * 6 + 6, 6}, colours[frame]);
    strip.SetStripCount(4);
    List.SetGlyph(strip);
  }
};

TEST_F(ButtonTest, AGlyphFromASharedStripStartsAtItsIndex) {
  TSharedStrip shared;
  struct TCase {
    const char* Title;
    int32_t StripIndex;
    bool Down;
    uint32_t Centre;
  };
  // Index 2 shows frame 2 (blue), and its down frame is the next one, frame 3 (white); at index 3
  // the down frame would be frame 4, which does not exist, so frame 3 is shown.
  const TCase cases[] = {
      {"frame 2 shows up", 2, false, 0xFF0000FF},
      {"the down frame follows it", 2, true, 0xFFFFFFFF},
      {"a down frame past the strip's end falls back to the normal one", 3, true, 0xFFFFFFFF},
      {"frame 0", 0, false, 0xFFFF0000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    Button->SetBmpList(&shared.List);
    Button->SetStripIndex(c.StripIndex);
    Button->SetDown(c.Down);
    // Processing messages lets the repaint reach the form's store before its centre pixel is read.
    Pump();
    EXPECT_TRUE(Button->HasGlyph());
    EXPECT_EQ(HeadlessPixel(Form->Handle(), BtnLeft + BtnWidth / 2, BtnTop + BtnHeight / 2), c.Centre);
  }
  // Valid indices are 0 to 3 for this four-frame strip.
  Button->SetStripIndex(4);
  EXPECT_FALSE(Button->HasGlyph()) << "an index past the strip shows nothing";
}

TEST_F(ButtonTest, ATransparentButtonWithoutCaptionShrinksToItsGlyph) {
  TSharedStrip shared;
  // With a caption the button keeps its full bounds; without one it shrinks to the 6 × 6 glyph,
  // offset 45 and 11 from its origin.
  for (const bool captioned : {false, true}) {
    SCOPED_TRACE(captioned ? "with a caption" : "without a caption");
    delete Button;
    Button = NewButton(Form);
    Button->SetOptions(Button->Options() | tbTransparent);
    if (captioned) Button->SetCaption(u"Go");
    Button->SetBmpList(&shared.List);
    Button->BeginReading();
    Button->Loaded();
    // Centred in the button less its spacing of 2: (20 + (2 + 94 - 6) / 2, 20 + (2 + 26 - 6) / 2).
    const TRect expected = captioned ? TRect{BtnLeft, BtnTop, BtnLeft + BtnWidth, BtnTop + BtnHeight}
                                     : TRect{BtnLeft + 45, BtnTop + 11, BtnLeft + 51, BtnTop + 17};
    EXPECT_EQ(Button->BoundsRect(), expected);
  }
}

}  // namespace
