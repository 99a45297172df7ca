// The 2×2 mix per path on a 512-frame block, next to a plain copy of the same 4096 bytes: the
// constant paths should stay within twice the copy, the ramp within three times. Each path runs
// through the kernel table (as callers reach it) and with each instruction-set variant directly;
// a variant this processor cannot run reports an error instead of a time. The "time_per_frame"
// counter is the time per stereo frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "dsp/SoundProcs.h"
#include "dsp/SoundProcs_p.h"

namespace {

namespace K = SoundProcsKernels;

constexpr uint32_t Frames = 512;

void CountFrames(benchmark::State& State) {
  State.SetItemsProcessed(static_cast<int64_t>(State.iterations()) * Frames);
  State.counters["time_per_frame"] = benchmark::Counter(
      Frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::vector<float> Block() {
  std::vector<float> samples(2 * Frames);
  for (uint32_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<float>(i % 97) / 97.0f;
  return samples;
}

// Paths null: through the kernel table.
void RunMix(benchmark::State& State, const K::TMixPaths* Paths, TMixCoefficients Coef,
            bool InPlace) {
  if (Paths == &K::MixPathsAvx2 && !K::CpuRunsAvx2()) {
    State.SkipWithError("AVX2 does not run on this processor");
    return;
  }
  const std::vector<float> source = Block();
  std::vector<float> dest = Block();
  const float* from = InPlace ? dest.data() : source.data();
  for (auto _ : State) {
    benchmark::DoNotOptimize(Paths == nullptr
                                 ? SoundProcs.MixStereo2x2(from, dest.data(), Frames, &Coef)
                                 : K::MixStereo2x2(*Paths, from, dest.data(), Frames, &Coef));
    benchmark::ClobberMemory();
  }
  CountFrames(State);
}

void MixRamp(benchmark::State& State, const K::TMixPaths* Paths) {
  // Increments small enough that the gains stay near 1 for the whole block.
  RunMix(State, Paths, {{0.9f, 0.8f, 0.1f, 0.2f}, {1e-6f, -1e-6f, 1e-6f, -1e-6f}}, false);
}

void MixFull(benchmark::State& State, const K::TMixPaths* Paths) {
  RunMix(State, Paths, {{0.9f, 0.8f, 0.1f, 0.2f}, {}}, false);
}

void MixPlainGain(benchmark::State& State, const K::TMixPaths* Paths) {
  RunMix(State, Paths, {{0.9f, 0.8f, 0.0f, 0.0f}, {}}, false);
}

void MixUnityInPlace(benchmark::State& State) {
  RunMix(State, nullptr, {{1.0f, 1.0f, 0.0f, 0.0f}, {}}, true);
}

void CopyBlock(benchmark::State& State) {
  const std::vector<float> source = Block();
  std::vector<float> dest(source.size());
  for (auto _ : State) {
    benchmark::DoNotOptimize(source.data());
    std::memcpy(dest.data(), source.data(), source.size() * sizeof(float));
    benchmark::ClobberMemory();
  }
  CountFrames(State);
}

BENCHMARK(CopyBlock);
BENCHMARK_CAPTURE(MixRamp, Table, nullptr);
BENCHMARK_CAPTURE(MixRamp, SSE2, &K::MixPathsSse2);
BENCHMARK_CAPTURE(MixRamp, AVX2, &K::MixPathsAvx2);
BENCHMARK_CAPTURE(MixFull, Table, nullptr);
BENCHMARK_CAPTURE(MixFull, SSE2, &K::MixPathsSse2);
BENCHMARK_CAPTURE(MixFull, AVX2, &K::MixPathsAvx2);
BENCHMARK_CAPTURE(MixPlainGain, Table, nullptr);
BENCHMARK_CAPTURE(MixPlainGain, SSE2, &K::MixPathsSse2);
BENCHMARK_CAPTURE(MixPlainGain, AVX2, &K::MixPathsAvx2);
BENCHMARK(MixUnityInPlace);

}  // namespace
