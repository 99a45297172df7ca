/*
 * Picks languages: the program's language comes from a shared registry setting, and the
 * catalogue's comes from an argument, then $LANG, then "en", with any encoding suffix removed.
 */
#include "platform/toolkit/TranslationLanguage.h"

#include <cstdlib>

#include "platform/toolkit/Registry.h"

std::string ProgramLanguage() {
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly("Software\\Korrin\\Shared\\Language")) return "en";
  return registry.ReadString("Program Language").value_or("en");
}

std::string CatalogueLanguage(std::string_view Language) {
  std::string language(Language);
  if (language.empty())
    if (const char* environment = std::getenv("LANG")) language = environment;
  if (language.empty()) language = "en";
  // Without a '.', find answers npos and the whole name is kept, so "fr" stays "fr".
  return language.substr(0, language.find('.'));
}
