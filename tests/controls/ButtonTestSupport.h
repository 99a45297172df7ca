/*
 * Fixture for button tests. SetUp shows and focuses a headless paint-root form and adds one button
 * whose OnClick and OnMouseUp bump Clicks and Releases. The helpers inject pointer moves, mouse
 * buttons, keys and 16 ms clock steps, and each one pumps the queue so the button has reacted
 * before the next test line runs. TearDown lets go of the left button and parks the pointer before
 * deleting the form, then drops capture and the timer and sets the animation level back to 2.
 */
#pragma once
// A headless paint root at (100, 100) holding a button at (20, 20), 96 × 28; counts of clicks
// and releases (OnMouseUp); injected pointer and keys; the manual clock driving the animation
// timer every 16 ms.

#include <gtest/gtest.h>

#include <string>

#include "controls/MyTransBtn.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

class ButtonTest : public ::testing::Test {
 protected:
  static constexpr int32_t FormLeft = 100, FormTop = 100;
  static constexpr int32_t BtnLeft = 20, BtnTop = 20, BtnWidth = 96, BtnHeight = 28;

  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
    // Same 16 ms that Tick advances the clock by, so each Tick is one animation interval.
    SetAnimInterval(16);
    Form = new TQuickCustomControl(nullptr);
    Form->SetBounds(FormLeft, FormTop, 400, 200);
    Form->SetQuickFlags(Form->QuickFlags() | qcPaintRoot);
    WsShowWindow(Form->Handle(), WsSW_SHOWNA);
    WsSetFocus(Form->Handle());
    Button = NewButton(Form);
    Pump();
  }
  void TearDown() override {
    // The pointer goes to (0, 0), outside the form at (100, 100), so no test starts with a button
    // held or the pointer over a control.
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    WinSysHeadlessMouseMove(0, 0);
    delete Form;
    Pump();
    WsReleaseCapture();
    ReleaseAnimTimer();
    SetAnimationLevel(2);
  }

  TQuickBtn* NewButton(TWinControl* Parent, const std::u16string& Name = u"Btn") {
    // The owner is always Form, whatever Parent is; Parent only places the button.
    auto* button = new TQuickBtn(Form);
    button->SetName(Name);
    button->SetBounds(BtnLeft, BtnTop, BtnWidth, BtnHeight);
    button->SetParent(Parent);
    button->OnClick = MakeEvent<&ButtonTest::Clicked>(this);
    button->OnMouseUp = MakeEvent<&ButtonTest::Released>(this);
    return button;
  }

  static void Pump() { Application().ProcessMessages(); }
  static void Tick() {
    WinSysHeadlessAdvance(16);
    Pump();
  }
  // The pointer to a point of the button (its own coordinates).
  void MoveTo(int32_t X, int32_t Y) const {
    // For example, MoveTo(5, 5) with the button at (20, 20) goes to screen point (125, 125).
    WinSysHeadlessMouseMove(FormLeft + Button->Left() + X, FormTop + Button->Top() + Y);
    Pump();
  }
  static void Press(WsButton Which, bool Down) {
    WinSysHeadlessMouseButton(Which, Down);
    Pump();
  }
  static void Key(int32_t VirtualKey) {
    WinSysHeadlessKey(VirtualKey, true, 0);
    WinSysHeadlessKey(VirtualKey, false, 0);
    Pump();
  }
  bool Captured() const { return Button->Parent()->CaptureControl() == Button; }

  TQuickCustomControl* Form = nullptr;
  TQuickBtn* Button = nullptr;
  int32_t Clicks = 0, Releases = 0;

 private:
  void Clicked(void*) { ++Clicks; }
  void Released(void*, TMouseButton, TShiftState, int32_t, int32_t) { ++Releases; }
};
