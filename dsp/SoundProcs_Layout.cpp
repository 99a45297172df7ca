// Channel layout: stereo to mono and back, and the ×2 / ÷2 frame-rate changes.
#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {

void StereoToMonoSum(const float* Source, float* Dest, uint32_t Length) {
  for (uint32_t k = 0; k < Length; ++k) Dest[k] = Source[2 * k] + Source[2 * k + 1];
}

void StereoToMonoSumGain(const float* Source, float* Dest, uint32_t Length, float Gain) {
  for (uint32_t k = 0; k < Length; ++k) Dest[k] = (Source[2 * k] + Source[2 * k + 1]) * Gain;
}

void StereoToMonoAverage(const float* Source, float* Dest, uint32_t Length) {
  StereoToMonoSumGain(Source, Dest, Length, 0.5f);
}

// Walks backwards so that Dest may start where the mono Source starts.
void MonoToStereo(const float* Source, float* Dest, uint32_t Length) {
  for (uint32_t k = Length; k-- > 0;) {
    const float Value = Source[k];
    Dest[2 * k] = Value;
    Dest[2 * k + 1] = Value;
  }
}

// Dest holds 2 × Length frames. Walks backwards so that the block may be converted in place.
void StereoUpsample2(const float* Source, float* Dest, uint32_t Length) {
  for (uint32_t k = Length; k-- > 0;) {
    const float Left = Source[2 * k];
    const float Right = Source[2 * k + 1];
    Dest[4 * k] = Left;
    Dest[4 * k + 1] = Right;
    Dest[4 * k + 2] = Left;
    Dest[4 * k + 3] = Right;
  }
}

// Source holds 2 × Length frames; frame k of Dest is the mean of frames 2k and 2k + 1.
// Walks forwards so that the block may be converted in place.
template <class TSample>
void Downsample2(const TSample* Source, TSample* Dest, uint32_t Length) {
  for (uint32_t k = 0; k < Length; ++k) {
    const TSample Left = (Source[4 * k] + Source[4 * k + 2]) * TSample(0.5);
    const TSample Right = (Source[4 * k + 1] + Source[4 * k + 3]) * TSample(0.5);
    Dest[2 * k] = Left;
    Dest[2 * k + 1] = Right;
  }
}

void StereoDownsample2(const float* Source, float* Dest, uint32_t Length) {
  Downsample2(Source, Dest, Length);
}

void StereoDownsample2F64(const double* Source, double* Dest, uint32_t Length) {
  Downsample2(Source, Dest, Length);
}

}  // namespace SoundProcsKernels
