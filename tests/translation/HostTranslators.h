#pragma once
// Translators a test host hands to the module: any function, or a catalogue of the install tree.

#include <cstring>
#include <functional>
#include <string>

#include "platform/host/PlugAbi.h"
#include "platform/toolkit/TranslationCatalogue.h"

class TFunctionTranslator {
 public:
  using TFunction = std::function<void(const char* Source, char* Dest, int32_t Size)>;
  explicit TFunctionTranslator(TFunction Function) : Function(std::move(Function)) {}
  TTranslator* Object() { return &Host.Translator; }

 private:
  static void Translate(TTranslator* Self, const char* Source, char* Dest, int32_t Size) {
    (*reinterpret_cast<THostObject*>(Self)->Function)(Source, Dest, Size);
  }
  static constexpr TTranslatorOps Ops{Translate};
  struct THostObject {
    TTranslator Translator;
    TFunction* Function;
  };
  TFunction Function;
  THostObject Host{{&Ops}, &Function};
};

// Answers from the install tree's catalogue of Language, the source text where it has none.
inline TFunctionTranslator::TFunction CatalogueTranslation(const std::string& Language) {
  auto catalogue = std::make_shared<TMessageCatalogue>(std::string(STERVANE_DIST_DIR) + "/Shared/Lang",
                                                       Language, "Default");
  return [catalogue](const char* Source, char* Dest, int32_t Size) {
    const char* found = catalogue->Find(Source);
    std::strncpy(Dest, found ? found : Source, static_cast<size_t>(Size) - 1);
  };
}
