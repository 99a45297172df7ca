// Coefficient smoothing and the audio-rate values it takes its slope from.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>
#include <string>

#include "dsp/SoundProcs.h"

namespace {

// Checks RampCoefficient, which moves Current toward Target by at most MaxStep per frame over a
// block and returns that block's start value and per-frame step, and TAudioRenderer, whose sample
// rate sets the SmoothStep used as that limit. Glide wraps one call into a TRamp whose fields
// start at -1, a value no expected result has. Because each call updates Current, repeated Glide
// calls on one variable continue the same glide block by block.
struct TRamp {
  float Step = -1.0f;
  float Start = -1.0f;
};

TRamp Glide(float& Current, float Target, float MaxStep, int32_t Length) {
  TRamp Ramp;
  RampCoefficient(Ramp.Step, Current, Ramp.Start, Target, MaxStep, Length);
  return Ramp;
}

TEST(RampCoefficient, TargetReachedMeansNoRamp) {
  float Current = 0.7f;
  const TRamp Ramp = Glide(Current, 0.7f, 0.001f, 512);
  EXPECT_EQ(std::bit_cast<uint32_t>(Ramp.Step), 0u);
  EXPECT_EQ(Ramp.Start, 0.7f);
  EXPECT_EQ(Current, 0.7f);
}

TEST(RampCoefficient, FullChangeSpreadsOverBlocksAt44100) {
  const TAudioRenderer Audio(44100);
  float Current = 0.0f;
  const TRamp First = Glide(Current, 1.0f, Audio.SmoothStep, 512);
  EXPECT_EQ(First.Start, 0.0f);
  EXPECT_EQ(First.Step, 0.001f);
  // 512 frames at the 0.001 limit give 0.512, so the first block stops short of the target.
  EXPECT_EQ(Current, 0.512f);
  const TRamp Second = Glide(Current, 1.0f, Audio.SmoothStep, 512);
  EXPECT_EQ(Second.Start, 0.512f);
  // The remaining 0.488 over 512 frames is about 0.00095 per frame, under the limit, so the second
  // block lands exactly on 1.
  EXPECT_EQ(Second.Step, (1.0f - 0.512f) / 512.0f);
  EXPECT_EQ(Current, 1.0f);
}

TEST(RampCoefficient, GlideTakesTheSameTimeAtEveryRate) {
  // A full-scale change fits in one block of 1000 frames at 44100 Hz and 2000 at 88200 Hz, and
  // not in one frame less.
  struct TCase {
    int32_t Rate;
    int32_t Length;
    bool Lands;
  };
  // At 44100 Hz, 1000 × 0.001 = 1.0 reaches the target, while 999 frames fall 0.001 short with the
  // step pinned at the limit; 88200 Hz halves the step and doubles the frames.
  const TCase Cases[] = {
      {44100, 1000, true}, {44100, 999, false}, {88200, 2000, true}, {88200, 1999, false}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(std::to_string(Case.Rate) + " Hz, " + std::to_string(Case.Length) + " frames");
    const TAudioRenderer Audio(Case.Rate);
    float Current = 0.0f;
    const TRamp Ramp = Glide(Current, 1.0f, Audio.SmoothStep, Case.Length);
    EXPECT_EQ(Current == 1.0f, Case.Lands);
    EXPECT_LE(Ramp.Step, Audio.SmoothStep);
    if (!Case.Lands) {
      EXPECT_EQ(Ramp.Step, Audio.SmoothStep);
    }
  }
}

TEST(RampCoefficient, GlideNearZeroLandsExactlyOnZero) {
  struct TCase {
    uint32_t StartBits;  // just above 0.3
    float Current;       // after one block of 300 frames at most 0.001 per frame
    bool Snapped;
  };
  const TCase Cases[] = {
      {0x3E99999B, 0.0f, true},                    // 0.3 − 0.3 leaves 2^−25: snapped
      {0x3E99999C, std::ldexp(1.0f, -24), false},  // leaves exactly 2^−24: kept
  };
  for (const TCase& Case : Cases) {
    const float Start = std::bit_cast<float>(Case.StartBits);
    SCOPED_TRACE(Start);
    float Current = Start;
    const TRamp Ramp = Glide(Current, 0.0f, 0.001f, 300);
    EXPECT_EQ(std::bit_cast<uint32_t>(Current), std::bit_cast<uint32_t>(Case.Current));
    // A snapped glide spreads the whole start value over the 300 frames; a kept one moves at the
    // full limit.
    EXPECT_EQ(Ramp.Step, Case.Snapped ? -Start / 300.0f : -0.001f);
  }
}

TEST(RampCoefficient, EmptyBlockKeepsTheGlideWhereItIs) {
  float Current = 0.25f;
  const TRamp Ramp = Glide(Current, 1.0f, 0.001f, 0);
  EXPECT_EQ(Ramp.Step, 0.0f);
  EXPECT_EQ(Ramp.Start, 0.25f);
  EXPECT_EQ(Current, 0.25f);
}

TEST(TAudioRenderer, DerivesRateValues) {
  struct TCase {
    int32_t Rate;
    float SmoothStep;
  };
  // SmoothStep scales as 0.001 × 44100 / rate, so 48000 Hz gives 0.001 × 0.91875.
  const TCase Cases[] = {{44100, 0.001f}, {88200, 0.0005f}, {48000, 0.00091875f}};
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Rate);
    TAudioRenderer Audio;
    Audio.SetSampleRate(Case.Rate);
    EXPECT_EQ(Audio.SampleRate, Case.Rate);
    EXPECT_DOUBLE_EQ(Audio.InvRate * Case.Rate, 1.0);
    EXPECT_DOUBLE_EQ(Audio.RateRatio * Case.Rate, 44100.0);
    EXPECT_DOUBLE_EQ(Audio.AngularStep * Case.Rate, 2 * std::numbers::pi);
    EXPECT_FLOAT_EQ(Audio.NyquistLimit, Case.Rate * 0.4999f);
    EXPECT_FLOAT_EQ(Audio.SmoothStep, Case.SmoothStep);
    EXPECT_EQ(Audio.SmoothStep10, Audio.SmoothStep * 10.0f);
    EXPECT_EQ(Audio.SmoothStepMax, Audio.SmoothStep * 32768.0f);
    // 15 ms worth of samples brings the decay to 1 %.
    EXPECT_NEAR(std::pow(double(Audio.Decay15ms), 0.015 * Case.Rate), 0.01, 1e-4);
    EXPECT_DOUBLE_EQ(Audio.MsToSamples(10.0), Case.Rate / 100.0);
  }
}

// Zero and negative rates leave every derived value at its 44100 Hz default.
TEST(TAudioRenderer, StartsAt44100AndIgnoresImpossibleRates) {
  TAudioRenderer Audio;
  EXPECT_EQ(Audio.SampleRate, 44100);
  EXPECT_EQ(Audio.SmoothStep, 0.001f);
  Audio.SetSampleRate(0);
  Audio.SetSampleRate(-48000);
  EXPECT_EQ(Audio.SampleRate, 44100);
  EXPECT_EQ(Audio.SmoothStep, 0.001f);
  EXPECT_EQ(TAudioRenderer(-1).SampleRate, 44100);
}

}  // namespace
