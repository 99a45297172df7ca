// Paint lists on headless windows: which entries a rebuild makes (occlusion, translucency,
// overlay, ordinary child windows, clipping by the parent), what invalidation touches, and the
// pixels, Paint calls and presents of composed painting.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "QuickControlsTestSupport.h"
#include "framework/QuickControls.h"
#include "framework/QuickPaintList.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/CustomControl.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Packs V into each of the three low bytes under a full top byte, so Grey(200) is 0xFFC8C8C8; V
// must stay within 0..255 or it runs into the next byte.
uint32_t Grey(uint32_t V) { return 0xFF000000u | V << 16 | V << 8 | V; }

// Fills its outside rectangle with Colour and remembers how it was asked to paint.
template <typename TBase>
class TProbe : public TBase {
 public:
  // The name is what Dump, the TCase expectations and SCOPED_TRACE print, so every probe gets one
  // at construction.
  TProbe(TComponent* AOwner, const std::u16string& AName) : TBase(AOwner) { this->SetName(AName); }
  uint32_t Colour = Grey(0);
  int32_t Shadow = 0;  // how far the outside rectangle reaches past the bounds
  int Paints = 0;
  std::vector<TRect> Clips;
  std::vector<int> OverlayBits;

  // Grows the bounds by Shadow on every side in the control's own coordinates: a 20 x 20 card with
  // Shadow 4 gives -4,-4,24,24, which the rebuild then clips by the parent.
  TRect GetRect_Outside() const override {
    return {-Shadow, -Shadow, this->Width() + Shadow, this->Height() + Shadow};
  }
  // Paints and OverlayBits are recorded before the early return, so a call without a target
  // surface is still counted and its pass still seen.
  void Paint() override {
    ++Paints;
    TQuickControlCanvasEx* canvas = this->QuickCanvas();
    OverlayBits.push_back(canvas->OverlayPass);
    // Without a target surface nothing is clipped or filled, so Clips only grows for composed
    // painting.
    if (!canvas->Target) return;
    // The clip is taken from the target as this call sees it, which the tests compare in the
    // control's own coordinates.
    Clips.push_back(canvas->Target->GetClip());
    canvas->Target->FillRect(GetRect_Outside(), Colour);
  }
};
using TCard = TProbe<TQuickGraphicControl>;
using TPanel = TProbe<TQuickCustomControl>;

// Narrows each UTF-16 unit to a char, which keeps the ASCII names the tests use.
std::string Name(const TControl* Control) {
  const std::u16string& name = Control->Name();
  return std::string(name.begin(), name.end());
}

// Left,Top,Right,Bottom, the order every expected string in this file uses.
std::string Text(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
         std::to_string(R.Bottom);
}

// Asks once with no buffer for the rectangle count, then again to fill a vector of that size.
std::vector<TRect> Rects(WsHRGN Region) {
  std::vector<WsRECT> rects(WsGetRegionRects(Region, nullptr, 0));
  WsGetRegionRects(Region, rects.data(), static_cast<uint32_t>(rects.size()));
  std::vector<TRect> result;
  for (const WsRECT& r : rects) result.push_back({r.left, r.top, r.right, r.bottom});
  return result;
}

// Each rectangle becomes " [l,t,r,b]" with a leading space; an empty region gives "", which the
// "nothing" expectations depend on.
std::string RegionText(WsHRGN Region) {
  std::string text;
  for (const TRect& r : Rects(Region)) text += " [" + Text(r) + "]";
  return text;
}

// One line per entry: name kind @offset bounds [region rectangles].
std::string Dump(const TQuickPaintList& List) {
  // Entries print in list order, so the expected strings also pin down front-to-back order; Kind
  // prints as its integer value.
  std::string text;
  for (int32_t i = 0; i < List.Count(); ++i) {
    const TQuickPaintEntry& e = List.Entry(i);
    // An entry with no region prints its bounds alone, with no brackets after them.
    text += Name(e.Control) + " " + std::to_string(e.Kind) + " @" + std::to_string(e.Offset.X) + "," +
            std::to_string(e.Offset.Y) + " " + Text(e.Bounds) + (e.Region ? RegionText(e.Region) : "") + "\n";
  }
  // The base clip line only appears when the list has one, as in the case with an ordinary child
  // window.
  if (List.BaseClip) text += "BaseClip" + RegionText(List.BaseClip) + "\n";
  return text;
}

// Each test starts from a root panel at (300, 300), 100 x 60, filled grey 200, flagged as paint
// root and qcNoFlicker, with its window made and first paint pumped.
class PaintListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    Root = new TPanel(nullptr, u"Root");
    Root->Colour = Grey(200);
    // The root composes its children, so the lists and pixels under test come from the root's own
    // paint.
    Root->SetQuickFlags(Root->QuickFlags() | qcPaintRoot | qcNoFlicker);
    Root->SetBounds(300, 300, 100, 60);
    // The window handle must exist before pumping, or no paint or picture would exist for PixelAt
    // and TakeUpdate.
    Root->Handle();
    Pump();
  }
  // The added controls go before the root, through ClearScene, before the root itself is deleted.
  void TearDown() override {
    ClearScene();
    delete Root;
    Pump();
  }
  // Frees every control added so far, newest first, and gives the root its plain flags back.
  void ClearScene() {
    // Newest first: a control added with an earlier panel as Parent, such as C inside W, is
    // deleted before that panel.
    while (!Made.empty()) {
      delete Made.back();
      Made.pop_back();
    }
    // Cases set qcOverlay and qcSkipPaintList on the root, so these are cleared, and qcPaintRoot
    // and qcNoFlicker put back, before the next case builds.
    Root->SetQuickFlags((Root->QuickFlags() | qcPaintRoot | qcNoFlicker) & ~(qcOverlay | qcSkipPaintList));
    Pump();
  }
  static void Pump() { Application().ProcessMessages(); }

  // Every control gets Root as owner, the given parent or else Root, and a place in Made so
  // ClearScene frees it; the ASCII name is widened char by char.
  template <typename T = TCard>
  T* Add(const char* Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height, uint32_t Colour,
         TWinControl* Parent = nullptr) {
    auto* control = new T(Root, std::u16string(Name, Name + std::char_traits<char>::length(Name)));
    control->Colour = Colour;
    control->SetBounds(Left, Top, Width, Height);
    control->SetParent(Parent ? Parent : Root);
    Made.push_back(control);
    return control;
  }
  // Forcing the handle makes the panel a real child window, which the rebuild lists as a window
  // entry with a list of its own.
  TPanel* AddPanel(const char* Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height, uint32_t Colour,
                   TWinControl* Parent = nullptr) {
    TPanel* panel = Add<TPanel>(Name, Left, Top, Width, Height, Colour, Parent);
    panel->Handle();
    return panel;
  }
  // Whenever the asked window has no list, or the root's list is missing or outdated, the rebuild
  // runs from Root, which also makes the lists of nested windows such as W.
  TQuickPaintList& List(TQuickCustomControl* Window = nullptr) {
    TQuickCustomControl* window = Window ? Window : Root;
    TQuickPaintList* list = window->QuickCanvas()->PaintList.get();
    if (!list || !Root->QuickCanvas()->PaintList || !Root->QuickCanvas()->PaintList->Valid) RebuildPaintList(*Root);
    return *window->QuickCanvas()->PaintList;
  }
  // Invalidates the whole root and pumps, so one full composed paint runs before the pixels are
  // read.
  void Repaint() {
    WsRedrawWindow(Root->Handle(), nullptr, nullptr, WsRDW_INVALIDATE);
    Pump();
  }
  // X and Y are root client coordinates in the root's headless picture.
  uint32_t PixelAt(int32_t X, int32_t Y) const {
    return HeadlessPixel(Root->Handle(), X, Y);
  }
  // The root's update region as text, and validates it.
  std::string TakeUpdate() {
    WsHRGN region = WsCreateRectRgn(0, 0, 0, 0);
    WsGetUpdateRgn(Root->Handle(), region);
    std::string text = RegionText(region);
    WsDeleteRgn(region);
    // Validating the whole root means the next TakeUpdate sees only what was invalidated in
    // between.
    WsValidateRect(Root->Handle(), nullptr);
    return text;
  }

  TPanel* Root = nullptr;
  std::vector<TControl*> Made;
};

}  // namespace

// Each case builds a scene, dumps the root's list and, when a child named W exists, W's own list
// after a "|", then clears the scene.
TEST_F(PaintListTest, RebuildMakesTheEntriesInFrontToBackOrder) {
  struct TCase {
    const char* Name;
    std::function<void()> Build;
    const char* Expected;  // the root's list, then "|" and the list of the window named "W"
  };
  const std::vector<TCase> cases = {
      {"partly covered: the one behind keeps the uncovered part",
       [&] {
         // B is added first and lies behind A; B's 30,20,70,50 minus A's 10,10,50,40 leaves
         // [50,20,70,40] and [30,40,70,50].
         Add("B", 30, 20, 40, 30, Grey(1));
         Add("A", 10, 10, 40, 30, Grey(2));
       },
       "A 0 @10,10 10,10,50,40\n"
       "B 0 @30,20 30,20,70,50 [50,20,70,40] [30,40,70,50]\n"
       "Root 2 @0,0 0,0,100,60 [0,0,100,10] [0,10,10,20] [50,10,100,20] [0,20,10,40] [70,20,100,40] [0,40,30,50] "
       "[70,40,100,50] [0,50,100,60]\n"},
      {"fully covered: no entry",
       [&] {
         // B's 20,20,30,30 lies wholly inside A's 10,10,50,40, so B gets no entry and the root
         // loses only A's area.
         Add("B", 20, 20, 10, 10, Grey(1));
         Add("A", 10, 10, 40, 30, Grey(2));
       },
       "A 0 @10,10 10,10,50,40\nRoot 2 @0,0 0,0,100,60 [0,0,100,10] [0,10,10,40] [50,10,100,40] [0,40,100,60]\n"},
      {"a translucent windowless control hides nothing",
       [&] {
         Add("B", 20, 20, 10, 10, Grey(1));
         // At alpha 128 A hides nothing: B is listed whole, and the root loses only B's square, so
         // it still paints under A.
         Add("A", 10, 10, 40, 30, Grey(2))->SetPaintAlpha(128);
       },
       "A 0 @10,10 10,10,50,40\nB 0 @20,20 20,20,30,30\n"
       "Root 2 @0,0 0,0,100,60 [0,0,100,20] [0,20,20,30] [30,20,100,30] [0,30,100,60]\n"},
      {"a transparent control hides nothing either",
       [&] {
         Add("B", 20, 20, 10, 10, Grey(1));
         Add("A", 10, 10, 40, 30, Grey(2))->SetTransparent(true);
       },
       "A 0 @10,10 10,10,50,40\nB 0 @20,20 20,20,30,30\n"
       "Root 2 @0,0 0,0,100,60 [0,0,100,20] [0,20,20,30] [30,20,100,30] [0,30,100,60]\n"},
      {"a translucent child window with an opaque card over a windowless sibling",
       [&] {
         // S lies under the translucent W, so S keeps its entry; inside W the opaque card C covers
         // 0,0,30,30 of W's own region.
         Add("S", 10, 10, 20, 20, Grey(1));
         TPanel* w = AddPanel("W", 5, 5, 50, 40, Grey(2));
         w->SetPaintAlpha(160);
         Add("C", 0, 0, 30, 30, Grey(3), w);
       },
       "W 1 @5,5 5,5,55,45\nS 0 @10,10 10,10,30,30\n"
       "Root 2 @0,0 0,0,100,60 [0,0,100,10] [0,10,10,30] [30,10,100,30] [0,30,100,60]\n"
       "|C 0 @0,0 0,0,30,30\nW 2 @0,0 0,0,50,40 [30,0,50,30] [0,30,50,40]\n"},
      {"an opaque child window hides what lies behind it",
       [&] {
         // W covers the root's left half from top to bottom, so S gets no entry and the root's
         // entry shrinks to 50,0,100,60 with no region.
         Add("S", 10, 10, 20, 20, Grey(1));
         TPanel* w = AddPanel("W", 0, 0, 50, 60, Grey(2));
         // C reaches to 70 in W's coordinates but W is 50 wide, so its entry is cut to 40,0,50,30.
         Add("C", 40, 0, 30, 30, Grey(3), w);
       },
       "W 1 @0,0 0,0,50,60\nRoot 2 @0,0 50,0,100,60\n|C 0 @40,0 40,0,50,30\nW 2 @0,0 0,0,50,60 [0,0,40,30] [0,30,50,60]\n"},
      {"an ordinary child window is cut from the base clip",
       [&] {
         // A plain TCustomControl gets no entry; its rectangle is cut from the base clip instead,
         // and A's bounds stop at its left edge, 60.
         auto* plain = new TCustomControl(Root);
         plain->SetName(u"O");
         plain->SetBounds(60, 0, 40, 30);
         plain->SetParent(Root);
         Made.push_back(plain);
         Add("A", 50, 10, 20, 10, Grey(1));
       },
       "A 0 @50,10 50,10,60,20\n"
       "Root 2 @0,0 0,0,100,60 [0,0,60,10] [0,10,50,20] [0,20,60,30] [0,30,100,60]\n"
       "BaseClip [0,0,60,30] [0,30,100,60]\n"},
      {"overlay first, and the self entry skipped",
       [&] {
         // With both flags the root's entry comes first and carries no region, and the windowless
         // A is listed after it.
         Root->SetQuickFlags(Root->QuickFlags() | qcOverlay | qcSkipPaintList);
         Add("A", 10, 10, 10, 10, Grey(1));
       },
       "Root 14 @0,0 0,0,100,60\nA 0 @10,10 10,10,20,20\n"},
      {"a windowless control with qcSkipPaintList has no entry",
       [&] {
         // The flag is set after A is parented, and the list built by List() still leaves A out.
         TCard* a = Add("A", 10, 10, 10, 10, Grey(1));
         a->SetQuickFlags(a->QuickFlags() | qcSkipPaintList);
       },
       "Root 2 @0,0 0,0,100,60\n"},
      {"an invisible child window has no entry; nested windows have lists of their own",
       [&] {
         // The hidden panel H gets no entry and cuts nothing from the root; N appears in W's list
         // as a window entry at W-relative 10,10.
         AddPanel("H", 0, 0, 20, 20, Grey(1))->SetVisible(false);
         TPanel* w = AddPanel("W", 50, 10, 40, 40, Grey(2));
         AddPanel("N", 10, 10, 10, 10, Grey(3), w);
       },
       "W 1 @50,10 50,10,90,50\nRoot 2 @0,0 0,0,100,60 [0,0,100,10] [0,10,50,50] [90,10,100,50] [0,50,100,60]\n"
       "|N 1 @10,10 10,10,20,20\nW 2 @0,0 0,0,40,40 [0,0,40,10] [0,10,10,20] [20,10,40,20] [0,20,40,40]\n"},
      {"outside rectangles are clipped by the parent",
       [&] {
         // The outside rectangle -4,46,24,74 in root terms is clipped to the root's 0,0,100,60,
         // giving 0,46,24,60, while the root still loses only the card's bounds 0,50,20,60.
         TCard* a = Add("A", 0, 50, 20, 20, Grey(1));
         a->Shadow = 4;
         InvalidatePaintList(Root);  // the outside rectangle changed behind the layer's back
       },
       "A 0 @0,50 0,46,24,60\nRoot 2 @0,0 0,0,100,60 [0,0,100,50] [20,50,100,60]\n"},
  };
  // Cases share the fixture, so ClearScene at the end of each gives the next one a bare root.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Build();
    // List() rebuilds here, since adding controls leaves the root's list outdated or missing.
    std::string text = Dump(List());
    // Only a control named W has its own list appended; scenes without one dump the root alone.
    for (TControl* made : Made)
      if (made->Name() == u"W") {
        text += "|";  // appended alone: GCC 12 at -O3 warns falsely on "|" + a temporary string
        text += Dump(List(static_cast<TPanel*>(made)));
      }
    EXPECT_EQ(text, c.Expected);
    ClearScene();
  }
}

// B is partly covered by A, and H is sent behind both and lies wholly inside A; the same
// invalidation is checked while the list is valid, outdated, locked or used for a copy.
TEST_F(PaintListTest, InvalidationTouchesOnlyTheVisiblePartWhileTheListIsUsable) {
  Add("B", 30, 20, 40, 30, Grey(1));
  Add("A", 10, 10, 40, 30, Grey(2));
  TCard* hidden = Add("H", 20, 20, 10, 10, Grey(3));
  // Restacking is followed by an explicit outdate so the first case starts from a list that has H
  // fully covered.
  Root->SendToBack(hidden);
  InvalidatePaintList(Root);
  // Made[0] is B, the first control added.
  TControl* b = Made[0];
  struct TCase {
    const char* State;
    TControl* Control;
    std::function<void()> Enter, Leave;
    const char* Expected;
  };
  const std::vector<TCase> cases = {
      {"valid", b, [] {}, [] {}, " [50,20,70,40] [30,40,70,50]"},
      {"invalid: rebuilt first", b, [&] { InvalidatePaintList(Root); }, [] {}, " [50,20,70,40] [30,40,70,50]"},
      {"locked: the plain rectangle", b, [&] { ++List().LockCount; }, [&] { --List().LockCount; }, " [30,20,70,50]"},
      {"painting a copy: the plain rectangle", b,
       [&] { Root->SetControlState(Root->ControlState() | csPaintCopy); },
       [&] { Root->SetControlState(Root->ControlState() & ~csPaintCopy); }, " [30,20,70,50]"},
      {"fully covered: nothing", hidden, [] {}, [] {}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.State);
    // Each case starts from a usable list and an empty update region, so only the Invalidate
    // inside Enter and Leave counts.
    List();
    TakeUpdate();
    c.Enter();
    c.Control->Invalidate();
    c.Leave();
    EXPECT_EQ(TakeUpdate(), c.Expected);
  }
}

// M at 80,40,90,50 is uncovered; moving it by 5,5 invalidates the union of its old square and the
// new one 85,45,95,55, which comes back as three bands.
TEST_F(PaintListTest, MovingAnUncoveredControlInvalidatesItsOldAndNewSquares) {
  TCard* m = Add("M", 80, 40, 10, 10, Grey(1));
  List();
  TakeUpdate();
  m->SetBounds(85, 45, 10, 10);
  EXPECT_EQ(TakeUpdate(), " [80,40,90,45] [80,45,95,50] [85,50,95,55]");
  // The first 24 characters are M's full line plus the R of the root's line, so M is listed first
  // at its new bounds.
  EXPECT_EQ(Dump(List()).substr(0, 24), "M 0 @85,45 85,45,95,55\nR") << "the list follows the move";
}

// The cases run in order on the same controls, so each alpha is compared with the one set before
// it: 128 then 100 stays strictly between 0 and 256 and keeps the list valid.
TEST_F(PaintListTest, OnlyOpaqueControlsAndContainersOutdateTheListWhenTheirAlphaCrossesTheEnds) {
  TCard* opaque = Add("O", 10, 10, 10, 10, Grey(1));
  TCard* transparent = Add("T", 30, 10, 10, 10, Grey(2));
  transparent->SetTransparent(true);
  struct TCase {
    TCard* Control;
    int32_t Alpha;
    bool Outdated;
  };
  const TCase cases[] = {{opaque, 128, true},       {opaque, 100, false},      {opaque, 0, true},
                         {opaque, 256, true},       {transparent, 128, false}, {transparent, 0, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(Name(c.Control) + " to " + std::to_string(c.Alpha));
    // The list is made valid before each change, so Valid afterwards only reflects that one
    // SetPaintAlpha.
    List();
    c.Control->SetPaintAlpha(c.Alpha);
    EXPECT_EQ(Root->QuickCanvas()->PaintList->Valid == 0, c.Outdated);
  }
}

// One repaint composes translucent, opaque, covered and alpha-0 controls; the probes check blended
// pixels, and the counters check which Paint calls were skipped.
TEST_F(PaintListTest, ComposedPaintingMixesTranslucentControlsExactly) {
  // S lies under W's card C, so it shows through where C is blended.
  TCard* behind = Add("S", 60, 30, 10, 10, Grey(50));
  TPanel* window = AddPanel("W", 60, 30, 30, 20, Grey(100));
  window->SetPaintAlpha(128);
  Add("C", 0, 0, 10, 10, Grey(0), window);
  TCard* half = Add("A", 10, 10, 20, 20, Grey(100));
  half->SetPaintAlpha(128);
  // H at 40,10,50,20 lies wholly inside F's 35,5,55,25, which is added after it and so sits in
  // front.
  TCard* covered = Add("H", 40, 10, 10, 10, Grey(9));
  Add("F", 35, 5, 20, 20, Grey(30));
  TCard* invisible = Add("Z", 0, 40, 10, 10, Grey(7));
  invisible->SetPaintAlpha(0);
  Repaint();
  struct TProbeCase {
    const char* What;
    int32_t X, Y;
    uint32_t Expected;
  };
  // Blends are exact halves at alpha 128: 100 over 200 gives 150, and C's 0 over S's 50 gives 25.
  const TProbeCase probes[] = {
      {"the root", 95, 55, Grey(200)},
      {"grey 100 at 128 over grey 200", 15, 15, Grey(150)},
      {"an opaque card", 40, 10, Grey(30)},
      {"alpha 0 shows what is behind", 5, 45, Grey(200)},
      {"a translucent window over the root", 85, 45, Grey(150)},
      {"its opaque card over the sibling that shows through", 65, 35, Grey(25)},
  };
  for (const TProbeCase& p : probes) {
    SCOPED_TRACE(p.What);
    EXPECT_EQ(PixelAt(p.X, p.Y), p.Expected);
  }
  EXPECT_EQ(covered->Paints, 0) << "hidden parts are never painted";
  EXPECT_EQ(invisible->Paints, 0) << "alpha 0 is never called";
  EXPECT_EQ(behind->Paints, 1);
  ASSERT_EQ(half->Clips.size(), 1u);
  // A lies at 10,10 in the root, but its one clip is 0,0,20,20 in its own coordinates.
  EXPECT_EQ(half->Clips[0], (TRect{0, 0, 20, 20})) << "in its own coordinates";
}

// Q at 10,10,50,40 is partly covered by F at 30,20,70,50, leaving Q's own 0,0,40,10 and 0,10,20,30
// visible.
TEST_F(PaintListTest, PartlyCoveredControlsAreClippedAndClipRectControlsPaintPerRectangle) {
  TCard* back = Add("Q", 10, 10, 40, 30, Grey(1));
  Add("F", 30, 20, 40, 30, Grey(2));
  for (bool perRectangle : {false, true}) {
    SCOPED_TRACE(perRectangle ? "qcClipRects" : "once");
    // Without qcClipRects Q paints once, clipped to the bounding box 0,0,40,30; with it, once per
    // visible rectangle.
    back->SetQuickFlags(perRectangle ? back->QuickFlags() | qcClipRects : back->QuickFlags() & ~qcClipRects);
    back->Clips.clear();
    Repaint();
    const std::vector<TRect> expected =
        perRectangle ? std::vector<TRect>{{0, 0, 40, 10}, {0, 10, 20, 30}} : std::vector<TRect>{{0, 0, 40, 30}};
    EXPECT_EQ(back->Clips, expected);
  }
}

// With qcOverlay the root's Paint runs twice, background first and overlay pass last, and the
// whole paint still presents the root once.
TEST_F(PaintListTest, OverlayPassIsSeenByPaintAndEachPaintPresentsOnce) {
  Root->SetQuickFlags(Root->QuickFlags() | qcOverlay);
  Add("A", 10, 10, 10, 10, Grey(1));
  // Clearing the record first leaves only the presents of this one repaint to be counted.
  WinSysHeadlessRecordClear();
  Root->OverlayBits.clear();
  Repaint();
  EXPECT_EQ(Root->OverlayBits, (std::vector<int>{0, 1})) << "background first, overlay pass last";
  int presents = 0;
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i) {
    WsRECORD record{};
    WinSysHeadlessRecordAt(i, &record);
    // Only presents of the root's window count; records of other kinds or windows are skipped.
    presents += record.kind == WsRecordPresent && record.hwnd == Root->Handle();
  }
  EXPECT_EQ(presents, 1);
}

// A at 50,0,80,20 overlaps the plain window at 60,0,100,30; composing A must not draw over the
// window's area.
TEST_F(PaintListTest, AnOrdinaryChildWindowIsNeverPaintedOver) {
  auto* plain = new TCustomControl(Root);
  plain->SetBounds(60, 0, 40, 30);
  plain->SetParent(Root);
  Made.push_back(plain);
  plain->Handle();
  Pump();
  // Read after the plain window's own first paint, so it is that window's pixel.
  const uint32_t before = PixelAt(70, 10);
  Add("A", 50, 0, 30, 20, Grey(77));
  Repaint();
  EXPECT_EQ(PixelAt(55, 5), Grey(77));
  EXPECT_EQ(PixelAt(70, 10), before) << "the ordinary window keeps its pixels";
}

// Moved or hidden, an ordinary window uncovers part of the root, which must paint there again.
TEST_F(PaintListTest, AnOrdinaryChildWindowMovedOrHiddenLeavesNoGhost) {
  auto* plain = new TCustomControl(Root);
  plain->SetBounds(60, 0, 40, 30);
  plain->SetParent(Root);
  Made.push_back(plain);
  plain->Handle();
  Pump();
  // The root's colour changes before the repaint; the pixel under the window still reading the old
  // grey 200 shows the root left that area alone.
  Root->Colour = Grey(100);
  Repaint();
  ASSERT_EQ(PixelAt(70, 10), Grey(200)) << "the root keeps off the window";
  plain->SetBounds(0, 30, 40, 30);
  Pump();
  EXPECT_EQ(PixelAt(70, 10), Grey(100)) << "the root paints where the window was";
  // The new colour is set before hiding, so only the area the root repaints next turns grey 150
  // while 70,10 keeps grey 100.
  Root->Colour = Grey(150);
  plain->SetVisible(false);
  Pump();
  EXPECT_EQ(PixelAt(10, 40), Grey(150)) << "the root paints where the window hid";
  EXPECT_EQ(PixelAt(70, 10), Grey(100)) << "and only there";
}

// A buffered window with no paint root above it composes through a list of its own, which
// moves and new controls must outdate as they do a root's.
TEST_F(PaintListTest, ABufferedWindowWithoutARootAboveKeepsItsListUpToDate) {
  // Clearing qcPaintRoot while keeping qcNoFlicker leaves the root buffered with no paint root
  // above it.
  Root->SetQuickFlags(Root->QuickFlags() & ~qcPaintRoot);
  TCard* card = Add("A", 10, 10, 20, 20, Grey(60));
  Repaint();
  ASSERT_EQ(PixelAt(15, 15), Grey(60));
  card->SetBounds(50, 10, 20, 20);
  Pump();
  EXPECT_EQ(PixelAt(15, 15), Grey(200)) << "nothing is left where the card was";
  EXPECT_EQ(PixelAt(55, 15), Grey(60));
  Add("B", 10, 35, 20, 20, Grey(90));
  Pump();
  EXPECT_EQ(PixelAt(15, 40), Grey(90)) << "a new card shows";
}

// The card at 40,20,60,40 is invalidated after the root's colour changes; pixels just outside it
// must keep the old grey 200.
TEST_F(PaintListTest, APartialRepaintRedrawsItsAreaOnly) {
  TCard* card = Add("A", 40, 20, 20, 20, Grey(60));
  Repaint();
  card->Colour = Grey(90);
  Root->Colour = Grey(10);  // a root repainted beyond the card would show this
  card->Invalidate();
  Pump();
  EXPECT_EQ(PixelAt(45, 25), Grey(90));
  // 59,39 is the card's last pixel, since Right and Bottom are exclusive.
  EXPECT_EQ(PixelAt(59, 39), Grey(90));
  EXPECT_EQ(PixelAt(39, 25), Grey(200));
  EXPECT_EQ(PixelAt(45, 41), Grey(200));
}

// A stale list would paint the old order back over the new one.
TEST_F(PaintListTest, ChangesOfZOrderOutdateTheListAndRepaintTheWholeControl) {
  // A covers part of B, and V at 70,40,100,60 overlaps W at 60,30,90,50; the probes at 35,25 and
  // 75,45 lie in those overlaps.
  Add("B", 30, 20, 40, 30, Grey(40));
  TCard* front = Add("A", 10, 10, 40, 30, Grey(80));
  TPanel* window = AddPanel("W", 60, 30, 30, 20, Grey(120));
  AddPanel("V", 70, 40, 30, 20, Grey(160));
  struct TCase {
    const char* Name;
    std::function<void()> Restack;
    const char* Update;
    int32_t X, Y;
    uint32_t Shown;
  };
  // Each restack invalidates the whole moved control, not just its visible part, and the repaint
  // then shows the new front control at the probe.
  const std::vector<TCase> cases = {
      {"sending the front card back", [&] { Root->SendToBack(front); }, " [10,10,50,40]", 35, 25, Grey(40)},
      {"bringing it to the front again", [&] { Root->BringToFront(front); }, " [10,10,50,40]", 35, 25, Grey(80)},
      {"bringing the lower window up", [&] { Root->BringToFront(window); }, " [60,30,90,50]", 75, 45, Grey(120)},
      {"sending it down again", [&] { Root->SendToBack(window); }, " [60,30,90,50]", 75, 45, Grey(160)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    List();
    TakeUpdate();
    c.Restack();
    EXPECT_EQ(TakeUpdate(), c.Update);
    Repaint();
    EXPECT_EQ(PixelAt(c.X, c.Y), c.Shown);
  }
}

TEST_F(PaintListTest, ScrollingAnAreaFollowsItsOptions) {
  Add("A", 10, 10, 20, 20, Grey(50));
  TPanel* hidden = AddPanel("H", 60, 0, 40, 30, Grey(120));
  hidden->SetVisible(false);
  const TRect all{0, 0, 100, 60};
  struct TCase {
    const char* Name;
    TWinControl* Window;
    int32_t Dy;
    uint32_t Options;
    const char* Pending;  // invalidated before the scroll
    const char* Update;
    uint32_t At15x35;  // just below the card, which ends at y = 30
  };
  // The card ends at y = 30, so scrolling down by 10 moves its grey 50 onto 15,35, while a scroll
  // that invalidates instead leaves the root's grey 200 there.
  const TCase cases[] = {
      {"moves the pixels and invalidates what is uncovered", Root, 10, 0, nullptr, " [0,0,100,10]", Grey(50)},
      {"leaves a pending update where it was", Root, 10, 0, "40,40,50,50", " [0,0,100,10] [40,40,50,50]", Grey(50)},
      {"carries a pending update along", Root, 10, saKeepUpdate, "40,40,50,50", " [0,0,100,10] [40,50,50,60]",
       Grey(50)},
      {"invalidates instead of moving", Root, 10, saInvalidate, nullptr, " [0,0,100,60]", Grey(200)},
      {"nothing when nothing moves", Root, 0, 0, nullptr, "", Grey(200)},
      {"nothing while hidden", hidden, 10, 0, nullptr, "", Grey(200)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case repaints first, since an earlier scroll has moved pixels.
    Repaint();
    TakeUpdate();
    if (c.Pending) {
      const WsRECT pending{40, 40, 50, 50};
      // The pending update lies at 40,40,50,50 before the scroll; only saKeepUpdate moves it to
      // 40,50,50,60.
      WsInvalidateRect(Root->Handle(), &pending, false);
    }
    ScrollWindowArea(*c.Window, 0, c.Dy, all, c.Options);
    EXPECT_EQ(PixelAt(15, 35), c.At15x35);
    EXPECT_EQ(TakeUpdate(), c.Update);
  }
}

// The same move and hide is checked for an opaque and a transparent panel, both drawn by the
// root's paint; ClearScene removes each before the next round.
TEST_F(PaintListTest, AChildWindowTheRootDrawsIsRepaintedWhereItWasAndWhereItGoes) {
  for (bool transparent : {false, true}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    TPanel* window = AddPanel("W", 10, 10, 20, 20, Grey(120));
    window->SetQuickFlags(transparent ? window->QuickFlags() | qcTransparent : window->QuickFlags());
    Repaint();
    window->SetBounds(50, 10, 20, 20);
    Pump();
    EXPECT_EQ(PixelAt(55, 15), Grey(120));
    EXPECT_EQ(PixelAt(15, 15), Grey(200));
    window->SetVisible(false);
    Pump();
    EXPECT_EQ(PixelAt(55, 15), Grey(200));
    ClearScene();
  }
}
