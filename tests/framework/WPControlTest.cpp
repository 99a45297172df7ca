// The wallpaper panel, the editor panel in a host window and the quick form's geometry.

#include "framework/WPControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "QuickControlsTestSupport.h"
#include "framework/QuickFramework.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickPaintList.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/FormText.h"

namespace {

// A panel on its own, painted as a copy into a surface.
std::unique_ptr<TDIB> PaintedPanel(TWPControl& Panel, uint32_t Background) {
  // The surface starts as the Background colour, so anything the panel leaves unpainted shows
  // through in the result.
  auto surface = std::make_unique<TDIB>(Panel.Width(), Panel.Height());
  surface->FillRect(surface->BoundsRect(), Background);
  PaintControlTo(Panel, *surface, 0, 0);
  return surface;
}

// Each wallpaper pixel names where it comes from: x in the green byte, y in the blue one.
std::unique_ptr<TDIB> NamedWallpaper(int32_t Width, int32_t Height) {
  // x goes into bits 8-15 and y into bits 0-7, so both sizes must stay at or below 256 or a
  // coordinate spills into the next byte; 30 x 30 fits.
  auto bitmap = std::make_unique<TDIB>(Width, Height);
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) bitmap->PlotPixel(x, y, 0xFF000000u | uint32_t(x) << 8 | uint32_t(y));
  return bitmap;
}

// In form text the tiling Border is four widths and the wallpaper its bitmap's stream form; the
// editor panel and form publish the key and context-menu events besides.
TEST(WallpaperPanel, BorderAndWallPaperGoThroughFormText) {
  // Both the editor panel form and the plugin form must publish all four key and context-menu
  // events.
  for (const TClassInfo* info : {&TWPControlForm::StaticClassInfo(), &TPluginSupportForm::StaticClassInfo()})
    for (const char* name : {"OnKeyDown", "OnKeyPress", "OnKeyUp", "OnContextPopup"}) {
      SCOPED_TRACE(info->ClassName() + "." + name);
      EXPECT_NE(info->FindProperty(name), nullptr);
    }
  TWPControl panel(nullptr);
  panel.SetName(u"Panel");
  panel.SetBounds(0, 0, 100, 50);
  // A fresh panel with no border and no wallpaper writes neither property.
  const std::string plain = WriteFormText(panel);
  EXPECT_EQ(plain.find("Border"), std::string::npos) << "no border, no wallpaper: nothing to keep";
  EXPECT_EQ(plain.find("WallPaper"), std::string::npos);
  // With the named wallpaper, every painted pixel shows which bitmap pixel it came from.
  panel.SetWallPaper(NamedWallpaper(30, 30).get());
  panel.SetBorder({10, 10, 10, 10});
  const std::string written = WriteFormText(panel);
  // The border is written as separate widths, so the left and bottom ones are looked for by name.
  EXPECT_NE(written.find("Border.Left = 10"), std::string::npos);
  EXPECT_NE(written.find("Border.Bottom = 10"), std::string::npos);
  EXPECT_NE(written.find("WallPaper.DIB = "), std::string::npos);

  TWPControl second(nullptr);
  second.SetName(u"Panel");
  // The text is read into a second panel with the same name. Both panels are then painted over
  // magenta and compared pixel by pixel.
  ReadFormTextFrom(second, written, "written");
  EXPECT_EQ(second.Border(), (TBorderWidths{10, 10, 10, 10}));
  EXPECT_EQ(second.Tiling().BorderValid, panel.Tiling().BorderValid);
  ASSERT_EQ(second.WallPaper()->Width(), 30);
  const auto expected = PaintedPanel(panel, 0xFFFF00FFu), read = PaintedPanel(second, 0xFFFF00FFu);
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 100; ++x) ASSERT_EQ(read->ReadPixel(x, y), expected->ReadPixel(x, y)) << x << "," << y;
  // Writing the read panel back gives the same text, so the round trip is stable.
  EXPECT_EQ(WriteFormText(second), written);
}

TEST(WallpaperPanel, TilesMarginsOnceAndRepeatsTheMiddle) {
  TWPControl panel(nullptr);
  panel.SetBounds(0, 0, 100, 50);
  panel.SetWallPaper(NamedWallpaper(30, 30).get());
  panel.SetBorder({10, 10, 10, 10});
  const auto picture = PaintedPanel(panel, 0xFFFF00FFu);
  // The first band takes the bitmap up to its far margin; the middle (10..20) repeats; the far
  // margin lands at 90 across and 40 down.
  const auto source = [](int32_t At, int32_t Length) {
    // For length 100 with 10-pixel margins, x below 20 maps straight and the last 10 (90..99) map
    // to 20..29. The rest repeat 10..19, so x = 35 maps to 10 + 15 % 10 = 15 and x = 95 maps to
    // 25.
    if (At < 20) return At;
    if (At >= Length - 10) return 20 + At - (Length - 10);
    return 10 + (At - 20) % 10;
  };
  for (int32_t y = 0; y < 50; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      // Height 50 works the same way: y = 30 gives 10 and y = 45 gives 25.
      const uint32_t expected = 0xFF000000u | uint32_t(source(x, 100)) << 8 | uint32_t(source(y, 50));
      ASSERT_EQ(picture->ReadPixel(x, y), expected) << x << "," << y;
    }
}

TEST(WallpaperPanel, FillsWithItsColourAtFillAlpha) {
  struct TCase {
    const char* Name;
    int32_t FillAlpha;
    uint32_t Expected;
  };
  // Colour 0x0000FF (red) over opaque blue.
  const TCase cases[] = {{"opaque", 256, 0xFFFF0000u}, {"none", 0, 0xFF0000FFu}, {"half", 128, 0xFF800080u}};
  // Colour 0x0000FF paints as 0xFFFF0000 in the surface's pixel order. Alpha 256 expects that
  // pixel, 0 leaves the blue, and 128 expects roughly half of each. Hence the tolerance of 1 on
  // each of the four bytes.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWPControl panel(nullptr);
    panel.SetBounds(0, 0, 20, 10);
    panel.SetColor(0x0000FF);
    panel.SetFillAlpha(c.FillAlpha);
    const uint32_t pixel = PaintedPanel(panel, 0xFF0000FFu)->ReadPixel(5, 5);
    for (int shift = 0; shift < 32; shift += 8)
      EXPECT_NEAR(int(pixel >> shift & 0xFF), int(c.Expected >> shift & 0xFF), 1) << std::hex << pixel;
  }
}

TEST(WallpaperPanel, WindowBorderFramesTheClientArea) {
  TWPControl panel(nullptr);
  panel.SetBounds(0, 0, 40, 30);
  panel.SetColor(0x808080);
  // A 3-pixel window border on a 40 x 30 panel leaves the client area at 3..37 by 3..27.
  panel.SetWindowBorder({3, 3, 3, 3});
  EXPECT_EQ(panel.ClientRect(), (TRect{3, 3, 37, 27}));
  TDIB surface(40, 30);
  surface.FillRect(surface.BoundsRect(), 0xFF00FF00u);
  // Only the non-client frame is painted, so the green client pixel at 20, 15 must stay as it was.
  panel.PaintNonClient(surface);
  EXPECT_EQ(surface.ReadPixel(0, 0), 0xFF000000u);          // the black frame
  EXPECT_GT(surface.ReadPixel(1, 1) & 0xFF, 0x80u);          // light bevel top-left
  EXPECT_LT(surface.ReadPixel(38, 28) & 0xFF, 0x80u);        // dark bevel bottom-right
  EXPECT_EQ(surface.ReadPixel(2, 15), 0xFF808080u);          // the colour
  EXPECT_EQ(surface.ReadPixel(20, 15), 0xFF00FF00u);         // the client area is left alone
  // The wallpaper's source is shifted by minus the border, so the pattern keeps running under the
  // frame.
  EXPECT_EQ(panel.Tiling().SourceOffset, (TPoint{-3, -3}));  // the wallpaper goes on under it
}

// ---- the editor panel in a host window

struct THostWindow {
  // Registers the class and creates a visible 300 x 200 top-level window at 100, 100; WheelAt and
  // the key tests count on that offset.
  THostWindow() {
    WsWNDCLASS windowClass{};
    windowClass.className = "WPControlTestHost";
    windowClass.procedure = Procedure;
    // The instance is looked up from the address of Procedure, the module that holds this code.
    windowClass.instance = WsGetModuleInstance(reinterpret_cast<const void*>(&Procedure));
    WsRegisterClass(&windowClass);
    WsCREATEWINDOW options{};
    options.className = "WPControlTestHost";
    options.kind = WsKindTopLevel;
    options.style = WsWS_VISIBLE;
    options.x = 100;
    options.y = 100;
    options.width = 300;
    options.height = 200;
    Window = WsCreateWindow(&options);
    // The log is static and shared by every host window, so each new host starts it empty.
    Log().clear();
  }
  ~THostWindow() { WsDestroyWindow(Window); }
  static std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
  }
  // Logs key downs and ups with their code, and every wheel, then passes the message on to the
  // default procedure.
  static WsLRESULT Procedure(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
    if (message == WsWM_KEYDOWN || message == WsWM_KEYUP) Log().push_back((message == WsWM_KEYDOWN ? "down " : "up ") + std::to_string(wParam));
    if (message == WsWM_MOUSEWHEEL) Log().push_back("wheel");
    return WsDefWindowProc(hwnd, message, wParam, lParam);
  }
  WsHWND Window = nullptr;
};

// A windowless child that takes the wheel (or not) and logs it.
class TWheelChild : public TQuickGraphicControl {
 public:
  TWheelChild(TComponent* AOwner, std::string AName, std::vector<std::string>& ALog, bool ATakes)
      : TQuickGraphicControl(AOwner), Name(std::move(AName)), Log(ALog), Takes(ATakes) {}
  // The return value tells the caller whether the wheel was taken: the knob returns true and the
  // label false.
  bool DoMouseWheel(TShiftState, int32_t, TPoint) override {
    Log.push_back(Name + " wheel");
    return Takes;
  }
  std::string Name;
  std::vector<std::string>& Log;
  bool Takes;
};

// A windowed child that declines the wheel and logs it.
class TWindowedWheelChild : public TWinControl {
 public:
  TWindowedWheelChild(TComponent* AOwner, std::vector<std::string>& ALog) : TWinControl(AOwner), Log(ALog) {}
  bool DoMouseWheel(TShiftState, int32_t, TPoint) override {
    Log.push_back("windowed wheel");
    return false;
  }
  std::vector<std::string>& Log;
};

class EditorPanelTest : public ::testing::Test {
 protected:
  // Builds a 200 x 100 editor panel with three children, all at 10..50 down. The knob takes the
  // wheel at 10..50, the label declines it at 60..100 and the windowed child declines it at
  // 110..150. SetUp then shows the panel in the host window.
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    Panel = new TWPControlForm(nullptr);
    Panel->SetBounds(0, 0, 200, 100);
    Knob = new TWheelChild(Panel, "knob", Log, true);
    Knob->SetBounds(10, 10, 40, 40);
    Knob->SetParent(Panel);
    Label = new TWheelChild(Panel, "label", Log, false);
    Label->SetBounds(60, 10, 40, 40);
    Label->SetParent(Panel);
    Windowed = new TWindowedWheelChild(Panel, Log);
    Windowed->SetBounds(110, 10, 40, 40);
    Windowed->SetParent(Panel);
    // The panel's own wheel handler only logs, so each case shows whether the wheel went up to the
    // panel.
    Panel->OnMouseWheel = MakeEvent<&EditorPanelTest::PanelWheel>(this);
    Panel->ShowInWindow(Host.Window);
    Pump();
  }
  void TearDown() override {
    // Capture is released first, so a wheel case that set it leaves nothing held on the panel's
    // window when it is deleted.
    WsReleaseCapture();
    delete Panel;
    Pump();
  }
  void PanelWheel(void*, TShiftState, int32_t, TPoint, bool&) { Log.push_back("panel wheel"); }
  // Wheel at a point of the panel (the host window's client is at 100, 100 on the screen).
  std::vector<std::string> WheelAt(int32_t X, int32_t Y) {
    Log.clear();
    THostWindow::Log().clear();
    WinSysHeadlessMouseMove(100 + X, 100 + Y);
    WinSysHeadlessWheel(120, false);
    Pump();
    std::vector<std::string> all = Log;
    for (const auto& entry : THostWindow::Log()) all.push_back("host " + entry);
    return all;
  }

  // Host is declared first, so its window exists before SetUp places the panel in it, and it is
  // destroyed only after TearDown.
  THostWindow Host;
  std::vector<std::string> Log;
  TWPControlForm* Panel = nullptr;
  TWheelChild* Knob = nullptr;
  TWheelChild* Label = nullptr;
  TWindowedWheelChild* Windowed = nullptr;
};

TEST_F(EditorPanelTest, ShowsInTheHostWindowAndLeavesIt) {
  EXPECT_EQ(WsGetParent(Panel->Handle()), Host.Window);
  EXPECT_TRUE(WsIsWindowVisible(Panel->Handle()));
  TForm form(nullptr);
  // Showing in no window hides the panel. PlaceInControl then gives it the form as parent and
  // clears its parent window.
  Panel->ShowInWindow(nullptr);
  EXPECT_FALSE(Panel->Visible());
  Panel->PlaceInControl(&form);
  EXPECT_EQ(Panel->Parent(), &form);
  EXPECT_EQ(Panel->ParentWindow(), nullptr);
  // Detached so the stack form, destroyed at the end of the test, no longer holds the panel that
  // TearDown deletes.
  Panel->SetParent(nullptr);
}

TEST_F(EditorPanelTest, KeysGoOnToTheHostWindowExceptCodeZero) {
  uint16_t seen = 0;
  struct TKeys {
    uint16_t* Seen;
    void Down(void*, uint16_t& Key, TShiftState) { *Seen = Key; }
  } keys{&seen};
  Panel->OnKeyDown = MakeEvent<&TKeys::Down>(&keys);
  // 'A' is 65, and its down and up reach the host window. The code-0 down is not passed on; only
  // the panel's own OnKeyDown sees it, which leaves seen at 0.
  WsSendMessage(Panel->Handle(), WsWM_KEYDOWN, 'A', 0);
  WsSendMessage(Panel->Handle(), WsWM_KEYUP, 'A', 0);
  WsSendMessage(Panel->Handle(), WsWM_KEYDOWN, 0, 0);
  EXPECT_EQ(THostWindow::Log(), (std::vector<std::string>{"down 65", "up 65"}));
  EXPECT_EQ(seen, 0) << "the panel's own OnKeyDown saw the last key";
}

// Inside a host window the panel holds no focus; a key pressed over it reaches the host window
// as if the panel were not there.
TEST_F(EditorPanelTest, KeysPressedOverThePanelWithoutTheFocusReachTheHostWindow) {
  ASSERT_EQ(WsGetFocus(), nullptr);
  // Screen 250, 180 is panel point 150, 80, clear of every child, with no window focused.
  WinSysHeadlessMouseMove(100 + 150, 100 + 80);
  THostWindow::Log().clear();
  // Space is code 32, so the host logs down 32 and up 32.
  EXPECT_TRUE(WinSysHeadlessKey(WsVK_SPACE, true, ' '));
  EXPECT_TRUE(WinSysHeadlessKey(WsVK_SPACE, false, 0));
  Pump();
  EXPECT_EQ(THostWindow::Log(), (std::vector<std::string>{"down 32", "up 32"}));
}

// The panel held the focus in the host window and is put back into its form: its keys stay in
// this program and end there.
TEST_F(EditorPanelTest, AKeyAfterThePanelWentBackIntoItsFormEndsThere) {
  TPluginSupportForm form(nullptr);
  form.SetBounds(0, 0, 200, 100);
  std::vector<uint16_t> panelSaw, formSaw;
  struct TKeys {
    std::vector<uint16_t>* Seen;
    void Down(void*, uint16_t& Key, TShiftState) { Seen->push_back(Key); }
  } panelKeys{&panelSaw}, formKeys{&formSaw};
  Panel->OnKeyDown = MakeEvent<&TKeys::Down>(&panelKeys);
  form.OnKeyDown = MakeEvent<&TKeys::Down>(&formKeys);
  // The panel takes the focus in the host window, then moves into the form and takes it again
  // there.
  WsSetFocus(Panel->Handle());
  Panel->PlaceInControl(&form);
  ASSERT_EQ(WsGetParent(Panel->Handle()), form.Handle());
  WsSetFocus(Panel->Handle());
  ASSERT_EQ(WsGetFocus(), Panel->Handle());
  THostWindow::Log().clear();
  WsSendMessage(Panel->Handle(), WsWM_KEYDOWN, 'A', 0);
  // B is sent to the form, yet the panel hears it too as the holder of the focus. A, sent to the
  // panel, goes up to the form exactly once.
  WsSendMessage(form.Handle(), WsWM_KEYDOWN, 'B', 0);
  // Each key once to the panel; the one the panel got first goes up to the form once.
  EXPECT_EQ(panelSaw, (std::vector<uint16_t>{'A', 'B'}));
  ASSERT_FALSE(formSaw.empty());
  EXPECT_EQ(std::count(formSaw.begin(), formSaw.end(), 'A'), 1);
  EXPECT_TRUE(THostWindow::Log().empty()) << "the host window is no longer the panel's";
  Panel->SetParent(nullptr);
}

TEST_F(EditorPanelTest, WheelGoesToTheControlUnderThePointerAndNeverToTheHost) {
  struct TCase {
    const char* Name;
    TPoint At;
    bool Captured;
    std::vector<std::string> Expected;
  };
  // At 120, 20 the windowed child declines first and then the panel's handler runs. The host logs
  // nothing in any case. The captured case sets capture on the panel's own window and expects no
  // entry at all.
  const TCase cases[] = {
      {"over the knob", {20, 20}, false, {"knob wheel"}},
      // Not taken by the label: it goes up once (the re-entry guard) and the panel's own runs.
      {"over a control that declines", {70, 20}, false, {"label wheel", "panel wheel"}},
      {"over the empty panel", {150, 80}, false, {"panel wheel"}},
      // The child's own window gets it first; the panel above it decides, and asks it once.
      {"over a windowed child that declines", {120, 20}, false, {"windowed wheel", "panel wheel"}},
      {"while another window holds the capture", {20, 20}, true, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Captured) WsSetCapture(Panel->Handle());
    EXPECT_EQ(WheelAt(c.At.X, c.At.Y), c.Expected);
    // Released after every case, so only the one marked Captured runs with capture held.
    WsReleaseCapture();
  }
}

// ---- quick forms

TEST(QuickForm, HitTestOfABorderedForm) {
  TCustomWPForm form(nullptr);
  form.SetBounds(0, 0, 100, 60);
  form.SetWindowBorder({4, 4, 4, 4});
  form.SetBounds(0, 0, 100, 60);
  struct TCase {
    TPoint At;
    int32_t Expected;
  };
  // Point 2, 5 lies past the 4-pixel border yet still counts as the top-left corner, so the corner
  // zone reaches further along the edge than the border is thick.
  const TCase cases[] = {{{2, 30}, HT_Left},    {{2, 5}, HT_TopLeft},   {{50, 2}, HT_Top},
                         {{98, 58}, HT_BottomRight}, {{50, 30}, HT_Client}, {{98, 30}, HT_Right}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.At.X) + "," + std::to_string(c.At.Y));
    EXPECT_EQ(form.HitTest(c.At), c.Expected);
  }
  // With minimum and maximum equal the size cannot change, so the former edge point answers as
  // client.
  form.SetMinMax({100, 60, 100, 60});
  EXPECT_EQ(form.HitTest({2, 30}), HT_Client) << "a fixed size has no edges";
}

TEST(QuickForm, SizingKeepsTheGridAndTheLimits) {
  struct TCase {
    int32_t Edge;
    int32_t Width;
    TRect Expected;
  };
  // Widths snap to 16 counted from the 100 minimum. 131 is 31 over, nearest 32, giving 132; 123 is
  // 23 over, nearest 16, giving 116. 9000 is first cut to 404, which is 19 × 16 over and so
  // already on the grid.
  const TCase cases[] = {
      {HT_Right, 131, {0, 0, 132, 50}},
      {HT_Right, 123, {0, 0, 116, 50}},
      {HT_Left, 131, {-32, 0, 100, 50}},
      {HT_Right, 60, {0, 0, 100, 50}},     // below the minimum
      {HT_Right, 9000, {0, 0, 404, 50}},   // above the maximum, then on the grid
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.Edge) + " " + std::to_string(c.Width));
    TCustomWPForm form(nullptr);
    form.SetMinMax({100, 50, 404, 50});
    form.SetSizingSnap({16, 1});
    // For the left edge the right side is held at 100. A width of 131 puts the left at -31, and
    // the snapped width 132 moves it to -32.
    TRect r = c.Edge == HT_Left ? TRect{100 - c.Width, 0, 100, 50} : TRect{0, 0, c.Width, 50};
    form.Sizing(c.Edge, r);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(QuickForm, MinMaxIsClampedToTheScaledLimit) {
  TCustomWPForm form(nullptr);
  form.SetMinMax({10, 20, 9000, 10000});
  // Both 9000 and 10000 are cut to 8192, and the minimum 10, 20 becomes the caption size.
  EXPECT_EQ(form.MinMax(), (TRect{10, 20, 8192, 8192}));
  EXPECT_EQ(form.CaptionSize(), (TPoint{10, 20}));
  // The direct limits keep 9000, so SetDirectMinMax does not apply that clamp.
  form.SetDirectMinMax({0, 0, 9000, 9000});
  EXPECT_EQ(form.DirectMinMax().Right, 9000);
}

TEST(QuickForm, MovingSnapsToANearTarget) {
  TCustomWPForm form(nullptr);
  struct TCase {
    const char* Name;
    TRect Start;
    TRect Expected;
  };
  const std::vector<TRect> targets{{200, 0, 300, 100}};
  // The target covers x 200..300. Edges 5 away are pulled onto it with the width kept; an edge 20
  // away stays put.
  const TCase cases[] = {
      {"left edge near the target's right", {305, 10, 405, 60}, {300, 10, 400, 60}},
      {"right edge near the target's left", {95, 10, 195, 60}, {100, 10, 200, 60}},
      {"too far away", {320, 10, 420, 60}, {320, 10, 420, 60}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TRect r = c.Start;
    form.Snap(0, r, targets);
    EXPECT_EQ(r, c.Expected);
  }
}

TEST(QuickForm, CollapsesToItsCaptionAndRestores) {
  TCustomWPForm form(nullptr);
  form.SetWindowBorder({2, 2, 2, 2});
  // A 2-pixel border on 204 x 104 gives an inner size of 200 x 100.
  form.SetBounds(50, 50, 204, 104);
  form.SetMinMax({100, 60, 800, 600});
  form.SetCaptionSize({100, 20});
  ASSERT_FALSE(form.Captionized());
  form.SetCaptionized(true, true);
  EXPECT_TRUE(form.Captionized());
  EXPECT_EQ(form.InnerSize(), (TPoint{100, 20}));
  // 50 + 204 = 254: collapsing to the 100 x 20 caption keeps the right edge where it was.
  EXPECT_EQ(form.Left() + form.Width(), 254) << "the right edge stays";
  form.SetCaptionized(false);
  EXPECT_FALSE(form.Captionized());
  EXPECT_EQ(form.InnerSize(), (TPoint{200, 100}));
}

TEST(QuickForm, ScalingDoublesBordersAndLimitsButKeepsThePosition) {
  TCustomWPForm form(nullptr);
  form.SetWindowBorder({4, 5, 6, 7});
  form.SetBounds(30, 40, 210, 112);
  form.SetMinMax({100, 60, 400, 300});
  // ChangeScale(2, 1) doubles border, limits and width (210 to 420), while Left and Top stay 30
  // and 40. The caption size follows the doubled minimum.
  form.ChangeScale(2, 1);
  EXPECT_EQ(form.WindowBorder(), (TRect{8, 10, 12, 14}));
  EXPECT_EQ(form.NCBorder(), (TRect{8, 10, 12, 14}));
  EXPECT_EQ(form.MinMax(), (TRect{200, 120, 800, 600}));
  EXPECT_EQ(form.CaptionSize(), (TPoint{200, 120}));
  EXPECT_EQ(form.Left(), 30);
  EXPECT_EQ(form.Top(), 40);
  EXPECT_EQ(form.Width(), 420);
}

TEST(QuickForm, PluginFormFillsWithItsColour) {
  TPluginSupportForm form(nullptr);
  form.SetBounds(0, 0, 10, 10);
  form.SetColor(0x0000FF);
  TDIB surface(10, 10);
  surface.FillRect(surface.BoundsRect(), 0);
  // The canvas target points at the stack surface for this one Paint and is cleared again right
  // after.
  form.QuickCanvas()->Target = &surface;
  form.Paint();
  form.QuickCanvas()->Target = nullptr;
  EXPECT_EQ(surface.ReadPixel(9, 9), 0xFFFF0000u);
  // An untouched plugin form has limits 0..8192 and ScreenSnap off.
  EXPECT_EQ(form.MinMax(), (TRect{0, 0, 8192, 8192}));
  EXPECT_FALSE(form.ScreenSnap());
}

TEST(QuickForm, SnappingChildFormsFollowThePanelsRightAndBottomEdges) {
  struct TCase {
    const char* Name;
    TRect Start;
    TWPControlOptions Options;
    TRect Limits;
    TPoint Grid;
    TPoint PanelSize;  // from 200 x 100
    TRect Expected;
  };
  const TRect free{0, 0, 8192, 8192};
  // The panel grows from 200 to 260 wide. A form touching the left edge stays; with wpSnapHResize
  // its right side gains the 60 (50 to 110). One touching the right edge at 200 moves by 60, or
  // with the option keeps its left at 150 and stretches to 260.
  const TCase cases[] = {
      {"at the left edge it stays", {0, 10, 50, 40}, 0, free, {1, 1}, {260, 100}, {0, 10, 50, 40}},
      {"at the left edge it stretches", {0, 10, 50, 40}, wpSnapHResize, free, {1, 1}, {260, 100}, {0, 10, 110, 40}},
      {"at the right edge it moves", {150, 10, 200, 40}, 0, free, {1, 1}, {260, 100}, {210, 10, 260, 40}},
      {"at the right edge it stretches leftwards", {150, 10, 200, 40}, wpSnapHResize, free, {1, 1}, {260, 100},
       {150, 10, 260, 40}},
      {"stretching leftwards stops at its minimum", {150, 10, 200, 40}, wpSnapHResize, {30, 0, 8192, 8192}, {1, 1},
       {170, 100}, {140, 10, 170, 40}},
      {"a fixed size only moves", {150, 10, 200, 40}, wpSnapHResize, {50, 30, 50, 30}, {1, 1}, {260, 100},
       {210, 10, 260, 40}},
      {"stretching lands on the grid", {0, 10, 50, 40}, wpSnapHResize, {50, 0, 8192, 8192}, {16, 1}, {260, 100},
       {0, 10, 114, 40}},
      {"in the middle it stays", {60, 10, 100, 40}, wpSnapHResize, free, {1, 1}, {260, 100}, {60, 10, 100, 40}},
      {"at the bottom edge it moves down", {10, 60, 50, 100}, 0, free, {1, 1}, {200, 130}, {10, 90, 50, 130}},
      {"at the top edge it stretches down", {10, 0, 50, 40}, wpSnapVResize, free, {1, 1}, {200, 130},
       {10, 0, 50, 70}},
  };
  // Shrinking the panel to 170 would leave the right-edge form 20 wide, under its 30 minimum, so
  // it keeps 30 at 140..170. With grid 16 and minimum 50, the stretched width 110 is 60 over,
  // which rounds to 64 and gives 114.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWPControl panel(nullptr);
    panel.SetOptions(wpSnapChildren);
    panel.SetBounds(0, 0, 200, 100);
    // The form is owned by the stack panel, which is built afresh for each case.
    auto* form = new TCustomWPForm(&panel);
    form->SetMinMax(c.Limits);
    form->SetSizingSnap(c.Grid);
    form->SetOptions(c.Options);
    form->SetBounds(c.Start.Left, c.Start.Top, c.Start.Width(), c.Start.Height());
    form->SetParent(&panel);
    // Only this resize of the panel, after the form is placed, moves the form.
    panel.SetBounds(0, 0, c.PanelSize.X, c.PanelSize.Y);
    EXPECT_EQ((TRect{form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()}),
              c.Expected);
  }
}

// Neither combination moves the form: the panel's wpSnapChildren with the form's ScreenSnap off,
// or ScreenSnap on under a panel without the option.
TEST(QuickForm, WithoutSnapChildrenOrScreenSnapChildFormsStay) {
  for (const bool panelSnaps : {false, true}) {
    TWPControl panel(nullptr);
    panel.SetOptions(panelSnaps ? wpSnapChildren : 0);
    panel.SetBounds(0, 0, 200, 100);
    auto* form = new TCustomWPForm(&panel);
    form->SetScreenSnap(!panelSnaps);
    form->SetBounds(150, 10, 50, 30);
    form->SetParent(&panel);
    panel.SetBounds(0, 0, 260, 100);
    EXPECT_EQ(form->Left(), 150) << panelSnaps;
  }
}

TEST(QuickForm, ItsWindowAnswersHitTestCursorAndErasing) {
  TCustomWPForm form(nullptr);
  form.SetWindowBorder({4, 4, 4, 4});
  form.SetBounds(300, 200, 100, 60);
  const WsHWND window = form.Handle();
  // Screen 302, 230 is form point 2, 30, and 398, 258 is 98, 58, the same points the bordered-form
  // hit test uses.
  EXPECT_EQ(WsSendMessage(window, WsWM_NCHITTEST, 0, WsMAKELPARAM(302, 230)), HT_Left);
  EXPECT_EQ(WsSendMessage(window, WsWM_NCHITTEST, 0, WsMAKELPARAM(398, 258)), HT_BottomRight);
  EXPECT_EQ(WsSendMessage(window, WsWM_ERASEBKGND, 0, 0), 1);
  // The cursor is cleared first, so an arrow afterwards can only come from the form's answer to
  // the set-cursor message.
  WsSetCursor(nullptr);
  EXPECT_EQ(WsSendMessage(window, WsWM_SETCURSOR, reinterpret_cast<WsWPARAM>(window),
                          WsMAKELPARAM(uint16_t(int16_t(WsHT_ERROR)), WsWM_LBUTTONDOWN)),
            1);
  EXPECT_EQ(WsGetCursor(), WsLoadCursor(WsIDC_ARROW));
}


// ---- quick forms as paint roots, their frame, placement and focus

// A windowless control that fills itself with one colour.
class TColourCard : public TQuickGraphicControl {
 public:
  TColourCard(TComponent* AOwner, uint32_t AColour) : TQuickGraphicControl(AOwner), Colour(AColour) {}
  uint32_t Colour;
  // Fills only while a target is set; without one, Paint does nothing.
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, Colour);
  }
};

uint8_t Channel(uint32_t Pixel, int Shift) { return static_cast<uint8_t>(Pixel >> Shift); }

TEST(QuickForm, ComposesItsQuickChildrenIntoOneSurface) {
  TPluginSupportForm form(nullptr);
  form.SetBounds(300, 200, 80, 40);
  form.SetColor(0xFF0000);  // blue
  auto* opaque = new TColourCard(&form, 0xFFFF0000u);  // red
  opaque->SetBounds(10, 10, 20, 20);
  opaque->SetParent(&form);
  auto* translucent = new TColourCard(&form, 0xFFFFFFFFu);
  translucent->SetBounds(40, 10, 20, 20);
  translucent->SetParent(&form);
  // Half alpha white over blue: blue stays at 255 while red and green land near 128.
  translucent->SetPaintAlpha(128);
  auto* windowed = new TQuickCustomControl(&form);
  windowed->SetBounds(62, 10, 16, 20);
  windowed->SetParent(&form);
  auto* inWindow = new TColourCard(windowed, 0xFF00FF00u);  // green, inside the child window
  inWindow->SetBounds(0, 0, 16, 20);
  inWindow->SetParent(windowed);
  form.Show();
  Application().ProcessMessages();

  TPoint offset;
  // The quick child window and its card are composed by the form, so the green card shows at 70,
  // 15 among the form's own pixels.
  EXPECT_EQ(FindPaintRoot(windowed, offset), &form) << "the form composes its quick child window";
  ASSERT_NE(RootPaintList(&form), nullptr);
  EXPECT_EQ(RootPaintList(&form)->Valid, 1) << "the paint went through the form's list";
  const WsHWND window = form.Handle();
  EXPECT_EQ(HeadlessPixel(window, 5, 5), 0xFF0000FFu) << "the form's own paint";
  EXPECT_EQ(HeadlessPixel(window, 15, 15), 0xFFFF0000u) << "an opaque child";
  EXPECT_EQ(HeadlessPixel(window, 70, 15), 0xFF00FF00u) << "a child of a quick child window";
  const uint32_t mixed = HeadlessPixel(window, 50, 15);
  EXPECT_NEAR(Channel(mixed, 0), 255, 1) << "blue under white stays blue";
  EXPECT_NEAR(Channel(mixed, 8), 128, 1) << "green half-way";
  EXPECT_NEAR(Channel(mixed, 16), 128, 1) << "red half-way";

  // A child's invalidation reaches the form and repaints only what it shows.
  opaque->Colour = 0xFF00FFFFu;
  // After the colour change, invalidating only the child must repaint that spot through the form.
  opaque->Invalidate();
  Application().ProcessMessages();
  EXPECT_EQ(HeadlessPixel(window, 15, 15), 0xFF00FFFFu);
  // Restacking changes who hides whom.
  opaque->SetBounds(35, 5, 30, 30);
  form.BringToFront(opaque);
  Application().ProcessMessages();
  EXPECT_EQ(HeadlessPixel(window, 50, 15), 0xFF00FFFFu);
  EXPECT_EQ(HeadlessPixel(window, 15, 15), 0xFF0000FFu) << "its old place shows the form again";
}

// A 200 x 100 panel with a window, holding a quick form whose window border is Border.
struct TPanelWithForm {
  TPanelWithForm(const TRect& Bounds, const TBorderWidths& Border) {
    // The panel gets its window before the form is created and placed in it.
    Panel.SetBounds(100, 100, 200, 100);
    Panel.Handle();
    Form = new TCustomWPForm(&Panel);
    Form->SetWindowBorder(Border);
    Form->SetBoundsRect(Bounds);
    Form->SetParent(&Panel);
    Form->Show();
    Application().ProcessMessages();
  }
  // Constructed before the body runs, so the form can take it as owner.
  TWPControl Panel{nullptr};
  TCustomWPForm* Form = nullptr;
};

// With wpNoFlickerSizing, a Sizing call that changes the size keeps the parent from painting until
// the form's queued message is processed.
TEST(QuickForm, NoFlickerSizingHoldsTheParentUntilTheFormsMessage) {
  TPanelWithForm scene({10, 10, 60, 40}, {});
  TWPControl& panel = scene.Panel;
  TCustomWPForm* form = scene.Form;
  const WsHWND parent = panel.Handle();
  // Whether the parent paints when asked to at once.
  const auto paintsNow = [parent] {
    WsInvalidateRect(parent, nullptr, false);
    WsUpdateWindow(parent);
    return !WsGetUpdateRect(parent, nullptr);
  };
  struct TCase {
    const char* Name;
    TWPControlOptions Options;
    int32_t Grow;
    bool Held;
  };
  const TCase cases[] = {
      {"a size change holds", wpNoFlickerSizing, 20, true},
      {"no size change, no hold", wpNoFlickerSizing, 0, false},
      {"without the option, no hold", 0, 20, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    form->SetOptions(c.Options);
    // Growing the right edge by 20 changes the size; a growth of 0 keeps it and must not hold the
    // parent.
    TRect r{10, 10, 60 + c.Grow, 40};
    form->Sizing(HT_Right, r);
    EXPECT_EQ(paintsNow(), !c.Held);
    Application().ProcessMessages();  // the form's message lets go
    EXPECT_TRUE(paintsNow());
  }
}

TEST(QuickForm, MaximizingCoversTheParentWithoutBorderAndRestores) {
  TPanelWithForm scene({10, 10, 64, 44}, {2, 2, 2, 2});
  TCustomWPForm* form = scene.Form;
  auto* filling = new TQuickCustomControl(form);
  filling->SetAlign(alClient);
  filling->SetParent(form);
  // The form is 54 x 34 with a 2-pixel border, so the alClient child fills 2..52 by 2..32.
  EXPECT_EQ(filling->BoundsRect(), (TRect{2, 2, 52, 32})) << "the client area is inside the border";

  // Maximized, the form covers the whole 200 x 100 panel with no border, and the alClient child
  // fills it.
  form->SetMaximized(true);
  EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, 200, 100}));
  EXPECT_FALSE(form->Bordered());
  EXPECT_EQ(filling->BoundsRect(), (TRect{0, 0, 200, 100})) << "the frame refresh realigned the children";
  // While maximized, the 40 x 20 inner bounds at 5, 6 go only into the restored placement.
  form->SetInnerBounds(5, 6, 40, 20);
  EXPECT_EQ(form->BoundsRect(), (TRect{0, 0, 200, 100})) << "maximized: only the restored placement changes";
  EXPECT_EQ(form->RestoredBounds(), (TRect{5, 6, 45, 26}));

  // Restoring brings the border back inside the 40 x 20 outer rectangle, so the child shrinks to
  // 36 x 16 at 2, 2.
  form->SetMaximized(false);
  EXPECT_TRUE(form->Bordered());
  EXPECT_EQ(form->BoundsRect(), (TRect{5, 6, 45, 26}));
  EXPECT_EQ(filling->BoundsRect(), (TRect{2, 2, 38, 18}));
  // With a 4-pixel border the child keeps 36 x 16 and moves to 4, 4, so the form's outer size
  // grows to keep the inner size.
  form->SetWindowBorder({4, 4, 4, 4});
  EXPECT_EQ(filling->BoundsRect(), (TRect{4, 4, 40, 20})) << "a new border refreshes the frame";
}

TEST(QuickForm, PluginFormHandsFocusToItsHostWindow) {
  THostWindow host;
  TPluginSupportForm embedded(nullptr);
  embedded.SetBounds(0, 0, 50, 30);
  // With a parent window set, focusing the form hands the focus on to the host window.
  embedded.SetParentWindow(host.Window);
  embedded.Show();
  WsSetFocus(embedded.Handle());
  EXPECT_EQ(WsGetFocus(), host.Window);

  TPluginSupportForm alone(nullptr);
  alone.SetBounds(400, 0, 50, 30);
  alone.Show();
  WsSetFocus(alone.Handle());
  EXPECT_EQ(WsGetFocus(), alone.Handle()) << "a form of its own keeps the focus";
}

}  // namespace

// A panel made for the provisional screen follows the real one: the panel, its controls and its
// window grow by the new density, and a panel freed meanwhile is left alone.
TEST(WallpaperPanel, FollowsTheMainDensityWhenTheScreenChanges) {
  // The headless screen starts the panel at 96 PPI. The host window lets ShowInWindow give the
  // panel a window whose client size can be checked.
  THeadlessScreen screen;
  THostWindow host;
  std::vector<std::string> log;
  auto* panel = new TWPControlForm(nullptr);
  panel->SetBounds(0, 0, 200, 110);
  auto* knob = new TWheelChild(panel, "knob", log, true);
  knob->SetBounds(10, 15, 40, 58);
  knob->SetParent(panel);
  panel->ApplyDisplayMetrics();
  panel->ShowInWindow(host.Window);
  Pump();
  ASSERT_EQ(panel->LayoutPPI(), 96);
  // Each step scales the previous, already rounded bounds. The knob's 15 and 73 at 96 become 22.5
  // → 23 and 109.5 → 110 at 144, then 30.7 → 31 and 146.7 → 147 at 192, then 15.5 → 16 and 73.5 →
  // 74 back at 96. It ends a pixel off, while the panel's 200 x 110 scales exactly.
  struct TCase {
    int32_t Ppi;
    TRect Panel, Knob;
  } cases[] = {
      {144, {0, 0, 300, 165}, {15, 23, 75, 110}},  // 15 × 1.5 = 22.5 rounds away from zero
      {192, {0, 0, 400, 220}, {20, 31, 100, 147}},
      {96, {0, 0, 200, 110}, {10, 16, 50, 74}},  // each step rounds, as any rescaling does
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Ppi);
    screen.Screen.ppi = c.Ppi;
    screen.Apply();
    Pump();
    EXPECT_EQ(MainMetrics->PPI, c.Ppi);
    EXPECT_EQ(panel->LayoutPPI(), c.Ppi);
    EXPECT_EQ(panel->BoundsRect(), c.Panel);
    EXPECT_EQ(knob->BoundsRect(), c.Knob);
    WsRECT client{};
    ASSERT_TRUE(WsGetClientRect(panel->Handle(), &client));
    // The client size of the panel's own window must match its scaled bounds.
    EXPECT_EQ(client.right, c.Panel.Right) << "the panel's window follows";
    EXPECT_EQ(client.bottom, c.Panel.Bottom);
  }
  // After the panel is freed, a change back to 144 must still reach MainMetrics without the panel.
  delete panel;
  screen.Screen.ppi = 144;
  screen.Apply();
  Pump();
  EXPECT_EQ(MainMetrics->PPI, 144) << "a freed panel is no longer scaled";
}

// The animation interval and the smoothing coefficient follow the real refresh rate.
TEST(WallpaperPanel, TheAnimationIntervalFollowsTheScreen) {
  THeadlessScreen screen;
  // A 144 Hz compositor gives an interval of 12, the same as FramePeriod(0) for that screen in the
  // timing tests.
  WinSysHeadlessSetCompositor(&screen.Screen, 144, 1);
  screen.Apply();
  EXPECT_EQ(AnimInterval, 12);
  const float at144 = SmoothingCoefficient;
  WsSCREEN plain{};
  // Back on the default screen the interval is 16, and the coefficient must be larger than it was
  // at 12.
  WinSysHeadlessDefaultScreen(&plain);
  ASSERT_TRUE(WinSysHeadlessSetScreen(&plain));
  EXPECT_EQ(AnimInterval, 16);
  EXPECT_LT(at144, SmoothingCoefficient) << "a shorter interval smooths less per frame";
}
