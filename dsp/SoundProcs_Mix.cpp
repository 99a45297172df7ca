// The 2×2 stereo mix: picks one of three paths from the coefficients' bit patterns and runs it with
// the kernels of the widest instruction set this processor has (SoundProcs_MixSse2.cpp,
// SoundProcs_MixAvx.cpp). The variants give the same bits, so the choice changes speed only.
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

// Chosen on every call rather than stored: reading the detected feature word costs a load and a
// branch, keeps the kernel table a constant (complete before any code runs) and leaves no start-up
// order to get wrong. A caller that runs before the detection gets SSE2, which gives the same bits.
const TMixPaths& PathsForThisCpu() { return CpuRunsAvx2() ? MixPathsAvx2 : MixPathsSse2; }

}  // namespace

bool CpuRunsAvx2() { return __builtin_cpu_supports("avx2"); }

int32_t MixStereo2x2(const TMixPaths& Paths, const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients* Coef) {
  if (IsRamp(*Coef)) {
    Paths.Ramp(Source, Dest, Length, *Coef);
    return 1;
  }
  if ((Bits(Coef->C[2]) | Bits(Coef->C[3])) != 0) {
    Paths.FullMix(Source, Dest, Length, *Coef);
    return 0;
  }
  // The common resting state of an in-place effect: unity gains, nothing to do.
  if (Source == Dest && Bits(Coef->C[0]) == BitsOfOne && Bits(Coef->C[1]) == BitsOfOne) return 0;
  Paths.PlainGain(Source, Dest, Length, Coef->C[0], Coef->C[1]);
  return 0;
}

// Adding into Dest has no shortcut for unity gains, so only the ramp and the full mix remain.
int32_t MixStereo2x2Add(const TMixPaths& Paths, const float* Source, float* Dest, uint32_t Length,
                        const TMixCoefficients* Coef) {
  if (IsRamp(*Coef)) {
    Paths.RampAdd(Source, Dest, Length, *Coef);
    return 1;
  }
  Paths.FullMixAdd(Source, Dest, Length, *Coef);
  return 0;
}

int32_t MixStereo2x2(const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients* Coef) {
  return MixStereo2x2(PathsForThisCpu(), Source, Dest, Length, Coef);
}

int32_t MixStereo2x2Add(const float* Source, float* Dest, uint32_t Length,
                        const TMixCoefficients* Coef) {
  return MixStereo2x2Add(PathsForThisCpu(), Source, Dest, Length, Coef);
}

}  // namespace SoundProcsKernels
