#pragma once
// The accelerator convention of captions: "&x" marks x as the accelerator (drawn underlined),
// "&&" stands for a plain "&". Tabs are laid out as spaces.

#include <cstddef>
#include <string>
#include <string_view>

struct TPlainText {
  std::u16string Text;
  // Offset in Text of the first accelerator character; npos when there is none.
  size_t Accelerator = std::u16string::npos;
};

// Fills Plain, reusing its storage.
void StripPrefixes(std::u16string_view Caption, bool HonourPrefixes, TPlainText& Plain);
