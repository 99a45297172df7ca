// Gains, accumulation and per-sample gains: every kernel here scales a block by a gain that is
// constant, ramped or read from a gain block, and either writes or adds the product.
#include "dsp/SoundProcs_p.h"

namespace SoundProcsKernels {
namespace {

// Because the choice is made with if constexpr, write versus add costs no per-sample branch.
// TStore::Add accumulates; any other value overwrites.
template <TStore Store>
void Put(float& Target, float Value) {
  if constexpr (Store == TStore::Add) {
    Target += Value;
  } else {
    Target = Value;
  }
}

// Mono: value k × GainOf(k).
template <TStore Store, class TGainOf>
void ScaleMono(const float* Source, float* Dest, uint32_t Length, TGainOf GainOf) {
  // Each step reads only index k before writing index k, so Source and Dest may be the same
  // buffer.
  for (uint32_t k = 0; k < Length; ++k) Put<Store>(Dest[k], Source[k] * GainOf(k));
}

// Stereo: frame k × (LeftGainOf(k), RightGainOf(k)).
template <TStore Store, class TLeftGainOf, class TRightGainOf>
void ScaleStereo(const float* Source, float* Dest, uint32_t Length, TLeftGainOf LeftGainOf,
                 TRightGainOf RightGainOf) {
  // Length counts frames: both buffers are interleaved and hold 2 × Length floats.
  for (uint32_t k = 0; k < Length; ++k) {
    Put<Store>(Dest[2 * k], Source[2 * k] * LeftGainOf(k));
    Put<Store>(Dest[2 * k + 1], Source[2 * k + 1] * RightGainOf(k));
  }
}

// The frame index is ignored, so every frame gets the same gain.
auto Constant(float Gain) {
  return [Gain](uint32_t) { return Gain; };
}
auto Ramp(float Start, float Step) {
  return [Start, Step](uint32_t k) { return RampAt(Start, Step, k); };
}
// Gains must hold at least Length values, one per frame.
auto FromBlock(const float* Gains) {
  return [Gains](uint32_t k) { return Gains[k]; };
}

}  // namespace

void StereoGain(const float* Source, float* Dest, uint32_t Length, float Gain) {
  ScaleStereo<TStore::Write>(Source, Dest, Length, Constant(Gain), Constant(Gain));
}

void StereoGainLR(const float* Source, float* Dest, uint32_t Length, float LeftGain,
                  float RightGain) {
  ScaleStereo<TStore::Write>(Source, Dest, Length, Constant(LeftGain), Constant(RightGain));
}

void StereoGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step) {
  // Both channels get identical ramps built from the same Start and Step.
  ScaleStereo<TStore::Write>(Source, Dest, Length, Ramp(Start, Step), Ramp(Start, Step));
}

void StereoGainRampLR(const float* Source, float* Dest, uint32_t Length,
                      const TStereoGainRamp* Gains) {
  // Index 0 is the left channel's ramp and index 1 the right's.
  ScaleStereo<TStore::Write>(Source, Dest, Length, Ramp(Gains->Start[0], Gains->Step[0]),
                             Ramp(Gains->Start[1], Gains->Step[1]));
}

void MonoGain(const float* Source, float* Dest, uint32_t Length, float Gain) {
  ScaleMono<TStore::Write>(Source, Dest, Length, Constant(Gain));
}

void MonoGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step) {
  ScaleMono<TStore::Write>(Source, Dest, Length, Ramp(Start, Step));
}

void MonoAddGain(const float* Source, float* Dest, uint32_t Length, float Gain) {
  ScaleMono<TStore::Add>(Source, Dest, Length, Constant(Gain));
}

void MonoAddGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step) {
  ScaleMono<TStore::Add>(Source, Dest, Length, Ramp(Start, Step));
}

void StereoAddGain(const float* Source, float* Dest, uint32_t Length, float Gain) {
  ScaleStereo<TStore::Add>(Source, Dest, Length, Constant(Gain), Constant(Gain));
}

void StereoAddGainRamp(const float* Source, float* Dest, uint32_t Length, float Start, float Step) {
  ScaleStereo<TStore::Add>(Source, Dest, Length, Ramp(Start, Step), Ramp(Start, Step));
}

// The loop runs over 2 × Length floats because Length counts stereo frames.
void StereoAdd(const float* Source, float* Dest, uint32_t Length) {
  for (uint32_t i = 0; i < 2 * Length; ++i) Dest[i] += Source[i];
}

// Source holds Length mono samples and Dest 2 × Length interleaved ones. Each sample is added at
// full level to both channels.
void MonoAddToStereo(const float* Source, float* Dest, uint32_t Length) {
  for (uint32_t k = 0; k < Length; ++k) {
    Dest[2 * k] += Source[k];
    Dest[2 * k + 1] += Source[k];
  }
}

// Each output pair reads only the same pair's inputs, so Dest may be the same buffer as Source or
// Other.
void StereoGainLRPlus(const float* Source, const float* Other, float* Dest, uint32_t Length,
                      float LeftGain, float RightGain) {
  for (uint32_t k = 0; k < Length; ++k) {
    Dest[2 * k] = Source[2 * k] * LeftGain + Other[2 * k];
    Dest[2 * k + 1] = Source[2 * k + 1] * RightGain + Other[2 * k + 1];
  }
}

void MonoGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length) {
  ScaleMono<TStore::Write>(Source, Dest, Length, FromBlock(Gains));
}

void StereoGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length) {
  // One gain per frame is shared by both channels, so Gains holds Length values, not 2 × Length.
  ScaleStereo<TStore::Write>(Source, Dest, Length, FromBlock(Gains), FromBlock(Gains));
}

void MonoAddGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length) {
  ScaleMono<TStore::Add>(Source, Dest, Length, FromBlock(Gains));
}

void StereoAddGainBlock(const float* Source, const float* Gains, float* Dest, uint32_t Length) {
  ScaleStereo<TStore::Add>(Source, Dest, Length, FromBlock(Gains), FromBlock(Gains));
}

}  // namespace SoundProcsKernels
