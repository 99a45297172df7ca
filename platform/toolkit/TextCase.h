#pragma once
// Upper and lower case by the Unicode rules, whatever the process's locale is: translated texts
// ("über", "séparé") change case like plain English ones.

#include <string>
#include <string_view>

std::u16string UpperCase(std::u16string_view Text);
std::u16string LowerCase(std::u16string_view Text);
