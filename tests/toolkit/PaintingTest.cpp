// Painting a control tree in a headless window and into a copy, read back pixel by pixel.

#include <gtest/gtest.h>

#include <vector>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/CustomControl.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Each control fills with its own color, so the color read back at a point shows which control
// painted there; every comparison converts through ColorToPixel rather than comparing a TColor to
// a raw pixel.
constexpr TColor Red = 0x0000FF, Blue = 0xFF0000, Green = 0x00FF00, Yellow = 0x00FFFF;

// Fills itself with Fill; a windowless one also draws a yellow diagonal and notes whether it
// painted into a copy.
template <typename TBase>
class TFilled : public TBase {
 public:
  TFilled(TComponent* AOwner, TColor AFill) : TBase(AOwner), Fill(AFill) {}
  // Fills the whole client rectangle, then draws the diagonal from (0, 0) toward (8, 8) in the
  // control's own coordinates, so where the line lands shows the offset the canvas applied.
  void Paint() override {
    this->Canvas()->SetBrushColor(Fill);
    this->Canvas()->FillRect({0, 0, this->Width(), this->Height()});
    this->Canvas()->SetPenColor(Yellow);
    this->Canvas()->MoveTo(0, 0);
    this->Canvas()->LineTo(8, 8);
    // Overwritten on every paint, so it tells only how the most recent paint was made.
    PaintedCopy = (this->ControlState() & csPaintCopy) != 0;
    ++Paints;
  }
  TColor Fill;
  bool PaintedCopy = false;
  int Paints = 0;
};

struct TPixels {
  int32_t Width = 0, Height = 0;
  std::vector<uint32_t> Bits;
  // Row-major with no padding: X must lie in [0, Width) and Y in [0, Height); with Width 60, (2,
  // 30) is index 1802.
  uint32_t At(int32_t X, int32_t Y) const { return Bits[static_cast<size_t>(Y * Width + X)]; }
};

TPixels ReadWindow(WsHWND Window) {
  TPixels pixels;
  WinSysHeadlessPictureSize(Window, &pixels.Width, &pixels.Height);
  pixels.Bits.resize(static_cast<size_t>(pixels.Width * pixels.Height));
  WsBUFFER buffer{pixels.Bits.data(), pixels.Width, pixels.Height, pixels.Width * 4};
  WinSysHeadlessReadPixels(Window, &buffer);
  return pixels;
}

class Painting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    // The form has no owner and is the only control TearDown deletes; the label and the panel are
    // owned by it.
    Form = new TFilled<TCustomControl>(nullptr, Red);
    Form->SetBounds(50, 50, 60, 40);
    Label = new TFilled<TGraphicControl>(Form, Blue);
    Label->SetBounds(10, 10, 20, 10);
    Label->SetParent(Form);
    Panel = new TFilled<TCustomControl>(Form, Green);
    Panel->SetBounds(40, 20, 10, 10);
    Panel->SetParent(Form);
    // Handle makes the window, and ProcessMessages runs the paint that queues, so the pixels are
    // painted before any read.
    Form->Handle();
    Application().ProcessMessages();
  }
  void TearDown() override { delete Form; }

  TFilled<TCustomControl>* Form = nullptr;
  TFilled<TGraphicControl>* Label = nullptr;
  TFilled<TCustomControl>* Panel = nullptr;
};

TEST_F(Painting, WindowlessChildrenPaintOnTheirParentsWindow) {
  TPixels pixels = ReadWindow(Form->Handle());
  ASSERT_EQ(pixels.Width, 60);
  EXPECT_EQ(pixels.At(2, 30), ColorToPixel(Red));
  EXPECT_EQ(pixels.At(25, 15), ColorToPixel(Blue)) << "the label, at its place";
  // Form (13, 13) is label-local (3, 3), on the diagonal, because the label's canvas is offset by
  // its Left and Top of 10.
  EXPECT_EQ(pixels.At(13, 13), ColorToPixel(Yellow)) << "its line, in its own coordinates";
  EXPECT_EQ(pixels.At(18, 18), ColorToPixel(Blue)) << "the line stops at its clip";
  EXPECT_EQ(pixels.At(48, 22), ColorToPixel(Green)) << "the child window";
  EXPECT_FALSE(Label->PaintedCopy);
  if (const char* folder = std::getenv("STERVANE_PICTURES"))
    WinSysHeadlessWritePng(Form->Handle(), (std::string(folder) + "/toolkit-paint.png").c_str());

  // The pump lets the area the label covered be repainted before the read.
  Label->Hide();
  Application().ProcessMessages();
  EXPECT_EQ(ReadWindow(Form->Handle()).At(25, 15), ColorToPixel(Red)) << "hiding repaints beneath";
}

TEST_F(Painting, PaintToDrawsTheWholeTreeIntoACopy) {
  std::vector<uint32_t> bits(100 * 60, 0);
  WsBUFFER buffer{bits.data(), 100, 60, 400};
  WsHDC dc = WsCreateBufferDC(&buffer);
  // Offset (5, 5): form point (x, y) lands at (x + 5, y + 5), so (7, 35) is form (2, 30), (53, 27)
  // is inside the panel and (66, 30) is form x 61, past the width of 60.
  Form->PaintTo(dc, 5, 5);
  WsDeleteDC(dc);
  auto at = [&](int32_t X, int32_t Y) { return bits[static_cast<size_t>(Y * 100 + X)]; };
  EXPECT_EQ(at(2, 2), 0u) << "outside the copy";
  EXPECT_EQ(at(7, 35), ColorToPixel(Red));
  EXPECT_EQ(at(30, 20), ColorToPixel(Blue));
  EXPECT_EQ(at(53, 27), ColorToPixel(Green)) << "child windows are painted into the copy too";
  EXPECT_EQ(at(66, 30), 0u) << "clipped to the form";
  EXPECT_TRUE(Label->PaintedCopy) << "csPaintCopy while painting a copy";
  EXPECT_EQ(Form->ControlState() & csPaintCopy, 0u);
}

}  // namespace
