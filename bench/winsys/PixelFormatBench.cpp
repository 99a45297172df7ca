// The copy-out of an editor-sized store (800 x 220, the editor at 2x) into each visual's format:
// the 24-bit plain copy beside the 16-, 15-, 30- and 8-bit conversions (set them against
// BM_CopyOut/0/...). The second argument is the picture: 0 noise (no two neighbours alike, the
// worst case), 1 drawn (flat bands, a third of it a gradient that changes every pixel, as
// winsys_x11_bench presents). winsys_x11_bench measures whole presents on a server of each depth.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/win/x11/X11PixelFormat.h"

namespace {

using winsys::TPixelFormat;
using winsys::TVisualFacts;
using TKind = TVisualFacts::TKind;

TPixelFormat FormatOf(int64_t which) {
  switch (which) {
    case 1: return TPixelFormat(TVisualFacts{TKind::Masks, 16, 16, 32, false, 0xF800, 0x7E0, 0x1F});
    case 2: return TPixelFormat(TVisualFacts{TKind::Masks, 15, 16, 32, false, 0x7C00, 0x3E0, 0x1F});
    case 3: return TPixelFormat(TVisualFacts{TKind::Masks, 30, 32, 32, false, 0x3FF00000, 0xFFC00, 0x3FF});
    case 4: return TPixelFormat::Indexed(TVisualFacts{TKind::Cube, 8, 8, 32, false, 0, 0, 0}, 6);
    default: return TPixelFormat(TVisualFacts{});
  }
}

void BM_CopyOut(benchmark::State& state) {
  constexpr int32_t width = 800, height = 220;
  const TPixelFormat format = FormatOf(state.range(0));
  std::vector<uint32_t> store(size_t(width) * height);
  std::mt19937 random(7);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t& pixel = store[size_t(y) * width + size_t(x)];
      if (state.range(1) == 0)
        pixel = 0xFF000000 | (random() & 0xFFFFFF);
      else if (y < height / 3)
        pixel = 0xFF000000 | uint32_t(x * 255 / width) << 16 | uint32_t(y) << 8 | uint32_t(255 - x * 255 / width);
      else
        pixel = 0xFF000000 | uint32_t(y / 20) * 0x101010u;
    }
  std::vector<uint8_t> out(format.RowBytes(width) * height);
  for (auto _ : state) {
    format.Convert(store.data(), width, width, height, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}
// Formats 0: 24-bit (plain copy), 1: 16-bit, 2: 15-bit, 3: 30-bit, 4: 8-bit colour cube.
BENCHMARK(BM_CopyOut)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
