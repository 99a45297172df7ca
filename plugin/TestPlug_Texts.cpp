// Parameter names, value texts and typed-in values. Numbers are written and read with "." as
// decimal separator whatever the locale of the host process: fmt and std::from_chars never
// consult it.
//
// GetText writes into a buffer whose size the module cannot know, so every text it writes is
// cut to GetTextLimit bytes (63 and the NUL), whatever a host's translator answers. With the
// shipped catalogues the texts are far shorter: 34 bytes for the longest name ("^b^aPosition de
// l’effet de phase"), 21 bytes for the longest value text of a value within its range ("100%
// zusammengeführt") and 30 bytes for the most extreme value ("2.236962E+09% zusammengeführt").

#include <fmt/format.h>
#include <fmt/printf.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "controls/CommonQuickControls_Selector.h"
#include "platform/toolkit/TextCase.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/Utf.h"
#include "plugin/TestPlug.h"

using Gettext::_;
using Gettext::N_;

namespace {

// Texts the catalogues must carry that are translated where they are used rather than where
// they are written: the controls' hints (the parameter names are the part after "|"), the
// editor's captions and its menu, and the note of the display scaling. The one-letter captions
// "L" and "R" are never translated and so are not listed.
[[maybe_unused]] constexpr const char16_t* TranslatedElsewhere[] = {
    N_(u"|^b^aPanning"),
    N_(u"|^b^aVolume"),
    N_(u"|^b^aStereo separation"),
    N_(u"|^b^aPhase offset"),
    N_(u"|^b^aPhase effect position"),
    N_(u"|^b^aPhase inversion"),
    N_(u"STEREO SEP"),
    N_(u"PAN"),
    N_(u"VOL"),
    N_(u"PHASE OFFSET"),
    N_(u"INVERT"),
    N_(u"&Reset"),
    N_(u"The GUI scaling factor has been clipped for safety on this desktop."),
};

// Typed texts of this many characters or more are rejected.
constexpr size_t TypedTextLimit = 64;
// GetText writes at most this many bytes, the terminating NUL included.
constexpr size_t GetTextLimit = 64;

// Fixed notation as the number formatting of the maker's programs writes it: the value is
// rounded to 7 significant digits, then to Decimals decimals with halves away from zero.
// From 10^7 on the text switches to exponent notation, so it stays short.
std::string FormatFixed(double Value, int Decimals) {
  if (!std::isfinite(Value)) return "0";
  const std::string scientific = fmt::format("{:.6e}", std::fabs(Value));  // "d.dddddde±xx"
  const size_t e = scientific.find('e');
  int exponent = 0;
  const char* exponentText = scientific.data() + e + 1 + (scientific[e + 1] == '+' ? 1 : 0);
  std::from_chars(exponentText, scientific.data() + scientific.size(), exponent);
  if (exponent >= 7) return fmt::format("{:.6E}", Value);
  // The value is 0.<digits> × 10^point.
  std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);
  int point = exponent + 1;
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  const int keep = point + Decimals;
  if (keep < 0) {
    digits.clear();
  } else if (static_cast<size_t>(keep) < digits.size()) {
    const bool roundUp = digits[keep] >= '5';
    digits.resize(static_cast<size_t>(keep));
    int i = keep - 1;
    for (; roundUp && i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
    if (roundUp && i >= 0) ++digits[i];
    if (roundUp && i < 0) {
      digits.insert(0, 1, '1');
      ++point;
    }
  }
  digits.resize(static_cast<size_t>(point + Decimals), '0');
  std::string text = point > 0 ? digits.substr(0, static_cast<size_t>(point)) : "0";
  if (Decimals > 0) text.append(".").append(digits, static_cast<size_t>(point));
  const bool zero = digits.find_first_not_of('0') == std::string::npos;
  if (Value < 0 && !zero) text.insert(0, 1, '-');
  return text;
}

// Pattern with one %d, from a catalogue or the host: a pattern that does not fit the number
// falls back to the source pattern rather than failing the host's call.
std::u16string Format(const char16_t* SourcePattern, int Number) {
  try {
    return Utf8ToUtf16(fmt::sprintf(Utf16ToUtf8(_(SourcePattern)), Number));
  } catch (const fmt::format_error&) {
    return Utf8ToUtf16(fmt::sprintf(Utf16ToUtf8(SourcePattern), Number));
  }
}

std::u16string Trim(std::u16string_view Text) {
  const auto blank = [](char16_t c) { return c <= u' '; };
  while (!Text.empty() && blank(Text.front())) Text.remove_prefix(1);
  while (!Text.empty() && blank(Text.back())) Text.remove_suffix(1);
  return std::u16string(Text);
}

// Whether Text holds Word; an empty word (a translation left empty) is never found.
bool Contains(std::u16string_view Text, std::u16string_view Word) {
  return !Word.empty() && Text.find(Word) != std::u16string_view::npos;
}

// Text up to the first Mark, or all of it.
std::u16string_view CutBefore(std::u16string_view Text, std::u16string_view Mark) {
  return Mark.empty() ? Text : Text.substr(0, Text.find(Mark));
}

// Text read as a decimal number with "." as separator (surrounding blanks allowed); 0 when it is
// not a number.
double Number(std::u16string_view Text) {
  std::string text = Utf16ToUtf8(Trim(Text));
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.erase(0, 1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return 0;
  return value;
}

// Text read as a whole number; 0 when it is not one.
int32_t Integer(std::u16string_view Text) {
  std::string text = Utf16ToUtf8(Text);
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.erase(0, 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error != std::errc() || end != text.data() + text.size() ? 0 : value;
}

// A signed percentage of W: "50% left" and "-50" give 0.25, "25% right" and "25" give 0.625,
// the centre word anywhere gives 0.5.
double BipolarPercent(std::u16string_view Text, int32_t W, std::u16string_view NegWord,
                      std::u16string_view CentreWord) {
  const std::u16string text = LowerCase(Text);
  if (Contains(text, LowerCase(CentreWord))) return 0.5;
  const double number = std::clamp(Number(CutBefore(text, u"%")), -W / 2.0, W / 2.0);
  if (Contains(text, LowerCase(NegWord)) || text.starts_with(u'-')) {
    const float e = static_cast<float>(std::fabs(number / W));
    return 0.5 - e;
  }
  return number / W + 0.5;
}

// A percentage from 0 to 100.
double PercentValue(std::u16string_view Text) {
  return std::clamp(Number(CutBefore(Text, u"%")), 0.0, 100.0) / 100;
}

// A delay time in milliseconds back to its position on the exponential phase curve (the
// inverse of the phase offset's), the negative word or sign picking the left channel. Not
// clamped: times above 500 ms give more than 1. A time too large for float32 is rejected.
std::optional<double> PhaseValue(std::u16string_view Text, int32_t Min, int32_t Max, int32_t K,
                                 std::u16string_view NegWord) {
  const std::u16string text = LowerCase(Text);
  const std::u16string_view cut = CutBefore(text, LowerCase(_(u"ms")));
  const double milliseconds = std::fabs(Number(cut));
  // A time no float32 could hold once scaled is no time at all.
  if (milliseconds * 100 * K / 50000 > std::numeric_limits<float>::max() / 2) return std::nullopt;
  const float f = static_cast<float>(milliseconds);
  const float scaled = static_cast<float>(static_cast<double>(f) * 100 * K / 50000);
  const float curve = static_cast<float>(std::log(static_cast<double>(scaled) + 1) /
                                         std::log(static_cast<double>(static_cast<float>(K)) + 1));
  const double v = std::nearbyint(static_cast<double>(curve) * 512);
  double result = (v - Min) / (Max - Min);
  if (Contains(text, LowerCase(NegWord)) || cut.starts_with(u'-')) result = 1 - result;
  return result;
}

// One of Names (translated, any case): an exact name, else the first name the text begins, else
// the text as an index.
double ListValue(std::u16string_view Text, std::initializer_list<const char16_t*> Names) {
  const std::u16string text = LowerCase(Text);
  const int32_t m = static_cast<int32_t>(Names.size()) - 1;
  std::vector<std::u16string> names;
  for (const char16_t* name : Names) names.push_back(LowerCase(_(name)));
  for (int32_t i = 0; i <= m; ++i)
    if (names[i] == text) return static_cast<double>(i) / m;
  for (int32_t i = 0; i <= m; ++i)
    if (names[i].starts_with(text)) return static_cast<double>(i) / m;
  return static_cast<double>(std::clamp(Integer(text), 0, m)) / m;
}

}  // namespace

std::u16string TTestPlug::ParamName(int32_t Index) const {
  // The editor translated the control's hint as a whole; the name is the part after its "|".
  const std::u16string& hint = Control(Index).Hint();
  const size_t bar = hint.find(u'|');
  return bar == std::u16string::npos ? hint : hint.substr(bar + 1);
}

std::u16string TTestPlug::ValueText(int32_t Index, int32_t Value) const {
  switch (Index) {
    case ParamPan: {
      const double r = std::nearbyint(Value / static_cast<double>(Control(ParamPan).Max()) * 100);
      if (r == 0) return _(u"Centered");
      return r < 0 ? Format(N_(u"%d%% left"), static_cast<int>(-r))
                   : Format(N_(u"%d%% right"), static_cast<int>(r));
    }
    case ParamVolume:
      return Utf8ToUtf16(FormatFixed(Value / 320.0 * 100, 0)) + u"%";
    case ParamSeparation: {
      if (Value == 0) return _(u"Original");
      const double percent = std::fabs(static_cast<double>(Value)) / Control(ParamSeparation).Max() * 100;
      return Utf8ToUtf16(FormatFixed(percent, 0)) + u"% " + (Value < 0 ? _(u"separated") : _(u"merged"));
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

std::optional<double> TTestPlug::ParseValueText(int32_t Index, std::u16string_view Text) const {
  const std::u16string trimmed = Trim(Text);
  const bool usesTrimmed = Index != ParamPan && Index != ParamSeparation;
  const std::u16string_view text = usesTrimmed ? std::u16string_view(trimmed) : Text;
  if (Index < 0 || Index >= ParamCount || text.empty() || text.size() >= TypedTextLimit)
    return std::nullopt;
  switch (Index) {
    case ParamPan:
      return BipolarPercent(text, 200, _(u"Left"), _(u"Centered"));
    case ParamSeparation:
      return BipolarPercent(text, 200, _(u"Separated"), _(u"Original"));
    case ParamVolume:
      return PercentValue(text);
    case ParamPhase:
      return PhaseValue(text, Control(ParamPhase).Min(), Control(ParamPhase).Max(), 1000, _(u"left"));
    case ParamPosition:
      return ListValue(text, {u"PRE", u"POST"});
    default:
      return ListValue(text, {u"NONE", u"LEFT", u"RIGHT"});
  }
}

intptr_t TTestPlug::TextToValue(intptr_t Record) const {
  if (!Record) return 0;
  // The record is packed: the text pointer and the result are not aligned.
  auto* bytes = reinterpret_cast<uint8_t*>(Record);
  int32_t index;
  const char* text;
  std::memcpy(&index, bytes + offsetof(TTextToValueRecord, Index), sizeof index);
  std::memcpy(&text, bytes + offsetof(TTextToValueRecord, Text), sizeof text);
  if (!text) return 0;
  const std::optional<double> value = ParseValueText(index, Utf8ToUtf16(text));
  if (!value) return 0;
  std::memcpy(bytes + offsetof(TTextToValueRecord, Result), &*value, sizeof *value);
  return 1;
}

void TTestPlug::GetText(int32_t Kind, int32_t Index, int32_t Value, char* Buffer) {
  std::u16string text;
  if (Kind == 0 && Index >= 0 && Index < ParamCount)
    text = ParamName(Index);
  else if (Kind == 1)
    text = ValueText(Index, Value);
  else
    return;
  std::string utf8 = Utf16ToUtf8(text);
  if (utf8.size() >= GetTextLimit) {
    // Cut at a character boundary: never leave half a UTF-8 sequence.
    size_t end = GetTextLimit - 1;
    while (end > 0 && (static_cast<uint8_t>(utf8[end]) & 0xC0) == 0x80) --end;
    utf8.resize(end);
  }
  std::memcpy(Buffer, utf8.c_str(), utf8.size() + 1);
}
