// The paths of the 2×2 stereo mix with AVX2: four stereo frames fill one eight-lane vector
// [L0 R0 L1 R1 L2 R2 L3 R3], and every lane goes through the same operations in the same order as
// in the SSE2 paths, so both give the bits of the scalar formula. Only these functions are built
// for AVX2 (the rest of the module must run on any x86-64); they run only where CpuRunsAvx2().
// No fused multiply-add: it would round differently. Blocks of any length and alignment: partial
// vectors at either end use masked loads and stores.
#include <immintrin.h>

#include <cstdint>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

[[gnu::target("avx2")]] __m256 Interleave(float Left, float Right) {
  return _mm256_setr_ps(Left, Right, Left, Right, Left, Right, Left, Right);
}

// Both products are formed before the sum: the result equals a0 × L + a2 × R written in scalar
// code bit for bit (float addition of two terms is commutative).
[[gnu::target("avx2")]] __m256 MixFrames(__m256 Frames, __m256 Direct, __m256 Cross) {
  const __m256 swapped = _mm256_permute_ps(Frames, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm256_add_ps(_mm256_mul_ps(Direct, Frames), _mm256_mul_ps(Cross, swapped));
}

// The lanes of the first Frames frames (1 to 3) of a vector, for masked loads and stores.
[[gnu::target("avx2")]] __m256i PartLanes(uint32_t Frames) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  return _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(2 * Frames)), lane);
}

template <TStore Store, class TMixer>
[[gnu::target("avx2")]] void MixWhole(const float* Source, float* Dest, TMixer& Mixer) {
  __m256 result = Mixer.Mix(_mm256_loadu_ps(Source));
  if constexpr (Store == TStore::Add) result = _mm256_add_ps(_mm256_loadu_ps(Dest), result);
  _mm256_storeu_ps(Dest, result);
  Mixer.Advance(4);
}

// Masked loads and stores neither read nor write a byte past the Frames frames (1 to 3):
// masked-off lanes load as zero and are never stored.
template <TStore Store, class TMixer>
[[gnu::target("avx2")]] void MixPart(const float* Source, float* Dest, uint32_t Frames,
                                     TMixer& Mixer) {
  const __m256i lanes = PartLanes(Frames);
  __m256 result = Mixer.Mix(_mm256_maskload_ps(Source, lanes));
  if constexpr (Store == TStore::Add) {
    result = _mm256_add_ps(_mm256_maskload_ps(Dest, lanes), result);
  }
  _mm256_maskstore_ps(Dest, lanes, result);
  Mixer.Advance(Frames);
}

// Runs Mixer over the block in order, four frames a vector, and stores or adds each result
// (Mixer.Mix gives the result for the next four frames, Mixer.Advance moves on by a number of
// frames: only the ramp keeps a position). A few frames first bring Dest to a 32-byte boundary
// (when it is 8-byte aligned), so that no store of the loop straddles two cache lines; the loop
// handles two vectors a turn, which keeps the loop's own instructions from limiting the constant
// paths. The last one to three frames go through a partial vector.
template <TStore Store, class TMixer>
[[gnu::target("avx2")]] void ForEachVector(const float* Source, float* Dest, uint32_t Length,
                                           TMixer& Mixer) {
  const uint32_t head =
      static_cast<uint32_t>((32 - reinterpret_cast<uintptr_t>(Dest) % 32) % 32 / 8);
  uint32_t remaining = Length;
  if (head > 0 && head < remaining) {
    MixPart<Store>(Source, Dest, head, Mixer);
    Source += 2 * head;
    Dest += 2 * head;
    remaining -= head;
  }
  for (; remaining >= 8; remaining -= 8, Source += 16, Dest += 16) {
    MixWhole<Store>(Source, Dest, Mixer);
    MixWhole<Store>(Source + 8, Dest + 8, Mixer);
  }
  if (remaining >= 4) {
    MixWhole<Store>(Source, Dest, Mixer);
    Source += 8;
    Dest += 8;
    remaining -= 4;
  }
  if (remaining > 0) MixPart<Store>(Source, Dest, remaining, Mixer);
}

// Frame k uses ci + k × si. The frame indices are kept as integers and converted for every vector,
// exactly as the scalar formula converts k, instead of summing steps: no drift in long blocks.
// (Signed lanes hold indices of blocks up to 2^31 frames, far beyond any audio block.)
class TRampMixer {
 public:
  [[gnu::target("avx2")]] explicit TRampMixer(const TMixCoefficients& Coef)
      : DirectStart(Interleave(Coef.C[0], Coef.C[1])),
        DirectStep(Interleave(Coef.S[0], Coef.S[1])),
        CrossStart(Interleave(Coef.C[2], Coef.C[3])),
        CrossStep(Interleave(Coef.S[2], Coef.S[3])),
        Index(_mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)) {}

  [[gnu::target("avx2")]] __m256 Mix(__m256 Frames) {
    const __m256 frameIndex = _mm256_cvtepi32_ps(Index);
    const __m256 direct = _mm256_add_ps(DirectStart, _mm256_mul_ps(frameIndex, DirectStep));
    const __m256 cross = _mm256_add_ps(CrossStart, _mm256_mul_ps(frameIndex, CrossStep));
    return MixFrames(Frames, direct, cross);
  }

  [[gnu::target("avx2")]] void Advance(uint32_t Frames) {
    Index = _mm256_add_epi32(Index, _mm256_set1_epi32(static_cast<int>(Frames)));
  }

 private:
  __m256 DirectStart;
  __m256 DirectStep;
  __m256 CrossStart;
  __m256 CrossStep;
  __m256i Index;
};

class TConstantMixer {
 public:
  [[gnu::target("avx2")]] explicit TConstantMixer(const TMixCoefficients& Coef)
      : Direct(Interleave(Coef.C[0], Coef.C[1])), Cross(Interleave(Coef.C[2], Coef.C[3])) {}

  [[gnu::target("avx2")]] __m256 Mix(__m256 Frames) const {
    return MixFrames(Frames, Direct, Cross);
  }
  void Advance(uint32_t) const {}

 private:
  __m256 Direct;
  __m256 Cross;
};

// left out = c0 × L, right out = c1 × R: no cross products, so an infinite sample on one channel
// does not turn the other into NaN through 0 × inf.
class TGainMixer {
 public:
  [[gnu::target("avx2")]] TGainMixer(float LeftGain, float RightGain)
      : Gain(Interleave(LeftGain, RightGain)) {}

  [[gnu::target("avx2")]] __m256 Mix(__m256 Frames) const { return _mm256_mul_ps(Gain, Frames); }
  void Advance(uint32_t) const {}

 private:
  __m256 Gain;
};

template <TStore Store>
[[gnu::target("avx2")]] void MixRamp(const float* Source, float* Dest, uint32_t Length,
                                     const TMixCoefficients& Coef) {
  TRampMixer mixer(Coef);
  ForEachVector<Store>(Source, Dest, Length, mixer);
}

template <TStore Store>
[[gnu::target("avx2")]] void MixConstant(const float* Source, float* Dest, uint32_t Length,
                                         const TMixCoefficients& Coef) {
  TConstantMixer mixer(Coef);
  ForEachVector<Store>(Source, Dest, Length, mixer);
}

[[gnu::target("avx2")]] void PlainGain(const float* Source, float* Dest, uint32_t Length,
                                       float LeftGain, float RightGain) {
  TGainMixer mixer(LeftGain, RightGain);
  ForEachVector<TStore::Write>(Source, Dest, Length, mixer);
}

}  // namespace

constinit const TMixPaths MixPathsAvx2 = {
    .Ramp = &MixRamp<TStore::Write>,
    .RampAdd = &MixRamp<TStore::Add>,
    .FullMix = &MixConstant<TStore::Write>,
    .FullMixAdd = &MixConstant<TStore::Add>,
    .PlainGain = &PlainGain,
};

}  // namespace SoundProcsKernels
