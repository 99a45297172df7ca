// Parameter names and value texts. Numbers always use "." as decimal separator, whatever the
// locale of the host process: fmt formats independently of the locale.

#include <fmt/format.h>
#include <fmt/printf.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/toolkit/Translation.h"
#include "platform/toolkit/Utf.h"
#include "plugin/TestPlug.h"

using Gettext::_;

namespace {

// Fixed notation with Decimals decimals, halves rounded away from zero, at most 7 significant
// digits (beyond that the text switches to exponent notation, so it stays short).
std::string FormatFixed(double Value, int Decimals) {
  if (!std::isfinite(Value)) return "0";
  if (std::fabs(Value) >= 1e7) return fmt::format("{:.6E}", Value);
  const double scale = std::pow(10.0, Decimals);
  const double rounded = std::round(Value * scale) / scale;  // std::round: halves away from zero
  return fmt::format("{:.{}f}", rounded == 0 ? 0.0 : rounded, Decimals);
}

std::u16string Format(const std::u16string& Pattern, int Number) {
  return Utf8ToUtf16(fmt::sprintf(Utf16ToUtf8(Pattern), Number));
}

}  // namespace

std::u16string TTestPlug::ValueText(int32_t Index, int32_t Value) const {
  switch (Index) {
    case ParamPan: {
      const int r = static_cast<int>(std::nearbyint(Value / double(Controls->Max(ParamPan)) * 100));
      if (r == 0) return _(u"Centered");
      return r < 0 ? Format(_(u"%d%% left"), -r) : Format(_(u"%d%% right"), r);
    }
    case ParamVolume:
      return Utf8ToUtf16(FormatFixed(Value / 320.0 * 100, 0)) + u"%";
    case ParamSeparation: {
      if (Value == 0) return _(u"Original");
      const double percent = std::fabs(double(Value)) / Controls->Max(ParamSeparation) * 100;
      return Utf8ToUtf16(FormatFixed(percent, 0)) + u"% " +
             (Value < 0 ? _(u"separated") : _(u"merged"));
    }
    case ParamPhase: {
      const double ms = PhaseOffsetOf(Value) / 100.0;
      return Utf8ToUtf16(FormatFixed(ms, 1)) + u"ms " + (Value < 0 ? _(u"left") : _(u"right"));
    }
    case ParamPosition:
      return Value <= 0 ? _(u"PRE") : _(u"POST");
    case ParamInversion:
      return Value <= 0 ? _(u"NONE") : Value == 1 ? _(u"LEFT") : _(u"RIGHT");
    default:
      return {};
  }
}

void TTestPlug::GetText(int32_t Kind, int32_t Index, int32_t Value, char* Buffer) {
  std::u16string text;
  if (Kind == 0 && Index >= 0 && Index < ParamCount)
    text = Controls->LongHint(Index);
  else if (Kind == 1)
    text = ValueText(Index, Value);
  else
    return;
  const std::string utf8 = Utf16ToUtf8(text);
  std::memcpy(Buffer, utf8.c_str(), utf8.size() + 1);
}
