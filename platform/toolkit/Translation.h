#pragma once
// The translation lookup of the "Default" text domain (GNU gettext conventions), shared by the
// whole process. Texts without a translation come back unchanged.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// A translator supplied by the host: writes the translation of the NUL-terminated UTF-8 Source
// (or Source itself) into Dest, NUL-terminated, within Size bytes.
using TTranslateFunction = std::function<void(const char* Source, char* Dest, int32_t Size)>;

struct TTranslationSetup {
  std::string CatalogueFolder;    // catalogues are CatalogueFolder/<language>/LC_MESSAGES/Default.mo
  std::string Language;           // "de", "fr_FR"…; empty: $LANG, then "en"
  TTranslateFunction Translator;  // the host's translator, or empty: the catalogue answers
};

// Applies to the whole process: the last set-up decides the folder, language and translator
// for every lookup that follows. Safe to call from any thread.
void SetUpTranslation(TTranslationSetup Setup);

namespace Gettext {

// Looks Text up: through the translator when there is one, else in the catalogue (opened on
// first use). Texts of exactly one UTF-8 byte, of no bytes or of more than 4095 bytes are never
// translated.
std::u16string _(std::u16string_view Text);

// The form of a plural message for Count by the catalogue's plural rule for its language. A
// translator is asked for the English form (Single for 1, else Plural).
std::u16string NGettext(std::u16string_view Single, std::u16string_view Plural, int Count);

// Marks a text for the catalogues where it is written; it is translated where it is used.
constexpr const char16_t* N_(const char16_t* Text) { return Text; }

}  // namespace Gettext
