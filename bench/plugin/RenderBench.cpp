// The effect's render path per block, against copying the same block. Run with the test
// settings store so the run-time libraries are found:
//   STERVANE_REGISTRY=build/tests/registry.reg build/bench/plugin/bench_render

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/host/StandInHost.h"
#include "plugin/TestPlug.h"

namespace {

constexpr int32_t Frames = 512;

std::vector<float> Noise() {
  std::mt19937 generator(3);
  std::uniform_real_distribution<float> sample(-1, 1);
  std::vector<float> block(2 * Frames);
  for (float& value : block) value = sample(generator);
  return block;
}

struct TBenchPlug {
  TStandInHost Host{TStandInHost::TOptions{}};
  TTestPlug* Plug = new TTestPlug(1, Host.Services());
  ~TBenchPlug() { Plug->PlugObject()->Ops->ReleaseInstance(Plug->PlugObject()); }
};

void Report(benchmark::State& State) {
  State.SetItemsProcessed(State.iterations() * Frames);
  State.counters["ns_per_frame"] = benchmark::Counter(
      static_cast<double>(State.iterations() * Frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CopyBlock(benchmark::State& State) {
  const auto source = Noise();
  std::vector<float> dest(source.size());
  for (auto _ : State) {
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(float));
    benchmark::DoNotOptimize(dest.data());
    benchmark::ClobberMemory();
  }
  Report(State);
}

// Unity settings, in place: the mix returns at once.
void BM_RenderAtRestInPlace(benchmark::State& State) {
  TBenchPlug bench;
  auto block = Noise();
  for (int i = 0; i < 10; ++i) bench.Plug->Render(block.data(), block.data(), Frames);
  for (auto _ : State) {
    bench.Plug->Render(block.data(), block.data(), Frames);
    benchmark::DoNotOptimize(block.data());
  }
  Report(State);
}

// Every stage: a PRE delay of 300 ms, separation, pan, and a coefficient that never settles.
void BM_RenderEveryStage(benchmark::State& State) {
  TBenchPlug bench;
  bench.Plug->ParamOp(ParamPosition, 0, PO_Set);
  bench.Plug->ParamOp(ParamPhase, 474, PO_Set);  // about 300 ms
  bench.Plug->ParamOp(ParamSeparation, -40, PO_Set);
  const auto source = Noise();
  std::vector<float> dest(source.size());
  // Pan swings from one side to the other every fourth block: a full swing glides for 2000
  // frames, so every block ramps, and the set (the host's side) costs a quarter per block.
  int64_t block = 0;
  for (auto _ : State) {
    if (block++ % 4 == 0) bench.Plug->ParamOp(ParamPan, block % 8 == 1 ? 128 : -128, PO_Set);
    bench.Plug->Render(source.data(), dest.data(), Frames);
    benchmark::DoNotOptimize(dest.data());
  }
  State.counters["delay_ms"] = bench.Plug->PhaseOffset() / 100;
  Report(State);
}

// The delay's channel swap alone, 300 ms at 44.1 kHz: the cost of a delayed channel.
void BM_DelaySwap(benchmark::State& State) {
  TBenchPlug bench;  // binds the shared library's zero fill
  TBaseDelayLine line;
  line.ElementSize = 4;
  line.SetLength(13230);
  auto block = Noise();
  for (auto _ : State) {
    line.SwapChannel(block.data(), Frames, 1);
    benchmark::DoNotOptimize(block.data());
    benchmark::ClobberMemory();
  }
  Report(State);
}

BENCHMARK(BM_CopyBlock);
BENCHMARK(BM_DelaySwap);
BENCHMARK(BM_RenderAtRestInPlace);
BENCHMARK(BM_RenderEveryStage);

}  // namespace
