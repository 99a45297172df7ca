#include "platform/toolkit/Translation.h"

#include <array>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/toolkit/TranslationCatalogue.h"
#include "platform/toolkit/TranslationLanguage.h"
#include "platform/toolkit/Utf.h"

namespace {

constexpr const char* DomainName = "Default";
// The translator's buffer; texts that could not fit into it are never looked up.
constexpr int32_t TranslatorBufferSize = 4096;

// The "Default" domain. Instances may be created on different threads, so the set-up and the
// catalogue's first opening are serialised; a lookup keeps its own reference to the catalogue
// and the translator, so a set-up meanwhile cannot pull them away.
class TDefaultDomain {
 public:
  static TDefaultDomain& Instance() {
    static TDefaultDomain domain;
    return domain;
  }

  void SetUp(TTranslationSetup Setup) {
    std::string language = CatalogueLanguage(Setup.Language);
    auto translator = Setup.Translator
                          ? std::make_shared<const TTranslateFunction>(std::move(Setup.Translator))
                          : nullptr;
    std::lock_guard<std::mutex> guard(Lock);
    if (Setup.CatalogueFolder != Folder || language != Language) {
      Folder = std::move(Setup.CatalogueFolder);
      Language = std::move(language);
      Catalogue.reset();
      CatalogueOpened = false;
    }
    Translator = std::move(translator);
  }

  struct TSources {
    std::shared_ptr<const TTranslateFunction> Translator;
    std::shared_ptr<const TMessageCatalogue> Catalogue;
  };

  TSources Sources() {
    std::lock_guard<std::mutex> guard(Lock);
    if (Translator) return {Translator, nullptr};
    if (!CatalogueOpened) {
      Catalogue = std::make_shared<const TMessageCatalogue>(Folder, Language, DomainName);
      CatalogueOpened = true;
    }
    return {nullptr, Catalogue};
  }

 private:
  std::mutex Lock;
  std::string Folder;
  std::string Language = CatalogueLanguage("");
  std::shared_ptr<const TTranslateFunction> Translator;
  std::shared_ptr<const TMessageCatalogue> Catalogue;
  bool CatalogueOpened = false;
};

bool Translatable(const std::string& Text) {
  return Text.size() > 1 && Text.size() < static_cast<size_t>(TranslatorBufferSize);
}

std::string AskTranslator(const TTranslateFunction& Translator, const std::string& Text) {
  std::array<char, TranslatorBufferSize> buffer;
  buffer[0] = 0;
  Translator(Text.c_str(), buffer.data(), TranslatorBufferSize);
  buffer.back() = 0;  // a translator that fills the whole buffer still ends the text
  return buffer.data();
}

}  // namespace

void SetUpTranslation(TTranslationSetup Setup) { TDefaultDomain::Instance().SetUp(std::move(Setup)); }

namespace Gettext {

std::u16string _(std::u16string_view Text) {
  const std::string text = Utf16ToUtf8(Text);
  if (!Translatable(text)) return std::u16string(Text);
  const auto sources = TDefaultDomain::Instance().Sources();
  if (sources.Translator) return Utf8ToUtf16(AskTranslator(*sources.Translator, text));
  if (const char* translation = sources.Catalogue->Find(text)) return Utf8ToUtf16(translation);
  return std::u16string(Text);
}

std::u16string NGettext(std::u16string_view Single, std::u16string_view Plural, int Count) {
  const std::u16string_view english = Count == 1 ? Single : Plural;
  const std::string single = Utf16ToUtf8(Single);
  if (!Translatable(single)) return std::u16string(english);
  const auto sources = TDefaultDomain::Instance().Sources();
  if (sources.Translator) return Utf8ToUtf16(AskTranslator(*sources.Translator, Utf16ToUtf8(english)));
  if (const char* translation = sources.Catalogue->FindPlural(single, Count))
    return Utf8ToUtf16(translation);
  return std::u16string(english);
}

}  // namespace Gettext
