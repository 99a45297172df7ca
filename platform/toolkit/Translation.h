#pragma once
// The translation lookup of the "Default" text domain. Texts without a translation come back
// unchanged.

#include <string>
#include <string_view>

namespace Gettext {
std::u16string _(std::u16string_view Text);
}  // namespace Gettext
