#pragma once
// The six parameters of the effect and the seam to their editor controls.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

inline constexpr int32_t ParamCount = 6;

enum : int32_t {
  ParamPan = 0,
  ParamVolume = 1,
  ParamSeparation = 2,
  ParamPhase = 3,
  ParamPosition = 4,
  ParamInversion = 5,
};

struct TParamInfo {
  int32_t Min;
  int32_t Max;
  int32_t Default;
  int32_t Kind;               // answered by request 52
  const char16_t* LongHint;   // the control's hint after "|": also the parameter's name
};

inline constexpr TParamInfo ParamTable[ParamCount] = {
    {-128, 128, 0, 3, u"^b^aPanning"},
    {0, 320, 256, 5, u"^b^aVolume"},
    {-96, 96, 0, 3, u"^b^aStereo separation"},
    {-512, 512, 0, 4, u"^b^aPhase offset"},
    {0, 1, 1, 9, u"^b^aPhase effect position"},
    {0, 2, 0, 9, u"^b^aPhase inversion"},
};

// What the effect needs of a parameter's editor control: its range, the value it holds, a way to
// move it without an OnChange, and its long hint. The editor form answers these once it exists;
// until then the parameter table does.
class TParamControls {
 public:
  virtual ~TParamControls() = default;
  virtual int32_t Min(int32_t Index) const = 0;
  virtual int32_t Max(int32_t Index) const = 0;
  // The stored value, or none when the control is not a value selector.
  virtual std::optional<int32_t> StoredValue(int32_t Index) const = 0;
  virtual void SetValueEx(int32_t Index, int32_t Value) = 0;
  virtual std::u16string LongHint(int32_t Index) const = 0;
};

// Controls answered from the parameter table: ranges, defaults, and values clamped as a
// control clamps its display value.
std::unique_ptr<TParamControls> CreateTableParamControls();
