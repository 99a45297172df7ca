#pragma once
// Block kernels on float32 audio, reached through one process-wide table of function pointers
// (SoundProcs_Table.h), and the coefficient smoothing of the mix.

#include <cstdint>

#include "dsp/SoundProcs_Table.h"

// Turns a coefficient glide into one block's start value and per-frame step: the block's frame k
// uses Start + k × Step, and Current is where the next block starts. The step is limited to
// MaxStep per frame; a glide that would end within 2^−24 of zero lands exactly on zero.
// A block of Length ≤ 0 takes no time: Step is 0 and Current stays where it is.
void RampCoefficient(float& Step, float& Current, float& Start, float Target, float MaxStep,
                     int32_t Length);

// Per-instance audio-rate values.
class TAudioRenderer {
 public:
  explicit TAudioRenderer(int32_t Rate = 44100);
  virtual ~TAudioRenderer() = default;
  // Recomputes every field. A rate ≤ 0 from a confused host is ignored: the values stay usable.
  virtual void SetSampleRate(int32_t Rate);
  double MsToSamples(double Ms) const;

  int32_t SampleRate = 0;
  double InvRate = 0;
  double RateRatio = 0;    // 44100 / rate
  double AngularStep = 0;  // 2π / rate
  float NyquistLimit = 0;  // just below half the rate, in Hz
  float SmoothStep = 0;    // largest coefficient change per frame: 1.0 in 22.7 ms at any rate
  float SmoothStep10 = 0;
  float SmoothStepMax = 0;
  float Decay15ms = 0;  // per-sample factor that falls to 1 % in 15 ms
};
