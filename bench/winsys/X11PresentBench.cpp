// Presenting an editor-sized window (400 x 110 and 800 x 220) on a real X server: one MIT-SHM
// put against chunked put-image requests. Each present is followed by a round trip, so both
// count until the server has the pixels. Needs STERVANE_X11_DISPLAY (or DISPLAY); skipped
// without one. Set beside editor_bench's BM_PaintPanel of the same size: composing against
// putting on the screen.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/win/WinSysHeadless.h"
#include "platform/win/x11/WinSysX11.h"

namespace {

WsLRESULT Plain(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

bool Connected() {
  static const bool connected = [] {
    const char* display = std::getenv("STERVANE_X11_DISPLAY");
    if (display && *display) setenv("DISPLAY", display, 1);
    if (!std::getenv("DISPLAY") || !WinSysSelectBackend(WsBackendX11)) return false;
    WsWNDCLASS windowClass{0, Plain, nullptr, "PresentBench", nullptr};
    return WsRegisterClass(&windowClass);
  }();
  return connected;
}

WsHWND EditorWindow(int32_t Width, int32_t Height) {
  WsCREATEWINDOW options{};
  options.className = "PresentBench";
  options.kind = WsKindTopLevel;
  options.style = WsWS_VISIBLE;
  options.width = Width;
  options.height = Height;
  const WsHWND hwnd = WsCreateWindow(&options);
  WinSysProcessDue(nullptr);
  return hwnd;
}

void Present(benchmark::State& state, bool shm) {
  const int32_t width = int32_t(state.range(0)), height = width * 110 / 400;
  const WsHWND hwnd = Connected() ? EditorWindow(width, height) : nullptr;
  if (!hwnd || !WinSysX11WindowId(hwnd)) {
    state.SkipWithError("no X display (set STERVANE_X11_DISPLAY)");
    return;
  }
  WinSysX11SetShm(shm);
  for (auto _ : state) {
    // Releasing a window context presents everything it could touch: the whole window, once.
    WsReleaseDC(hwnd, WsGetDC(hwnd));
    benchmark::DoNotOptimize(WinSysX11WindowId(hwnd));
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * width * height * 4);
  WinSysX11SetShm(true);
  WsDestroyWindow(hwnd);
  WinSysProcessDue(nullptr);
}

void BM_PresentShm(benchmark::State& state) { Present(state, true); }
void BM_PresentPutImage(benchmark::State& state) { Present(state, false); }
BENCHMARK(BM_PresentShm)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentPutImage)->Arg(400)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
