// The end-to-end probe's analysis on signals made here: known mixes at known lags come back.

#include <gtest/gtest.h>

#include <random>

#include "tests/lv2/e2e/MixAnalysis.h"

namespace {

// One known mix: C0 to C3 are the weights EstimateMix should report, and LagLeft and LagRight are
// how many samples each output trails the inputs.
struct TMixCase {
  const char* Name;
  double C0, C1, C2, C3;
  int LagLeft, LagRight;
};

TEST(MixAnalysis, FindsTheMixAndTheLagOfEachChannel) {
  const TMixCase cases[] = {
      {"untouched, through a host's latency", 1, 1, 0, 0, 512, 512},
      {"louder", 1.178, 1.178, 0, 0, 256, 256},
      {"right inverted and late", 1.178, -1.178, 0, 0, 300, 317},
      {"merged halfway", 0.75, 0.75, 0.25, 0.25, 0, 0},
  };
  constexpr size_t Frames = 12000;
  // A MaxLag of 600 is above every case's lag (at most 512), so BestFit's search covers all of
  // them. FitAt then reads frames 600 to 11999, where every output sample is a full mix because
  // 600 is past each lag.
  constexpr int MaxLag = 600;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  std::vector<float> left(Frames), right(Frames);
  // Both channels are drawn in turn from one seeded generator, so they are uncorrelated white
  // noise. BestFit relies on that to find one clear correlation peak.
  for (size_t n = 0; n < Frames; ++n) {
    left[n] = noise(random);
    right[n] = noise(random);
  }
  for (const TMixCase& mix : cases) {
    SCOPED_TRACE(mix.Name);
    std::vector<float> outLeft(Frames), outRight(Frames);
    for (size_t n = 0; n < Frames; ++n) {
      // Outputs before the lag keep the vector's zero, but the fit starts at MaxLag and never
      // reads them.
      if (n >= size_t(mix.LagLeft))
        outLeft[n] = float(mix.C0 * left[n - mix.LagLeft] + mix.C2 * right[n - mix.LagLeft]);
      if (n >= size_t(mix.LagRight))
        outRight[n] = float(mix.C3 * left[n - mix.LagRight] + mix.C1 * right[n - mix.LagRight]);
    }
    const TMixEstimate found = EstimateMix(left, right, outLeft, outRight, MaxLag);
    EXPECT_NEAR(found.C0, mix.C0, 1e-4);
    EXPECT_NEAR(found.C1, mix.C1, 1e-4);
    EXPECT_NEAR(found.C2, mix.C2, 1e-4);
    EXPECT_NEAR(found.C3, mix.C3, 1e-4);
    EXPECT_EQ(found.Lag[0], mix.LagLeft);
    EXPECT_EQ(found.Lag[1], mix.LagRight);
    // In "right inverted and late" this is 317 − 300 = 17.
    EXPECT_EQ(found.RightLagsLeft(), mix.LagRight - mix.LagLeft);
    // The outputs are exact mixes up to float rounding, so almost nothing is left unexplained.
    EXPECT_LT(found.Residual[0] + found.Residual[1], 1e-6);
  }
}

}  // namespace
