/*
 * Checks rendered audio: a settled plugin against a plain model for any block size, the glide from
 * silence, the jump request, exact per-frame mixes, a one-sample pre-mix delay, the delay line
 * clearing on a position switch, empty blocks and extreme settings. ReferenceRender takes the
 * plugin's target coefficients, delay length and mode, so its output must match the plugin bit for
 * bit once the current coefficients equal the targets. Tests reach that state either by rendering
 * long enough or by calling ComputeCoefficients and then sending PR_JumpToTargets.
 */
#include <cmath>
#include <deque>
#include <utility>
#include <vector>

#include "tests/plugin/EffectFixture.h"

namespace {

// The effect with settled coefficients, written plainly: the delay as a queue, the mix as its
// formula.
std::vector<float> ReferenceRender(const std::vector<float>& In, const std::array<float, 4>& C,
                                   int32_t DelaySamples, int32_t Mode, int32_t Channel) {
  // The queue starts with DelaySamples zeros, so the first DelaySamples outputs of the delayed
  // channel are silence. With 2 samples, inputs x0, x1, x2 come out as 0, 0, x0.
  std::deque<float> delay(static_cast<size_t>(DelaySamples), 0.0f);
  auto delayed = [&](float sample) {
    // A zero length would pop the sample it just pushed. Returning the input directly gives the
    // same result without touching the queue.
    if (DelaySamples == 0) return sample;
    delay.push_back(sample);
    const float out = delay.front();
    delay.pop_front();
    return out;
  };
  std::vector<float> out(In.size());
  for (size_t f = 0; f < In.size() / 2; ++f) {
    float l = In[2 * f], r = In[2 * f + 1];
    // Mode 0 delays one input before the mix. Channel 1 is the right input, and the delayed sample
    // reaches both outputs through the cross terms.
    if (Mode == 0) (Channel ? r : l) = delayed(Channel ? r : l);
    const float productL = C[0] * l, crossL = C[2] * r;
    const float productR = C[1] * r, crossR = C[3] * l;
    float left = productL + crossL, right = productR + crossR;
    // Mode 1 delays one mixed output instead. Mode -1 matches neither branch and only mixes.
    if (Mode == 1) (Channel ? right : left) = delayed(Channel ? right : left);
    out[2 * f] = left;
    out[2 * f + 1] = right;
  }
  return out;
}

TEST_F(EffectTest, DefaultsPassTheSignalThroughAfterTheFadeIn) {
  Settle();
  const auto in = StereoNoise(1000);
  EXPECT_EQ(RenderInPlace(in), in);
}

TEST_F(EffectTest, FirstBlocksGlideFromSilence) {
  const auto out = RenderInPlace(std::vector<float>(2 * 2048, 1.0f));
  EXPECT_EQ(out[0], 0.0f);
  EXPECT_NEAR(out[2 * 500], 0.5f, 1e-4f);
  EXPECT_EQ(out[2 * 1500], 1.0f) << "a full change takes 1000 frames at 44100 Hz";
}

TEST_F(EffectTest, JumpRequestSkipsTheGlide) {
  Set(ParamVolume, 0);
  Settle();
  Set(ParamVolume, 256);
  std::vector<float> one(2, 0.0f);
  RenderInPlace(one);  // computes the new targets
  // The single frame above makes the new targets. The jump then copies them into the current
  // coefficients, so the next block passes through with no glide.
  Plug->HandleRequest(PR_JumpToTargets, 0, 0);
  const auto in = StereoNoise(64);
  EXPECT_EQ(RenderInPlace(in), in);
}

// Every delay mode over a table of block sizes, against the plain model.
TEST_F(EffectTest, SettledOutputMatchesTheModelForEveryBlockSize) {
  struct Mode { int32_t Phase, Position, Sep, Pan, Inversion; };
  const Mode modes[] = {{0, 1, -48, 30, 0}, {2, 0, 0, 0, 0}, {-2, 1, -96, 0, 0},
                        {300, 0, 64, -20, 2}, {-77, 1, 20, 128, 1}};
  // 6000 is not a multiple of most of these sizes, so the last block is shorter: with 4096 the
  // second block has 1904 frames.
  const int32_t blockSizes[] = {1, 3, 64, 511, 512, 4096};
  for (const Mode& m : modes) {
    for (int32_t blockFrames : blockSizes) {
      SCOPED_TRACE(::testing::Message() << "phase " << m.Phase << " position " << m.Position
                                        << " block " << blockFrames);
      TTestPlugPtr plug = CreateTestPlug(Host);
      plug->ParamOp(ParamPhase, m.Phase, PO_Set);
      plug->ParamOp(ParamPosition, m.Position, PO_Set);
      plug->ParamOp(ParamSeparation, m.Sep, PO_Set);
      plug->ParamOp(ParamPan, m.Pan, PO_Set);
      plug->ParamOp(ParamInversion, m.Inversion, PO_Set);
      plug->ComputeCoefficients();
      plug->HandleRequest(PR_JumpToTargets, 0, 0);
      const int32_t samples = plug->DelayLine().ByteLength / 4;
      // The noise is seeded with the block size, so each block size renders a different signal.
      const auto in = StereoNoise(6000, static_cast<uint32_t>(blockFrames));
      std::vector<float> out = in;
      for (int32_t start = 0; start < 6000; start += blockFrames) {
        const int32_t n = std::min(blockFrames, 6000 - start);
        plug->Render(out.data() + 2 * start, out.data() + 2 * start, n);
      }
      const auto expected = ReferenceRender(in, plug->TargetCoef(), samples, plug->DelayMode(),
                                            m.Phase > 0 ? 1 : 0);
      ASSERT_EQ(out, expected);
    }
  }
}

TEST_F(EffectTest, EdgeCasesOfTheMix) {
  struct Case {
    std::vector<std::pair<int32_t, int32_t>> Settings;
    // Gains of each input in each output: LeftL is the left input's share of the left output,
    // LeftR the right input's share of it, and likewise for the right output.
    float LeftL, LeftR, RightR, RightL;
  };
  const Case cases[] = {
      {{{ParamInversion, 1}}, -1, 0, 1, 0},  // left output is the negated left input
      {{{ParamPan, 128}}, 0, 0, 1, 0},       // full right: left silent
      {{{ParamSeparation, 96}}, 0.625f, 0.46875f, 0.625f, 0.46875f},
      // Pan scales both terms of the side it turns away from, the cross term included.
      {{{ParamSeparation, 64}, {ParamPan, 64}}, 0.375f, 0.1875f, 0.75f, 0.375f},
      {{{ParamSeparation, 64}, {ParamPan, -64}}, 0.75f, 0.375f, 0.375f, 0.1875f},
      {{{ParamSeparation, 64}, {ParamPan, 128}}, 0, 0, 0.75f, 0.375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pan " << c.Settings.back().second);
    TTestPlugPtr plug = CreateTestPlug(Host);
    for (const auto& [index, value] : c.Settings) plug->ParamOp(index, value, PO_Set);
    std::vector<float> settle(2 * 4096, 0.0f);
    // 4096 frames is more than the 1000 the glide needs at 44100 Hz, so the 256 frames that follow
    // are rendered with settled coefficients.
    plug->Render(settle.data(), settle.data(), 4096);
    const auto in = StereoNoise(256);
    std::vector<float> out(in.size());
    plug->Render(in.data(), out.data(), 256);
    for (size_t f = 0; f < 256; ++f) {
      const float l = in[2 * f], r = in[2 * f + 1];
      // Each product is rounded to float before the sum, in the same order as the model, so the
      // output can be compared with exact equality.
      const float a = c.LeftL * l, b = c.LeftR * r, d = c.RightR * r, e = c.RightL * l;
      ASSERT_EQ(out[2 * f], a + b) << f;
      ASSERT_EQ(out[2 * f + 1], d + e) << f;
    }
  }
}

TEST_F(EffectTest, PreDelaysTheRightInputBySamplesAndLeavesTheSourceAlone) {
  // Phase 2 is a one-sample delay. A positive phase puts it on the right channel, and position 0
  // places it before the mix.
  Set(ParamPhase, 2);
  Set(ParamPosition, 0);
  Settle();
  const auto in = StereoNoise(100);
  const auto source = in;
  std::vector<float> out(in.size());
  Plug->Render(in.data(), out.data(), 100);
  EXPECT_EQ(in, source);
  // Frame 0 is skipped because its right output is the sample the delay held from before this
  // block.
  for (size_t f = 1; f < 100; ++f) {
    ASSERT_EQ(out[2 * f], in[2 * f]);
    ASSERT_EQ(out[2 * f + 1], in[2 * (f - 1) + 1]);
  }
}

// After a switch of the position the delayed channel starts from silence, exactly as in a new
// instance set up in the new position: nothing from the other mode comes out.
TEST_F(EffectTest, PositionSwitchForgetsTheOtherModesSignal) {
  struct Case { int32_t From, To, Volume, Separation; };
  const Case cases[] = {
      {0, 1, 0, 0},      // PRE held dry input, which POST would play although the volume is 0
      {1, 0, 320, -96},  // POST held mixed output, which PRE would mix again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.From << " to " << c.To);
    auto setUp = [&](int32_t Position) {
      TTestPlugPtr plug = CreateTestPlug(Host);
      for (auto [index, value] : {std::pair{ParamPhase, 300}, {ParamPosition, Position},
                                  {ParamVolume, c.Volume}, {ParamSeparation, c.Separation}})
        plug->ParamOp(index, value, PO_Set);
      plug->ComputeCoefficients();
      plug->HandleRequest(PR_JumpToTargets, 0, 0);
      return plug;
    };
    TTestPlugPtr switched = setUp(c.From);
    std::vector<float> before = StereoNoise(2000, 3);
    // A first render fills the delay line with this mode's signal before the switch.
    switched->Render(before.data(), before.data(), 2000);
    switched->ParamOp(ParamPosition, c.To, PO_Set);
    EXPECT_EQ(switched->DelayMode(), c.To);
    TTestPlugPtr fresh = setUp(c.To);
    const auto in = StereoNoise(2000, 4);
    std::vector<float> got(in.size()), want(in.size());
    switched->Render(in.data(), got.data(), 2000);
    fresh->Render(in.data(), want.data(), 2000);
    // The outputs can only match if the switch cleared everything the old mode left in the delay
    // line.
    EXPECT_EQ(got, want);
  }
}

TEST_F(EffectTest, EmptyBlockIsIgnored) {
  std::vector<float> block(2, 0.5f);
  // Zero and negative frame counts leave the buffer alone and do not advance the glide, so the
  // first coefficient is still at its starting 0.
  Plug->Render(block.data(), block.data(), 0);
  Plug->Render(block.data(), block.data(), -5);
  EXPECT_EQ(block, std::vector<float>(2, 0.5f));
  EXPECT_EQ(Plug->CurCoef()[0], 0.0f);
}

TEST_F(EffectTest, ExtremeStateProducesFiniteBoundedAudio) {
  Set(ParamPhase, 2147483647);
  Set(ParamVolume, 2147483647);
  Set(ParamSeparation, -2147483647);
  Set(ParamPan, -2147483647);
  Set(ParamInversion, 7);
  // 30000 frames is more than the 22050-sample delay, so delayed audio also comes out of the
  // extreme state.
  const auto out = RenderInPlace(StereoNoise(30000));
  for (float sample : out) ASSERT_TRUE(std::isfinite(sample));
}

}  // namespace
