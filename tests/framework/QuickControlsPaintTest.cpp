// Painting without paint lists, read back from a headless window: straight and through a
// surface, transparent controls over the parent's background, one Paint per clip rectangle,
// opaque children cut from the parent's clip, child windows drawn by their root, invalidation in
// the root, and painting into a given surface.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "QuickControlsTestSupport.h"
#include "framework/DeviceContextAdapter.h"
#include "graphics/DIBmp.h"

namespace {

// Same byte order as the form text: the low byte is red.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00, Blue = 0xFF0000;

// The value the headless window and TDIB return for a fully opaque pixel of Color.
uint32_t Opaque(TColor Color) { return ColorToPixel(Color); }

// Fills Part (all of it when empty) with Colour.
template <typename TBase>
class TFilled : public TBase {
 public:
  // The log is taken to match the fixture's construction but not used.
  TFilled(TComponent* AOwner, const std::u16string& AName, TLog&) : TBase(AOwner) { this->SetName(AName); }
  TColor Colour = Red;
  TRect Part;
  bool PaintsNothing = false;
  // Paints, TargetClips and SawTarget are counters and observations the tests reset before each
  // repaint.
  int Paints = 0;
  std::vector<TRect> TargetClips;
  bool SawTarget = false, SawCopy = false;

  // Counts and notes the target before the PaintsNothing check, so a control that draws nothing
  // still shows it was painted.
  void Paint() override {
    ++Paints;
    auto* canvas = this->QuickCanvas();
    SawTarget = canvas->Target != nullptr;
    SawCopy = (this->ControlState() & csPaintCopy) != 0;
    if (PaintsNothing) return;
    const TRect part = Part.IsEmpty() ? TRect{0, 0, this->Width(), this->Height()} : Part;
    // Clips are recorded only when painting into a surface; the clip-rectangle tests compare these
    // per Paint call.
    if (canvas->Target) TargetClips.push_back(canvas->Target->GetClip());
    FillQuick(*canvas, part, Colour);
  }
};

using TFilledGraphic = TFilled<TQuickGraphicControl>;
using TFilledWindow = TFilled<TQuickCustomControl>;

class QuickPaintTest : public QuickFixture<TFilledWindow> {
 public:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    // A 100x60 green form at screen (300, 300), shown and painted once before any test adds
    // children.
    Form = new TFilledWindow(nullptr, u"Form", Log);
    Form->Colour = Green;
    Form->SetBounds(300, 300, 100, 60);
    Form->Handle();
    Pump();
    PoisonScratchPool();
  }
  // Scratch surfaces come back as they were left: fill them, so a control that relies on a
  // background nobody drew shows magenta.
  static void PoisonScratchPool() {
    // 400x400 covers every surface these tests ask for; magenta 0xFFFF00FF marks any area a
    // control shows without drawing.
    TDIB* scratch = AcquireScratchSurface(400, 400, false);
    scratch->FillRect({0, 0, 400, 400}, 0xFFFF00FF);
    ReleaseScratchSurface(scratch);
  }
  void Repaint() {
    // ALLCHILDREN reaches child windows too, and Pump delivers the paints before pixels are read.
    WsRedrawWindow(Form->Handle(), nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_ALLCHILDREN);
    Pump();
  }
  uint32_t PixelAt(int32_t X, int32_t Y) const {
    return HeadlessPixel(Form->Handle(), X, Y);
  }
};

TEST_F(QuickPaintTest, StraightAndBufferedPaintingGiveTheSamePixels) {
  auto* child = Add<TFilledGraphic>(u"G", 10, 10, 40, 30);
  // All four combinations must give the same pixels and exactly one Paint of the child.
  for (bool formBuffered : {false, true}) {
    for (bool childBuffered : {false, true}) {
      SCOPED_TRACE(std::string("form ") + (formBuffered ? "buffered" : "straight") + ", child " +
                   (childBuffered ? "buffered" : "straight"));
      Form->SetNoFlicker(formBuffered);
      child->SetNoFlicker(childBuffered);
      child->Paints = 0;
      Repaint();
      EXPECT_EQ(child->Paints, 1);
      EXPECT_EQ(child->SawTarget, childBuffered || formBuffered)
          << "a buffered control, or one a buffered window composes, paints into a surface";
      EXPECT_EQ(Form->SawTarget, formBuffered);
      EXPECT_EQ(PixelAt(30, 25), Opaque(Red));
      EXPECT_EQ(PixelAt(5, 5), Opaque(Green));
      EXPECT_EQ(PixelAt(55, 45), Opaque(Green));
      // (49, 39) is the child's last pixel: 10 + 40 - 1 and 10 + 30 - 1.
      EXPECT_EQ(PixelAt(49, 39), Opaque(Red));
    }
  }
}

TEST_F(QuickPaintTest, TransparentControlsDrawOverTheParentsBackground) {
  auto* child = Add<TFilledGraphic>(u"G", 10, 10, 30, 20);
  child->SetNoFlicker(true);
  child->SetTransparent(true);
  // The child spans x 10..39 on the form, so it draws red over 10..24 and (30, 15) must show the
  // form.
  child->Part = {0, 0, 15, 20};  // draws its left half only
  Repaint();
  EXPECT_EQ(PixelAt(12, 15), Opaque(Red));
  EXPECT_EQ(PixelAt(30, 15), Opaque(Green)) << "the right half shows the parent";
  EXPECT_EQ(PixelAt(39, 29), Opaque(Green));
}

TEST_F(QuickPaintTest, ClipRectsPaintsOncePerVisibleRectangle) {
  auto* child = Add<TFilledGraphic>(u"G", 10, 10, 60, 30);
  child->SetQuickFlags(child->QuickFlags() | qcNoFlicker | qcClipRects);
  auto* window = new TWinControl(Form);  // an ordinary window over the middle of the child
  // The window covers form x 30..49, child-local x 20..39 of the 60-wide child, leaving rectangles
  // (0..20) and (40..60).
  window->SetBounds(30, 0, 20, 60);
  window->SetParent(Form);
  // Straight to the screen the rectangles are the system's visible region; into the surface of
  // a buffered form, those of the form's context.
  for (bool intoSurface : {false, true}) {
    SCOPED_TRACE(intoSurface ? "into the form's surface" : "to the screen");
    Form->SetNoFlicker(intoSurface);
    window->Show();
    Pump();
    child->Paints = 0;
    child->TargetClips.clear();
    Repaint();
    EXPECT_EQ(child->Paints, 2);
    EXPECT_EQ(child->TargetClips, (std::vector<TRect>{Rect(0, 0, 20, 30), Rect(40, 0, 60, 30)}));
    // (15, 15) lies in the left piece and (65, 15) in the right, both outside the window.
    EXPECT_EQ(PixelAt(15, 15), Opaque(Red));
    EXPECT_EQ(PixelAt(65, 15), Opaque(Red));

    window->Hide();
    Pump();
    child->Paints = 0;
    Repaint();
    EXPECT_EQ(child->Paints, 1) << "one rectangle when nothing covers the control";
  }
}

// A window composing into a surface hands its context on: the control paints once per rectangle
// of that context's clip, wherever the window has moved the origin.
TEST_F(QuickPaintTest, ClipRectsIntoAGivenSurfacePaintOncePerRectangleOfTheContextsClip) {
  auto* child = Add<TFilledGraphic>(u"G", 10, 10, 60, 30);
  child->SetQuickFlags(child->QuickFlags() | qcNoFlicker | qcClipRects);
  for (const TPoint origin : {TPoint{0, 0}, TPoint{10, 5}}) {
    SCOPED_TRACE("origin " + std::to_string(origin.X) + "," + std::to_string(origin.Y));
    TDIB surface(80, 40);
    // Opaque black marks every pixel the control does not paint.
    surface.FillRect({0, 0, 80, 40}, 0xFF000000);
    TSurfaceDC dc(surface);
    // Both the context's viewport and the surface origin move by the same amount, so control
    // coordinates map identically in each.
    WsOffsetViewportOrgEx(dc.Handle(), origin.X, origin.Y, nullptr);
    surface.MoveOrigin(origin.X, origin.Y);
    // Clip regions are selected in device coordinates.
    WsHRGN clip = WsCreateRectRgn(origin.X, origin.Y, origin.X + 20, origin.Y + 30);
    WsHRGN right = WsCreateRectRgn(origin.X + 40, origin.Y, origin.X + 60, origin.Y + 30);
    WsCombineRgn(clip, clip, right, WsRGN_OR);
    WsSelectClipRgn(dc.Handle(), clip);
    WsDeleteRgn(clip);
    WsDeleteRgn(right);
    child->Paints = 0;
    child->TargetClips.clear();
    // The message carries the context in WPARAM and the surface in LPARAM, as a composing window
    // passes them.
    child->Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(dc.Handle()), reinterpret_cast<WsLPARAM>(&surface));
    EXPECT_EQ(child->Paints, 2);
    EXPECT_EQ(child->TargetClips, (std::vector<TRect>{Rect(0, 0, 20, 30), Rect(40, 0, 60, 30)}));
    // Undoes the earlier MoveOrigin so the reads below use raw surface coordinates.
    surface.MoveOrigin(-origin.X, -origin.Y);
    EXPECT_EQ(surface.ReadPixel(origin.X + 5, origin.Y + 5), Opaque(Red));
    EXPECT_EQ(surface.ReadPixel(origin.X + 30, origin.Y + 5), 0xFF000000u) << "between the rectangles";
    EXPECT_EQ(surface.ReadPixel(origin.X + 55, origin.Y + 25), Opaque(Red));
  }
}

TEST_F(QuickPaintTest, OpaqueChildrenAreCutFromTheParentsClip) {
  struct TCase {
    const char* Title;
    std::function<TControl*(QuickPaintTest&)> Make;
    uint32_t Expected;
  };
  // Each case paints the form blue first, then switches it to green: a child cut from the form's
  // clip keeps the blue under it because it paints nothing itself.
  const TCase cases[] = {
      {"opaque quick control",
       [](QuickPaintTest& T) {
         auto* child = T.Add<TFilledGraphic>(u"G", 10, 10, 30, 20);
         child->PaintsNothing = true;
         return static_cast<TControl*>(child);
       },
       Opaque(Blue)},
      {"transparent quick control on the screen",
       [](QuickPaintTest& T) {
         auto* child = T.Add<TFilledGraphic>(u"G", 10, 10, 30, 20);
         child->PaintsNothing = true;
         child->SetTransparent(true);
         return static_cast<TControl*>(child);
       },
       Opaque(Blue)},
      {"ordinary control",
       [](QuickPaintTest& T) {
         auto* child = new TGraphicControl(T.Form);
         child->SetBounds(10, 10, 30, 20);
         child->SetParent(T.Form);
         return static_cast<TControl*>(child);
       },
       Opaque(Green)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    Form->Colour = Blue;
    Repaint();
    Form->Colour = Green;
    TControl* child = c.Make(*this);
    Repaint();
    EXPECT_EQ(PixelAt(20, 20), c.Expected) << "what was there stays where the child is cut out";
    EXPECT_EQ(PixelAt(5, 5), Opaque(Green));
    // Removing the child lets the next case start from the bare form.
    delete child;
  }
}

TEST_F(QuickPaintTest, AChildWindowWhoseRootIsElsewhereDrawsNothing) {
  // With the form as paint root, the child window is painted by the form's composition instead of
  // on its own.
  Form->SetQuickFlags(Form->QuickFlags() | qcPaintRoot);
  auto* window = Add<TFilledWindow>(u"W", 10, 10, 30, 20);
  Repaint();
  EXPECT_EQ(window->Paints, 1) << "once, by the root composing it";
  EXPECT_EQ(UpdateRect(window), TRect{}) << "validated all the same";
  EXPECT_EQ(PixelAt(20, 20), Opaque(Red));

  // Updating the child paints its root now, without the loop.
  window->Paints = Form->Paints = 0;
  window->Colour = Blue;
  // Invalidating the child marks the root, not the child, as needing paint; Update then paints the
  // root at once.
  window->Invalidate();
  EXPECT_NE(UpdateRect(Form), TRect{});
  window->Update();
  EXPECT_EQ(UpdateRect(Form), TRect{});
  EXPECT_EQ(window->Paints, 1);
  EXPECT_EQ(PixelAt(20, 20), Opaque(Blue));
  // Restores Red for the last part, which repaints without a root.
  window->Colour = Red;

  Form->SetQuickFlags(Form->QuickFlags() & ~qcPaintRoot);
  window->Paints = 0;
  Repaint();
  EXPECT_EQ(window->Paints, 1) << "without a root above it the window paints itself";
  EXPECT_EQ(PixelAt(20, 20), Opaque(Red));
}

TEST_F(QuickPaintTest, InvalidationGoesToThePaintRootAsPlainRectangles) {
  auto* window = Add<TFilledWindow>(u"W", 10, 20, 60, 40);
  auto* inner = Add<TFilledGraphic>(u"G", 3, 4, 10, 10, window);
  TPoint offset{1, 1};
  // Without a root the window is returned and the offset passed in is left as it was.
  EXPECT_EQ(FindPaintRoot(window, offset), window) << "no root: the window itself";
  EXPECT_EQ(offset, (TPoint{1, 1}));
  Pump();
  inner->Invalidate();
  EXPECT_EQ(UpdateRect(window), Rect(3, 4, 13, 14));
  EXPECT_EQ(UpdateRect(Form), TRect{});
  Pump();

  Form->SetQuickFlags(Form->QuickFlags() | qcPaintRoot);
  Pump();
  offset = {};
  EXPECT_EQ(FindPaintRoot(window, offset), Form);
  // The window's position (10, 20) is added, so Inner at (3, 4) becomes form Rect(13, 24, 23, 34).
  EXPECT_EQ(offset, (TPoint{10, 20}));
  inner->Invalidate();
  EXPECT_EQ(UpdateRect(Form), Rect(13, 24, 23, 34));
  EXPECT_EQ(UpdateRect(window), TRect{});
  Pump();
  window->InvalidateRect({50, 30, 80, 50});
  // Window Rect(50, 30, 80, 50) plus (10, 20) is (60, 50, 90, 70); the window's 60x40 area on the
  // form ends at (70, 60).
  EXPECT_EQ(UpdateRect(Form), Rect(60, 50, 70, 60)) << "clipped to the outside rectangle";
  Pump();

  Form->Hide();
  Pump();
  // Clears what hiding left, so any update rectangle afterwards would come from Inner's
  // invalidation.
  WsValidateRect(Form->Handle(), nullptr);
  inner->Invalidate();
  EXPECT_EQ(UpdateRect(Form), TRect{}) << "a hidden root invalidates nothing";
  Form->Show();
}

TEST_F(QuickPaintTest, PaintingIntoAGivenSurfaceIsACopy) {
  auto* child = Add<TFilledGraphic>(u"G", 10, 10, 20, 10);
  TDIB surface(60, 40);
  surface.FillRect({0, 0, 60, 40}, 0xFF000000);
  // The 20x10 child lands at (5, 6), so red covers x 5..24 and y 6..15; the reads check both
  // edges.
  PaintControlTo(*child, surface, 5, 6);
  EXPECT_TRUE(child->SawCopy);
  EXPECT_FALSE(child->ControlState() & csPaintCopy);
  EXPECT_EQ(surface.ReadPixel(5, 6), Opaque(Red));
  EXPECT_EQ(surface.ReadPixel(24, 15), Opaque(Red));
  EXPECT_EQ(surface.ReadPixel(25, 6), 0xFF000000u);
  EXPECT_EQ(surface.ReadPixel(4, 6), 0xFF000000u);
  EXPECT_EQ(surface.OriginX(), 0);
  // Origin and clip come back unchanged after painting.
  EXPECT_EQ(surface.GetClip(), Rect(0, 0, 60, 40));

  // A window with a windowless child, through the canvas bound to the surface's context.
  auto* window = Add<TFilledWindow>(u"W", 50, 10, 30, 20);
  auto* inner = Add<TFilledGraphic>(u"I", 5, 5, 10, 10, window);
  window->Colour = Blue;
  inner->Colour = Green;
  // The 30x20 window lands at (20, 20), so Inner at (5, 5) covers (25, 25)-(34, 34) and (10, 10)
  // still holds the first copy.
  PaintControlTo(*window, surface, 20, 20);
  EXPECT_TRUE(window->SawCopy);
  EXPECT_TRUE(inner->SawCopy) << "children paint as a copy too";
  EXPECT_EQ(surface.ReadPixel(21, 21), Opaque(Blue));
  EXPECT_EQ(surface.ReadPixel(26, 26), Opaque(Green));
  EXPECT_EQ(surface.ReadPixel(10, 10), Opaque(Red)) << "the first copy is untouched";
}

// A small tree: a buffered root, a transparent rounded control, a child window with a bar,
// and a plain control drawn on the context after them. Written as a PNG when
// QUICK_CONTROLS_PNG names a file.
TEST_F(QuickPaintTest, SmallTreePicture) {
  class TRounded : public TQuickGraphicControl {
   public:
    using TQuickGraphicControl::TQuickGraphicControl;
    void Paint() override {
      TDIB* target = QuickCanvas()->Target;
      // Draws only into a surface; both controls here are buffered.
      if (!target) return;
      target->FillRoundRect({0, 0, Width(), Height()}, 8, 0xFF3070C0, 256, true, true, true, true);
      // A white bar 4 pixels tall at mid-height, inset 6 from each side.
      target->FillRect({6, Height() / 2 - 2, Width() - 6, Height() / 2 + 2}, 0xFFFFFFFF);
    }
  };
  Form->SetBounds(300, 300, 160, 90);
  Form->SetNoFlicker(true);
  Form->Colour = 0x303030;
  auto* rounded = new TRounded(Form);
  rounded->SetBounds(10, 10, 60, 30);
  rounded->SetParent(Form);
  rounded->SetNoFlicker(true);
  rounded->SetTransparent(true);
  auto* window = Add<TFilledWindow>(u"W", 80, 10, 70, 70);
  window->Colour = 0x4080E0;
  auto* bar = Add<TFilledGraphic>(u"B", 10, 10, 50, 12, window);
  bar->Colour = 0x20C040;
  auto* plain = Add<TFilledGraphic>(u"P", 10, 50, 60, 30);
  plain->Colour = 0xC0C0C0;
  Repaint();
  // Rounded spans (10, 10)-(69, 39); (40, 25) is local (30, 15), on the bar.
  EXPECT_EQ(PixelAt(40, 25), 0xFFFFFFFFu) << "the bar across the rounded control";
  // (10, 10) is the rounded control's corner pixel, outside its rounded fill, so the transparent
  // control shows the root's colour.
  EXPECT_EQ(PixelAt(10, 10), Opaque(0x303030)) << "the rounded corner shows the root";
  // The bar sits at (10, 10) in the window at (80, 10), form x 90..139 and y 20..31.
  EXPECT_EQ(PixelAt(100, 25), Opaque(0x20C040));
  EXPECT_EQ(PixelAt(85, 75), Opaque(0x4080E0));
  // Plain spans (10, 50)-(69, 79); both corners are checked.
  EXPECT_EQ(PixelAt(10, 50), Opaque(0xC0C0C0)) << "a later child is drawn where it stands";
  EXPECT_EQ(PixelAt(69, 79), Opaque(0xC0C0C0));
  EXPECT_EQ(PixelAt(5, 45), Opaque(0x303030));
  // The picture is written only when the environment variable names a file.
  if (const char* path = std::getenv("QUICK_CONTROLS_PNG")) WinSysHeadlessWritePng(Form->Handle(), path);
}

}  // namespace
