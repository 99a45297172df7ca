/*
 * Checks the effect's parameters through the fixture's Plug and Host: the defaults after
 * construction, the gain and phase curves, the delay length and mode, sample-rate changes,
 * normalised ParamOp conversion, the kinds and answers HandleRequest gives, the four mix
 * coefficients and the hints the host records. Values go in through Set or ParamOp, and derived
 * values are read back through the plugin's accessors. The last test shows that parameters are
 * stored exactly as sent and only the values derived from them are bounded.
 */
#include <cmath>

#include "tests/plugin/EffectFixture.h"

namespace {

TEST_F(EffectTest, ConstructionAppliesTheDefaultsAndTellsTheHostItIsReady) {
  // By index: pan 0, volume 256, separation 0, phase 0, position 1, inversion 0, which is the
  // order of the state block in StateTest. Phase 0 means no delay, so the delay mode starts at -1.
  const int32_t defaults[] = {0, 256, 0, 0, 1, 0};
  for (int32_t i = 0; i < ParamCount; ++i) EXPECT_EQ(Plug->Param(i), defaults[i]) << i;
  EXPECT_EQ(Plug->Volume(), 1.0f);
  EXPECT_EQ(Plug->DelayMode(), -1);
  EXPECT_EQ(Plug->Info()->ParamCount, 6);
  EXPECT_EQ(Plug->EditorHandle(), 0);
  EXPECT_EQ(Host.ReadyCount(), 1);
}

TEST_F(EffectTest, VolumeCurve) {
  struct Case { int32_t Value; float Gain; float Tolerance; };
  // 256 is unity gain and the curve is not linear: half of 256 gives about 0.23, while 320, a
  // quarter above 256, gives about 1.9.
  const Case cases[] = {{0, 0.0f, 0}, {256, 1.0f, 0}, {128, 0.2317f, 1e-4f},
                        {288, 1.38f, 0.01f}, {320, 1.90f, 0.01f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    Set(ParamVolume, c.Value);
    EXPECT_NEAR(Plug->Volume(), c.Gain, c.Tolerance);
  }
}

TEST_F(EffectTest, PhaseOffsetCurveAndChannel) {
  // Offset grows steeply with phase: 1 gives about 0.68, 256 about 1532 and 512 exactly 50000.
  Set(ParamPhase, 512);
  EXPECT_EQ(Plug->PhaseOffset(), 50000.0f);
  Set(ParamPhase, 256);
  EXPECT_NEAR(Plug->PhaseOffset(), 1532.0f, 0.5f);
  Set(ParamPhase, 1);
  EXPECT_NEAR(Plug->PhaseOffset(), 0.68f, 0.01f);
  // The sign of the phase picks the delayed channel, not the size, so -200 and 200 give the same
  // offset.
  Set(ParamPhase, -200);
  const float left = Plug->PhaseOffset();
  Set(ParamPhase, 200);
  EXPECT_EQ(Plug->PhaseOffset(), left);
}

TEST_F(EffectTest, DelayLengthFollowsPhaseAndRate) {
  // 500 ms at 44100 Hz is 22050 samples; phase 1 rounds to no delay, phase 2 to one sample.
  struct Case { int32_t Phase; int32_t Samples; int32_t Mode; };
  const Case cases[] = {{512, 22050, 1}, {-512, 22050, 1}, {2, 1, 1}, {1, 0, -1}, {0, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Phase);
    Set(ParamPhase, c.Phase);
    EXPECT_EQ(Plug->DelayLine().ByteLength / 4, c.Samples);
    EXPECT_EQ(Plug->DelayMode(), c.Mode);
  }
  // With a delay, position 0 selects mode 0 (delay before the mix) and the default position 1
  // selects mode 1 (delay after it).
  Set(ParamPhase, 300);
  Set(ParamPosition, 0);
  EXPECT_EQ(Plug->DelayMode(), 0);
  Set(ParamPhase, 0);
  EXPECT_EQ(Plug->DelayMode(), -1) << "no delay whatever the position";
}

TEST_F(EffectTest, SampleRateChangesTheFactorButNotTheCurrentDelay) {
  Set(ParamPhase, 512);
  // The factor is 0.441 at the default 44100 Hz and 0.48 at 48000, but the delay line keeps its
  // length until the phase is set again. Then 500 ms is 24000 samples.
  Plug->HandleRequest(PR_SampleRate, 0, 48000);
  EXPECT_FLOAT_EQ(Plug->RateFactor(), 0.48f);
  EXPECT_EQ(Plug->DelayLine().ByteLength / 4, 22050);
  Set(ParamPhase, 512);
  EXPECT_EQ(Plug->DelayLine().ByteLength / 4, 24000);
  // The glide step scales with 44100 over the rate, so a full change still takes the same time.
  EXPECT_FLOAT_EQ(Plug->AudioRate().SmoothStep, 0.001f * 44100 / 48000);
}

TEST_F(EffectTest, NormalisedGetAndOutOfRangeIndex) {
  // 1 << 30 is the top of the normalised scale, so a normalised set stores the largest volume,
  // 320, and returns it.
  EXPECT_EQ(Plug->ParamOp(ParamVolume, 1 << 30, PO_Set | PO_Normalised), 320);
  EXPECT_EQ(Plug->Param(ParamVolume), 320);
  EXPECT_EQ(Plug->ParamOp(ParamPan, 1 << 29, PO_Normalised), 0) << "half way is the centre";
  EXPECT_EQ(Plug->ParamOp(ParamPan, 0, PO_Normalised), -128);
  // Pan spans 256 steps, so these land half-way between two steps: ties go to the even one.
  EXPECT_EQ(Plug->ParamOp(ParamPan, 1 << 21, PO_Normalised), -128);
  // Each pan step is 1 << 22, so 3 << 21 is 1.5 steps above -128. The tie at -126.5 goes to the
  // even -126.
  EXPECT_EQ(Plug->ParamOp(ParamPan, 3 << 21, PO_Normalised), -126);
  // PO_Get ignores the value passed and returns the stored one.
  EXPECT_EQ(Plug->ParamOp(ParamVolume, 99, PO_Get), 320);
  EXPECT_EQ(Plug->Param(ParamVolume), 320) << "a get changes nothing";
  // An index outside 0..5 stores nothing and hands the passed value back, for a set as for a get.
  EXPECT_EQ(Plug->ParamOp(6, 1234, PO_Set), 1234);
  EXPECT_EQ(Plug->ParamOp(-1, 55, PO_Get), 55);
}

TEST_F(EffectTest, ParamKinds) {
  const int32_t kinds[] = {3, 5, 3, 4, 9, 9};
  // An index out of range reports kind 5, the same kind as volume.
  for (int32_t i = 0; i < ParamCount; ++i) EXPECT_EQ(Plug->HandleRequest(PR_ParamKind, i, 0), kinds[i]);
  EXPECT_EQ(Plug->HandleRequest(PR_ParamKind, 6, 0), 5);
  EXPECT_EQ(Plug->HandleRequest(PR_ParamKind, -3, 0), 5);
  // PR_Alive answers 1, and an unknown request code answers 0.
  EXPECT_EQ(Plug->HandleRequest(PR_Alive, 0, 0), 1);
  EXPECT_EQ(Plug->HandleRequest(999, 1, 2), 0);
}

TEST_F(EffectTest, Coefficients) {
  struct Case { int32_t Pan, Sep, Inversion; float C[4]; };
  // C[0] and C[1] scale each side's own input, and C[2] and C[3] carry the other side's input (see
  // ReferenceRender). Separation 64 gives 0.75 and 0.375, and 96 gives 0.625 and 0.46875. Pan 64
  // halves the left side. Inversion 1 negates the left terms, 2 the right terms, and 7 neither.
  const Case cases[] = {
      {0, 0, 0, {1, 1, 0, 0}},
      {0, 96, 0, {0.625f, 0.625f, 0.46875f, 0.46875f}},
      {64, 0, 0, {0.5f, 1, 0, 0}},
      {-64, 0, 0, {1, 0.5f, 0, 0}},
      {0, 64, 1, {-0.75f, 0.75f, -0.375f, 0.375f}},
      {0, 64, 2, {0.75f, -0.75f, 0.375f, -0.375f}},
      {0, 64, 7, {0.75f, 0.75f, 0.375f, 0.375f}},
      {128, 0, 0, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pan " << c.Pan << " sep " << c.Sep << " inv " << c.Inversion);
    Set(ParamPan, c.Pan);
    Set(ParamSeparation, c.Sep);
    Set(ParamInversion, c.Inversion);
    Plug->ComputeCoefficients();
    const auto coef = Plug->TargetCoef();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(coef[i], c.C[i]) << "c" << i;
  }
}

TEST_F(EffectTest, HintCarriesTheLongHintAndTheValueText) {
  // The hint is "^b^a", then the long name and the value text. Pan -64 is half way to the left end
  // at -128, so it reads 50% left.
  Plug->ParamOp(ParamPan, -64, PO_Set | PO_ShowHint);
  ASSERT_FALSE(Host.Hints().empty());
  EXPECT_EQ(Host.Hints().back(), "^b^aPanning: 50% left");
}

// The host keeps the latest hints only: a session that turns a knob for hours stays small.
TEST_F(EffectTest, HostKeepsABoundedRecordOfHints) {
  for (int32_t value = -128; value <= 128; ++value) Plug->ParamOp(ParamPan, value, PO_ShowHint);
  const auto hints = Host.Hints();
  // 257 hints were sent, from -128 to 128. Only RecordLimit remain, and the newest, pan 128, is
  // last.
  EXPECT_EQ(hints.size(), TStandInHost::RecordLimit);
  EXPECT_EQ(hints.back(), "^b^aPanning: 100% right");
}

TEST_F(EffectTest, ValuesFarOutsideTheRangesStayBounded) {
  Set(ParamPhase, 2147483647);
  // Even the largest phase gives a delay of only 500 ms, which is 22050 samples at 44100 Hz.
  EXPECT_EQ(Plug->DelayLine().ByteLength / 4, 22050) << "derived as 500 ms at most";
  Set(ParamPhase, -2147483647 - 1);
  EXPECT_EQ(Plug->DelayLine().ByteLength / 4, 22050);
  // Rates of 2000000000, 0 and -44100 are all rejected, so the rate stays 44100 and the factor
  // stays 0.441.
  Plug->HandleRequest(PR_SampleRate, 0, 2000000000);
  EXPECT_FLOAT_EQ(Plug->RateFactor(), 0.441f) << "an absurd rate is ignored";
  Plug->HandleRequest(PR_SampleRate, 0, 0);
  Plug->HandleRequest(PR_SampleRate, 0, -44100);
  EXPECT_EQ(Plug->AudioRate().SampleRate, 44100);
  struct Case { int32_t Index, Value; };
  const Case cases[] = {{ParamVolume, -5},         {ParamVolume, 2147483647}, {ParamPan, 2147483647},
                        {ParamSeparation, -2147483647}, {ParamInversion, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Index << " = " << c.Value);
    Set(c.Index, c.Value);
    // The value is stored unclamped. Only the coefficients derived from it must stay finite.
    EXPECT_EQ(Plug->Param(c.Index), c.Value) << "stored as sent";
    Plug->ComputeCoefficients();
    for (float coef : Plug->TargetCoef()) EXPECT_TRUE(std::isfinite(coef));
  }
}

}  // namespace
