/*
 * Implements the stereo-image effect: parameter values arrive through ParamOp from the host or
 * editor, are stored as raw positions and derived into a gain, a pan, a separation and a delay
 * length, and each set bumps a change count. Render, on the audio thread, recomputes the four mix
 * coefficients when that count has moved, ramps the current coefficients toward them, mixes, and
 * swaps one channel through the delay line before or after the mix. Delay length and mode changes
 * take the processing lock, and the line's memory is reserved for the longest delay whenever the
 * rate changes.
 */
#include "plugin/TestPlug.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "controls/CommonQuickControls_Selector.h"
#include "editor/SynthForm.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Utf.h"

namespace {

constexpr TPlugDescriptor Descriptor = {1, "Pelto Stervane", "Stervane", 0x400000, ParamCount, {}};

// The rate factor before the host reports a rate: 44100 / 100000.
constexpr float DefaultRateFactor = 0.441f;
static_assert(std::bit_cast<uint32_t>(DefaultRateFactor) == 0x3ee1cac1);

constexpr std::memory_order Relaxed = std::memory_order_relaxed;

// Volume position → linear gain: 0 at 0, 1 at 256, about 1.90 at 320.
float VolumeGain(int32_t Value) {
  float f = static_cast<float>(Value) / 256.0f;
  // At unity the curve gives (11 − 1) × 0.1 = 1 only up to rounding; returning f keeps the unity
  // position at exactly 1.
  if (f == 1.0f) return f;
  const float ln11 = static_cast<float>(std::log(11.0));
  const double tenth = 0.1f;
  // Worked: 128 gives f = 0.5 and 11^0.5 ≈ 3.317, so (3.317 − 1) × 0.1 ≈ 0.23.
  return static_cast<float>((std::exp(static_cast<double>(f) * ln11) - 1.0) * tenth);
}

}  // namespace

// Phase position → delay time in hundredths of a millisecond: 512 gives 50000 (500 ms), 256 about
// 1532, 1 about 0.68; the sign only picks the channel.
float PhaseOffsetOf(int32_t Value) {
  // Clamping before abs keeps abs away from the most negative int32 and caps the exponent below at
  // 1.
  const int32_t a = std::abs(std::clamp(Value, -PhaseDerivedLimit, PhaseDerivedLimit));
  // 0.001953125 is 1/512, so x runs from 0 to 1 and 1001^x − 1 from 0 to 1000.
  const float x = static_cast<float>(a * 0.001953125);
  const float grown = static_cast<float>(std::exp(static_cast<double>(x) * std::log(1001.0)) - 1.0);
  return grown * 50.0f;
}

const TPlugDescriptor& PeltoPlugDescriptor() { return Descriptor; }

TTestPlug::TTestPlug(int64_t Tag, THostServices* Host)
    : TVeskPeltoPlug(Tag, Host), RateFactorValue(DefaultRateFactor) {
  IppAudio();  // binds the shared library's zero fill now: a missing library fails here
  SetInfo(&Descriptor);
  Delay = std::make_unique<TBaseDelayLine>();
  Delay->ElementSize = 4;
  // The reserve comes before UpdateDelay so the length set there fits memory already held.
  ReserveLongestDelay();
  UpdateDelay();
  TSynthEditorForm* form = CreateSynthEditorForm();
  form->Plugin = this;
  SetEditorForm(form);
  // The controls' current values seed the parameters; a missing control is rejected here because
  // Control dereferences without a check.
  for (int32_t i = 0; i < ParamCount; ++i) {
    if (!form->ParamControl(i)) throw Exception("The editor has no control for parameter " + std::to_string(i));
    Params[i].store(form->ParamControl(i)->Value(), Relaxed);
  }
  // Derives every value and pushes it back to its control, so volume, pan, delay and coefficients
  // match the seeded positions.
  ApplyAllParams();
  HostCall(HO_Ready, 0, 1);
}

TTestPlug::~TTestPlug() { Delay.reset(); }

TWPControlForm* TTestPlug::EditorPanel() const {
  auto* form = static_cast<TSynthEditorForm*>(EditorForm());
  return form ? form->SynthPanel() : nullptr;
}

TCustomSelector& TTestPlug::Control(int32_t Index) const {
  return *static_cast<TSynthEditorForm*>(EditorForm())->ParamControl(Index);
}

bool TTestPlug::ParamControlValue(TControl* Control, int32_t& Value) {
  auto* selector = dynamic_cast<TCustomSelector*>(Control);
  if (!selector) return false;
  Value = selector->Value();
  return true;
}

void TTestPlug::ApplyAllParams() {
  for (int32_t i = 0; i < ParamCount; ++i) {
    // Reads the stored value and sets it again, which runs DeriveValue and counts a change without
    // altering the value.
    const int32_t v = ParamOp(i, 0, PO_Get);
    ParamOp(i, v, PO_Set | PO_UpdateControl);
  }
}

int32_t TTestPlug::ParamOp(int32_t Index, int32_t Value, int32_t Flags) {
  // Out-of-range indices are ignored and the value comes back unchanged.
  if (Index < 0 || Index >= ParamCount) return Value;
  if (Flags & PO_Normalised) {
    // Value is a position in 2^30ths of the control's range: 2^30 means Max.
    const int32_t min = Control(Index).Min(), max = Control(Index).Max();
    // Worked: with min −128 and max 128, 2^29 gives −128 + round(0.5 × 256) = 0.
    Value = min + static_cast<int32_t>(std::nearbyint(Value * 0x1p-30 * (max - min)));
  }
  if (Flags & PO_Set) {
    Params[Index].store(Value, Relaxed);
    DeriveValue(Index, Value);
    // Release pairs with Render's acquire load, so a block that sees the new count also sees the
    // stores above and those made by DeriveValue.
    ChangeCount.fetch_add(1, std::memory_order_release);
  } else if (Flags & PO_Get) {
    Value = Params[Index].load(Relaxed);
  }
  if (Flags & PO_UpdateControl) Control(Index).SetValueEx(Value, false);
  if (Flags & PO_ShowHint) SendHint(ParamName(Index) + u": " + ValueText(Index, Value), {});
  return Value;
}

void TTestPlug::DeriveValue(int32_t Index, int32_t Value) {
  switch (Index) {
    case ParamPan:
      // Pan lands in −1 … 1: −64 gives −0.5.
      PanValue.store(static_cast<float>(std::clamp(Value, -128, 128)) / 128.0f, Relaxed);
      break;
    case ParamVolume:
      VolumeValue.store(VolumeGain(std::clamp(Value, 0, VolumeDerivedMax)), Relaxed);
      break;
    case ParamSeparation:
      // Separation is capped at ±0.75, that is 96 / 128.
      SepValue.store(static_cast<float>(std::clamp(Value, -96, 96)) / 128.0f, Relaxed);
      break;
    case ParamPhase:
      PhaseOffsetValue = PhaseOffsetOf(Value);
      UpdateDelay();
      break;
    case ParamPosition:
      UpdateDelayMode();
      break;
    default:
      break;
  }
}

void TTestPlug::UpdateDelay() {
  TProcessingLock lock(*this);
  // Length in samples is hundredths of a millisecond times rate / 100000: 50000 at 44100 Hz gives
  // 50000 × 0.441 = 22050 samples, 500 ms.
  Delay->SetLength(static_cast<int32_t>(std::nearbyint(PhaseOffsetValue * RateFactorValue)));
  UpdateDelayMode();
}

void TTestPlug::UpdateDelayMode() {
  TProcessingLock lock(*this);
  // An empty line means no delay at all (mode −1); otherwise the Position parameter picks before
  // (0) or after (1) the mix.
  const int32_t mode =
      Delay->ByteLength == 0 ? -1 : (Params[ParamPosition].load(Relaxed) > 0 ? 1 : 0);
  // What the ring holds belongs to the other mode: dry input after the mix would play unmuted,
  // mixed output before it would be mixed twice. The delayed channel restarts from silence.
  if (mode >= 0 && DelayModeValue >= 0 && mode != DelayModeValue) Delay->Clear();
  DelayModeValue = mode;
}

void TTestPlug::ReserveLongestDelay() {
  TProcessingLock lock(*this);
  // At 44100 Hz this reserves 22050 cells, the length of a 500 ms delay.
  Delay->Reserve(static_cast<int32_t>(
      std::nearbyint(PhaseOffsetOf(PhaseDerivedLimit) * RateFactorValue)));
}

void TTestPlug::ComputeCoefficients() {
  const float pan = Pan(), sep = Sep();
  // Worked: volume 1, separation 0.5 and pan 0.5 give c0 = c1 = 0.75 and c2 = c3 = 0.375; the pan
  // then scales c0 to 0.375 and c2 to 0.1875, leaving c1 and c3.
  float c0 = Volume() * (1.0f - sep * 0.5f);
  float c1 = c0;
  float c2 = c0 * sep;
  float c3 = c2;
  if (pan >= 0) {
    c0 = c0 * (1.0f - pan);
    c2 = c2 * (1.0f - pan);
  } else {
    c1 = c1 * (1.0f + pan);
    c3 = c3 * (1.0f + pan);
  }
  // 1 negates c0 and c2; 2 flips the sign bits of c1 and c3, which negates them as well; any other
  // value leaves the signs.
  switch (Params[ParamInversion].load(Relaxed)) {
    case 1:
      c0 = -c0;
      c2 = -c2;
      break;
    case 2:
      c1 = std::bit_cast<float>(std::bit_cast<uint32_t>(c1) ^ 0x80000000u);
      c3 = std::bit_cast<float>(std::bit_cast<uint32_t>(c3) ^ 0x80000000u);
      break;
    default:
      break;
  }
  const float target[4] = {c0, c1, c2, c3};
  // Each coefficient is stored on its own; Render reads them only after it sees a new change
  // count.
  for (int i = 0; i < 4; ++i) TargetCoefValue[i].store(target[i], Relaxed);
}

void TTestPlug::Render(const float* Source, float* Dest, int32_t Length) {
  if (Length < 1) return;  // the smoothing divides by the length
  // The sign of the phase parameter picks which channel goes through the delay line.
  const int32_t channel = Params[ParamPhase].load(Relaxed) > 0 ? 1 : 0;
  // Taken before the parameters are read, so a change made meanwhile is picked up next block.
  if (const uint32_t changes = ChangeCount.load(std::memory_order_acquire);
      changes != AppliedChangeCount) {
    AppliedChangeCount = changes;
    ComputeCoefficients();
  }
  // Mode 0 runs the delay before the mix, which then reads the already delayed copy in Dest.
  if (DelayModeValue == 0) {
    // The copy to Dest and the swap in one pass over the block.
    Delay->CopySwapChannel(Source, Dest, Length, channel);
    Source = Dest;
  }
  TMixCoefficients coef;
  const float maxStep = AudioRate().SmoothStep;
  // Each current coefficient is written back after its ramp so the next block continues from where
  // this one ended.
  for (int i = 0; i < 4; ++i) {
    float current = CurCoefValue[i].load(Relaxed);
    RampCoefficient(coef.S[i], current, coef.C[i], TargetCoefValue[i].load(Relaxed), maxStep, Length);
    CurCoefValue[i].store(current, Relaxed);
  }
  SoundProcs.MixStereo2x2(Source, Dest, static_cast<uint32_t>(Length), &coef);
  // Mode 1 delays the mixed output in place; mode −1 skips the line altogether.
  if (DelayModeValue > 0) Delay->SwapChannel(Dest, Length, channel);
}

intptr_t TTestPlug::HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) {
  // A nonzero answer from the base class ends the request; only requests it answers with 0 reach
  // the switch.
  if (const intptr_t answer = TVeskPeltoPlug::HandleRequest(Id, Index, Value)) return answer;
  switch (Id) {
    case PR_JumpToTargets:
      // Drops the ramp: the next block starts at the targets.
      for (int i = 0; i < 4; ++i) CurCoefValue[i].store(TargetCoefValue[i].load(Relaxed), Relaxed);
      return 0;
    case PR_SampleRate:
      if (Value >= SampleRateMin && Value <= SampleRateMax) {
        // The audio-rate values are read by every block: change them while no block runs.
        TProcessingLock lock(*this);
        AudioRate().SetSampleRate(static_cast<int32_t>(Value));
        RateFactorValue = static_cast<float>(static_cast<double>(Value) / 100000.0);
        // The reserve is recomputed for the new rate factor.
        ReserveLongestDelay();
      }
      return 0;
    case PR_TextToValue:
      return TextToValue(Value);
    case PR_ParamKind:
      // Indices outside the table answer kind 5.
      return Index >= 0 && Index < ParamCount ? ParamKind[Index] : 5;
    default:
      return 0;
  }
}

void TTestPlug::ExchangeState(IStream* Stream, int32_t Saving) {
  int32_t block[ParamCount];
  // The state is the raw int32 positions in parameter order, ParamCount × 4 bytes, kept as stored
  // even when out of range.
  for (int32_t i = 0; i < ParamCount; ++i) block[i] = Params[i].load(Relaxed);
  if (Saving) {
    Stream->lpVtbl->Write(Stream, block, sizeof block, nullptr);
    return;
  }
  // A stream that delivers fewer bytes leaves the remaining parameters as they were.
  Stream->lpVtbl->Read(Stream, block, sizeof block, nullptr);
  for (int32_t i = 0; i < ParamCount; ++i) Params[i].store(block[i], Relaxed);
  // Re-derives every value and moves the controls to the loaded positions.
  ApplyAllParams();
}

std::array<float, 4> TTestPlug::TargetCoef() const {
  // Each element is loaded separately, so the four need not come from a single ComputeCoefficients
  // call.
  return {TargetCoefValue[0].load(Relaxed), TargetCoefValue[1].load(Relaxed),
          TargetCoefValue[2].load(Relaxed), TargetCoefValue[3].load(Relaxed)};
}

std::array<float, 4> TTestPlug::CurCoef() const {
  return {CurCoefValue[0].load(Relaxed), CurCoefValue[1].load(Relaxed),
          CurCoefValue[2].load(Relaxed), CurCoefValue[3].load(Relaxed)};
}
