// Pan laws. Both turn (Pan, Gain) into a left and a right gain once per block; the mono forms
// place a mono block in a stereo Dest, the stereo forms scale each channel of a stereo block.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

struct TPanGains {
  float Left;
  float Right;
};

// θ = (Pan + 1) × π/4 runs from 0 (left) to π/2 (right); cos² + sin² = 1 keeps the power.
TPanGains ConstantPower(float Pan, float Gain) {
  const float Angle = (std::clamp(Pan, -1.0f, 1.0f) + 1.0f) * (std::numbers::pi_v<float> / 4);
  return {Gain * std::cos(Angle), Gain * std::sin(Angle)};
}

// The side the pan points to keeps the full gain; the other fades linearly to silence.
TPanGains Balance(float Pan, float Gain) {
  const float Clamped = std::clamp(Pan, -1.0f, 1.0f);
  const float Quieter = Gain * (1.0f - std::fabs(Clamped));
  return Clamped > 0 ? TPanGains{Quieter, Gain} : TPanGains{Gain, Quieter};
}

void PlaceMono(const float* Source, float* Dest, uint32_t Length, TPanGains Gains) {
  for (uint32_t k = 0; k < Length; ++k) {
    const float Value = Source[k];
    Dest[2 * k] = Value * Gains.Left;
    Dest[2 * k + 1] = Value * Gains.Right;
  }
}

}  // namespace

void PanConstantPowerMono(const float* Source, float* Dest, uint32_t Length, float Pan,
                          float Gain) {
  PlaceMono(Source, Dest, Length, ConstantPower(Pan, Gain));
}

void PanConstantPowerStereo(const float* Source, float* Dest, uint32_t Length, float Pan,
                            float Gain) {
  const TPanGains Gains = ConstantPower(Pan, Gain);
  StereoGainLR(Source, Dest, Length, Gains.Left, Gains.Right);
}

void PanBalanceMono(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain) {
  PlaceMono(Source, Dest, Length, Balance(Pan, Gain));
}

void PanBalanceStereo(const float* Source, float* Dest, uint32_t Length, float Pan, float Gain) {
  const TPanGains Gains = Balance(Pan, Gain);
  StereoGainLR(Source, Dest, Length, Gains.Left, Gains.Right);
}

}  // namespace SoundProcsKernels
