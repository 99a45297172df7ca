// Float-row kernels with the published IPP meanings.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/native/dsp_ippv2/IppExport_p.h"
#include "platform/native/dsp_ippv2/IppKernelsAbi.h"

namespace {
// Returns 0 only when both pointers are set and Length is at least 1; kernels with a single array
// pass the same pointer twice.
IppStatus Check(const void* A, const void* B, int32_t Length) {
  if (A == nullptr || B == nullptr) return ippStsNullPtrErr;
  return Length < 1 ? ippStsSizeErr : ippStsNoErr;
}

// Src and Dst may be the same array, as in the in-place threshold, because each element is read
// before it is written at the same index.
template <class TOp>
IppStatus Map(const float* Src, float* Dst, int32_t Length, TOp Op) {
  if (IppStatus status = Check(Src, Dst, Length)) return status;
  for (int32_t i = 0; i < Length; ++i) Dst[i] = Op(Src[i]);
  return ippStsNoErr;
}
}  // namespace

IPP_EXPORT IppStatus ippsSqrt_32f_A11(const float* Src, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [](float v) { return std::sqrt(v); });
}
IPP_EXPORT IppStatus ippsSqr_32f(const float* Src, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [](float v) { return v * v; });
}
IPP_EXPORT IppStatus ippsExp_32f_A11(const float* Src, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [](float v) { return std::exp(v); });
}
IPP_EXPORT IppStatus ippsMulC_32f(const float* Src, float Value, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [Value](float v) { return v * Value; });
}
IPP_EXPORT IppStatus ippsAddC_32f(const float* Src, float Value, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [Value](float v) { return v + Value; });
}
// Dst = Value − Src.
IPP_EXPORT IppStatus ippsSubCRev_32f(const float* Src, float Value, float* Dst, int32_t Length) {
  return Map(Src, Dst, Length, [Value](float v) { return Value - v; });
}
// Dst[i] = Offset + Slope × i.
IPP_EXPORT IppStatus ippsVectorSlope_32f(float* Dst, int32_t Length, double Offset, double Slope) {
  if (IppStatus status = Check(Dst, Dst, Length)) return status;
  // Computed in double and rounded to float once per element: Offset 1 and Slope 0.5 give 1, 1.5,
  // 2, 2.5.
  for (int32_t i = 0; i < Length; ++i) Dst[i] = static_cast<float>(Offset + Slope * i);
  return ippStsNoErr;
}
// Values above Level become Level.
IPP_EXPORT IppStatus ippsThreshold_GT_32f_I(float* SrcDst, int32_t Length, float Level) {
  // A NaN compares false and passes through unchanged.
  return Map(SrcDst, SrcDst, Length, [Level](float v) { return v > Level ? Level : v; });
}
// Dst = Src × 2^−ScaleFactor rounded by the mode (financial: halves away from zero), saturated.
IPP_EXPORT IppStatus ippsConvert_32f32s_Sfs(const float* Src, int32_t* Dst, int32_t Length, IppRoundMode Round,
                                            int32_t ScaleFactor) {
  if (IppStatus status = Check(Src, Dst, Length)) return status;
  // Example: ScaleFactor 1 gives scale 0.5, so 5.0 becomes 2.5, which stores 2 under ippRndZero, 2
  // under ippRndNear and 3 under ippRndFinancial. A negative ScaleFactor multiplies instead.
  const double scale = std::ldexp(1.0, -ScaleFactor);
  for (int32_t i = 0; i < Length; ++i) {
    double v = Src[i] * scale;
    // rint rounds like nearbyint (ties to even) but may flag inexactness, which keeps it one
    // instruction instead of a call that saves and restores the floating-point environment.
    v = Round == ippRndZero ? std::trunc(v) : Round == ippRndFinancial ? std::round(v) : std::rint(v);
    // Clamping in double before the cast keeps out-of-range values defined: 3e9 stores 2147483647.
    Dst[i] = static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
  }
  return ippStsNoErr;
}
IPP_EXPORT IppStatus ippsSet_32s(int32_t Value, int32_t* Dst, int32_t Length) {
  if (IppStatus status = Check(Dst, Dst, Length)) return status;
  std::fill_n(Dst, Length, Value);
  return ippStsNoErr;
}
IPP_EXPORT IppStatus ippsCopy_32s(const int32_t* Src, int32_t* Dst, int32_t Length) {
  if (IppStatus status = Check(Src, Dst, Length)) return status;
  // memcpy needs the two ranges not to overlap; ippsMove_8u is the form that allows overlap.
  std::memcpy(Dst, Src, sizeof(int32_t) * static_cast<size_t>(Length));
  return ippStsNoErr;
}
// Overlapping ranges are allowed.
IPP_EXPORT IppStatus ippsMove_8u(const uint8_t* Src, uint8_t* Dst, int32_t Length) {
  if (IppStatus status = Check(Src, Dst, Length)) return status;
  std::memmove(Dst, Src, static_cast<size_t>(Length));
  return ippStsNoErr;
}
