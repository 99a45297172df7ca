#pragma once
// UTF-8 at the boundaries, UTF-16 inside. Invalid sequences become U+FFFD instead of failing:
// texts come from hosts and files we do not control.

#include <string>
#include <string_view>

std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);
