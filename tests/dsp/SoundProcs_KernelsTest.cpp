// The rest of the kernel family: each group checked where a fault would hurt (formula, rounding,
// saturation, pan laws, knees, table lookups, filter state across blocks).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "dsp/SoundProcs.h"
#include "platform/toolkit/Exceptions.h"

namespace {

// Copies the first 45 pointer-sized words of SoundProcs and requires each one to be non-null. The
// count must match the table's layout.
TEST(SoundProcsTable, EverySlotIsFilled) {
  void* Slots[45];
  std::memcpy(Slots, &SoundProcs, sizeof(Slots));
  for (int i = 0; i < 45; ++i) EXPECT_NE(Slots[i], nullptr) << "slot " << i;
}

// Gains, accumulation and per-sample gains: Dest value i (a stereo Dest has 2 × Length values)
// against its formula, with Dest holding Before[i] on entry so that adding shows.
struct TGainCase {
  const char* Name;
  // Source holds SourceWidth × GainLength values, and Dest holds DestWidth × GainLength.
  uint32_t SourceWidth;  // values per frame of Source
  uint32_t DestWidth;    // values per frame of Dest
  // Run applies the kernel to GainLength frames. Expect gives Dest value i from Source and the
  // value Before[i] that Dest held on entry.
  std::function<void(const float* Source, float* Dest, uint32_t Length)> Run;
  std::function<float(const float* Source, uint32_t Index, float Before)> Expect;
};

constexpr uint32_t GainLength = 7;
// Per-frame gains for the block kernels, including a zero and negative gains. Stereo cases index
// the gains by i / 2, so both channels of a frame share one gain.
const float Gains[GainLength] = {0.5f, -1.25f, 2.0f, 0.0f, 0.75f, -0.125f, 3.0f};
// Second source for StereoGainLRPlus: one stereo block of 14 values added after scaling.
const float Other[2 * GainLength] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};

// Gain at frame k is Start + k × Step. For example, StereoGainRamp with 0.1 and 0.3 uses 0.7 at
// frame 2 for both of its values.
float RampOf(float Start, float Step, uint32_t k) { return Start + static_cast<float>(k) * Step; }

TEST(GainKernels, FollowTheirFormulas) {
  // The first brace holds the per-channel start gains and the second the per-channel steps, read
  // as Start[i % 2] and Step[i % 2].
  const TStereoGainRamp RampLR{{0.25f, 1.5f}, {0.125f, -0.3f}};
  const TGainCase Cases[] = {
      {"StereoGain", 2, 2, [](auto S, auto D, auto N) { SoundProcs.StereoGain(S, D, N, 0.7f); },
       [](auto S, auto i, float) { return S[i] * 0.7f; }},
      {"StereoGainLR", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoGainLR(S, D, N, 0.7f, -2.0f); },
       [](auto S, auto i, float) { return S[i] * (i % 2 ? -2.0f : 0.7f); }},
      {"StereoGainRamp", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoGainRamp(S, D, N, 0.1f, 0.3f); },
       [](auto S, auto i, float) { return S[i] * RampOf(0.1f, 0.3f, i / 2); }},
      {"StereoGainRampLR", 2, 2,
       [&](auto S, auto D, auto N) { SoundProcs.StereoGainRampLR(S, D, N, &RampLR); },
       [&](auto S, auto i, float) {
         return S[i] * RampOf(RampLR.Start[i % 2], RampLR.Step[i % 2], i / 2);
       }},
      {"MonoGain", 1, 1, [](auto S, auto D, auto N) { SoundProcs.MonoGain(S, D, N, -0.6f); },
       [](auto S, auto i, float) { return S[i] * -0.6f; }},
      {"MonoGainRamp", 1, 1,
       [](auto S, auto D, auto N) { SoundProcs.MonoGainRamp(S, D, N, 1.0f, -0.1f); },
       [](auto S, auto i, float) { return S[i] * RampOf(1.0f, -0.1f, i); }},
      {"MonoAddGain", 1, 1, [](auto S, auto D, auto N) { SoundProcs.MonoAddGain(S, D, N, 0.3f); },
       [](auto S, auto i, float B) { return B + S[i] * 0.3f; }},
      {"MonoAddGainRamp", 1, 1,
       [](auto S, auto D, auto N) { SoundProcs.MonoAddGainRamp(S, D, N, 0.2f, 0.05f); },
       [](auto S, auto i, float B) { return B + S[i] * RampOf(0.2f, 0.05f, i); }},
      {"StereoAddGain", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoAddGain(S, D, N, 1.5f); },
       [](auto S, auto i, float B) { return B + S[i] * 1.5f; }},
      {"StereoAddGainRamp", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoAddGainRamp(S, D, N, -0.5f, 0.25f); },
       [](auto S, auto i, float B) { return B + S[i] * RampOf(-0.5f, 0.25f, i / 2); }},
      {"StereoAdd", 2, 2, [](auto S, auto D, auto N) { SoundProcs.StereoAdd(S, D, N); },
       [](auto S, auto i, float B) { return B + S[i]; }},
      {"MonoAddToStereo", 1, 2, [](auto S, auto D, auto N) { SoundProcs.MonoAddToStereo(S, D, N); },
       [](auto S, auto i, float B) { return B + S[i / 2]; }},
      {"StereoGainLRPlus", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoGainLRPlus(S, Other, D, N, 0.5f, 4.0f); },
       [](auto S, auto i, float) { return S[i] * (i % 2 ? 4.0f : 0.5f) + Other[i]; }},
      {"MonoGainBlock", 1, 1,
       [](auto S, auto D, auto N) { SoundProcs.MonoGainBlock(S, Gains, D, N); },
       [](auto S, auto i, float) { return S[i] * Gains[i]; }},
      {"StereoGainBlock", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoGainBlock(S, Gains, D, N); },
       [](auto S, auto i, float) { return S[i] * Gains[i / 2]; }},
      {"MonoAddGainBlock", 1, 1,
       [](auto S, auto D, auto N) { SoundProcs.MonoAddGainBlock(S, Gains, D, N); },
       [](auto S, auto i, float B) { return B + S[i] * Gains[i]; }},
      {"StereoAddGainBlock", 2, 2,
       [](auto S, auto D, auto N) { SoundProcs.StereoAddGainBlock(S, Gains, D, N); },
       [](auto S, auto i, float B) { return B + S[i] * Gains[i / 2]; }},
  };
  // Before is non-zero, so kernels that add must include it and kernels that overwrite must ignore
  // it. The comparison is exact, so each kernel must yield the very float the formula gives.
  for (const TGainCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<float> Source(Case.SourceWidth * GainLength);
    for (size_t i = 0; i < Source.size(); ++i) Source[i] = 0.37f * static_cast<float>(i) - 1.1f;
    std::vector<float> Before(Case.DestWidth * GainLength);
    for (size_t i = 0; i < Before.size(); ++i) Before[i] = 0.5f - 0.21f * static_cast<float>(i);
    std::vector<float> Dest = Before;
    Case.Run(Source.data(), Dest.data(), GainLength);
    for (uint32_t i = 0; i < Dest.size(); ++i) {
      EXPECT_EQ(Dest[i], Case.Expect(Source.data(), i, Before[i])) << "value " << i;
    }
  }
}

// The frames (1, 2) and (3, −5) sum to 3 and −2. The gain form doubles these, and the average
// halves the sums.
TEST(LayoutKernels, StereoToMono) {
  const float Source[] = {1.0f, 2.0f, 3.0f, -5.0f};
  float Mono[2];
  SoundProcs.StereoToMonoSum(Source, Mono, 2);
  EXPECT_EQ(Mono[0], 3.0f);
  EXPECT_EQ(Mono[1], -2.0f);
  SoundProcs.StereoToMonoSumGain(Source, Mono, 2, 2.0f);
  EXPECT_EQ(Mono[0], 6.0f);
  EXPECT_EQ(Mono[1], -4.0f);
  SoundProcs.StereoToMonoAverage(Source, Mono, 2);
  EXPECT_EQ(Mono[0], 1.5f);
  EXPECT_EQ(Mono[1], -1.0f);
}

// Source and Dest are one buffer with room for 2 × Length values. Each mono value must come out on
// both channels despite the overlap.
TEST(LayoutKernels, MonoToStereoInPlace) {
  std::vector<float> Block = {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f};
  SoundProcs.MonoToStereo(Block.data(), Block.data(), 3);
  EXPECT_EQ(Block, (std::vector<float>{1, 1, 2, 2, 3, 3}));
}

// Upsample2 writes each frame twice in place, growing 3 frames to 6. Downsample2 averages each
// pair of equal frames, which gives back the original values exactly.
TEST(LayoutKernels, UpsampleInPlaceThenDownsampleRestores) {
  const std::vector<float> Original = {0.1f, -0.2f, 0.3f, 0.4f, -0.5f, 0.6f};
  std::vector<float> Block(12);
  std::copy(Original.begin(), Original.end(), Block.begin());
  SoundProcs.StereoUpsample2(Block.data(), Block.data(), 3);
  EXPECT_EQ(Block, (std::vector<float>{0.1f, -0.2f, 0.1f, -0.2f, 0.3f, 0.4f, 0.3f, 0.4f, -0.5f,
                                       0.6f, -0.5f, 0.6f}));
  SoundProcs.StereoDownsample2(Block.data(), Block.data(), 3);
  EXPECT_EQ(std::vector<float>(Block.begin(), Block.begin() + 6), Original);
}

// Length counts output frames, and each one averages two input frames per channel. For example,
// (10, 0) and (20, 1) give (15, 0.5).
TEST(LayoutKernels, DownsampleAveragesAdjacentFrames) {
  const float Source[] = {1.0f, 2.0f, 3.0f, 6.0f};
  float Dest[2];
  SoundProcs.StereoDownsample2(Source, Dest, 1);
  EXPECT_EQ(Dest[0], 2.0f);
  EXPECT_EQ(Dest[1], 4.0f);
  const double Source64[] = {1.0, -2.0, 2.0, -4.0, 10.0, 0.0, 20.0, 1.0};
  double Dest64[4];
  SoundProcs.StereoDownsample2F64(Source64, Dest64, 2);
  EXPECT_EQ(Dest64[0], 1.5);
  EXPECT_EQ(Dest64[1], -3.0);
  EXPECT_EQ(Dest64[2], 15.0);
  EXPECT_EQ(Dest64[3], 0.5);
}

// With scale 1, halves round to even (2.5 to 2, −1.5 to −2) and results saturate at the int16
// bounds. 32767.5 rounds to 32768, then saturates to 32767. NaN gives 0. The left channel of
// PlanesToInt16Stereo follows the same rule.
TEST(ConversionKernels, FloatToInt16RoundsToNearestEvenAndSaturates) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  struct TCase {
    float Input;
    int16_t Want;
  };
  const TCase Cases[] = {
      {0.5f, 0},           {1.5f, 2},       {2.5f, 2},         {-0.5f, 0},        {-1.5f, -2},
      {0.49f, 0},          {-2.51f, -3},    {32767.4f, 32767}, {32767.5f, 32767}, {40000.0f, 32767},
      {-32768.4f, -32768}, {-1e9f, -32768}, {NaN, 0}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Input);
    int16_t Mono;
    SoundProcs.FloatToInt16(&Case.Input, &Mono, 1, 1.0f);
    EXPECT_EQ(Mono, Case.Want);
    int16_t Stereo[2];
    const float Zero = 0.0f;
    SoundProcs.PlanesToInt16Stereo(&Case.Input, &Zero, Stereo, 1, 1.0f);
    EXPECT_EQ(Stereo[0], Case.Want);
  }
}

// Scaling by 32767 turns −1 into −32767. Scaling 16384 by 1/32768 gives back 0.5. With gain 2 the
// planes get 32768 and −65534, then 2 × Samples[2] and 65534. Scaling by 0.5 gives back the
// original samples.
TEST(ConversionKernels, ScaleAppliesBothWays) {
  const float Source[] = {0.5f, -1.0f, 0.25f, 1.0f};
  int16_t Samples[4];
  SoundProcs.FloatToInt16(Source, Samples, 4, 32767.0f);
  EXPECT_EQ(Samples[0], 16384);  // 16383.5 rounds to even
  EXPECT_EQ(Samples[1], -32767);
  EXPECT_EQ(Samples[3], 32767);
  float Back[4];
  SoundProcs.Int16ToFloat(Samples, Back, 4, 1.0f / 32768.0f);
  EXPECT_EQ(Back[0], 0.5f);
  float Left[2], Right[2];
  SoundProcs.Int16StereoToPlanes(Samples, Left, Right, 2, 2.0f);
  EXPECT_EQ(Left[0], 32768.0f);
  EXPECT_EQ(Right[0], -65534.0f);
  EXPECT_EQ(Left[1], 2.0f * Samples[2]);
  EXPECT_EQ(Right[1], 65534.0f);
  int16_t Interleaved[4];
  SoundProcs.PlanesToInt16Stereo(Left, Right, Interleaved, 2, 0.5f);
  EXPECT_EQ(std::vector<int16_t>(Interleaved, Interleaved + 4),
            std::vector<int16_t>(Samples, Samples + 4));
}

// Scale 2 turns 2.5 into 5, 3.5 into 7, and −7.25 into −14.5. Out-of-range values clamp to the
// int64 limits, and NaN gives 0.
TEST(ConversionKernels, DoubleToInt64RoundsAndSaturates) {
  const double Source[] = {2.5, 3.5, -7.25, 1e19, -1e19, std::nan("")};
  int64_t Dest[6];
  SoundProcs.DoubleToInt64(Source, Dest, 6, 2.0);
  EXPECT_EQ(Dest[0], 5);
  EXPECT_EQ(Dest[1], 7);
  EXPECT_EQ(Dest[2], -14);  // −14.5 rounds to even
  EXPECT_EQ(Dest[3], std::numeric_limits<int64_t>::max());
  EXPECT_EQ(Dest[4], std::numeric_limits<int64_t>::min());
  EXPECT_EQ(Dest[5], 0);
}

// The expected left and right gains for one pan position.
struct TPanCase {
  float Pan;
  float Left;
  float Right;
};

// Places a mono value of 1 with the mono form and scales a (1, 1) frame with the stereo form;
// both must give the same pair of gains.
void ExpectPanGains(TPanProc Mono, TPanProc Stereo, const TPanCase& Case, float Gain) {
  SCOPED_TRACE("pan " + std::to_string(Case.Pan));
  const float One = 1.0f;
  float FromMono[2];
  Mono(&One, FromMono, 1, Case.Pan, Gain);
  const float Frame[2] = {1.0f, 1.0f};
  float FromStereo[2];
  Stereo(Frame, FromStereo, 1, Case.Pan, Gain);
  for (const float* Got : {FromMono, FromStereo}) {
    EXPECT_NEAR(Got[0], Case.Left, 1e-6f);
    EXPECT_NEAR(Got[1], Case.Right, 1e-6f);
  }
}

TEST(PanKernels, ConstantPowerKeepsThePower) {
  const float Gain = 0.8f;
  // The angle is (Pan + 1) × π/4. Pan 0.5 gives 0.375π, and centre gives cos(π/4) = √2/2 on each
  // side.
  const float Centre = Gain * std::numbers::sqrt2_v<float> / 2;
  const TPanCase Cases[] = {{-1.0f, Gain, 0.0f},
                            {0.0f, Centre, Centre},
                            {1.0f, 0.0f, Gain},
                            {0.5f, Gain * std::cos(0.375f * std::numbers::pi_v<float>),
                             Gain * std::sin(0.375f * std::numbers::pi_v<float>)}};
  for (const TPanCase& Case : Cases) {
    ExpectPanGains(SoundProcs.PanConstantPowerMono, SoundProcs.PanConstantPowerStereo, Case, Gain);
  }
  // The 1/8 steps are exact in float, so the loop visits −1 … 1 in 17 positions. Each one must
  // keep L² + R² equal to Gain².
  for (float Pan = -1.0f; Pan <= 1.0f; Pan += 0.125f) {
    float Out[2];
    const float One = 1.0f;
    SoundProcs.PanConstantPowerMono(&One, Out, 1, Pan, Gain);
    EXPECT_NEAR(Out[0] * Out[0] + Out[1] * Out[1], Gain * Gain, 1e-6f) << "pan " << Pan;
  }
}

// Balance keeps one side at Gain and scales the other by 1 − |Pan|. Pan 0.5 gives left 2 × 0.5 =
// 1, and −0.25 gives right 1.5.
TEST(PanKernels, BalanceFadesTheOtherSide) {
  const TPanCase Cases[] = {{0.0f, 2.0f, 2.0f},
                            {0.5f, 1.0f, 2.0f},
                            {-0.25f, 2.0f, 1.5f},
                            {1.0f, 0.0f, 2.0f},
                            {-3.0f, 2.0f, 0.0f}};  // beyond the range counts as fully left
  for (const TPanCase& Case : Cases) {
    ExpectPanGains(SoundProcs.PanBalanceMono, SoundProcs.PanBalanceStereo, Case, 2.0f);
  }
}

TEST(ShapingKernels, SoftLimitKneeIsSmoothAndBounded) {
  const float Threshold = 0.5f;
  std::vector<float> Input;
  // 513 inputs from −4 to 4 in exact steps of 1/64. The threshold itself is among them.
  for (float Value = -4.0f; Value <= 4.0f; Value += 1.0f / 64) Input.push_back(Value);
  std::vector<float> Output(Input.size());
  SoundProcs.SoftLimit(Input.data(), Output.data(), static_cast<uint32_t>(Input.size()), Threshold);
  for (size_t i = 0; i < Input.size(); ++i) {
    SCOPED_TRACE("input " + std::to_string(Input[i]));
    if (std::fabs(Input[i]) <= Threshold) {
      EXPECT_EQ(Output[i], Input[i]);
    } else {
      EXPECT_LT(std::fabs(Output[i]), 1.0f);
      EXPECT_LT(std::fabs(Output[i]), std::fabs(Input[i]));
      EXPECT_GT(std::fabs(Output[i]), Threshold);
    }
    if (i > 0) {
      EXPECT_GT(Output[i], Output[i - 1]);  // monotone
    }
  }
  // Slope 1 at the threshold: just above it the output still follows the input.
  const float JustAbove = Threshold + 1e-3f;
  float Limited;
  SoundProcs.SoftLimit(&JustAbove, &Limited, 1, Threshold);
  EXPECT_NEAR(Limited, JustAbove, 2e-6f);
}

TEST(ShapingKernels, WaveShapersMixDryAndTable) {
  const int16_t Table[] = {-32768, 0, 16384};
  // The table entries are −1, 0 and 0.5 of full scale. The third field scales the dry input and
  // the fourth the table value: Blend gives 0.5 × 0.5 + 2 × 0.25.
  const TWaveShaper WetOnly{Table, 3, 0.0f, 1.0f};
  struct TCase {
    float Input;
    float Nearest;
    float Linear;
  };
  // Input −1 … 1 maps to positions 0 … 2. At 0.25 the position is 1.25: nearest reads entry 1 (0),
  // and linear reads 0.125.
  const TCase Cases[] = {{-1.0f, -1.0f, -1.0f}, {0.0f, 0.0f, 0.0f},
                         {0.5f, 0.5f, 0.25f},  // position 1.5 rounds to entry 2
                         {0.25f, 0.0f, 0.125f}, {1.0f, 0.5f, 0.5f},
                         {7.0f, 0.5f, 0.5f}};  // clamped to the last entry
  for (const TCase& Case : Cases) {
    SCOPED_TRACE("input " + std::to_string(Case.Input));
    float Output;
    SoundProcs.WaveShape(&Case.Input, &Output, 1, &WetOnly);
    EXPECT_EQ(Output, Case.Nearest);
    SoundProcs.WaveShapeLinear(&Case.Input, &Output, 1, &WetOnly);
    EXPECT_EQ(Output, Case.Linear);
  }
  const TWaveShaper Blend{Table, 3, 0.5f, 2.0f};
  const float Input = 0.5f;
  float Output;
  SoundProcs.WaveShapeLinear(&Input, &Output, 1, &Blend);
  EXPECT_EQ(Output, 0.5f * 0.5f + 2.0f * 0.25f);
  // NaN reads a valid entry and stays NaN through the dry part.
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  SoundProcs.WaveShape(&NaN, &Output, 1, &WetOnly);
  EXPECT_TRUE(std::isnan(Output));
  SoundProcs.WaveShapeLinear(&NaN, &Output, 1, &WetOnly);
  EXPECT_TRUE(std::isnan(Output));
}

TEST(ShapingKernels, MaxAndZeroBelow) {
  const float First[] = {1.0f, -2.0f, 0.0f};
  const float Second[] = {0.5f, -1.0f, -0.0f};
  float Dest[3];
  SoundProcs.Max(First, Second, Dest, 3);
  EXPECT_EQ(Dest[0], 1.0f);
  EXPECT_EQ(Dest[1], -1.0f);
  // −0.0 compares equal to 0.0, so this checks the value but not the sign of the zero.
  EXPECT_EQ(Dest[2], 0.0f);
  double Values[] = {1e-310, -1e-20, 0.5, -0.5, 1e-15};
  // Magnitudes strictly below 1e-15, including the subnormal 1e-310, become 0. 1e-15 itself is
  // kept.
  SoundProcs.ZeroBelow(Values, 5, 1e-15);
  EXPECT_EQ(std::vector<double>(Values, Values + 5),
            (std::vector<double>{0.0, 0.0, 0.5, -0.5, 1e-15}));
}

TEST(Placeholders, RaiseNotImplemented) {
  float Block[2] = {};
  // Each placeholder must throw the library Exception with this exact message.
  for (TPlaceholderProc Proc : {SoundProcs.Placeholder1, SoundProcs.Placeholder2}) {
    try {
      Proc(Block, Block, 1);
      ADD_FAILURE() << "no exception";
    } catch (const Exception& Error) {
      EXPECT_STREQ(Error.what(), "Not implemented in i64/ARM");
    }
  }
}

// A filter that runs a block in two calls must give what it gives in one: the state record
// carries everything between blocks.
struct TFilterCase {
  const char* Name;
  // Run takes stereo Source and Dest and a frame count. The state record is captured by reference.
  std::function<void(const float*, float*, uint32_t)> Run;
  // Resets the filter's coefficients along with each channel's history.
  std::function<void()> Reset;  // puts the filter's state record back to its start
};

TEST(StateFilters, SplitBlockEqualsWholeBlock) {
  TOnePoleState OnePole{};
  TDcBlockState DcBlock{};
  TBiquadState Biquad{};
  const TFilterCase Cases[] = {
      {"OnePole", [&](auto S, auto D, auto N) { SoundProcs.OnePole(S, D, N, &OnePole); },
       [&] {
         OnePole = {0.1, {0.0, 0.0}};
       }},
      {"DcBlock", [&](auto S, auto D, auto N) { SoundProcs.DcBlock(S, D, N, &DcBlock); },
       [&] {
         DcBlock = {0.995, {0.0, 0.0}, {0.0, 0.0}};
       }},
      {"Biquad", [&](auto S, auto D, auto N) { SoundProcs.Biquad(S, D, N, &Biquad); },
       [&] {
         Biquad = {0.2, 0.4, 0.2, -0.6, 0.3, {0.0, 0.0}, {0.0, 0.0}};
       }},
  };
  constexpr uint32_t Length = 64;
  std::vector<float> Source(2 * Length);
  // Source and Whole hold 2 × Length interleaved stereo values.
  for (uint32_t i = 0; i < Source.size(); ++i) Source[i] = std::sin(0.3f * static_cast<float>(i));
  for (const TFilterCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::vector<float> Whole(2 * Length), Split(2 * Length);
    Case.Reset();
    Case.Run(Source.data(), Whole.data(), Length);
    Case.Reset();
    // The second call starts 2 × 23 values in, since each of the 23 frames holds two values. The
    // exact comparison needs the state to carry every history value across the split.
    Case.Run(Source.data(), Split.data(), 23);
    Case.Run(Source.data() + 2 * 23, Split.data() + 2 * 23, Length - 23);
    EXPECT_EQ(Whole, Split);
  }
}

TEST(StateFilters, ImpulseResponsesPerChannel) {
  // An impulse on the left only: the right channel must stay silent.
  std::vector<float> Impulse(2 * 4, 0.0f);
  // The impulse is value 0, the left channel of frame 0.
  Impulse[0] = 1.0f;
  std::vector<float> Out(2 * 4);

  TOnePoleState OnePole{0.5, {0.0, 0.0}};
  SoundProcs.OnePole(Impulse.data(), Out.data(), 4, &OnePole);
  EXPECT_EQ(Out, (std::vector<float>{0.5f, 0, 0.25f, 0, 0.125f, 0, 0.0625f, 0}));

  TDcBlockState DcBlock{0.5, {0.0, 0.0}, {0.0, 0.0}};
  // Traced as y = x − x[n−1] + 0.5·y[n−1]: 1, then 0 − 1 + 0.5 = −0.5, then −0.25.
  SoundProcs.DcBlock(Impulse.data(), Out.data(), 4, &DcBlock);
  EXPECT_EQ(Out, (std::vector<float>{1.0f, 0, -0.5f, 0, -0.25f, 0, -0.125f, 0}));

  // y = x + 0.5 x[n−1] + 0.5 y[n−1]
  TBiquadState Biquad{1.0, 0.5, 0.0, -0.5, 0.0, {0.0, 0.0}, {0.0, 0.0}};
  // Per the formula above: 1, then 0.5 + 0.5 = 1, then 0.5, then 0.25. The right channel stays 0.
  SoundProcs.Biquad(Impulse.data(), Out.data(), 4, &Biquad);
  EXPECT_EQ(Out, (std::vector<float>{1.0f, 0, 1.0f, 0, 0.5f, 0, 0.25f, 0}));
}

TEST(StateFilters, DcBlockRemovesConstantOffset) {
  std::vector<float> Offset(2 * 4096, 0.5f);
  TDcBlockState State{0.995, {0.0, 0.0}, {0.0, 0.0}};
  // The block is filtered in place. The first output is 0.5, and the offset then shrinks by about
  // 0.995 per frame, far below 1e-6 after 4096 frames.
  SoundProcs.DcBlock(Offset.data(), Offset.data(), 4096, &State);
  EXPECT_LT(std::fabs(Offset[2 * 4095]), 1e-6f);
  EXPECT_LT(std::fabs(Offset[2 * 4095 + 1]), 1e-6f);
}

}  // namespace
