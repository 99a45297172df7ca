// Conversions between float and integer samples. Float to integer rounds to nearest with ties to
// even and saturates, so a loud block clips instead of wrapping around; NaN becomes 0.
#include <cmath>
#include <limits>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

// Bounds compare in TFloat, where the lowest integer and the power of two just above the highest
// integer are both exact.
template <class TInteger, class TFloat>
TInteger RoundSaturated(TFloat Value) {
  constexpr TFloat Lowest = static_cast<TFloat>(std::numeric_limits<TInteger>::min());
  constexpr TFloat AboveHighest = -Lowest;
  const TFloat Rounded = std::nearbyint(Value);
  if (Rounded >= AboveHighest) return std::numeric_limits<TInteger>::max();
  if (Rounded <= Lowest) return std::numeric_limits<TInteger>::min();
  if (std::isnan(Rounded)) return 0;
  return static_cast<TInteger>(Rounded);
}

}  // namespace

void FloatToInt16(const float* Source, int16_t* Dest, uint32_t Length, float Scale) {
  for (uint32_t i = 0; i < Length; ++i) Dest[i] = RoundSaturated<int16_t>(Source[i] * Scale);
}

void Int16ToFloat(const int16_t* Source, float* Dest, uint32_t Length, float Scale) {
  for (uint32_t i = 0; i < Length; ++i) Dest[i] = static_cast<float>(Source[i]) * Scale;
}

void Int16StereoToPlanes(const int16_t* Source, float* Left, float* Right, uint32_t Length,
                         float Scale) {
  for (uint32_t k = 0; k < Length; ++k) {
    Left[k] = static_cast<float>(Source[2 * k]) * Scale;
    Right[k] = static_cast<float>(Source[2 * k + 1]) * Scale;
  }
}

void PlanesToInt16Stereo(const float* Left, const float* Right, int16_t* Dest, uint32_t Length,
                         float Scale) {
  for (uint32_t k = 0; k < Length; ++k) {
    Dest[2 * k] = RoundSaturated<int16_t>(Left[k] * Scale);
    Dest[2 * k + 1] = RoundSaturated<int16_t>(Right[k] * Scale);
  }
}

void DoubleToInt64(const double* Source, int64_t* Dest, uint32_t Length, double Scale) {
  for (uint32_t i = 0; i < Length; ++i) Dest[i] = RoundSaturated<int64_t>(Source[i] * Scale);
}

}  // namespace SoundProcsKernels
