// The 2×2 stereo mix. Two stereo frames fill one four-lane SSE2 vector [L0 R0 L1 R1]; with the
// coefficients laid out as Direct = [a0 a1 a0 a1] and Cross = [a2 a3 a2 a3], one multiply of the
// frames and one of the channel-swapped frames give both outputs of both frames.
#include <emmintrin.h>

#include <bit>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

constexpr uint32_t BitsOfOne = 0x3F800000;

// The three paths are chosen on bit patterns, so a −0.0 coefficient counts as non-zero.
uint32_t Bits(float Value) { return std::bit_cast<uint32_t>(Value); }

bool IsRamp(const TMixCoefficients& Coef) {
  return (Bits(Coef.S[0]) | Bits(Coef.S[1]) | Bits(Coef.S[2]) | Bits(Coef.S[3])) != 0;
}

__m128 Interleave(float Left, float Right) { return _mm_setr_ps(Left, Right, Left, Right); }

// Both products are formed before the sum: the result equals a0 × L + a2 × R written in scalar
// code bit for bit (float addition of two terms is commutative).
__m128 MixPair(__m128 Frames, __m128 Direct, __m128 Cross) {
  const __m128 Swapped = _mm_shuffle_ps(Frames, Frames, _MM_SHUFFLE(2, 3, 0, 1));
  return _mm_add_ps(_mm_mul_ps(Direct, Frames), _mm_mul_ps(Cross, Swapped));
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
template <TStore Store>
void MixRamp(const float* Source, float* Dest, uint32_t Length, const TMixCoefficients& Coef) {
  const __m128 DirectStart = Interleave(Coef.C[0], Coef.C[1]);
  const __m128 DirectStep = Interleave(Coef.S[0], Coef.S[1]);
  const __m128 CrossStart = Interleave(Coef.C[2], Coef.C[3]);
  const __m128 CrossStep = Interleave(Coef.S[2], Coef.S[3]);
  const __m128i PairStride = _mm_set1_epi32(2);
  __m128i Index = _mm_setr_epi32(0, 0, 1, 1);
  auto Mix = [&](__m128 Frames) {
    const __m128 FrameIndex = _mm_cvtepi32_ps(Index);
    const __m128 Direct = _mm_add_ps(DirectStart, _mm_mul_ps(FrameIndex, DirectStep));
    const __m128 Cross = _mm_add_ps(CrossStart, _mm_mul_ps(FrameIndex, CrossStep));
    return MixPair(Frames, Direct, Cross);
  };
  for (uint32_t Pairs = Length / 2; Pairs > 0; --Pairs, Source += 4, Dest += 4) {
    StorePair<Store>(Dest, Mix(LoadPair(Source)));
    Index = _mm_add_epi32(Index, PairStride);
  }
  if (Length % 2 != 0) StoreFrame<Store>(Dest, Mix(LoadFrame(Source)));
}

template <TStore Store>
void MixConstant(const float* Source, float* Dest, uint32_t Length, const TMixCoefficients& Coef) {
  const __m128 Direct = Interleave(Coef.C[0], Coef.C[1]);
  const __m128 Cross = Interleave(Coef.C[2], Coef.C[3]);
  for (uint32_t Pairs = Length / 2; Pairs > 0; --Pairs, Source += 4, Dest += 4) {
    StorePair<Store>(Dest, MixPair(LoadPair(Source), Direct, Cross));
  }
  if (Length % 2 != 0) StoreFrame<Store>(Dest, MixPair(LoadFrame(Source), Direct, Cross));
}

// left out = c0 × L, right out = c1 × R: no cross products, so an infinite sample on one channel
// does not turn the other into NaN through 0 × inf.
void PlainGain(const float* Source, float* Dest, uint32_t Length, float LeftGain, float RightGain) {
  const __m128 Gain = Interleave(LeftGain, RightGain);
  uint32_t Remaining = Length;
  for (; Remaining >= 4; Remaining -= 4, Source += 8, Dest += 8) {
    const __m128 First = _mm_mul_ps(Gain, _mm_loadu_ps(Source));
    const __m128 Second = _mm_mul_ps(Gain, _mm_loadu_ps(Source + 4));
    _mm_storeu_ps(Dest, First);
    _mm_storeu_ps(Dest + 4, Second);
  }
  for (; Remaining > 0; --Remaining, Source += 2, Dest += 2) {
    Dest[0] = LeftGain * Source[0];
    Dest[1] = RightGain * Source[1];
  }
}

}  // namespace

int32_t MixStereo2x2(const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients* Coef) {
  if (IsRamp(*Coef)) {
    MixRamp<TStore::Write>(Source, Dest, Length, *Coef);
    return 1;
  }
  if ((Bits(Coef->C[2]) | Bits(Coef->C[3])) != 0) {
    MixConstant<TStore::Write>(Source, Dest, Length, *Coef);
    return 0;
  }
  // The common resting state of an in-place effect: unity gains, nothing to do.
  if (Source == Dest && Bits(Coef->C[0]) == BitsOfOne && Bits(Coef->C[1]) == BitsOfOne) return 0;
  PlainGain(Source, Dest, Length, Coef->C[0], Coef->C[1]);
  return 0;
}

// Adding into Dest has no shortcut for unity gains, so only the ramp and the full mix remain.
int32_t MixStereo2x2Add(const float* Source, float* Dest, uint32_t Length,
                        const TMixCoefficients* Coef) {
  if (IsRamp(*Coef)) {
    MixRamp<TStore::Add>(Source, Dest, Length, *Coef);
    return 1;
  }
  MixConstant<TStore::Add>(Source, Dest, Length, *Coef);
  return 0;
}

}  // namespace SoundProcsKernels
