// Vector and glass forms on the headless backend: hit zones and their cursors, sizing and
// moving by mouse and touch, the animations on the manual clock, the colours and opacities of
// the picture, glass alpha, border changes, gestures and cancel-on-right-click.

#include "framework/GlassForm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "FrameworkTestSupport.h"
#include "QuickControlsTestSupport.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Origin of every form MakeForm creates; form-relative points are turned into screen points by
// adding these.
constexpr int32_t FormLeft = 100, FormTop = 100;
// Extra info put on mouse messages to mark them as coming from touch, which lets a drag start
// without the mouse threshold.
constexpr uint32_t TouchSignature = WsMI_SIGNATURE | WsMI_TOUCH;

// Each tick moves the headless clock 16 ms and then handles what became due. With the 16 ms
// interval set in SetUp, one tick is one animation frame, and the frame counts below depend on
// that.
void Tick(int Count = 1) {
  for (int i = 0; i < Count; ++i) {
    WinSysHeadlessAdvance(16);
    Application().ProcessMessages();
  }
}

class VectorFormTest : public ::testing::Test {
 protected:
  // These tests need the headless backend and an animation timer; without either, the fixture
  // stops before any test body runs.
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
    SetAnimInterval(16);
    SetAnimationLevel(2);
  }
  // Modifiers and extra info are cleared so the next test's mouse is neither shifted nor touch,
  // and capture is released before the forms are destroyed. Messages are handled before the timer
  // is released, and the glass switch goes back to 0 for tests that enabled it.
  void TearDown() override {
    WinSysHeadlessSetModifiers(0);
    WinSysHeadlessSetExtraInfo(0);
    WsReleaseCapture();
    Forms.clear();
    Application().ProcessMessages();
    ReleaseAnimTimer();
    SetAnimationLevel(2);
    GlassSwitch = 0;
  }

  // A 300 × 200 form at (100, 100) with a 4-pixel border, shown.
  template <typename TFormClass = TVectorForm>
  TFormClass* MakeForm(TColor Colour = 0x505050) {
    // Forms owns every form made here, and TearDown clears it, so the raw pointer returned stays
    // valid for the whole test.
    auto form = std::make_unique<TFormClass>(nullptr);
    TFormClass* raw = form.get();
    raw->SetColor(Colour);
    raw->SetWindowBorder({4, 4, 4, 4});
    raw->SetBounds(FormLeft, FormTop, 300, 200);
    raw->Show();
    Forms.push_back(std::move(form));
    // Handles the show and the first paint, so pixel and hit tests see a form on screen.
    Pump();
    return raw;
  }
  static void Pump() { Application().ProcessMessages(); }
  static void MoveTo(int32_t X, int32_t Y) {
    WinSysHeadlessMouseMove(X, Y);
    Pump();
  }
  static void Button(WsButton Which, bool Down) {
    WinSysHeadlessMouseButton(Which, Down);
    Pump();
  }
  // A left drag in screen coordinates from (X, Y) by (Dx, Dy).
  static void Drag(int32_t X, int32_t Y, int32_t Dx, int32_t Dy) {
    MoveTo(X, Y);
    Button(WsButtonLeft, true);
    // A single move covers the whole offset, so every drag in these tests is one step and must
    // exceed the 4-pixel mouse threshold to move anything.
    MoveTo(X + Dx, Y + Dy);
    Button(WsButtonLeft, false);
  }

  std::vector<std::unique_ptr<TForm>> Forms;
};

// Zones seen here: 0 is the client, 1 left, 2 right, 3 top, 4 to 7 the top-left, top-right, bottom
// and bottom-left, and 8 the bottom-right with vzCornerSquare. The 4-pixel border gives edge zones
// at (2, 100) and (297, 100), and (4, 4) is client. Corners reach 16 pixels along their edges:
// (15, 2) is still the top-left corner and (16, 2) is top. Likewise x 284 is still the
// bottom-right corner and 283 is bottom.
TEST_F(VectorFormTest, HitZonesShowTheirSizeCursors) {
  TVectorForm* form = MakeForm();
  struct TCase {
    int32_t X, Y, Zone;
    TCursor Cursor;
  };
  const TCase cases[] = {
      {0, 0, 4, crSizeNWSE},      {150, 1, 3, crSizeNS},          {299, 0, 5, crSizeNESW},
      {2, 100, 1, crSizeWE},      {150, 100, 0, crDefault},       {297, 100, 2, crSizeWE},
      {0, 199, 7, crSizeNESW},    {150, 198, 6, crSizeNS},        {299, 199, 8 | vzCornerSquare, crSizeNWSE},
      {15, 2, 4, crSizeNWSE},     {16, 2, 3, crSizeNS},           {3, 15, 4, crSizeNWSE},
      {3, 16, 1, crSizeWE},       {284, 197, 8 | vzCornerSquare, crSizeNWSE},
      {283, 197, 6, crSizeNS},    {4, 4, 0, crDefault},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.X << ", " << c.Y);
    EXPECT_EQ(form->HitZone(c.X, c.Y), c.Zone);
    MoveTo(FormLeft + c.X, FormTop + c.Y);
    EXPECT_EQ(form->Cursor(), c.Cursor);
    // The cursor is checked both on the form and on the headless window, so the form must pass its
    // cursor on to the window.
    EXPECT_EQ(WinSysHeadlessCursorOf(form->Handle()), Screen().Cursors(c.Cursor)) << "the window shows it";
  }
}

// With the size fixed, or the form maximized, the bottom-right corner gives zone 0 like the
// centre. With only the height fixed, the corner becomes the right edge (2) with vzCornerSquare.
// wpNoMoveFromClient leaves the corner as zone 8 but turns the centre into vzNone.
TEST_F(VectorFormTest, FormsThatCannotSizeHaveOnlyTheMoveZone) {
  struct TCase {
    const char* Title;
    std::function<void(TVectorForm&)> Make;
    int32_t Corner, Centre;
  };
  const TCase cases[] = {
      {"fixed size", [](TVectorForm& F) { F.SetDirectMinMax({292, 192, 292, 192}); }, 0, 0},
      {"height fixed", [](TVectorForm& F) { F.SetDirectMinMax({0, 192, 8192, 192}); }, 2 | vzCornerSquare, 0},
      {"maximized", [](TVectorForm& F) { F.SetMaximized(true); }, 0, 0},
      {"no move from client", [](TVectorForm& F) { F.SetOptions(F.Options() | wpNoMoveFromClient); },
       8 | vzCornerSquare, vzNone},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TVectorForm* form = MakeForm();
    c.Make(*form);
    EXPECT_EQ(form->HitZone(form->Width() - 1, form->Height() - 1), c.Corner);
    EXPECT_EQ(form->HitZone(form->Width() / 2, form->Height() / 2), c.Centre);
  }
}

// Min, max and snap are inner sizes, and the 4-pixel border adds 8 to each outer size. With a
// minimum of 100 the outer width stops at 108, so the left edge ends at 400 − 108 = 292. The inner
// size snaps to the minimum plus a multiple of the step: a width of 302 becomes 308 (100 + 13 ×
// 16), and a top height of 199 becomes 196 (100 + 6 × 16). With Shift, corners make the form
// square from its width: 350 wide gives a bottom of 450, and a 280-wide top-left drag moves the
// top to 20.
TEST_F(VectorFormTest, SizingFollowsTheZoneShiftAndTheSizingRules) {
  struct TCase {
    const char* Title;
    int32_t X, Y, Dx, Dy;  // the press in the form, the drag
    bool Shift;
    TRect MinMax;
    TPoint Snap;
    TRect Expected;  // bounds afterwards
  };
  const TRect free{0, 0, 8192, 8192};
  const TCase cases[] = {
      {"bottom-right", 299, 199, 50, 30, false, free, {1, 1}, {100, 100, 450, 330}},
      {"bottom-right, Shift: square from the width", 299, 199, 50, 10, true, free, {1, 1}, {100, 100, 450, 450}},
      {"bottom-left, Shift", 0, 199, -20, 0, true, free, {1, 1}, {80, 100, 400, 420}},
      {"top-left, Shift: the top moves", 0, 0, 20, 0, true, free, {1, 1}, {120, 20, 400, 300}},
      {"top-right, Shift", 299, 0, -20, 0, true, free, {1, 1}, {100, 20, 380, 300}},
      {"edge ignores Shift", 299, 100, 20, 0, true, free, {1, 1}, {100, 100, 420, 300}},
      {"left, down to the minimum width", 0, 100, 400, 0, false, {100, 0, 8192, 8192}, {1, 1},
       {292, 100, 400, 300}},
      {"right, up to the maximum width", 299, 100, 100, 0, false, {0, 0, 320, 8192}, {1, 1},
       {100, 100, 428, 300}},
      {"right on a 16-pixel grid", 299, 100, 10, 0, false, {100, 0, 8192, 8192}, {16, 1}, {100, 100, 416, 300}},
      {"top on the grid", 150, 0, 0, -7, false, {0, 100, 8192, 8192}, {1, 16}, {100, 96, 400, 300}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TVectorForm* form = MakeForm();
    form->SetDirectMinMax(c.MinMax);
    // The caption size follows the minimum of each case, so the caption does not set a larger
    // minimum than the one being tested.
    form->SetCaptionSize({c.MinMax.Left, c.MinMax.Top});
    form->SetSizingSnap(c.Snap);
    // The modifier is set before the drag and cleared after it, so every move of the drag sees the
    // same Shift state.
    WinSysHeadlessSetModifiers(c.Shift ? WsMK_SHIFT : 0);
    Drag(FormLeft + c.X, FormTop + c.Y, c.Dx, c.Dy);
    WinSysHeadlessSetModifiers(0);
    EXPECT_EQ(form->BoundsRect(), c.Expected);
    EXPECT_EQ(form->DragState(), dsIdle);
    EXPECT_EQ(form->Cursor(), crDefault) << "the sizing cursor goes with the drag";
  }
}

// From a press in the client area, a mouse move of 3 pixels leaves the drag pending and 4 pixels
// moves the form by 4. A touch-marked move of 1 pixel moves it at once. Every case must be idle
// again after the release.
TEST_F(VectorFormTest, AMouseMovesTheFormOnlyPastTheDragThresholdATouchAtOnce) {
  struct TCase {
    const char* Title;
    uintptr_t ExtraInfo;
    int32_t Dx;
    int32_t DragState, Left;
  };
  const TCase cases[] = {
      {"mouse, 3 pixels", 0, 3, dsPending, FormLeft},
      {"mouse, 4 pixels", 0, 4, dsMoving, FormLeft + 4},
      {"touch, 1 pixel", TouchSignature, 1, dsMoving, FormLeft + 1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TVectorForm* form = MakeForm();
    // The extra info stays on every mouse event that follows until it is cleared, so the whole
    // press and move count as touch.
    WinSysHeadlessSetExtraInfo(c.ExtraInfo);
    MoveTo(FormLeft + 150, FormTop + 100);
    Button(WsButtonLeft, true);
    MoveTo(FormLeft + 150 + c.Dx, FormTop + 100);
    EXPECT_EQ(form->DragState(), c.DragState);
    EXPECT_EQ(form->Left(), c.Left);
    Button(WsButtonLeft, false);
    WinSysHeadlessSetExtraInfo(0);
    EXPECT_EQ(form->DragState(), dsIdle);
  }
}

// The form stops with 32 pixels of its width and 16 of its height still in the work area, and its
// top never goes above the work area. Far left gives a left edge of area.Left + 32 − 300, far
// right gives area.Right − 32, below gives area.Bottom − 16, and inside the form follows the
// pointer, from (250, 200) to (300, 200).
TEST_F(VectorFormTest, AMovedFormKeepsItsTopAndThirtyTwoBySixteenPixelsOnScreen) {
  TVectorForm* form = MakeForm();
  const TRect area = [] {
    const WsRECT r = Screen().Monitors(0).workArea;
    return TRect{r.left, r.top, r.right, r.bottom};
  }();
  // The pointer may stop at the screen's edge: each press is far enough from the form's edge
  // that the form would still leave the screen.
  struct TCase {
    const char* Title;
    int32_t PressX, PressY;  // in the form
    int32_t ToX, ToY;        // where the pointer is dragged to
    TPoint Expected;
  };
  const TCase cases[] = {
      {"far left", 280, 100, -1000, 300, {area.Left + 32 - 300, 200}},
      {"far right", 10, 100, area.Right + 500, 300, {area.Right - 32, 200}},
      {"above", 150, 100, 450, -500, {300, area.Top}},
      {"below", 150, 10, 450, area.Bottom + 500, {300, area.Bottom - 16}},
      {"inside", 150, 100, 450, 300, {300, 200}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // One form is reused by every case, so its bounds are reset each time.
    form->SetBounds(FormLeft, FormTop, 300, 200);
    const int32_t x = FormLeft + c.PressX, y = FormTop + c.PressY;
    Drag(x, y, c.ToX - x, c.ToY - y);
    EXPECT_EQ((TPoint{form->Left(), form->Top()}), c.Expected);
  }
}

TEST_F(VectorFormTest, LosingTheCaptureEndsTheDrag) {
  SetAnimationLevel(3);
  TVectorForm* form = MakeForm();
  MoveTo(FormLeft + 299, FormTop + 199);
  Button(WsButtonLeft, true);
  MoveTo(FormLeft + 320, FormTop + 210);
  // State 8 follows the press in the bottom-right zone, so the drag is sizing from that corner.
  ASSERT_EQ(form->DragState(), 8);
  EXPECT_TRUE(form->SizingFlag());
  WsReleaseCapture();
  Pump();
  EXPECT_EQ(form->DragState(), dsIdle);
  EXPECT_FALSE(form->SizingFlag());
  MoveTo(FormLeft + 400, FormTop + 300);
  // The width of 321 is 300 plus the 21 pixels moved before capture was lost; the later move must
  // no longer size the form.
  EXPECT_EQ(form->Width(), 321) << "no longer sized";
  Button(WsButtonLeft, false);
}

// The frames in which each level settles, 16 ms a frame.
TEST_F(VectorFormTest, AnimationLevelsSettleOnTheirFrames) {
  struct TCase {
    const char* Title;
    int32_t AnimationLevel;
    std::function<void(TVectorForm&)> Start;
    std::function<float(const TVectorForm&)> Level;
    float Target;
    int Frames;
  };
  const auto active = [](const TVectorForm& F) { return F.ActiveLevel(); };
  const auto sizing = [](const TVectorForm& F) { return F.SizingLevel(); };
  const auto sweep = [](const TVectorForm& F) { return F.ShowProgress(); };
  const auto activate = [](TVectorForm& F) { F.Perform(WsWM_NCACTIVATE, 1); };
  const TCase cases[] = {
      {"focus up in 300 ms", 2, activate, active, 1, 34},
      {"focus down in 600 ms", 2,
       [](TVectorForm& F) {
         F.Perform(WsWM_NCACTIVATE, 1);
         Tick(40);
         F.Perform(WsWM_NCACTIVATE, 0);
       },
       active, 0, 68},
      {"glow up in 200 ms", 2, [](TVectorForm& F) { F.BeginDrag(8, {400, 300}, false); }, sizing, 1, 23},
      {"glow down in 300 ms", 2,
       [](TVectorForm& F) {
         F.BeginDrag(8, {400, 300}, false);
         Tick(30);
         F.EndDrag();
       },
       sizing, 0, 34},
      {"sweep in 900 ms at level 3", 3, [](TVectorForm& F) { F.StartSweep(); }, sweep, 1, 57},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    SetAnimationLevel(c.AnimationLevel);
    TVectorForm* form = MakeForm();
    // The form is deactivated and run for 80 frames, so any animation begun by showing it is over
    // before the case starts from rest.
    form->Perform(WsWM_NCACTIVATE, 0);
    Tick(80);
    c.Start(*form);
    float previous = c.Level(*form);
    int frames = 0;
    while (c.Level(*form) != c.Target && frames < 200) {
      Tick();
      ++frames;
      const float now = c.Level(*form);
      EXPECT_TRUE(c.Target == 1 ? now > previous : now < previous) << "frame " << frames;
      previous = now;
    }
    // Frame counts here match the 34 levels the caption control hears in
    // TheCaptionControlHearsTextMarginsAndLevel.
    EXPECT_EQ(frames, c.Frames);
    Tick();
    // One more tick must leave the level at its target.
    EXPECT_EQ(c.Level(*form), c.Target) << "it rests";
    form->Hide();
  }
}

// At level 3 the sweep starts at 0 and moves linearly: one 16 ms frame gives 16/900 of its 900 ms.
TEST_F(VectorFormTest, TheSweepRunsOnShowOnlyAboveLevelTwoAndTheFocusJumpsWithoutAnimation) {
  SetAnimationLevel(2);
  EXPECT_EQ(MakeForm()->ShowProgress(), 1.0f) << "level 2: no sweep on show";
  SetAnimationLevel(3);
  TVectorForm* swept = MakeForm();
  EXPECT_EQ(swept->ShowProgress(), 0.0f);
  Tick();
  EXPECT_NEAR(swept->ShowProgress(), 16.0f / 900.0f, 1e-6);
  swept->Hide();
  EXPECT_EQ(swept->ShowProgress(), 1.0f) << "hiding resets it";

  TVectorForm* jumping = MakeForm();
  jumping->SetOptions(jumping->Options() | wpNoFocusAnim);
  jumping->Perform(WsWM_NCACTIVATE, 1);
  EXPECT_EQ(jumping->ActiveLevel(), 1.0f);
  jumping->Perform(WsWM_NCACTIVATE, 0);
  EXPECT_EQ(jumping->ActiveLevel(), 0.0f);
}

// Inactive forms are 4 lighter, glass lowers the fill opacity to 250 when active and 242 when
// inactive, and 256 means opaque.
TEST_F(VectorFormTest, BackgroundFrameAndFillOpacityFollowFocusAndGlass) {
  struct TCase {
    const char* Title;
    bool Active, Glass;
    int32_t Lighten, Opacity;
  };
  const TCase cases[] = {
      {"active", true, false, 0, 256},
      {"inactive: 4 lighter", false, false, 4, 256},
      {"active with glass", true, true, 0, 250},
      {"inactive with glass", false, true, 4, 242},
  };
  const TColor colour = 0x604830;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    THeadlessScreen screen;
    // The compositor is switched on in a local screen, and that screen's destructor puts the
    // default screen back at the end of each case.
    if (c.Glass) WinSysHeadlessSetCompositor(&screen.Screen, 60, 1);
    screen.Apply();
    // GlassSwitch is a global; TearDown sets it back to 0.
    GlassSwitch = c.Glass ? 1 : 0;
    TVectorForm* form = MakeForm(colour);
    form->SetOptions(form->Options() | wpNoFocusAnim);
    form->Perform(WsWM_NCACTIVATE, c.Active ? 1 : 0);
    form->Invalidate();
    Pump();
    EXPECT_EQ(form->GlassState() & 1, c.Glass ? 1 : 0);
    EXPECT_EQ(form->GetBackColor(), OffsetColor(colour, c.Lighten));
    EXPECT_EQ(form->FillOpacity(), c.Opacity);

    const TColor back = OffsetColor(colour, c.Lighten);
    // The 0–256 opacity is mapped to 0–255 alpha with rounding, for example 250 gives (250 × 255 +
    // 128) >> 8 = 249, and 256 gives 255. Each channel is then premultiplied with rounding.
    const uint32_t alpha = c.Opacity >= 256 ? 255 : uint32_t(c.Opacity * 255 + 128) >> 8;
    const uint32_t argb = SwapRB(back);
    const auto pre = [alpha](uint32_t C) { return (C * alpha + 127) / 255; };
    const uint32_t fill = alpha << 24 | pre(argb >> 16 & 255) << 16 | pre(argb >> 8 & 255) << 8 | pre(argb & 255);
    EXPECT_EQ(HeadlessPixel(form->Handle(), 150, 100), fill) << "the inside";
    // The frame is the back colour darkened by 76/256 of its luma, rounded to the nearest whole
    // step.
    const TColor frame = OffsetColor(back, -static_cast<int32_t>(std::nearbyint(Luma(back) * 76 / 256.0)));
    EXPECT_EQ(HeadlessPixel(form->Handle(), 0, 100), SwapRB(frame) | 0xFF000000u) << "the frame, resting";
    EXPECT_EQ(HeadlessPixel(form->Handle(), 298, 198), SwapRB(frame) | 0xFF000000u) << "the grip in the bottom-right corner";
    form->Hide();
  }
}

// The paint list paints a form once per rectangle of its clip: the grip (drawn by the
// rasterizer) must follow the surface's clip of each one, not the first one's.
TEST_F(VectorFormTest, TheGripIsDrawnInALaterClipRectangle) {
  TVectorForm form(nullptr);
  form.SetColor(0x604830);
  form.SetWindowBorder({4, 4, 4, 4});
  form.SetBounds(0, 0, 300, 200);
  TDIB surface(300, 200);
  // A black fill makes any pixel the form did not paint stand out.
  surface.FillRect(surface.BoundsRect(), 0xFF000000u);
  form.QuickCanvas()->Target = &surface;
  surface.SetClip({0, 0, 10, 10});
  form.Paint();
  surface.SetClip({280, 180, 300, 200});
  form.Paint();
  // The surface is destroyed before the form at the end of the test, so the target is cleared
  // first and the form keeps no pointer to it.
  form.QuickCanvas()->Target = nullptr;
  const TColor back = form.GetBackColor();
  const TColor frame = OffsetColor(back, -static_cast<int32_t>(std::nearbyint(Luma(back) * 76 / 256.0)));
  EXPECT_EQ(surface.ReadPixel(298, 198), SwapRB(frame) | 0xFF000000u);
}

// The default style paints a lighter row at y 1 than at the centre. After switching to the flat
// style, the same row must equal the centre.
TEST_F(VectorFormTest, TheSoberStyleAddsLightAlongTheTopTheFlatOneDoesNot) {
  TVectorForm* form = MakeForm(0x202020);
  const uint32_t below = HeadlessPixel(form->Handle(), 150, 100), sober = HeadlessPixel(form->Handle(), 150, 1);
  EXPECT_GT(sober & 0xFF, below & 0xFF) << "a lighter streak at the top";
  form->SetStyle(fsFlat);
  Pump();
  EXPECT_EQ(HeadlessPixel(form->Handle(), 150, 1), below);
}

// A white glass form premultiplies every channel by its alpha, so alpha 128 gives 0x80808080. The
// corners and the border are checked as well as the centre.
TEST_F(VectorFormTest, AGlassFormScalesEveryChannelByItsAlpha) {
  struct TCase {
    uint8_t Alpha;
    uint32_t Pixel;
  };
  for (const TCase& c : {TCase{128, 0x80808080u}, TCase{255, 0xFFFFFFFFu}, TCase{0, 0}, TCase{160, 0xA0A0A0A0u}}) {
    SCOPED_TRACE(int(c.Alpha));
    auto* form = MakeForm<TBaseGlassForm>(0xFFFFFF);
    form->SetAlpha(c.Alpha);
    EXPECT_FLOAT_EQ(form->AlphaFactor(), c.Alpha / 255.0f);
    Pump();
    for (const TPoint at : {TPoint{0, 0}, TPoint{150, 100}, TPoint{299, 199}, TPoint{2, 197}})
      EXPECT_EQ(HeadlessPixel(form->Handle(), at.X, at.Y), c.Pixel) << at.X << ", " << at.Y;
    form->Hide();
  }
  // Looking up the property checks that Alpha is registered, so it can be set from form text.
  EXPECT_NE(TBaseGlassForm::StaticClassInfo().FindProperty("Alpha"), nullptr) << "form text sets it";
}

// A border of {8, 12, 8, 8} instead of 4 on each side grows the outer bounds by 4 on the left,
// right and bottom and by 8 at the top: {96, 92, 404, 304}. Children move by the same amounts:
// (20, 30) becomes (24, 38). A caption margin of 10 adds 10 more to the top, and ChangeScale(192,
// 96) doubles both coordinates.
TEST_F(VectorFormTest, ABorderChangeKeepsTheInsideAndMovesTheChildren) {
  TVectorForm* form = MakeForm();
  auto* child = new TControl(form);
  child->SetBounds(20, 30, 50, 20);
  child->SetParent(form);
  form->SetWindowBorder({8, 12, 8, 8});
  EXPECT_EQ(form->BoundsRect(), (TRect{96, 92, 404, 304})) << "the inside stays where it was";
  EXPECT_EQ((TPoint{child->Left(), child->Top()}), (TPoint{24, 38}));
  form->SetCaptionMargins(0, {0, 10});
  EXPECT_EQ(TPoint(child->Left(), child->Top()), TPoint(24, 48)) << "below the caption's margin";
  form->ChangeScale(192, 96);
  EXPECT_EQ(TPoint(child->Left(), child->Top()), TPoint(48, 96)) << "at twice the scale, twice as far in";
}

// A pan starting left of x 150 drags the top-left corner: left 20 and up 10 gives {80, 90, 400,
// 300}. From x 150 or right of it, the top-right corner is dragged, except in the middle, where
// the whole form moves by (20, −10).
TEST_F(VectorFormTest, PanSizesFromTheTopCornersAndMovesElsewhereTwoFingersCloseOrMaximize) {
  const auto gesture = [](int32_t Id, uint32_t Flags, int32_t X, int32_t Y, int32_t Distance = 0) {
    WsGESTUREINFO info{uint32_t(Id), Flags, {X, Y}, Distance, 0};
    ASSERT_TRUE(WinSysHeadlessGesture(&info));
    Pump();
  };
  struct TCase {
    const char* Title;
    int32_t X;  // of the pan's start, in the form
    TRect Expected;
  };
  const TCase cases[] = {
      {"top-left corner", 50, {80, 90, 400, 300}},
      {"top-right corner", 250, {100, 90, 420, 300}},
      {"middle", 150, {120, 90, 420, 290}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    TVectorForm* form = MakeForm();
    const int32_t x = FormLeft + c.X, y = FormTop + 100;
    gesture(igiPan, WsGF_BEGIN, x, y);
    gesture(igiPan, 0, x + 20 * (c.X < 150 ? -1 : 1), y - 10);
    gesture(igiPan, WsGF_END, x + 20 * (c.X < 150 ? -1 : 1), y - 10);
    EXPECT_EQ(form->BoundsRect(), c.Expected);
    EXPECT_EQ(form->DragState(), dsIdle);
  }

  TVectorForm* form = MakeForm();
  // A two-finger tap with the fingers 60 apart toggles maximize, first on and then off. With the
  // fingers 125 apart, the tap closes the form.
  gesture(igiTwoFingerTap, WsGF_BEGIN | WsGF_END, FormLeft + 150, FormTop + 100, 60);
  EXPECT_TRUE(form->Maximized()) << "near fingers: maximize";
  gesture(igiTwoFingerTap, WsGF_BEGIN | WsGF_END, 500, 400, 60);
  EXPECT_FALSE(form->Maximized());
  gesture(igiTwoFingerTap, WsGF_BEGIN | WsGF_END, FormLeft + 150, FormTop + 100, 125);
  EXPECT_FALSE(form->Visible()) << "far fingers: close";
}

// A right press on the frame cancels the active modal form. Only the outermost modal run puts
// the hook in place; a form run inside it is cancelled through that one.
TEST_F(VectorFormTest, ARightPressOnTheFrameCancelsThroughTheHookOfTheOutermostRun) {
  const auto rightPress = [](int32_t X, int32_t Y) {
    MoveTo(X, Y);
    Button(WsButtonRight, true);
    Button(WsButtonRight, false);
  };
  struct TCase {
    const char* Title;
    int Level;         // the modal level the tested form runs at
    bool OuterForm;    // a form of ours runs the level-1 loop around it
    bool Hooked;       // the tested form installs the hook
    bool Cancelled;
  };
  const TCase cases[] = {
      {"level 1", 1, false, true, true},
      {"level 2, outside loop not ours", 2, false, false, false},
      {"level 2 inside our level-1 form", 2, true, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    // Each ModalStarted raises the modal level, and the loop at the end calls ModalFinished as
    // many times as the case's level.
    Application().ModalStarted();
    if (c.OuterForm) {
      auto* outer = MakeForm<TWPForm>();
      outer->SetBounds(600, 500, 300, 200);
      WsSetActiveWindow(outer->Handle());
      ASSERT_TRUE(outer->CancelHookInstalled());
    }
    if (c.Level == 2) Application().ModalStarted();
    auto* form = MakeForm<TWPForm>();
    WsSetActiveWindow(form->Handle());  // as the modal run does
    EXPECT_EQ(form->CancelHookInstalled(), c.Hooked);
    rightPress(FormLeft + 150, FormTop + 100);
    // A press at (150, 100) is in the client area; the press at y 1 below falls on the top frame.
    EXPECT_EQ(form->ModalResult(), mrNone) << "a press on the client area does not cancel";
    rightPress(FormLeft + 150, FormTop + 1);
    EXPECT_EQ(form->ModalResult(), c.Cancelled ? mrCancel : mrNone);
    // The forms are destroyed before the modal levels are finished, so no hook outlives its run.
    Forms.clear();
    for (int i = 0; i < c.Level; ++i) Application().ModalFinished();
  }
}

// A stay-on-top form runs modally as a normal one; the modal form is the active window.
TEST_F(VectorFormTest, AStayOnTopFormRunsModallyAsANormalOne) {
  auto* form = MakeForm<TWPForm>();
  form->Hide();
  form->SetFormStyle(fsStayOnTop);
  struct TSeen {
    TWPForm* Form;
    TFormStyle Style = fsStayOnTop;
    bool Active = false;
  } seen{form};
  // The modal loop asks the feeder when nothing is queued: it notes what it sees and closes.
  const auto feeder = [](void* Context) {
    auto& s = *static_cast<TSeen*>(Context);
    s.Style = s.Form->FormStyle();
    s.Active = WsGetActiveWindow() == s.Form->Handle();
    s.Form->SetModalResult(mrOk);
    return true;
  };
  // The feeder runs from inside ShowModal, so what it records is the form's state during the run;
  // setting mrOk ends the run.
  ASSERT_TRUE(WinSysHeadlessSetFeeder(feeder, &seen));
  EXPECT_EQ(form->ShowModal(), mrOk);
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  // The form is fsStayOnTop before and after, but reads fsNormal while it runs modally.
  EXPECT_EQ(seen.Style, fsNormal);
  EXPECT_TRUE(seen.Active);
  EXPECT_FALSE(form->CancelHookInstalled()) << "the run is over";
}

// The caption control is any control: it hears the form's caption, the margins of the current
// state and the active level while the focus fades.
class TCaptionRecorder : public TControl {
 public:
  using TControl::TControl;
  void WndProc(TMessage& Message) override {
    // The caption text and margins arrive as pointers in LParam, so they are copied during the
    // message.
    if (Message.Msg == CM_CAPTIONTEXT) Text = *reinterpret_cast<const std::u16string*>(Message.LParam);
    if (Message.Msg == CM_CAPTIONLEVEL) Levels.push_back(static_cast<int32_t>(Message.WParam));
    if (Message.Msg == CM_CAPTIONMARGINS) Margins = *reinterpret_cast<const TPoint*>(Message.LParam);
    TControl::WndProc(Message);
  }
  std::u16string Text;
  std::vector<int32_t> Levels;
  TPoint Margins{};
};

TEST_F(VectorFormTest, TheCaptionControlHearsTextMarginsAndLevel) {
  TVectorForm* form = MakeForm();
  form->SetCaption(u"Before");
  auto* caption = new TCaptionRecorder(form);
  caption->SetParent(form);
  form->SetCaptionControl(caption);
  EXPECT_EQ(caption->Text, u"Before") << "told when it becomes the caption";
  form->SetCaption(u"After");
  EXPECT_EQ(caption->Text, u"After");
  form->SetCaptionMargins(0, {3, 18});
  EXPECT_EQ(caption->Margins, TPoint(3, 18));
  form->Perform(WsWM_NCACTIVATE, 1);
  Tick(40);
  ASSERT_FALSE(caption->Levels.empty());
  EXPECT_TRUE(std::is_sorted(caption->Levels.begin(), caption->Levels.end())) << "rising";
  // 65536 is the fully active level.
  EXPECT_EQ(caption->Levels.back(), 65536) << "fully active";
  // One level is heard per frame of the 34-frame focus fade.
  EXPECT_EQ(caption->Levels.size(), 34u) << "one per frame of the fade";
  // Without the fade the caption hears the jump, once, at the activation change.
  form->SetOptions(form->Options() | wpNoFocusAnim);
  caption->Levels.clear();
  form->Perform(WsWM_NCACTIVATE, 0);
  Tick(3);
  EXPECT_EQ(caption->Levels, std::vector<int32_t>{0}) << "inactive at once";
  form->SetCaptionControl(nullptr);
}

// A child form shown in a panel takes the focus and looks active, unless it asks not to.
TEST_F(VectorFormTest, AChildFormShownInAPanelTakesTheFocus) {
  // Each pass builds its own panel, so the two variants do not share focus state.
  for (const bool noAutoFocus : {false, true}) {
    SCOPED_TRACE(noAutoFocus ? "qcNoAutoFocus" : "plain");
    TWPControl panel(nullptr);
    panel.SetBounds(FormLeft, FormTop, 400, 300);
    WsShowWindow(panel.Handle(), WsSW_SHOWNA);
    WsSetFocus(panel.Handle());
    auto* child = new TChildVectorForm(&panel);
    child->SetOptions(child->Options() | wpNoFocusAnim);
    if (noAutoFocus) child->SetQuickFlags(child->QuickFlags() | qcNoAutoFocus);
    child->SetBounds(20, 20, 200, 150);
    child->SetParent(&panel);
    child->SetVisible(true);
    Pump();
    EXPECT_EQ(WsGetFocus() == child->Handle(), !noAutoFocus);
    EXPECT_EQ(child->ActiveLevel(), noAutoFocus ? 0.0f : 1.0f);
  }
}

// The wallpaper form draws its border after each paint as panels do: on the colour a black line
// and a bevel, or the wallpaper from the window's corner.
TEST_F(VectorFormTest, TheWallpaperFormPaintsItsBorderAsPanelsDo) {
  auto* plain = MakeForm<TWPForm>(0x808080);
  plain->Invalidate();
  Pump();
  const uint32_t colour = 0xFF808080u;
  EXPECT_EQ(HeadlessPixel(plain->Handle(), 0, 100), 0xFF000000u) << "the black line";
  EXPECT_GT(HeadlessPixel(plain->Handle(), 1, 100) & 0xFF, 0x80u) << "the light bevel on the left";
  EXPECT_LT(HeadlessPixel(plain->Handle(), 298, 100) & 0xFF, 0x80u) << "the dark bevel on the right";
  EXPECT_EQ(HeadlessPixel(plain->Handle(), 2, 100), colour) << "the colour";
  EXPECT_EQ(HeadlessPixel(plain->Handle(), 150, 100), colour) << "the inside";

  auto* papered = MakeForm<TWPForm>(0x808080);
  papered->SetOptions(papered->Options() & ~wpPlainBackground);
  TDIB wallpaper(8, 8);
  wallpaper.FillRect(wallpaper.BoundsRect(), 0xFF102030u);
  // The wallpaper's first column is coloured differently, so the pixels at x 0 and x 1 show that
  // the tiling starts at the window's corner.
  wallpaper.FillRect({0, 0, 1, 8}, 0xFF405060u);
  papered->SetBmp(&wallpaper);
  papered->Invalidate();
  Pump();
  EXPECT_EQ(HeadlessPixel(papered->Handle(), 0, 100), 0xFF405060u) << "the wallpaper's first column from the corner";
  EXPECT_EQ(HeadlessPixel(papered->Handle(), 1, 100), 0xFF102030u);
  // The wallpaper is a local DIB that dies with the test while the form lives until TearDown, so
  // the bitmap is cleared first.
  papered->SetBmp(nullptr);
}

// A child that hands its press to the form moves the form: the form takes the mouse, and the
// moves reach it although the pointer stays over the child the whole way.
TEST_F(VectorFormTest, ADragBegunOnAChildMovesTheForm) {
  TVectorForm* form = MakeForm();
  struct THandOver {
    TVectorForm* Form;
    void MouseDown(void* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
      if (Button == mbLeft) Form->ChildMouseDown(static_cast<TControl*>(Sender), Shift, X, Y);
    }
  } handOver{form};
  class TChild : public TControl {
   public:
    using TControl::TControl;
    int32_t Lost = 0;
    void WndProc(TMessage& Message) override {
      if (Message.Msg == CM_CAPTURELOST) ++Lost;
      TControl::WndProc(Message);
    }
  };
  auto* child = new TChild(form);
  child->SetBounds(50, 60, 100, 40);
  child->SetParent(form);
  child->OnMouseDown = MakeEvent<&THandOver::MouseDown>(&handOver);
  Drag(FormLeft + 100, FormTop + 80, 30, 20);
  EXPECT_EQ(form->BoundsRect(), TRect(FormLeft + 30, FormTop + 20, FormLeft + 330, FormTop + 220));
  EXPECT_EQ(child->Lost, 1) << "the child hears that the form took the mouse";
  EXPECT_EQ(form->DragState(), dsIdle);
  EXPECT_EQ(WsGetCapture(), nullptr) << "the release ends the drag and gives the mouse back";
}

// Collapsing keeps the size to return to, but not a size that a sizing drag is passing through.
TEST_F(VectorFormTest, CollapsingDuringADragKeepsTheRestoreSizeOfBefore) {
  TVectorForm* form = MakeForm();
  form->SetDirectMinMax({100, 100, 8192, 8192});
  form->SetCaptionSize({100, 20});
  form->SetCaptionized(true);
  EXPECT_EQ(form->RestoreSize(), TPoint(292, 192));
  form->SetCaptionized(false);
  ASSERT_EQ(form->InnerSize(), TPoint(292, 192));
  MoveTo(FormLeft + 299, FormTop + 199);
  Button(WsButtonLeft, true);
  MoveTo(FormLeft + 339, FormTop + 229);
  ASSERT_EQ(form->DragState(), 8);
  ASSERT_EQ(form->InnerSize(), TPoint(332, 222));
  form->SetCaptionized(true);
  EXPECT_EQ(form->RestoreSize(), TPoint(292, 192));
  Button(WsButtonLeft, false);
  form->SetCaptionized(false);
  EXPECT_EQ(form->InnerSize(), TPoint(292, 192));
}

// Inside a form a child vector form is one tab stop while it holds the focus itself: Tab goes
// past it. Entered from behind, its children take the focus, and it looks active while the focus
// is inside it.
TEST_F(VectorFormTest, AChildFormIsOneTabStopWhileItHoldsTheFocusItself) {
  TForm outer(nullptr);
  outer.SetBounds(FormLeft, FormTop, 500, 300);
  const auto stop = [](TWinControl* Parent, const char16_t* Name, int32_t Left) {
    auto* control = new TWinControl(Parent);
    control->SetName(Name);
    control->SetBounds(Left, 10, 40, 20);
    control->SetTabStop(true);
    control->SetParent(Parent);
  };
  stop(&outer, u"A", 10);
  auto* child = new TChildVectorForm(&outer);
  child->SetName(u"Child");
  child->SetOptions(child->Options() | wpNoFocusAnim);
  child->SetBounds(100, 10, 250, 150);
  child->SetParent(&outer);
  stop(child, u"B1", 10);
  stop(child, u"B2", 60);
  stop(&outer, u"C", 400);
  EXPECT_TRUE(child->TabStop()) << "a child form is a tab stop from the start";
  outer.SetVisible(true);
  WsSetActiveWindow(outer.Handle());
  child->SetVisible(true);
  Pump();
  EXPECT_EQ(outer.ActiveControl(), child) << "shown, it is the active control of the form around it";
  const auto focused = [] {
    const TWinControl* control = Screen().ActiveControl();
    return control ? control->Name() : u"(none)";
  };
  ASSERT_EQ(focused(), u"Child");
  struct TStep {
    bool Back;
    const char16_t* Focused;
    float ChildLevel;
  };
  const TStep steps[] = {{false, u"C", 0}, {true, u"B2", 1}, {true, u"B1", 1},
                         {true, u"Child", 1}, {true, u"A", 0}, {false, u"Child", 1}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << (step.Back ? "Shift+Tab to " : "Tab to ") << Utf16ToUtf8(step.Focused));
    WinSysHeadlessSetModifiers(step.Back ? WsMK_SHIFT : 0);
    WinSysHeadlessKey(WsVK_TAB, true, 0);
    WinSysHeadlessKey(WsVK_TAB, false, 0);
    WinSysHeadlessSetModifiers(0);
    Pump();
    EXPECT_EQ(focused(), step.Focused);
    EXPECT_EQ(child->ActiveLevel(), step.ChildLevel);
  }
}

}  // namespace
