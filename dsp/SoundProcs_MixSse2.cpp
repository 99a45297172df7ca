// The paths of the 2×2 stereo mix with SSE2, which every x86-64 processor has. Two stereo frames
// fill one four-lane vector [L0 R0 L1 R1]; with the coefficients laid out as
// Direct = [a0 a1 a0 a1] and Cross = [a2 a3 a2 a3], one multiply of the frames and one of the
// channel-swapped frames give both outputs of both frames.
#include <emmintrin.h>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

__m128 Interleave(float Left, float Right) { return _mm_setr_ps(Left, Right, Left, Right); }

// Both products are formed before the sum: the result equals a0 × L + a2 × R written in scalar
// code bit for bit (float addition of two terms is commutative).
__m128 MixPair(__m128 Frames, __m128 Direct, __m128 Cross) {
  const __m128 swapped = _mm_shuffle_ps(Frames, Frames, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_add_ps(_mm_mul_ps(Direct, Frames), _mm_mul_ps(Cross, swapped));
}

__m128 LoadPair(const float* Frames) { return _mm_loadu_ps(Frames); }

// One frame in the low half of a vector; the high half is zero and never stored.
__m128 LoadFrame(const float* Frame) {
  return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(Frame));
}

template <TStore Store>
void StorePair(float* Frames, __m128 Value) {
  if constexpr (Store == TStore::Add) Value = _mm_add_ps(_mm_loadu_ps(Frames), Value);
  _mm_storeu_ps(Frames, Value);
}

template <TStore Store>
void StoreFrame(float* Frame, __m128 Value) {
  if constexpr (Store == TStore::Add) Value = _mm_add_ps(LoadFrame(Frame), Value);
  _mm_storel_pi(reinterpret_cast<__m64*>(Frame), Value);
}

// Frame k uses ci + k × si. The frame indices are kept as integers and converted for every pair,
// exactly as the scalar formula converts k, instead of summing steps: no drift in long blocks.
// (Signed lanes hold indices of blocks up to 2^31 frames, far beyond any audio block.)
class TRampPair {
 public:
  explicit TRampPair(const TMixCoefficients& Coef)
      : DirectStart(Interleave(Coef.C[0], Coef.C[1])),
        DirectStep(Interleave(Coef.S[0], Coef.S[1])),
        CrossStart(Interleave(Coef.C[2], Coef.C[3])),
        CrossStep(Interleave(Coef.S[2], Coef.S[3])) {}

  // Mixes the next pair of frames (or the last single frame) of the block.
  __m128 Mix(__m128 Frames) {
    const __m128 frameIndex = _mm_cvtepi32_ps(Index);
    const __m128 direct = _mm_add_ps(DirectStart, _mm_mul_ps(frameIndex, DirectStep));
    const __m128 cross = _mm_add_ps(CrossStart, _mm_mul_ps(frameIndex, CrossStep));
    Index = _mm_add_epi32(Index, _mm_set1_epi32(2));
    return MixPair(Frames, direct, cross);
  }

 private:
  __m128 DirectStart;
  __m128 DirectStep;
  __m128 CrossStart;
  __m128 CrossStep;
  __m128i Index = _mm_setr_epi32(0, 0, 1, 1);
};

template <TStore Store>
void MixRamp(const float* Source, float* Dest, uint32_t Length, const TMixCoefficients& Coef) {
  TRampPair ramp(Coef);
  for (uint32_t pairs = Length / 2; pairs > 0; --pairs, Source += 4, Dest += 4) {
    StorePair<Store>(Dest, ramp.Mix(LoadPair(Source)));
  }
  if (Length % 2 != 0) StoreFrame<Store>(Dest, ramp.Mix(LoadFrame(Source)));
}

template <TStore Store>
void MixConstant(const float* Source, float* Dest, uint32_t Length, const TMixCoefficients& Coef) {
  const __m128 direct = Interleave(Coef.C[0], Coef.C[1]);
  const __m128 cross = Interleave(Coef.C[2], Coef.C[3]);
  for (uint32_t pairs = Length / 2; pairs > 0; --pairs, Source += 4, Dest += 4) {
    StorePair<Store>(Dest, MixPair(LoadPair(Source), direct, cross));
  }
  if (Length % 2 != 0) StoreFrame<Store>(Dest, MixPair(LoadFrame(Source), direct, cross));
}

// left out = c0 × L, right out = c1 × R: no cross products, so an infinite sample on one channel
// does not turn the other into NaN through 0 × inf.
void PlainGain(const float* Source, float* Dest, uint32_t Length, float LeftGain, float RightGain) {
  const __m128 gain = Interleave(LeftGain, RightGain);
  uint32_t remaining = Length;
  for (; remaining >= 4; remaining -= 4, Source += 8, Dest += 8) {
    const __m128 first = _mm_mul_ps(gain, _mm_loadu_ps(Source));
    const __m128 second = _mm_mul_ps(gain, _mm_loadu_ps(Source + 4));
    _mm_storeu_ps(Dest, first);
    _mm_storeu_ps(Dest + 4, second);
  }
  for (; remaining > 0; --remaining, Source += 2, Dest += 2) {
    Dest[0] = LeftGain * Source[0];
    Dest[1] = RightGain * Source[1];
  }
}

}  // namespace

constinit const TMixPaths MixPathsSse2 = {
    .Ramp = &MixRamp<TStore::Write>,
    .RampAdd = &MixRamp<TStore::Add>,
    .FullMix = &MixConstant<TStore::Write>,
    .FullMixAdd = &MixConstant<TStore::Add>,
    .PlainGain = &PlainGain,
};

}  // namespace SoundProcsKernels
