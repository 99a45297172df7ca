/*
 * Builds and searches the list of installed font faces. Each value of the system's font key is
 * parsed into one record per family it names, with the style words turned into bits.
 * ScanInstalledFonts replaces the whole list at once. FindInstalledFont looks for an exact family
 * and style match, then falls back to another face of the same family.
 */
#include "graphics/QuickFont.h"
#include "platform/toolkit/Immortal.h"

#include "platform/toolkit/Registry.h"
#include "platform/toolkit/Utf.h"

#include <array>
#include <bit>
#include <cstdlib>

namespace {

constexpr const char* InstalledFontsKey = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Held for the process's life, as the other font lists.
std::vector<TInstalledFont>& Installed() {
  static TImmortal<std::vector<TInstalledFont>> fonts;
  return *fonts;
}

std::u16string Trim(std::u16string_view Text) {
  // Every character up to and including space counts as blank, so tabs and other control
  // characters are trimmed too.
  size_t first = 0, last = Text.size();
  while (first < last && Text[first] <= u' ') ++first;
  while (last > first && Text[last - 1] <= u' ') --last;
  return std::u16string(Text.substr(first, last - first));
}

bool RemoveFirst(std::u16string& Text, std::u16string_view Part) {
  // Only the first occurrence is removed, so "X Bold Bold" keeps one " Bold".
  const size_t at = Text.find(Part);
  if (at == std::u16string::npos) return false;
  Text.erase(at, Part.size());
  return true;
}

std::u16string LowerCaseExtension(const std::u16string& File) {
  // The result is empty when there is no dot or the last dot lies in a folder name, as in
  // "v2.0\font". Only ASCII letters are lower-cased.
  const size_t dot = File.rfind(u'.');
  const size_t slash = File.find_last_of(u"/\\");
  if (dot == std::u16string::npos || (slash != std::u16string::npos && dot < slash)) return {};
  std::u16string extension = File.substr(dot);
  for (char16_t& letter : extension)
    if (letter >= u'A' && letter <= u'Z') letter = static_cast<char16_t>(letter - u'A' + u'a');
  return extension;
}

// Only the bold and italic bits are counted, so underline and strikeout never change a distance:
// Bold|Italic gives 2, Bold|Underline gives 1.
int32_t BoldItalicCount(uint8_t Style) { return std::popcount(static_cast<unsigned>(Style & 3)); }

}  // namespace

std::vector<TInstalledFont> ParseInstalledFontValue(const std::u16string& Name, const std::u16string& File) {
  std::u16string families = Name;
  if (!RemoveFirst(families, u"(TrueType)") && !RemoveFirst(families, u"(OpenType)")) return {};
  const std::u16string extension = LowerCaseExtension(File);
  if (extension != u".ttf" && extension != u".ttc" && extension != u".otf") return {};

  constexpr std::array<std::pair<std::u16string_view, uint8_t>, 4> StyleWords = {{
      {u" Bold", InstalledFontBold},
      {u" Italic", InstalledFontItalic},
      {u" Underline", InstalledFontUnderline},
      {u" Strikeout", InstalledFontStrikeout},
  }};
  std::vector<TInstalledFont> records;
  size_t start = 0;
  // The loop takes the piece after the last ampersand too, since start passes size() only after
  // it. Example: "A & B Bold " yields "A" with style 0 and "B" with Bold, both with File. Empty
  // pieces, as between "&&", are skipped.
  while (start <= families.size()) {
    const size_t ampersand = std::min(families.find(u'&', start), families.size());
    std::u16string family = Trim(std::u16string_view(families).substr(start, ampersand - start));
    start = ampersand + 1;
    if (family.empty()) continue;
    uint8_t style = 0;
    for (const auto& [word, bit] : StyleWords)
      if (RemoveFirst(family, word)) style |= bit;
    records.push_back({Trim(family), File, style});
  }
  return records;
}

void ScanInstalledFonts() {
  std::vector<TInstalledFont> fonts;
  TRegistry registry(TRegistryRoot::HKEY_LOCAL_MACHINE);
  // An unopenable key leaves the list empty. Values that cannot be read as strings are skipped.
  if (registry.OpenKeyReadOnly(InstalledFontsKey)) {
    for (const std::string& name : registry.GetValueNames()) {
      const auto file = registry.ReadString(name);
      if (!file) continue;
      std::vector<TInstalledFont> records = ParseInstalledFontValue(Utf8ToUtf16(name), Utf8ToUtf16(*file));
      fonts.insert(fonts.end(), records.begin(), records.end());
    }
  }
  SetInstalledFonts(std::move(fonts));
}

const std::vector<TInstalledFont>& InstalledFonts() { return Installed(); }

void SetInstalledFonts(std::vector<TInstalledFont> Fonts) { Installed() = std::move(Fonts); }

int32_t FindInstalledFont(const std::u16string& Family, uint8_t Style, std::u16string& File, uint8_t& Found) {
  const std::vector<TInstalledFont>& fonts = Installed();
  const TInstalledFont* nearest = nullptr;
  const TInstalledFont* lastPlain = nullptr;
  int32_t nearestDistance = 0;
  for (const TInstalledFont& font : fonts) {
    if (font.Family != Family) continue;
    // The first record with the same family and exactly the same style wins at once. The family
    // comparison is case-sensitive.
    if (font.Style == Style) {
      File = font.File;
      Found = font.Style;
      return 1;
    }
    const int32_t distance = std::abs(BoldItalicCount(font.Style) - BoldItalicCount(Style));
    // A strict comparison, so among equally near faces the earliest one is kept.
    if (!nearest || distance < nearestDistance) {
      nearest = &font;
      nearestDistance = distance;
    }
    // Remembers the last face of the family with neither the bold nor the italic bit set.
    if ((font.Style & (InstalledFontBold | InstalledFontItalic)) == 0) lastPlain = &font;
  }
  if (!nearest) return 0;
  // A face of another style is a poor stand-in when the plain face exists.
  if (nearestDistance != 0 && lastPlain) nearest = lastPlain;
  File = nearest->File;
  Found = nearest->Style;
  return 2;
}
