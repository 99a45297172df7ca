// Presenting an editor-sized window (400 x 110 and 800 x 220) on a real X server: one MIT-SHM
// put against chunked put-image requests. Each present is followed by a round trip, so both
// count until the server has the pixels. Needs STERVANE_X11_DISPLAY (or DISPLAY); skipped
// without one. Set beside editor_bench's BM_PaintPanel of the same size: composing against
// putting on the screen. The picture is a drawn one: flat bands, and a third of it a gradient
// that changes every pixel. Run on servers of other depths (Xvfb … -screen 0 1280x1024x16), the
// same figures set a visual's conversion against the 24-bit plain copy.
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
  // The picture every present puts.
  const WsHDC hdc = WsGetDC(hwnd);
  for (int32_t x = 0; x < Width; ++x) {
    const WsRECT column{x, 0, x + 1, Height / 3};
    WsFillRect(hdc, &column, 0xFF000000 | uint32_t(x * 255 / Width) << 16 | 0x4000 | uint32_t(255 - x * 255 / Width));
  }
  for (int32_t band = Height / 3; band < Height; band += 20) {
    const WsRECT rows{0, band, Width, band + 20};
    WsFillRect(hdc, &rows, 0xFF000000 | uint32_t(band / 20) * 0x101010u);
  }
  WsReleaseDC(hwnd, hdc);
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
