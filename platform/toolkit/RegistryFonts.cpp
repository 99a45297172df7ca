/*
 * Builds the installed-font values from fontconfig once per process. ReadInstalledFonts lists
 * fonts through a private configuration and passes each face to AddFace, which names it through
 * InstalledFontValueName and keeps the first file per name. Liberation faces are also added under
 * the family they stand in for. InstalledFontValues holds the result for the whole run.
 */
#include "platform/toolkit/RegistryFonts_p.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace {

std::string LowerCase(std::string_view Text) {
  std::string lower(Text);
  for (char& letter : lower) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return lower;
}

// Equal when neither name sorts before the other in the store's order, so the answer agrees with
// map lookups.
bool EqualFolded(std::string_view Left, std::string_view Right) {
  const TRegistryNameLess less;
  return !less(Left, Right) && !less(Right, Left);
}

// Families that programs name and the faces that keep their metrics.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> StandIns = {{
    {"Liberation Sans", "Arial"},
    {"Liberation Serif", "Times New Roman"},
    {"Liberation Mono", "Courier New"},
}};

// Empty when the font lacks the property; the view points into the pattern, and AddFace copies the
// file.
std::string_view StringOf(FcPattern* Pattern, const char* Object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(Pattern, Object, 0, &value) != FcResultMatch || !value) return {};
  return reinterpret_cast<const char*>(value);
}

void AddFace(TRegistryValues& Values, std::string_view Family, std::string_view Style, std::string_view File) {
  const std::string name = InstalledFontValueName(Family, Style, File);
  // The first file found keeps a name; later files of the same face are duplicates.
  if (!name.empty()) Values.emplace(name, std::string(File));
}

// A configuration of our own, destroyed after use: the process-wide one belongs to whoever
// else in the process uses fontconfig.
TRegistryValues ReadInstalledFonts() {
  TRegistryValues values;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return values;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, nullptr);
  // An empty pattern matches every font.
  if (FcFontSet* fonts = pattern && objects ? FcFontList(config, pattern, objects) : nullptr) {
    for (int index = 0; index < fonts->nfont; ++index) {
      FcPattern* font = fonts->fonts[index];
      const std::string_view family = StringOf(font, FC_FAMILY);
      const std::string_view style = StringOf(font, FC_STYLE);
      const std::string_view file = StringOf(font, FC_FILE);
      if (family.empty() || file.empty()) continue;
      AddFace(values, family, style, file);
      // "Liberation Sans" with style "Bold" also gives "Arial Bold (TrueType)" for the same file.
      for (const auto& [face, standsFor] : StandIns)
        if (family == face) AddFace(values, standsFor, style, file);
    }
    FcFontSetDestroy(fonts);
  }
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return values;
}

}  // namespace

bool IsInstalledFontsKey(std::string_view Path) { return EqualFolded(Path, InstalledFontsKeyPath); }

const TRegistryValues& InstalledFontValues() {
  // Built on the first call only; concurrent first calls wait for that one initialisation.
  static const TRegistryValues values = ReadInstalledFonts();
  return values;
}

std::string InstalledFontValueName(std::string_view Family, std::string_view Style, std::string_view File) {
  // The extension is checked in lower case, so "Font.TTF" counts as TrueType.
  const std::string file = LowerCase(File);
  std::string_view kind;
  if (file.ends_with(".ttf") || file.ends_with(".ttc"))
    kind = " (TrueType)";
  else if (file.ends_with(".otf"))
    kind = " (OpenType)";
  else
    return {};
  // An unknown style is appended as spelled: "Open Sans" with "Light" gives "Open Sans Light
  // (TrueType)".
  const std::string style = LowerCase(Style);
  std::string name(Family);
  if (style == "bold")
    name += " Bold";
  else if (style == "italic" || style == "oblique")
    name += " Italic";
  else if (style == "bold italic" || style == "bold oblique")
    name += " Bold Italic";
  else if (!style.empty() && style != "regular" && style != "normal" && style != "book" && style != "roman")
    // Other weights and widths are families of their own to a program ("Open Sans Light").
    name.append(" ").append(Style);
  return name + std::string(kind);
}
