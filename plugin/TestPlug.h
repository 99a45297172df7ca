#pragma once
// The stereo-image effect: pan, volume, stereo separation, a phase-offset delay before or after
// the mix, and inversion.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "graphics/NativeServices.h"
#include "plugin/DSP_Delay.h"
#include "plugin/QP_VeskPlug.h"
#include "plugin/TestPlug_Params.h"

// Bounds on values outside the parameter ranges, which a host or a state block may send. They
// are stored as sent (and saved again as sent) but derived within these bounds, so that the
// exponential volume and phase curves can neither overflow nor ask for unbounded memory.
inline constexpr int32_t VolumeDerivedMax = 512;     // +21.6 dB, twice the unity position
inline constexpr int32_t PhaseDerivedLimit = 512;    // 500 ms either way
// With the phase bound, the highest sample rate the effect accepts (SampleRateMax) caps the
// delay line at 768,000 cells (3 MB).

class TCustomSelector;

class TTestPlug final : public TVeskPeltoPlug {
 public:
  TTestPlug(int64_t Tag, THostServices* Host);

  intptr_t HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) override;
  void ExchangeState(IStream* Stream, int32_t Saving) override;
  void GetText(int32_t Kind, int32_t Index, int32_t Value, char* Buffer) override;
  int32_t ParamOp(int32_t Index, int32_t Value, int32_t Flags) override;
  void Render(const float* Source, float* Dest, int32_t Length) override;

  // The name of parameter Index in the current language (its control's long hint).
  std::u16string ParamName(int32_t Index) const;
  // The text of Value for parameter Index (the hint and the host's value texts).
  std::u16string ValueText(int32_t Index, int32_t Value) const;
  // A typed text back to a normalised value (0 … 1, above 1 for phase times beyond 500 ms), or
  // none when the text is rejected.
  std::optional<double> ParseValueText(int32_t Index, std::u16string_view Text) const;

  // Read by tests and by the render path.
  int32_t Param(int32_t Index) const { return Params[Index].load(std::memory_order_relaxed); }
  float Pan() const { return PanValue.load(std::memory_order_relaxed); }
  float Volume() const { return VolumeValue.load(std::memory_order_relaxed); }
  float Sep() const { return SepValue.load(std::memory_order_relaxed); }
  float PhaseOffset() const { return PhaseOffsetValue; }
  int32_t DelayMode() const { return DelayModeValue; }
  float RateFactor() const { return RateFactorValue; }
  const TBaseDelayLine& DelayLine() const { return *Delay; }
  std::array<float, 4> TargetCoef() const;
  std::array<float, 4> CurCoef() const;
  void ComputeCoefficients();

 protected:
  ~TTestPlug() override;
  TWPControlForm* EditorPanel() const override;
  bool ParamControlValue(TControl* Control, int32_t& Value) override;

 private:
  void DeriveValue(int32_t Index, int32_t Value);
  void UpdateDelay();
  void UpdateDelayMode();
  // Memory for the longest delay at the current rate, so that no phase change allocates.
  void ReserveLongestDelay();
  void ApplyAllParams();
  // The editor control of parameter Index (0 … ParamCount − 1): its range, value and long hint.
  TCustomSelector& Control(int32_t Index) const;
  // Request 51: parses the text of the packed TTextToValueRecord at Record; 1 when accepted.
  intptr_t TextToValue(intptr_t Record) const;

  // Parameters and derived values are written on the user-interface thread and read by the
  // next block on the audio thread: plain (relaxed) stores, with the change count published last.
  std::array<std::atomic<int32_t>, ParamCount> Params{};
  std::array<std::atomic<float>, 4> CurCoefValue{};
  std::array<std::atomic<float>, 4> TargetCoefValue{};
  std::atomic<float> PanValue{0};
  std::atomic<float> VolumeValue{0};
  std::atomic<float> SepValue{0};
  float PhaseOffsetValue = 0;          // hundredths of a millisecond
  int32_t DelayModeValue = -1;         // -1 none, 0 before the mix, 1 after it
  std::unique_ptr<TBaseDelayLine> Delay;
  float RateFactorValue;               // sample rate / 100000
  // Dirty, as two counts: every set of a parameter counts a change, and the block recomputes the
  // coefficients when the count differs from the one it last applied. The audio thread then only
  // reads a shared word: a read-modify-write there would wait for all its pending stores.
  std::atomic<uint32_t> ChangeCount{1};
  uint32_t AppliedChangeCount = 0;  // the audio thread's own
};

// Phase position → delay time in hundredths of a millisecond (the sign only picks the channel).
float PhaseOffsetOf(int32_t Value);

// The descriptor shared by every instance.
const TPlugDescriptor& PeltoPlugDescriptor();
