// The 2×2 mix per path on a 512-frame block, next to a plain copy of the same 4096 bytes: the
// constant paths should stay within twice the copy, the ramp within three times. The
// "time_per_frame" counter is the time per stereo frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dsp/SoundProcs.h"

namespace {

constexpr uint32_t Frames = 512;

void CountFrames(benchmark::State& State) {
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * Frames);
  State.counters["time_per_frame"] = benchmark::Counter(
      Frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<float> Block() {
  std::vector<float> Samples(2 * Frames);
  for (uint32_t i = 0; i < Samples.size(); ++i) Samples[i] = static_cast<float>(i % 97) / 97.0f;
  return Samples;
}

void RunMix(benchmark::State& State, TMixCoefficients Coef, bool InPlace) {
  const std::vector<float> Source = Block();
  std::vector<float> Dest = Block();
  const float* From = InPlace ? Dest.data() : Source.data();
  for (auto _ : State) {
    benchmark::DoNotOptimize(SoundProcs.MixStereo2x2(From, Dest.data(), Frames, &Coef));
    benchmark::ClobberMemory();
  }
  CountFrames(State);
}

void MixRamp(benchmark::State& State) {
  // Increments small enough that the gains stay near 1 for the whole block.
  RunMix(State, {{0.9f, 0.8f, 0.1f, 0.2f}, {1e-6f, -1e-6f, 1e-6f, -1e-6f}}, false);
}

void MixFull(benchmark::State& State) { RunMix(State, {{0.9f, 0.8f, 0.1f, 0.2f}, {}}, false); }

void MixPlainGain(benchmark::State& State) { RunMix(State, {{0.9f, 0.8f, 0.0f, 0.0f}, {}}, false); }

void MixUnityInPlace(benchmark::State& State) {
  RunMix(State, {{1.0f, 1.0f, 0.0f, 0.0f}, {}}, true);
}

void CopyBlock(benchmark::State& State) {
  const std::vector<float> Source = Block();
  std::vector<float> Dest(Source.size());
  for (auto _ : State) {
    benchmark::DoNotOptimize(Source.data());
    std::memcpy(Dest.data(), Source.data(), Source.size() * sizeof(float));
    benchmark::ClobberMemory();
  }
  CountFrames(State);
}

BENCHMARK(CopyBlock);
BENCHMARK(MixRamp);
BENCHMARK(MixFull);
BENCHMARK(MixPlainGain);
BENCHMARK(MixUnityInPlace);

}  // namespace
