// Bordered controls: the client area each border style leaves, a control its paint root
// composes, hits on the border, and the border drawn after each paint only where the painted
// region reaches outside the client area.

#include <gtest/gtest.h>

#include <vector>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_Bordered.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"
#include "platform/win/WinSysNonClient.h"

namespace {

// The window sits at screen (200, 150) and is 60 × 40. Marker is a colour the border does not use,
// so any pixel still equal to it was not drawn over.
constexpr int32_t Left = 200, Top = 150, W = 60, H = 40;
constexpr uint32_t Marker = 0xFFFF00FFu;

class BorderedControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reading the window's pixels back needs the headless backend.
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    Control = new TQuickBorderedControl(nullptr);
    Control->SetBounds(Left, Top, W, H);
    Control->SetColor(0x00806040);
    // With qcPaintRoot the control is its own paint root, so it has its own window store and its
    // own border; the composed case clears this flag.
    Control->SetQuickFlags(Control->QuickFlags() | qcPaintRoot);
    WsShowWindow(Control->Handle(), WsSW_SHOWNA);
    // Processing messages lets the show take effect before a test reads or paints the window.
    Pump();
  }
  void TearDown() override {
    delete Control;
    // Pending messages for the deleted window are drained so that they do not reach the next test.
    Pump();
  }
  static void Pump() { Application().ProcessMessages(); }

  // The window's store, as 0xAARRGGBB.
  std::vector<uint32_t> Store() const {
    // The buffer covers the whole window, border included, at 4 bytes a pixel, so pixel (x, y) is
    // at index y * W + x.
    std::vector<uint32_t> pixels(W * H);
    const WsBUFFER buffer{pixels.data(), W, H, W * 4};
    EXPECT_TRUE(WinSysHeadlessReadPixels(Control->Handle(), &buffer));
    return pixels;
  }
  void FillStore(uint32_t Colour) const {
    // The fill covers the whole window, border included, so every pixel a later paint leaves alone
    // keeps the given colour.
    const WsHDC dc = WsGetDC(Control->Handle());
    const WsRECT all{0, 0, W, H};
    WsFillRect(dc, &all, Colour);
    WsReleaseDC(Control->Handle(), dc);
  }
  void NonClientPaint(const WsRECT& Painted) const {
    // The region is in window coordinates and goes to the handler as the wParam of WM_NCPAINT; it
    // is deleted once the send returns.
    const WsHRGN region = WsCreateRectRgnIndirect(&Painted);
    WsSendMessage(Control->Handle(), WsWM_NCPAINT, reinterpret_cast<WsWPARAM>(region), 0);
    WsDeleteRgn(region);
  }

  TQuickBorderedControl* Control = nullptr;
};

TEST_F(BorderedControlTest, EachStyleInsetsTheClientAreaByItsWidth) {
  // Widths listed apart from the painter's table, in the style order.
  const int32_t widths[QuickBorderStyleCount] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2};
  for (int32_t style = 0; style < QuickBorderStyleCount; ++style) {
    SCOPED_TRACE(style);
    Control->SetBorderStyle(static_cast<TQuickBorderStyle>(style));
    const int32_t w = widths[style];
    EXPECT_EQ(Control->GetClientRect(), (TRect{w, w, W - w, H - w}));
  }
}

TEST_F(BorderedControlTest, AComposedControlKeepsItsWholeWindowAndDrawsNoBorder) {
  Control->SetBorderStyle(TQuickBorderStyle::bsDouble);
  // Once the flag is cleared the control is composed by its paint root, so even a double border
  // takes no space and a full non-client paint leaves every pixel unchanged.
  Control->SetQuickFlags(Control->QuickFlags() & ~qcPaintRoot);
  EXPECT_TRUE(Control->ComposedByPaintRoot());
  EXPECT_EQ(Control->GetClientRect(), (TRect{0, 0, W, H}));
  FillStore(Marker);
  NonClientPaint({0, 0, W, H});
  for (uint32_t pixel : Store()) ASSERT_EQ(pixel, Marker);
}

TEST_F(BorderedControlTest, TheBorderAnswersClientAndClicksOnItReachTheControl) {
  Control->SetBorderStyle(TQuickBorderStyle::bsDouble);
  // Screen point (200, 160) is window column 0, inside the double border, yet the hit test reports
  // client rather than a border part.
  EXPECT_EQ(WsSendMessage(Control->Handle(), WsWM_NCHITTEST, 0, WsMAKELPARAM(Left, Top + 10)), WsHT_CLIENT);
  struct TPress {
    int32_t X = -1, Y = -1;
    void Down(void*, TMouseButton, TShiftState, int32_t AX, int32_t AY) { X = AX, Y = AY; }
  } press;
  Control->OnMouseDown = MakeEvent<&TPress::Down>(&press);
  // The press lands at window (1, 1), inside the border. The handler receives (201 − 200, 151 −
  // 150), so its coordinates are not shifted by the border width.
  WinSysHeadlessMouseMove(Left + 1, Top + 1);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Pump();
  EXPECT_EQ(press.X, 1);
  EXPECT_EQ(press.Y, 1);
}

TEST_F(BorderedControlTest, TheBorderIsDrawnOnlyWhereThePaintedRegionLeavesTheClientArea) {
  Control->SetBorderStyle(TQuickBorderStyle::bsFlatDouble);
  const uint32_t dark = Control->BorderColours().Dark;
  // The colour checks below can only tell border from untouched pixels if Dark differs from
  // Marker.
  ASSERT_NE(dark, Marker);

  FillStore(Marker);
  // For this two-pixel style, {2, 2, 58, 38} is exactly the client area, so no part of the region
  // lies in the border.
  NonClientPaint({2, 2, W - 2, H - 2});
  for (uint32_t pixel : Store()) ASSERT_EQ(pixel, Marker) << "a region inside the client area draws nothing";

  // The left half {0, 0, 30, 40} covers the top-left corner (index 0) and the left border at row
  // 20 (index 20 × 60 + 1 = 1201), so both turn dark.
  NonClientPaint({0, 0, W / 2, H});
  const std::vector<uint32_t> half = Store();
  EXPECT_EQ(half[0], dark);
  EXPECT_EQ(half[(H / 2) * W + 1], dark);
  EXPECT_EQ(half[W - 1], Marker) << "outside the painted region";
  EXPECT_EQ(half[(H / 2) * W + 5], Marker) << "the client area";

  // A repaint through the window system draws the border after the client area.
  WsInvalidateRect(Control->Handle(), nullptr, false);
  WsUpdateWindow(Control->Handle());
  const std::vector<uint32_t> repainted = Store();
  EXPECT_EQ(repainted[W - 1], dark);
  EXPECT_EQ(repainted[(H - 1) * W + W / 2], dark);
}

}  // namespace
