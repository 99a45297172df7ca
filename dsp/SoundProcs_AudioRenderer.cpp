// Values derived from the sample rate, recomputed whenever the host reports a new rate.
#include <cmath>
#include <numbers>

#include "dsp/SoundProcs.h"

TAudioRenderer::TAudioRenderer(int32_t Rate) {
  // 44100 Hz first, so that even a nonsensical rate leaves usable values behind.
  SetSampleRate(44100);
  SetSampleRate(Rate);
}

void TAudioRenderer::SetSampleRate(int32_t Rate) {
  if (Rate <= 0) return;
  const double Hz = Rate;
  SampleRate = Rate;
  InvRate = 1.0 / Hz;
  RateRatio = 44100.0 / Hz;
  AngularStep = 2.0 * std::numbers::pi / Hz;
  NyquistLimit = static_cast<float>(Hz * 0.4999);
  // 0.001 per frame at 44100 Hz: a full-scale change takes 1000 frames, 22.7 ms at every rate.
  SmoothStep = static_cast<float>(RateRatio * 0.001);
  SmoothStep10 = SmoothStep * 10.0f;
  SmoothStepMax = SmoothStep * 32768.0f;
  const double Samples15ms = 0.015 * Hz;
  Decay15ms = static_cast<float>(std::exp(std::log(0.01) / Samples15ms));
}

double TAudioRenderer::MsToSamples(double Ms) const { return Ms * 0.001 * SampleRate; }
