#pragma once
// The kernel implementations behind the table. Callers outside the unit go through SoundProcs.

#include <cstdint>

#include "dsp/SoundProcs_Table.h"

namespace SoundProcsKernels {

// Whether a kernel writes its result into Dest or adds it to what Dest holds.
enum class TStore { Write, Add };

// The gain of frame k of a ramp. The product is rounded before the sum, and k is exact as a
// float32 below 2^24 frames, so every kernel ramps alike and long blocks do not drift.
inline float RampAt(float Start, float Step, uint32_t k) {
  return Start + static_cast<float>(k) * Step;
}

int32_t MixStereo2x2(const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients* Coef);
int32_t MixStereo2x2Add(const float* Source, float* Dest, uint32_t Length,
                        const TMixCoefficients* Coef);

// The three paths of the 2×2 mix built for one instruction set. Every variant gives the bits of
// the scalar formula for every length and alignment, reads and writes nothing outside the block,
// and accepts Source == Dest. MixStereo2x2 / MixStereo2x2Add choose the path, alike for all.
struct TMixPaths {
  using TMixProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                            const TMixCoefficients& Coef);
  using TGainProc = void (*)(const float* Source, float* Dest, uint32_t Length, float LeftGain,
                             float RightGain);
  TMixProc Ramp;  // ai = ci + k × si
  TMixProc RampAdd;
  TMixProc FullMix;  // constant ci
  TMixProc FullMixAdd;
  TGainProc PlainGain;  // left × c0, right × c1, no cross products
};

extern const TMixPaths MixPathsSse2;
extern const TMixPaths MixPathsAvx2;  // call only where CpuRunsAvx2()

// Whether this processor (and its operating system) runs AVX2 code. The compiler's run-time
// library detects the processor once, at load; this only reads its answer.
bool CpuRunsAvx2();

// The mix with the paths of one variant; the table's kernels use the best variant that runs here.
int32_t MixStereo2x2(const TMixPaths& Paths, const float* Source, float* Dest, uint32_t Length,
                     const TMixCoefficients* Coef);
int32_t MixStereo2x2Add(const TMixPaths& Paths, const float* Source, float* Dest, uint32_t Length,
                        const TMixCoefficients* Coef);

void StereoGain(const float* Source, float* Dest, uint32_t Length, float Gain);
void StereoGainLR(const float* Source, float* Dest, uint32_t Length, float LeftGain,
                  float RightGain);
void StereoGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step);
void StereoGainRampLR(const float* Source, float* Dest, uint32_t Length,
                      const TStereoGainRamp* Ramp);
void MonoGain(const float* Source, float* Dest, uint32_t Length, float Gain);
void MonoGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step);

void MonoAddGain(const float* Source, float* Dest, uint32_t Length, float Gain);
void MonoAddGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step);
void StereoAddGain(const float* Source, float* Dest, uint32_t Length, float Gain);
void StereoAddGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step);
void StereoAdd(const float* Source, float* Dest, uint32_t Length);
void MonoAddToStereo(const float* Source, float* Dest, uint32_t Length);
void StereoGainLRPlus(const float* Source, const float* Other, float* Dest, uint32_t Length,
                      float LeftGain, float RightGain);

void MonoGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length);
void StereoGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length);
void MonoAddGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length);
void StereoAddGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length);

void StereoToMonoSum(const float* Source, float* Dest, uint32_t Length);
void StereoToMonoSumGain(const float* Source, float* Dest, uint32_t Length, float Gain);
void StereoToMonoAverage(const float* Source, float* Dest, uint32_t Length);
void MonoToStereo(const float* Source, float* Dest, uint32_t Length);
void StereoUpsample2(const float* Source, float* Dest, uint32_t Length);
void StereoDownsample2(const float* Source, float* Dest, uint32_t Length);
void StereoDownsample2F64(const double* Source, double* Dest, uint32_t Length);

void FloatToInt16(const float* Source, int16_t* Dest, uint32_t Length, float Scale);
void Int16ToFloat(const int16_t* Source, float* Dest, uint32_t Length, float Scale);
void Int16StereoToPlanes(const int16_t* Source, float* Left, float* Right, uint32_t Length,
                         float Scale);
void PlanesToInt16Stereo(const float* Left, const float* Right, int16_t* Dest, uint32_t Length,
                         float Scale);
void DoubleToInt64(const double* Source, int64_t* Dest, uint32_t Length, double Scale);

void PanConstantPowerMono(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain);
void PanConstantPowerStereo(const float* Source, float* Dest, uint32_t Length, float Pan,
                            float Gain);
void PanBalanceMono(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain);
void PanBalanceStereo(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain);

void SoftLimit(const float* Source, float* Dest, uint32_t Length, float Threshold);
void WaveShape(const float* Source, float* Dest, uint32_t Length, const TWaveShaper* Shaper);
void WaveShapeLinear(const float* Source, float* Dest, uint32_t Length, const TWaveShaper* Shaper);
void Max(const float* First, const float* Second, float* Dest, uint32_t Length);
void ZeroBelow(double* Values, uint32_t Count, double Threshold);

void Placeholder1(const float* Source, float* Dest, uint32_t Length);
void Placeholder2(const float* Source, float* Dest, uint32_t Length);

void OnePole(const float* Source, float* Dest, uint32_t Length, TOnePoleState* State);
void DcBlock(const float* Source, float* Dest, uint32_t Length, TDcBlockState* State);
void Biquad(const float* Source, float* Dest, uint32_t Length, TBiquadState* State);

}  // namespace SoundProcsKernels
