#pragma once
// What a stereo effect did to two uncorrelated noise inputs: for each output channel, the lag at
// which it follows the inputs best, and the least-squares weights of both inputs at that lag.
//   left out  = C0 * left in + C2 * right in, Lag[0] samples late
//   right out = C3 * left in + C1 * right in, Lag[1] samples late

#include <array>
#include <cstddef>
#include <vector>

struct TMixEstimate {
  double C0 = 0, C1 = 0, C2 = 0, C3 = 0;
  std::array<int, 2> Lag{};  // per output channel
  std::array<double, 2> Residual{};  // the part of each output the fit leaves, as a fraction of its power
  int RightLagsLeft() const { return Lag[1] - Lag[0]; }
};

// InLeft/InRight: what was sent; OutLeft/OutRight: what came back, over the same frames. Lags are
// searched from 0 to MaxLag; the fit uses the frames from MaxLag on.
TMixEstimate EstimateMix(const std::vector<float>& InLeft, const std::vector<float>& InRight,
                         const std::vector<float>& OutLeft, const std::vector<float>& OutRight, int MaxLag);
