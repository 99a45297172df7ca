// Shaping: the soft limiter, the table waveshapers, the maximum and the float64 zero guard.
#include <algorithm>
#include <cmath>

#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

// The input clamped to −1 … 1 and mapped to a position 0 … Length − 1 in the table. The clamp is
// written so that NaN lands on entry 0 instead of an invalid index.
float TablePosition(float Input, uint32_t Length) {
  const float Clamped = Input > 1.0f ? 1.0f : (Input > -1.0f ? Input : -1.0f);
  return (Clamped + 1.0f) * 0.5f * static_cast<float>(Length - 1);
}

constexpr float Int16Unit = 1.0f / 32768.0f;

}  // namespace

// Above the threshold T the excess e = |x| − T is squeezed into the headroom h = 1 − T as
// h × (1 − e^(−e / h)): slope 1 at the threshold, so the knee has no corner, and the output
// approaches ±1 but never passes it. T = 1 is a hard clip at ±1.
void SoftLimit(const float* Source, float* Dest, uint32_t Length, float Threshold) {
  const float Knee = std::clamp(Threshold, 0.0f, 1.0f);
  const float Headroom = 1.0f - Knee;
  for (uint32_t i = 0; i < Length; ++i) {
    const float Value = Source[i];
    const float Excess = std::fabs(Value) - Knee;
    if (Excess <= 0) {
      Dest[i] = Value;
      continue;
    }
    const float Limited = Knee + Headroom * (1.0f - std::exp(-Excess / Headroom));
    Dest[i] = std::copysign(Limited, Value);
  }
}

void WaveShape(const float* Source, float* Dest, uint32_t Length, const TWaveShaper* Shaper) {
  for (uint32_t i = 0; i < Length; ++i) {
    const float Value = Source[i];
    const auto Entry = static_cast<uint32_t>(std::nearbyint(TablePosition(Value, Shaper->Length)));
    Dest[i] = Shaper->Dry * Value + Shaper->Wet * (Shaper->Table[Entry] * Int16Unit);
  }
}

void WaveShapeLinear(const float* Source, float* Dest, uint32_t Length, const TWaveShaper* Shaper) {
  const uint32_t LastLower = Shaper->Length - 2;  // the lower entry of the last pair
  for (uint32_t i = 0; i < Length; ++i) {
    const float Value = Source[i];
    const float Position = TablePosition(Value, Shaper->Length);
    const uint32_t Lower = std::min(static_cast<uint32_t>(Position), LastLower);
    const float Fraction = Position - static_cast<float>(Lower);
    const float Below = Shaper->Table[Lower];
    const float Above = Shaper->Table[Lower + 1];
    const float Shaped = (Below + Fraction * (Above - Below)) * Int16Unit;
    Dest[i] = Shaper->Dry * Value + Shaper->Wet * Shaped;
  }
}

void Max(const float* First, const float* Second, float* Dest, uint32_t Length) {
  for (uint32_t i = 0; i < Length; ++i) Dest[i] = std::max(First[i], Second[i]);
}

void ZeroBelow(double* Values, uint32_t Count, double Threshold) {
  for (uint32_t i = 0; i < Count; ++i) {
    if (std::fabs(Values[i]) < Threshold) Values[i] = 0.0;
  }
}

}  // namespace SoundProcsKernels
