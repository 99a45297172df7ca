// An idle repaint through a valid paint list allocates nothing: every allocation of the process
// is watched while a composed root repaints an unchanged scene.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickPaintList.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/support/AllocationCounter.h"

namespace {

template <typename TBase>
class TFilled : public TBase {
 public:
  using TBase::TBase;
  uint32_t Colour = 0xFF808080;
  void Paint() override {
    if (TDIB* target = this->QuickCanvas()->Target) target->FillRect({0, 0, this->Width(), this->Height()}, Colour);
  }
};

template <typename T>
T* Place(TWinControl& Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Height) {
  auto* control = new T(&Parent);
  control->SetBounds(Left, Top, Width, Height);
  control->SetParent(&Parent);
  return control;
}

TEST(PaintListAllocation, AnIdleRepaintAllocatesNothing) {
  ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
  auto owned = std::make_unique<TFilled<TQuickCustomControl>>(nullptr);
  TFilled<TQuickCustomControl>& root = *owned;
  root.SetQuickFlags(root.QuickFlags() | qcPaintRoot | qcNoFlicker);
  root.SetBounds(0, 0, 200, 100);
  root.Handle();
  // Partly covered cards (entries with regions), a translucent card, and a quick child window
  // with a card of its own.
  Place<TFilled<TQuickGraphicControl>>(root, 10, 10, 40, 30);
  Place<TFilled<TQuickGraphicControl>>(root, 30, 20, 40, 30);
  Place<TFilled<TQuickGraphicControl>>(root, 90, 10, 30, 30)->SetPaintAlpha(128);
  auto* window = Place<TFilled<TQuickCustomControl>>(root, 120, 40, 60, 50);
  Place<TFilled<TQuickGraphicControl>>(*window, 5, 5, 20, 20);
  window->Handle();
  auto repaint = [&] {
    WsRedrawWindow(root.Handle(), nullptr, nullptr, WsRDW_INVALIDATE);
    Application().ProcessMessages();
  };
  repaint();  // builds the list and fills the surface pool
  ASSERT_TRUE(root.QuickCanvas()->PaintList && root.QuickCanvas()->PaintList->Valid);
  long allocations;
  {
    TAllocationCount count;
    repaint();
    allocations = count.Count();
  }
  EXPECT_EQ(allocations, 0);
}

}  // namespace
