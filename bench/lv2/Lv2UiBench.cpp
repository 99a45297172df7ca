// The LV2 editor's cost to its host, under a real X server (STERVANE_X11_DISPLAY or DISPLAY;
// run-ui-bench.sh starts an Xvfb):
// - idle() at rest, the editor shown and nothing moving, as a share of a 16.7 ms frame: called
//   back to back, and once per frame as a host's timer calls it;
// - the heap the editor's instance takes (with its shown panel and window store), next to the
//   heap of the audio side's instance made through lilv.
// Run with an empty settings store (96 PPI).

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "platform/win/WinSys.h"
#include "tests/lv2/Lv2UiTestHost.h"

namespace {

constexpr double FrameNs = 1e9 / 60.0;

bool UseTestDisplay() {
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  if (!display) display = std::getenv("DISPLAY");
  if (!display) return false;
  setenv("STERVANE_X11_DISPLAY", display, 1);
  setenv("DISPLAY", display, 1);
  return true;
}

// Small blocks and the large ones the allocator maps on their own (window stores, delay lines).
// One connection for every run: a new connection may get the ids of a closed one, and the
// window system could then take the old window's end for the new one's.
TX11Probe& X() {
  static TX11Probe probe;
  return probe;
}

size_t HeapInUse() {
  const struct mallinfo2 heap = mallinfo2();
  return heap.uordblks + heap.hblkhd;
}

// Heap growth of making each side, in KiB: the audio side through lilv (module instance, delay
// memory for 500 ms at 48 kHz, block buffers), the editor through its descriptor up to its first
// painted picture.
void BM_InstanceMemory(benchmark::State& State) {
  if (!UseTestDisplay()) {
    State.SkipWithError("no X display (set STERVANE_X11_DISPLAY)");
    return;
  }
  TUridMap urids;
  TLv2World world;
  const xcb_window_t parent = X().MakeWindow(0, 0, 500, 300);
  // One editor first, so what every process pays once (fonts, the window system's books, the
  // X connection) is not counted against either side.
  auto warm = std::make_unique<TLv2UiUnderTest>(urids, parent, DefaultParams);
  warm->IdleFor(200);
  size_t audio = 0, editor = 0;
  for (auto _ : State) {
    const size_t before = HeapInUse();
    TLv2TestInstance effect(world, {TWorkerKind::None, 4096}, 48000);
    const size_t withEffect = HeapInUse();
    TLv2UiUnderTest ui(urids, parent, DefaultParams);
    ui.IdleFor(100);
    const size_t withEditor = HeapInUse();
    audio = withEffect - before;
    editor = withEditor - withEffect;
  }
  State.counters["audio_KiB"] = double(audio) / 1024.0;
  State.counters["editor_KiB"] = double(editor) / 1024.0;
}
BENCHMARK(BM_InstanceMemory)->Iterations(1);

// An editor shown, painted and settled; null (the benchmark skipped, saying why) without one.
std::unique_ptr<TLv2UiUnderTest> RestingEditor(benchmark::State& State, TUridMap& Urids) {
  if (!UseTestDisplay()) {
    State.SkipWithError("no X display (set STERVANE_X11_DISPLAY)");
    return nullptr;
  }
  auto ui = std::make_unique<TLv2UiUnderTest>(Urids, X().MakeWindow(0, 0, 500, 300), DefaultParams);
  if (!ui->Made()) {
    State.SkipWithError("the editor could not be made");
    return nullptr;
  }
  ui->IdleFor(500);
  return ui;
}

void BM_UiIdleAtRest(benchmark::State& State) {
  TUridMap urids;
  const auto ui = RestingEditor(State, urids);
  if (!ui) return;
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : State) ui->Idle();
  const double perCall =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count() /
      double(State.iterations());
  State.counters["frame_%"] = perCall / FrameNs * 100.0;
}
BENCHMARK(BM_UiIdleAtRest)->MinTime(1.0);

// The same, one call per frame as a host's timer calls it: each waits until the window system
// has something due (the editor's per-frame pointer check), and only the call is timed.
void BM_UiIdleEachFrame(benchmark::State& State) {
  TUridMap urids;
  const auto ui = RestingEditor(State, urids);
  if (!ui) return;
  double total = 0;
  for (auto _ : State) {
    pollfd due{WinSysEventFd(), POLLIN, 0};
    ::poll(&due, 1, 50);
    const auto started = std::chrono::steady_clock::now();
    ui->Idle();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    State.SetIterationTime(seconds);
    total += seconds;
  }
  State.counters["frame_%"] = total * 1e9 / double(State.iterations()) / FrameNs * 100.0;
}
BENCHMARK(BM_UiIdleEachFrame)->UseManualTime()->Iterations(120);

}  // namespace
