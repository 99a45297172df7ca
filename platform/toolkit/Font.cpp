/*
 * Keeps a font's face name, pixel height, colour and style, and fires OnChange through Changed
 * only when a setter or Assign actually alters a value, so one real change gives one event and a
 * repeated value gives none. Size is derived from Height rather than stored, and StaticClassInfo
 * publishes the four facts with their defaults for form text.
 */
#include "platform/toolkit/Font.h"

void TFont::SetName(const std::string& Value) {
  if (Value == FName) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int32_t Value) {
  if (Value == FHeight) return;
  FHeight = Value;
  Changed();
}

// The header's formula applied to the default height of -11: -(-11 × 72 / 96) = 8.25, which rounds
// to a size of 8.
int32_t TFont::Size() const { return -MulDivRound(FHeight, 72, 96); }

// Inverse of Size: SetSize(8) gives 8 × 96 / 72 = 10.67, which rounds to 11, so Height becomes
// -11. Rounding means some sizes do not survive a round trip unchanged.
void TFont::SetSize(int32_t Value) { SetHeight(-MulDivRound(Value, 96, 72)); }

void TFont::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  Changed();
}

void TFont::SetStyle(TFontStyles Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Changed();
}

void TFont::Assign(const TFont& Source) {
  if (Source == *this) return;
  FName = Source.FName;
  FHeight = Source.FHeight;
  FColor = Source.FColor;
  FStyle = Source.FStyle;
  Changed();
}

bool TFont::operator==(const TFont& Other) const {
  return FName == Other.FName && FHeight == Other.FHeight && FColor == Other.FColor &&
         FStyle == Other.FStyle;
}

const TClassInfo& TFont::StaticClassInfo() {
  // These defaults match the field initialisers, so a font left untouched equals its defaults. A
  // Style of 0 is the empty set.
  static const TClassInfo info(
      "TFont", nullptr, nullptr,
      {ValueProperty<std::string, TFont>("Name", &TFont::Name, &TFont::SetName,
                                         std::u16string(u"Tahoma")),
       ValueProperty<int32_t, TFont>("Height", &TFont::Height, &TFont::SetHeight, int64_t{-11}),
       ValueProperty<TColor, TFont>("Color", &TFont::Color, &TFont::SetColor,
                                    int64_t{clWindowText}),
       SetProperty<TFontStyles, TFont>("Style", &TFont::Style, &TFont::SetStyle,
                                       {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, 0)});
  return info;
}
