#include "tests/lv2/e2e/MixAnalysis.h"

#include <algorithm>
#include <cmath>

namespace {

struct TChannelFit {
  double FromLeft = 0, FromRight = 0, Residual = 1;
  int Lag = 0;
};

// Least squares of Out[n] on Left[n - Lag] and Right[n - Lag] over n in [First, size).
TChannelFit FitAt(const std::vector<float>& Left, const std::vector<float>& Right, const std::vector<float>& Out,
                  int Lag, size_t First) {
  double ll = 0, rr = 0, lr = 0, ol = 0, orr = 0, oo = 0;
  for (size_t n = First; n < Out.size(); ++n) {
    const double l = Left[n - size_t(Lag)], r = Right[n - size_t(Lag)], o = Out[n];
    ll += l * l;
    rr += r * r;
    lr += l * r;
    ol += o * l;
    orr += o * r;
    oo += o * o;
  }
  TChannelFit fit;
  fit.Lag = Lag;
  const double determinant = ll * rr - lr * lr;
  if (determinant <= 0) return fit;
  fit.FromLeft = (ol * rr - orr * lr) / determinant;
  fit.FromRight = (orr * ll - ol * lr) / determinant;
  // What the fit explains, taken from the output's power.
  const double explained = fit.FromLeft * ol + fit.FromRight * orr;
  fit.Residual = oo > 0 ? std::max(0.0, oo - explained) / oo : 0;
  return fit;
}

TChannelFit BestFit(const std::vector<float>& Left, const std::vector<float>& Right, const std::vector<float>& Out,
                    int MaxLag) {
  const size_t first = size_t(MaxLag);
  // The noise is white: the output follows the inputs at one lag only, where their correlation
  // peaks; the fit is made there.
  int best = 0;
  double strongest = -1;
  for (int lag = 0; lag <= MaxLag; ++lag) {
    double withLeft = 0, withRight = 0;
    for (size_t n = first; n < Out.size(); ++n) {
      withLeft += double(Out[n]) * Left[n - size_t(lag)];
      withRight += double(Out[n]) * Right[n - size_t(lag)];
    }
    const double strength = withLeft * withLeft + withRight * withRight;
    if (strength > strongest) {
      strongest = strength;
      best = lag;
    }
  }
  return FitAt(Left, Right, Out, best, first);
}

}  // namespace

TMixEstimate EstimateMix(const std::vector<float>& InLeft, const std::vector<float>& InRight,
                         const std::vector<float>& OutLeft, const std::vector<float>& OutRight, int MaxLag) {
  const TChannelFit left = BestFit(InLeft, InRight, OutLeft, MaxLag);
  const TChannelFit right = BestFit(InLeft, InRight, OutRight, MaxLag);
  TMixEstimate estimate;
  estimate.C0 = left.FromLeft;
  estimate.C2 = left.FromRight;
  estimate.C3 = right.FromLeft;
  estimate.C1 = right.FromRight;
  estimate.Lag = {left.Lag, right.Lag};
  estimate.Residual = {left.Residual, right.Residual};
  return estimate;
}
