#pragma once
// The kernel table: every block kernel of the signal unit, reached through one process-wide table
// of function pointers so that an implementation can be exchanged without touching its callers.
//
// Conventions shared by all kernels:
// - A stereo block is Length frames of (left, right) float32, contiguous; a mono block is Length
//   float32 values. Lengths count frames (stereo) or values (mono).
// - Source and Dest may be the same block unless a kernel says otherwise; partly overlapping
//   blocks are not supported.
// - A ramped gain uses Start + k × Step on frame k (k counted from 0, converted to float32), so the
//   last frame of a block uses Start + (Length − 1) × Step and long blocks never drift.
// - No kernel allocates, locks or makes a system call; none keeps state of its own.

#include <cstdint>

// The four mix coefficients c0..c3 and their per-frame increments s0..s3.
struct TMixCoefficients {
  float C[4];
  float S[4];
};

// Separate left and right ramps: frame k is scaled by Start[ch] + k × Step[ch].
struct TStereoGainRamp {
  float Start[2];
  float Step[2];
};

// A table waveshaper: the input, clamped to −1 … 1, picks a position in Table (−1 is entry 0,
// +1 the last entry); the output is Dry × input + Wet × entry / 32768. Length is at least 2.
struct TWaveShaper {
  const int16_t* Table;
  uint32_t Length;
  float Dry;
  float Wet;
};

// One-pole smoother per channel: Z += Coef × (input − Z); the output is Z.
struct TOnePoleState {
  double Coef;
  double Z[2];
};

// DC blocker per channel: y = x − X1 + Pole × Y1 (Pole just below 1 sets the corner).
struct TDcBlockState {
  double Pole;
  double X1[2];
  double Y1[2];
};

// Second-order section per channel, transposed direct form II:
// y = B0 x + Z1; Z1 = B1 x − A1 y + Z2; Z2 = B2 x − A2 y.
struct TBiquadState {
  double B0, B1, B2, A1, A2;
  double Z1[2];
  double Z2[2];
};

// left out = a0 × L + a2 × R, right out = a1 × R + a3 × L, with ai = ci + k × si for frame k.
// Returns 1 when a ramp was applied (any si non-zero), else 0.
using TMixStereo2x2Proc = int32_t (*)(const float* Source, float* Dest, uint32_t Length,
                                      const TMixCoefficients* Coef);

using TBlockGainProc = void (*)(const float* Source, float* Dest, uint32_t Length, float Gain);
using TStereoGainLRProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                                   float LeftGain, float RightGain);
using TBlockRampProc = void (*)(const float* Source, float* Dest, uint32_t Length, float Start,
                                float Step);
using TStereoRampLRProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                                   const TStereoGainRamp* Ramp);
using TBlockAddProc = void (*)(const float* Source, float* Dest, uint32_t Length);
using TStereoGainLRPlusProc = void (*)(const float* Source, const float* Other, float* Dest,
                                       uint32_t Length, float LeftGain, float RightGain);
using TGainBlockProc = void (*)(const float* Source, const float* Gains, float* Dest,
                                uint32_t Length);
using TStereoToMonoProc = void (*)(const float* Source, float* Dest, uint32_t Length);
using TStereoToMonoGainProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                                       float Gain);
using TMonoToStereoProc = void (*)(const float* Source, float* Dest, uint32_t Length);
using TStereoResampleProc = void (*)(const float* Source, float* Dest, uint32_t Length);
using TStereoResample64Proc = void (*)(const double* Source, double* Dest, uint32_t Length);
using TFloatToInt16Proc = void (*)(const float* Source, int16_t* Dest, uint32_t Length,
                                   float Scale);
using TInt16ToFloatProc = void (*)(const int16_t* Source, float* Dest, uint32_t Length,
                                   float Scale);
using TInt16ToPlanesProc = void (*)(const int16_t* Source, float* Left, float* Right,
                                    uint32_t Length, float Scale);
using TPlanesToInt16Proc = void (*)(const float* Left, const float* Right, int16_t* Dest,
                                    uint32_t Length, float Scale);
using TDoubleToInt64Proc = void (*)(const double* Source, int64_t* Dest, uint32_t Length,
                                    double Scale);
using TPanProc = void (*)(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain);
using TSoftLimitProc = void (*)(const float* Source, float* Dest, uint32_t Length, float Threshold);
using TWaveShapeProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                                const TWaveShaper* Shaper);
using TMaxProc = void (*)(const float* First, const float* Second, float* Dest, uint32_t Length);
using TZeroBelowProc = void (*)(double* Values, uint32_t Count, double Threshold);
using TPlaceholderProc = void (*)(const float* Source, float* Dest, uint32_t Length);
using TOnePoleProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                              TOnePoleState* State);
using TDcBlockProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                              TDcBlockState* State);
using TBiquadProc = void (*)(const float* Source, float* Dest, uint32_t Length,
                             TBiquadState* State);

// The 45 slots, grouped by role. "Add" kernels add their result into Dest instead of writing it.
struct TSoundProcs {
  // Gains.
  TBlockGainProc StereoGain;           // both channels × Gain
  TStereoGainLRProc StereoGainLR;      // left × LeftGain, right × RightGain
  TBlockRampProc StereoGainRamp;       // both channels × the ramp
  TStereoRampLRProc StereoGainRampLR;  // each channel × its own ramp
  TBlockGainProc MonoGain;
  TBlockRampProc MonoGainRamp;
  // Accumulate.
  TBlockGainProc MonoAddGain;
  TBlockRampProc MonoAddGainRamp;
  TBlockGainProc StereoAddGain;
  TBlockRampProc StereoAddGainRamp;
  TBlockAddProc StereoAdd;                 // stereo Source added into stereo Dest
  TMonoToStereoProc MonoAddToStereo;       // each mono value added into both channels of Dest
  TStereoGainLRPlusProc StereoGainLRPlus;  // Dest = Source × (left, right gain) + Other
  // Per-sample gain: Gains holds one gain per value (mono) or per frame (stereo).
  TGainBlockProc MonoGainBlock;
  TGainBlockProc StereoGainBlock;
  TGainBlockProc MonoAddGainBlock;
  TGainBlockProc StereoAddGainBlock;
  // Matrix.
  TMixStereo2x2Proc MixStereo2x2;
  TMixStereo2x2Proc MixStereo2x2Add;  // the same mix added into Dest; returns as MixStereo2x2
  // Channel layout.
  TStereoToMonoProc StereoToMonoSum;          // L + R
  TStereoToMonoGainProc StereoToMonoSumGain;  // (L + R) × Gain
  TStereoToMonoProc StereoToMonoAverage;      // (L + R) × 0.5
  TMonoToStereoProc MonoToStereo;             // each value written to both channels
  TStereoResampleProc StereoUpsample2;        // Length input frames, each written twice
  TStereoResampleProc StereoDownsample2;      // Length output frames, each the mean of two
  TStereoResample64Proc StereoDownsample2F64;
  // Conversion: float to integer rounds to nearest (ties to even) and saturates; NaN gives 0.
  TFloatToInt16Proc FloatToInt16;  // mono or interleaved, Length values
  TInt16ToFloatProc Int16ToFloat;
  TInt16ToPlanesProc Int16StereoToPlanes;  // Length 16-bit frames into two float32 planes
  TPlanesToInt16Proc PlanesToInt16Stereo;  // and back
  TDoubleToInt64Proc DoubleToInt64;        // Length values × Scale
  // Pan laws, Pan from −1 (left) to +1 (right). Constant power: left × Gain × cos θ and
  // right × Gain × sin θ, with θ = (Pan + 1) × π/4. Balance: the louder side keeps Gain, the
  // other gets Gain × (1 − |Pan|). The mono forms write a stereo Dest from a mono Source.
  TPanProc PanConstantPowerMono;
  TPanProc PanConstantPowerStereo;
  TPanProc PanBalanceMono;
  TPanProc PanBalanceStereo;
  // Shaping, Length values.
  TSoftLimitProc SoftLimit;  // identity up to Threshold (0 … 1), then an exponential knee to 1
  TWaveShapeProc WaveShape;  // nearest table entry
  TWaveShapeProc WaveShapeLinear;  // linear interpolation between entries
  TMaxProc Max;                    // Dest = max(First, Second) value by value
  TZeroBelowProc ZeroBelow;        // float64 values with |v| < Threshold become 0 (denormal guard)
  // Reserved slots without a kernel on this platform: calling one raises Exception.
  TPlaceholderProc Placeholder1;
  TPlaceholderProc Placeholder2;
  // Stereo filters that keep their state in a caller's float64 record (see the records above).
  TOnePoleProc OnePole;
  TDcBlockProc DcBlock;
  TBiquadProc Biquad;
};
static_assert(sizeof(TSoundProcs) == 45 * sizeof(void*), "the kernel table has 45 slots");

// Filled by constant initialisation: ready before any code of the process runs.
extern const TSoundProcs SoundProcs;
