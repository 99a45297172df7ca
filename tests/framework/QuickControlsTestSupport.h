#pragma once
// A headless form for quick control tests: a TQuickCustomControl window at (100, 100), pumped
// through the application, and controls that log what reaches them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/QuickControls.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

using TLog = std::vector<std::string>;

// One pixel of a headless window's picture.
inline uint32_t HeadlessPixel(WsHWND Window, int32_t X, int32_t Y) {
  int32_t width = 0, height = 0;
  WinSysHeadlessPictureSize(Window, &width, &height);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  WsBUFFER buffer{pixels.data(), width, height, width * 4};
  WinSysHeadlessReadPixels(Window, &buffer);
  return pixels.at(static_cast<size_t>(Y) * width + X);
}

// Fills Part with Colour: into the target surface while the control paints into one, else on
// its canvas.
inline void FillQuick(TQuickControlCanvasEx& Canvas, const TRect& Part, TColor Colour) {
  if (Canvas.Target) {
    Canvas.Target->FillRect(Part, ColorToPixel(Colour));
  } else {
    Canvas.SetBrushColor(Colour);
    Canvas.FillRect(Part);
  }
}

// Logs presses, releases and clicks as "Name event x,y".
template <typename TBase>
class TLogged : public TBase {
 public:
  TLogged(TComponent* AOwner, const std::u16string& AName, TLog& ALog) : TBase(AOwner), Log(ALog) {
    this->SetName(AName);
    this->OnClick = MakeEvent<&TLogged::Clicked>(this);
    this->OnMouseDown = MakeEvent<&TLogged::Down>(this);
    this->OnMouseUp = MakeEvent<&TLogged::Up>(this);
  }
  TLog& Log;

 private:
  std::string Who() const { return std::string(this->Name().begin(), this->Name().end()); }
  void Clicked(void*) { Log.push_back(Who() + " click"); }
  void Down(void*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    Log.push_back(Who() + (Button == mbRight ? " rdown " : " down ") + std::to_string(X) + "," + std::to_string(Y));
  }
  void Up(void*, TMouseButton, TShiftState Shift, int32_t X, int32_t Y) {
    Log.push_back(Who() + " up " + std::to_string(X) + "," + std::to_string(Y) + " shift " + std::to_string(Shift));
  }
};

using TLoggedGraphic = TLogged<TQuickGraphicControl>;
using TLoggedCustom = TLogged<TQuickCustomControl>;

// What the quick control fixtures share: a headless form of class TForm (made by the fixture),
// children added by name and bounds, the update region of a window, pumping.
template <typename TForm>
class QuickFixture : public ::testing::Test {
 public:
  void TearDown() override {
    delete Form;
    Pump();
    WsReleaseCapture();
  }
  static void Pump() { Application().ProcessMessages(); }
  template <typename TChild>
  TChild* Add(const std::u16string& Name, int32_t Left, int32_t Top, int32_t Width, int32_t Height,
              TWinControl* Parent = nullptr) {
    auto* child = new TChild(Form, Name, Log);
    child->SetBounds(Left, Top, Width, Height);
    child->SetParent(Parent ? Parent : Form);
    return child;
  }
  // The update rectangle of a window, or an empty one.
  static TRect UpdateRect(TWinControl* Window) {
    WsRECT r{};
    if (!WsGetUpdateRect(Window->Handle(), &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
  }

  TLog Log;
  TForm* Form = nullptr;
};

// A form at (100, 100), 200 x 100, whose controls log what reaches them.
class QuickFormTest : public QuickFixture<TLoggedCustom> {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    Form = new TLoggedCustom(nullptr, u"Form", Log);
    Form->SetBounds(100, 100, 200, 100);
    Form->Handle();
    Pump();
  }
  // Form client coordinates.
  static void Move(int32_t X, int32_t Y) { WinSysHeadlessMouseMove(100 + X, 100 + Y); }
  static void Press(WsButton Button, bool Down) { WinSysHeadlessMouseButton(Button, Down); }
  TLog Taken() {
    Pump();
    TLog taken;
    taken.swap(Log);
    return taken;
  }
};
