// BM_TouchBatch: the touch engine taking one batch of ten moving fingers, two on each of five
// touch cards (reading the batch, following each finger into its card, five DoTouch calls),
// against a 16.7 ms frame. Goal: at most 0.2 % of a frame (33 µs). Making the batch (the window
// system's part) is left out of the time.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/TouchTools.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

class TTouchCard : public TQuickGraphicControl {
 public:
  explicit TTouchCard(TComponent* AOwner) : TQuickGraphicControl(AOwner) { SetControlStyle(ControlStyle() | csTouch); }
  void DoTouch() override {
    TTouchEngine& engine = TouchEngine();
    for (int32_t index = 0; index < engine.Count(); ++index) Travel += engine.Contact(index).X;
  }
  double Travel = 0;
};

void BM_TouchBatch(benchmark::State& State) {
  if (WinSysGetBackend() != WsBackendHeadless) throw std::runtime_error("the benchmark runs headless");
  TQuickCustomControl form(nullptr);
  form.SetBounds(0, 0, 600, 100);
  for (int32_t index = 0; index < 5; ++index) {
    auto* card = new TTouchCard(&form);
    card->SetBounds(index * 120, 0, 100, 100);
    card->SetParent(&form);
  }
  const WsHWND window = form.Handle();
  Application().ProcessMessages();
  std::vector<WsTOUCHINPUT> batch(10);
  for (uint32_t id = 0; id < 10; ++id) {
    batch[id].id = id + 1;
    batch[id].flags = WsTOUCHEVENTF_DOWN;
    batch[id].x = int32_t((id / 2) * 12000 + 2000 + (id % 2) * 4000);
    batch[id].y = 5000;
  }
  int32_t step = 0;
  for (auto _ : State) {
    State.PauseTiming();
    WinSysHeadlessTouch(batch.data(), uint32_t(batch.size()));
    WsMSG message{};
    WsPeekMessage(&message, window, WsWM_TOUCH, WsWM_TOUCH, WsPM_REMOVE);
    // The pointer messages of the primary finger are not the engine's work.
    for (WsMSG other{}; WsPeekMessage(&other, nullptr, WsWM_MOUSEFIRST, WsWM_MOUSELAST, WsPM_REMOVE);) {
    }
    for (WsTOUCHINPUT& input : batch) {
      input.flags = WsTOUCHEVENTF_MOVE;
      input.x += (step & 64) ? -3 : 3;
    }
    ++step;
    State.ResumeTiming();
    TouchEngine().ProcessTouch(&form, message.wParam, message.lParam);
  }
  for (WsTOUCHINPUT& input : batch) input.flags = WsTOUCHEVENTF_UP;
  WinSysHeadlessTouch(batch.data(), uint32_t(batch.size()));
  Application().ProcessMessages();
}
BENCHMARK(BM_TouchBatch);

}  // namespace
