/*
 * Keeps parameter values in a plain table instead of editor controls: each value starts at its
 * table default, Min, Max and the long hint come from ParamTable, and any set value is clamped
 * into the table's range before it is stored.
 */
#include "plugin/TestPlug_Params.h"

#include <algorithm>
#include <array>

namespace {

class TTableParamControls final : public TParamControls {
 public:
  TTableParamControls() {
    for (int32_t i = 0; i < ParamCount; ++i) Values[i] = ParamTable[i].Default;
  }
  int32_t Min(int32_t Index) const override { return ParamTable[Index].Min; }
  int32_t Max(int32_t Index) const override { return ParamTable[Index].Max; }
  std::optional<int32_t> StoredValue(int32_t Index) const override { return Values[Index]; }
  void SetValueEx(int32_t Index, int32_t Value) override {
    Values[Index] = std::clamp(Value, ParamTable[Index].Min, ParamTable[Index].Max);
  }
  std::u16string LongHint(int32_t Index) const override { return ParamTable[Index].LongHint; }

 private:
  std::array<int32_t, ParamCount> Values{};
};

}  // namespace

std::unique_ptr<TParamControls> CreateTableParamControls() {
  return std::make_unique<TTableParamControls>();
}
