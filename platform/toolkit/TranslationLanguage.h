#pragma once
// Which language the module's texts follow.

#include <string>
#include <string_view>

// The setting "Program Language" shared by the maker's programs (HKEY_CURRENT_USER
// "Software\Korrin\Shared\Language"); "en" when it is missing.
std::string ProgramLanguage();

// The language whose catalogue is read: Language, or when it is empty $LANG and then "en", cut
// before any "." ("de_DE.UTF-8" reads "de_DE", whose catalogue falls back to "de").
std::string CatalogueLanguage(std::string_view Language);
