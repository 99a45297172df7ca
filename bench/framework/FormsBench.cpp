// The vector form and the glass form against a 16.7 ms frame and memcpy.
// BM_SizingFramePaint: one repaint of a 1600 × 1200 vector form (800 × 600 at 2×) while it is
// sized from its bottom-right corner: the four frame strips the animation step invalidates, each
// painted as the paint list does (clip, Paint), with the radial glow at half strength; goal
// ≤ 15 % of a frame (2.5 ms). BM_GlassAlpha: all four channels of an 800 × 600 surface scaled by
// Alpha 160, against BM_Memcpy of the same bytes; goal ≤ 3×.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "framework/GlassForm.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"

// Sets the glow as a running sizing drag leaves it halfway.
class TVectorFormTestAccess {
 public:
  static void Glow(TVectorForm& Form, float Level, int32_t Zone) {
    Form.FSizingLevel = Level;
    Form.FZone = Zone;
  }
};

namespace {

void BM_SizingFramePaint(benchmark::State& State) {
  TDispMetrics metrics;
  SetPPI(metrics, 192, 192);
  TVectorForm form(nullptr);
  form.QuickCanvas()->Metrics = &metrics;
  form.SetWindowBorder({12, 12, 12, 12});
  form.SetBounds(0, 0, 1600, 1200);
  TVectorFormTestAccess::Glow(form, 0.5f, 8);
  TDIB surface(1600, 1200);
  form.QuickCanvas()->Target = &surface;
  const int32_t b = metrics.ThinLineWidth, w = 1600, h = 1200, far = 12;
  const std::vector<TRect> strips{{0, 0, w, b}, {0, 0, b, h}, {0, h - far, w, h}, {w - far, 0, w, h}};
  for (auto _ : State)
    for (const TRect& strip : strips) {
      surface.SetClip(strip, 2);
      form.Paint();
    }
  benchmark::DoNotOptimize(surface.ReadPixel(w - 1, h - 1));
  form.QuickCanvas()->Target = nullptr;
}
BENCHMARK(BM_SizingFramePaint)->Unit(benchmark::kMicrosecond);

void BM_GlassAlpha(benchmark::State& State) {
  TDIB surface(800, 600);
  surface.FillRect(surface.BoundsRect(), 0xFFC0A080u);
  for (auto _ : State) {
    surface.ScaleByAlpha(surface.BoundsRect(), 160);
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_GlassAlpha)->Unit(benchmark::kMicrosecond);

void BM_Memcpy(benchmark::State& State) {
  std::vector<uint32_t> from(800 * 600, 0xFFC0A080u), to(800 * 600);
  for (auto _ : State) {
    std::memcpy(to.data(), from.data(), from.size() * 4);
    benchmark::ClobberMemory();
  }
  State.SetBytesProcessed(State.iterations() * 800 * 600 * 4);
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
