// Once the first batch of a touch has come in, the engine allocates nothing: ten moving fingers
// over five cards, every allocation of the process watched while the engine takes the batches.
#include <gtest/gtest.h>

#include <memory>

#include "framework/QuickControls.h"
#include "framework/TouchTools.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/support/AllocationCounter.h"

namespace {

class TTouchCard : public TQuickGraphicControl {
 public:
  explicit TTouchCard(TComponent* AOwner) : TQuickGraphicControl(AOwner) { SetControlStyle(ControlStyle() | csTouch); }
  void DoTouch() override { Calls += TouchEngine().Count(); }
  int64_t Calls = 0;
};

// The window's touch message for a batch, taken from the queue without dispatching it.
WsMSG Queued(const std::vector<WsTOUCHINPUT>& Batch, WsHWND Window) {
  WsMSG message{};
  WinSysHeadlessTouch(Batch.data(), uint32_t(Batch.size()));
  WsPeekMessage(&message, Window, WsWM_TOUCH, WsWM_TOUCH, WsPM_REMOVE);
  return message;
}

TEST(TouchAllocation, BatchesAfterTheFirstAllocateNothing) {
  ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
  auto form = std::make_unique<TQuickCustomControl>(nullptr);
  form->SetBounds(0, 0, 600, 100);
  std::vector<TTouchCard*> cards;
  for (int32_t index = 0; index < 5; ++index) {
    cards.push_back(new TTouchCard(form.get()));
    cards.back()->SetBounds(index * 120, 0, 100, 100);
    cards.back()->SetParent(form.get());
  }
  const WsHWND window = form->Handle();
  Application().ProcessMessages();
  // Two fingers on each card.
  std::vector<WsTOUCHINPUT> batch(10);
  for (uint32_t id = 0; id < 10; ++id) {
    batch[id].id = id + 1;
    batch[id].flags = WsTOUCHEVENTF_DOWN;
    batch[id].x = int32_t((id / 2) * 12000 + 2000 + (id % 2) * 4000);
    batch[id].y = 5000;
  }
  WsMSG message = Queued(batch, window);
  TouchEngine().ProcessTouch(form.get(), message.wParam, message.lParam);
  long allocations = 0;
  for (int step = 1; step <= 20; ++step) {
    for (WsTOUCHINPUT& input : batch) {
      input.flags = WsTOUCHEVENTF_MOVE;
      input.x += 7;
    }
    message = Queued(batch, window);
    TAllocationCount count;
    TouchEngine().ProcessTouch(form.get(), message.wParam, message.lParam);
    allocations += count.Count();
  }
  EXPECT_EQ(allocations, 0);
  int64_t calls = 0;
  for (const TTouchCard* card : cards) calls += card->Calls;
  EXPECT_EQ(calls, 10 * 21) << "every finger was delivered in every batch";
  form.reset();
  Application().ProcessMessages();
}

}  // namespace
