// Coefficient smoothing: a change of a mix coefficient glides at a limited slope, block by block.
#include <bit>
#include <cmath>

#include "dsp/SoundProcs.h"

namespace {

// |Current| below 2^−24 after a limited glide counts as having reached zero. Compared on bit
// patterns: for non-negative floats the order of the patterns is the order of the values.
constexpr uint32_t LandingBits = 0x33800000;  // 2^−24 = 5.9604645e-08

}  // namespace

void RampCoefficient(float& Step, float& Current, float& Start, float Target, float MaxStep,
                     int32_t Length) {
  Start = Current;
  Step = Target - Start;
  // Only +0.0 means "already there": a −0.0 difference still moves Current to Target.
  if (std::bit_cast<uint32_t>(Step) == 0) return;
  if (Length <= 0) {
    Step = 0.0f;
    return;
  }
  const auto Frames = static_cast<float>(Length);
  Current = Target;
  Step = Step / Frames;
  if (std::fabs(Step) <= MaxStep) return;
  Step = std::copysign(MaxStep, Step);
  Current = Start + Step * Frames;
  if (std::bit_cast<uint32_t>(std::fabs(Current)) < LandingBits) {
    Current = 0.0f;
    Step = -Start / Frames;
  }
}
