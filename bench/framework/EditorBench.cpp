// Run from the build tree with STERVANE_REGISTRY naming the test settings store:
//   STERVANE_REGISTRY=build/tests/registry.reg build/bench/framework/editor_bench
// BM_Snapshot/W against BM_PaintPanel/W (the blue-green-red copy is the difference; BM_PackRows/W
// is that copy alone, BM_PlainFill/W the least a paint of the surface costs);
// BM_MouseTrackerTick against a 16.7 ms frame; BM_WallpaperTiling against BM_PlainFill/400.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "editor/SynthForm.h"
#include "framework/QuickFramework.h"
#include "framework/WPControl.h"
#include "graphics/BgrRows.h"
#include "graphics/DIBmp.h"
#include "platform/host/StandInHost.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"
#include "plugin/TestPlug.h"

namespace {

// Built once through Editor(). Members are initialised before the constructor body runs, so Host
// already exists when Host.Services() is called. This also means Host is constructed before the
// headless backend is selected and the framework started. The PR_Editor request with a 0 value
// opens the editor without a host window.
struct TEditor {
  TEditor() {
    WinSysSelectBackend(WsBackendHeadless);
    StartFramework();
    Plug = new TTestPlug(1, Host.Services());
    Plug->HandleRequest(PR_Editor, 0, 0);
  }
  // The static_cast assumes EditorForm() returns a TSynthEditorForm, which holds only after the
  // PR_Editor request in the constructor.
  TWPControlForm& Panel() { return *static_cast<TSynthEditorForm*>(Plug->EditorForm())->SynthPanel(); }
  TStandInHost Host{TStandInHost::TOptions{}};
  TTestPlug* Plug;
};

// A function-local static: the first benchmark that needs the editor builds it, and every later
// one shares it, including whatever panel size the previous one left.
TEditor& Editor() {
  static TEditor editor;
  return editor;
}

// Width 400 or 800 (the panel at 1x and 2x).
void SizePanel(benchmark::State& State) {
  const int32_t width = static_cast<int32_t>(State.range(0));
  // The height keeps the 400 × 110 ratio: width 400 gives 110, width 800 gives 220.
  Editor().Panel().SetBounds(0, 0, width, width * 110 / 400);
}

void BM_PaintPanel(benchmark::State& State) {
  SizePanel(State);
  TWPControlForm& panel = Editor().Panel();
  // The surface is sized after SizePanel, so it matches the panel at this argument.
  TDIB surface(panel.Width(), panel.Height());
  for (auto _ : State) {
    PaintControlTo(panel, surface, 0, 0);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(BM_PaintPanel)->Arg(400)->Arg(800);

void BM_Snapshot(benchmark::State& State) {
  SizePanel(State);
  TWPControlForm& panel = Editor().Panel();
  // 3 bytes per pixel: at width 400 that is 400 × 110 × 3 = 132000 bytes.
  std::vector<uint8_t> pixels(size_t(panel.Width()) * panel.Height() * 3);
  TSnapshotRecord record{pixels.data(), panel.Width(), panel.Height(), 0, 0, 0};
  for (auto _ : State) {
    // Clearing WidthOut before each request makes every call start from the same record.
    record.WidthOut = 0;
    Editor().Plug->HandleRequest(PR_Snapshot, 0, reinterpret_cast<intptr_t>(&record));
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_Snapshot)->Arg(400)->Arg(800);

// The blue-green-red packing of request 35 alone.
void BM_PackRows(benchmark::State& State) {
  const int32_t width = static_cast<int32_t>(State.range(0)), height = width * 110 / 400;
  TDIB surface(width, height);
  // Filled once, so the packing reads defined pixels.
  surface.FillRect(surface.BoundsRect(), 0xFF7B8489u);
  std::vector<uint8_t> pixels(size_t(width) * height * 3);
  for (auto _ : State) {
    // Rows are stored bottom-up: surface row y goes to packed row height − 1 − y, so at height
    // 110, row 0 lands at byte offset 109 × 400 × 3.
    for (int32_t y = 0; y < height; ++y) PackBgr24(surface.RowAddress(y), pixels.data() + size_t(height - 1 - y) * width * 3, width);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_PackRows)->Arg(400)->Arg(800);

// What MouseTracker does every frame while an editor is shown, the pointer over the panel.
void BM_MouseTrackerTick(benchmark::State& State) {
  TEditor& editor = Editor();
  editor.Panel().SetBounds(0, 0, 400, 110);
  WsWNDCLASS windowClass{};
  windowClass.className = "EditorBenchHost";
  windowClass.procedure = WsDefWindowProc;
  // The class is registered so that WsCreateWindow can find it by the name given in
  // options.className.
  WsRegisterClass(&windowClass);
  WsCREATEWINDOW options{};
  options.className = "EditorBenchHost";
  options.style = WsWS_VISIBLE;
  options.width = 400;
  options.height = 110;
  WsHWND host = WsCreateWindow(&options);
  // Passing the window handle puts the editor into that window; the matching request with 0 below
  // takes it out again.
  editor.Plug->HandleRequest(PR_Editor, 0, reinterpret_cast<intptr_t>(host));
  WinSysHeadlessMouseMove(200, 50);
  // Due work is drained before timing, so the move and the window setup do not spill into the
  // timed loop.
  while (WinSysProcessDue(nullptr)) {
  }
  for (auto _ : State)
    if (!WsGetCapture()) Application().UpdateMouseControl();
  // The editor leaves the host window before that window is destroyed.
  editor.Plug->HandleRequest(PR_Editor, 0, 0);
  WsDestroyWindow(host);
}
BENCHMARK(BM_MouseTrackerTick);

// A 30 × 30 tile whose green rises by 8 per column and whose blue rises by 8 per row: pixel (29,
// 29) becomes 0xFF00E8E8, since 29 × 8 = 232 = 0xE8.
std::unique_ptr<TDIB> Tile() {
  auto tile = std::make_unique<TDIB>(30, 30);
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 30; ++x) tile->PlotPixel(x, y, 0xFF000000u | uint32_t(x * 8) << 8 | uint32_t(y * 8));
  return tile;
}

void BM_WallpaperTiling(benchmark::State& State) {
  const auto tile = Tile();
  TWallpaperTiling tiling;
  tiling.Bitmap = tile.get();
  tiling.Border = {10, 10, 10, 10};
  TDIB surface(400, 110);
  for (auto _ : State) {
    // The tiles cover the same 400 × 110 area that BM_PlainFill/400 fills, so the two can be
    // compared directly.
    TileWallpaper(surface, tiling, 400, 110);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(BM_WallpaperTiling);

// The floor for painting the surface: one solid fill, at the panel sizes that SizePanel uses.
void BM_PlainFill(benchmark::State& State) {
  const int32_t width = static_cast<int32_t>(State.range(0));
  TDIB surface(width, width * 110 / 400);
  for (auto _ : State) {
    surface.FillRect(surface.BoundsRect(), 0xFF7B8489u);
    benchmark::DoNotOptimize(surface.Bits());
  }
}
BENCHMARK(BM_PlainFill)->Arg(400)->Arg(800);

}  // namespace
