#include "platform/toolkit/TextCase.h"

#include <boost/locale/conversion.hpp>
#include <boost/locale/generator.hpp>
#include <boost/locale/localization_backend.hpp>

#include "platform/toolkit/Utf.h"

namespace {

// The case rules of the ICU back end; the process's own locale stays untouched.
const std::locale& CaseRules() {
  static const std::locale rules = [] {
    auto backends = boost::locale::localization_backend_manager::global();
    backends.select("icu");
    return boost::locale::generator(backends)("en_US.UTF-8");
  }();
  return rules;
}

}  // namespace

std::u16string UpperCase(std::u16string_view Text) {
  return Utf8ToUtf16(boost::locale::to_upper(Utf16ToUtf8(Text), CaseRules()));
}

std::u16string LowerCase(std::u16string_view Text) {
  return Utf8ToUtf16(boost::locale::to_lower(Utf16ToUtf8(Text), CaseRules()));
}
