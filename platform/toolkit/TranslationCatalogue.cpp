#include "platform/toolkit/TranslationCatalogue.h"

#include <boost/locale/gnu_gettext.hpp>

#include <fstream>
#include <iterator>
#include <locale>
#include <vector>

// Boost.Locale's gettext reader parses the .mo file, its header and its plural rule. Its facet
// is owned by a private std::locale object, which is never made the global locale.
struct TMessageCatalogue::TReader {
  std::locale Holder;
  const boost::locale::message_format<char>* Format = nullptr;
  int Domain = 0;
};

namespace {

// Splits "de_DE@euro" into language, country and variant.
void SplitLanguage(const std::string& Language, boost::locale::gnu_gettext::messages_info& Info) {
  std::string rest = Language;
  if (const size_t at = rest.find('@'); at != std::string::npos) {
    Info.variant = rest.substr(at + 1);
    rest.resize(at);
  }
  if (const size_t underscore = rest.find('_'); underscore != std::string::npos) {
    Info.country = rest.substr(underscore + 1);
    rest.resize(underscore);
  }
  Info.language = rest;
}

}  // namespace

TMessageCatalogue::TMessageCatalogue(const std::string& Folder, const std::string& Language,
                                     const std::string& Domain)
    : Reader(std::make_unique<TReader>()) {
  if (Folder.empty() || Language.empty()) return;
  boost::locale::gnu_gettext::messages_info info;
  SplitLanguage(Language, info);
  info.encoding = "UTF-8";
  info.paths.push_back(Folder);
  info.domains.emplace_back(Domain);
  // The reader asks for each candidate file in GNU gettext's order; the first that exists wins.
  info.callback = [this](const std::string& Path, const std::string&) {
    std::ifstream file(Path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!bytes.empty() && LoadedPath.empty()) LoadedPath = Path;
    return bytes;
  };
  try {
    auto* format = boost::locale::gnu_gettext::create_messages_facet<char>(info);
    Reader->Holder = std::locale(std::locale::classic(), format);
    Reader->Format = format;
    Reader->Domain = format->domain(Domain);
  } catch (const std::exception&) {
    // A damaged catalogue leaves the texts untranslated, as a missing one does.
    Reader->Format = nullptr;
    LoadedPath.clear();
  }
}

TMessageCatalogue::~TMessageCatalogue() = default;

const char* TMessageCatalogue::Find(const std::string& Text) const {
  if (!Reader->Format) return nullptr;
  return Reader->Format->get(Reader->Domain, nullptr, Text.c_str());
}

const char* TMessageCatalogue::FindPlural(const std::string& Single, int Count) const {
  if (!Reader->Format) return nullptr;
  return Reader->Format->get(Reader->Domain, nullptr, Single.c_str(), Count);
}
