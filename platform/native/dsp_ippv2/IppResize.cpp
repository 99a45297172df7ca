// ippiResizeSqrPixel: resampling of 8-bit images by separable filters. Destination pixel x maps
// to source position (x + 0.5 − XShift) / XFactor − 0.5 between pixel centres; source pixels
// outside the source ROI repeat its edge.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/native/dsp_ippv2/IppExport_p.h"
#include "platform/native/dsp_ippv2/IppKernelsAbi.h"

namespace {

// Filter taps along one axis, stored flat: destination i reads source indices First[i] … First[i]
// + Count[i] − 1, with weight k at Weights[i × MaxTaps + k]. Slots past Count stay zero.
struct TTaps {
  std::vector<int32_t> First;  // first source index per destination index
  std::vector<int32_t> Count;  // number of taps
  std::vector<float> Weights;  // Count weights per destination, MaxTaps apart
  int32_t MaxTaps = 0;
};

double Sinc(double X) {
  if (std::fabs(X) < 1e-9) return 1.0;
  double p = std::numbers::pi * X;
  return std::sin(p) / p;
}

// Returns the weight for a distance X in source pixels; the kernels are symmetric, so only |X|
// matters. Linear and Catmull-Rom are 1 at 0 and 0 at every other integer, and any other value
// gets the three-lobe windowed sinc. Cubic and Lanczos go negative away from the centre, so sums
// can leave 0…255.
double Kernel(int32_t Interpolation, double X) {
  X = std::fabs(X);
  switch (Interpolation) {
    case IPPI_INTER_LINEAR:
      return X < 1 ? 1 - X : 0;
    case IPPI_INTER_CUBIC:  // Catmull-Rom
      if (X < 1) return 1.5 * X * X * X - 2.5 * X * X + 1;
      if (X < 2) return -0.5 * X * X * X + 2.5 * X * X - 4 * X + 2;
      return 0;
    default:
      return X < 3 ? Sinc(X) * Sinc(X / 3) : 0;  // Lanczos, three lobes
  }
}

// Half-width of each kernel in source pixels; beyond it, Kernel returns 0.
double Support(int32_t Interpolation) {
  switch (Interpolation) {
    case IPPI_INTER_LINEAR:
      return 1;
    case IPPI_INTER_CUBIC:
      return 2;
    default:
      return 3;
  }
}

// Source taps and weights for destination pixels DstStart … DstStart + DstLength − 1 (indices
// outside the source are clamped by the caller).
TTaps MakeTaps(int32_t DstStart, int32_t DstLength, double Factor, double Shift, int32_t Interpolation) {
  TTaps taps;
  const bool super = Interpolation == IPPI_INTER_SUPER;
  // Supersampling averages the source pixels under the destination pixel's footprint, which is
  // 1/Factor wide. Its reach therefore grows as the image shrinks: Factor 0.5 gives support 2.
  const double support = super ? 0.5 / Factor + 1 : Support(Interpolation);
  // Two slots per unit of support plus two more, so the window starting at first covers the whole
  // support whatever the fraction of centre: support 1 gives 4 slots, support 2 gives 6.
  taps.MaxTaps = static_cast<int32_t>(std::ceil(support * 2)) + 2;
  taps.First.resize(DstLength);
  taps.Count.resize(DstLength);
  taps.Weights.assign(static_cast<size_t>(DstLength) * taps.MaxTaps, 0.0f);
  std::vector<double> raw(taps.MaxTaps);
  for (int32_t i = 0; i < DstLength; ++i) {
    const int32_t x = DstStart + i;
    const double centre = (x + 0.5 - Shift) / Factor - 0.5;
    // first is the lowest integer above centre − support. Example, linear with Factor 2, Shift 0
    // and x = 3: centre = 3.5 / 2 − 0.5 = 1.25 and first = floor(0.25) + 1 = 1. Source 1 gets
    // weight 0.75, source 2 gets 0.25, and the rest get 0.
    const int32_t first = static_cast<int32_t>(std::floor(centre - support)) + 1;
    double total = 0;
    int32_t count = 0;
    for (int32_t k = 0; k < taps.MaxTaps; ++k) {
      const int32_t s = first + k;
      double w;
      if (super) {  // overlap of source pixel [s − 0.5, s + 0.5] with the destination footprint
        // Example, Factor 0.5 and x = 0: centre is 0.5, the footprint is [−0.5, 1.5] and first is
        // −1. Sources −1, 0 and 1 get 0, 1 and 1, so Count is 3 and the normalised weights are 0,
        // 0.5 and 0.5.
        const double lo = centre - 0.5 / Factor, hi = centre + 0.5 / Factor;
        w = std::max(0.0, std::min(hi, s + 0.5) - std::max(lo, s - 0.5));
      } else {
        w = Kernel(Interpolation, s - centre);
      }
      raw[k] = w;
      total += w;
      // Count ends at the last nonzero weight, and leading zeros are kept, so slot k always means
      // source first + k.
      if (w != 0) count = k + 1;
    }
    taps.First[i] = first;
    taps.Count[i] = count;
    // Dividing by the sum makes each destination's weights add up to 1, so flat areas keep their
    // value; a zero sum leaves every weight 0.
    for (int32_t k = 0; k < count; ++k)
      taps.Weights[static_cast<size_t>(i) * taps.MaxTaps + k] = static_cast<float>(total != 0 ? raw[k] / total : 0);
  }
  return taps;
}

template <int Channels>
IppStatus Resize(const uint8_t* Src, IppiSize SrcSize, int32_t SrcStep, IppiRect SrcRoi, uint8_t* Dst, int32_t DstStep,
                 IppiRect DstRoi, double XFactor, double YFactor, double XShift, double YShift, int32_t Interpolation) {
  if (Src == nullptr || Dst == nullptr) return ippStsNullPtrErr;
  if (SrcSize.width < 1 || SrcSize.height < 1 || DstRoi.width < 1 || DstRoi.height < 1) return ippStsSizeErr;
  // Written as !(Factor > 0) so that NaN factors are rejected too.
  if (!(XFactor > 0) || !(YFactor > 0)) return ippStsResizeFactorErr;
  if (Interpolation != IPPI_INTER_NN && Interpolation != IPPI_INTER_LINEAR && Interpolation != IPPI_INTER_CUBIC &&
      Interpolation != IPPI_INTER_SUPER && Interpolation != IPPI_INTER_LANCZOS)
    return ippStsInterpolationErr;
  // The ROI is limited to the image.
  const int32_t x0 = std::clamp(SrcRoi.x, 0, SrcSize.width - 1), y0 = std::clamp(SrcRoi.y, 0, SrcSize.height - 1);
  // x1 is at least x0 + 1. Example: image width 10 with SrcRoi.x −5 and width 3 gives x0 = 0 and
  // x1 = 1.
  const int32_t x1 = std::clamp(SrcRoi.x + SrcRoi.width, x0 + 1, SrcSize.width);
  const int32_t y1 = std::clamp(SrcRoi.y + SrcRoi.height, y0 + 1, SrcSize.height);
  // Clamping each coordinate into the ROI makes taps outside it repeat the edge pixel, so the tap
  // tables need no bounds checks of their own.
  auto pixel = [&](int32_t X, int32_t Y) {
    return Src + static_cast<std::ptrdiff_t>(SrcStep) * std::clamp(Y, y0, y1 - 1) +
           std::clamp(X, x0, x1 - 1) * Channels;
  };
  if (Interpolation == IPPI_INTER_NN) {
    for (int32_t y = 0; y < DstRoi.height; ++y) {
      // Picks the source pixel whose centre lies nearest: Factor 2 and x = 3 give floor(1.75) = 1.
      const int32_t sy = static_cast<int32_t>(std::floor((DstRoi.y + y + 0.5 - YShift) / YFactor));
      uint8_t* d = Dst + static_cast<std::ptrdiff_t>(DstStep) * y;
      for (int32_t x = 0; x < DstRoi.width; ++x) {
        const int32_t sx = static_cast<int32_t>(std::floor((DstRoi.x + x + 0.5 - XShift) / XFactor));
        std::copy_n(pixel(sx, sy), Channels, d + x * Channels);
      }
    }
    return ippStsNoErr;
  }
  const TTaps columns = MakeTaps(DstRoi.x, DstRoi.width, XFactor, XShift, Interpolation);
  const TTaps rows = MakeTaps(DstRoi.y, DstRoi.height, YFactor, YShift, Interpolation);
  // Horizontal pass into float rows for every source row needed, then the vertical pass.
  const int32_t rowFirst = rows.First.front(), rowLast = rows.First.back() + rows.MaxTaps;
  const int32_t rowCount = rowLast - rowFirst;
  std::vector<float> horizontal(static_cast<size_t>(rowCount) * DstRoi.width * Channels);
  for (int32_t r = 0; r < rowCount; ++r) {
    float* out = &horizontal[static_cast<size_t>(r) * DstRoi.width * Channels];
    for (int32_t x = 0; x < DstRoi.width; ++x) {
      // Horizontal results stay as unrounded, unclamped floats, so each channel is rounded only
      // once, in the vertical pass.
      float sum[Channels] = {};
      const float* w = &columns.Weights[static_cast<size_t>(x) * columns.MaxTaps];
      for (int32_t k = 0; k < columns.Count[x]; ++k) {
        const uint8_t* p = pixel(columns.First[x] + k, rowFirst + r);
        for (int c = 0; c < Channels; ++c) sum[c] += w[k] * p[c];
      }
      for (int c = 0; c < Channels; ++c) out[x * Channels + c] = sum[c];
    }
  }
  for (int32_t y = 0; y < DstRoi.height; ++y) {
    uint8_t* d = Dst + static_cast<std::ptrdiff_t>(DstStep) * y;
    const float* w = &rows.Weights[static_cast<size_t>(y) * rows.MaxTaps];
    for (int32_t i = 0; i < DstRoi.width * Channels; ++i) {
      float sum = 0;
      for (int32_t k = 0; k < rows.Count[y]; ++k)
        sum += w[k] * horizontal[static_cast<size_t>(rows.First[y] + k - rowFirst) * DstRoi.width * Channels + i];
      // Cubic and Lanczos can overshoot below 0 or above 255 near edges, so the result is clamped
      // after rounding to nearest.
      d[i] = static_cast<uint8_t>(std::clamp(std::nearbyint(sum), 0.0f, 255.0f));
    }
  }
  return ippStsNoErr;
}

}  // namespace

// The kernels allocate what they need themselves, so no work buffer is asked for.
IPP_EXPORT IppStatus ippiResizeGetBufSize(IppiRect, IppiRect, int32_t Channels, int32_t, int32_t* BufferSize) {
  if (BufferSize == nullptr) return ippStsNullPtrErr;
  // Resize kernels are exported only for 1, 3 and 4 channels. The size returned is 1, and the
  // resize ignores its buffer argument.
  if (Channels != 1 && Channels != 3 && Channels != 4) return ippStsBadArgErr;
  *BufferSize = 1;
  return ippStsNoErr;
}

// Generates one exported entry per channel count; the trailing buffer pointer is accepted to match
// the signature and then dropped.
#define STERVANE_RESIZE(Suffix, Channels)                                                                              \
  IPP_EXPORT IppStatus ippiResizeSqrPixel_8u_##Suffix(const uint8_t* Src, IppiSize SrcSize, int32_t SrcStep,           \
                                                      IppiRect SrcRoi, uint8_t* Dst, int32_t DstStep, IppiRect DstRoi, \
                                                      double XFactor, double YFactor, double XShift, double YShift,    \
                                                      int32_t Interpolation, uint8_t*) {                               \
    return Resize<Channels>(Src, SrcSize, SrcStep, SrcRoi, Dst, DstStep, DstRoi, XFactor, YFactor, XShift, YShift,     \
                            Interpolation);                                                                            \
  }
STERVANE_RESIZE(C1R, 1)
STERVANE_RESIZE(C3R, 3)
STERVANE_RESIZE(C4R, 4)
#undef STERVANE_RESIZE
