/*
 * Converts between UTF-8 and UTF-16, first repairing the input so that the library conversion
 * never meets an invalid sequence.
 */
#include "platform/toolkit/Utf.h"

#include <utf8cpp/utf8.h>

#include <iterator>

std::u16string Utf8ToUtf16(std::string_view Text) {
  std::string valid;
  // Invalid bytes become U+FFFD before utf8to16 sees them.
  utf8::replace_invalid(Text.begin(), Text.end(), std::back_inserter(valid));
  std::u16string result;
  utf8::utf8to16(valid.begin(), valid.end(), std::back_inserter(result));
  return result;
}

std::string Utf16ToUtf8(std::u16string_view Text) {
  // Unpaired surrogates are replaced one code unit at a time.
  std::u16string valid;
  valid.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    const char16_t unit = Text[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      valid.push_back(unit);
      valid.push_back(Text[++i]);
    } else if (high || low) {
      valid.push_back(u'\uFFFD');
    } else {
      valid.push_back(unit);
    }
  }
  std::string result;
  utf8::utf16to8(valid.begin(), valid.end(), std::back_inserter(result));
  return result;
}
