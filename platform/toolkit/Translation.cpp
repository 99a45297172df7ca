#include "platform/toolkit/Translation.h"

namespace Gettext {
// No catalogue is attached yet: every text stands for itself.
std::u16string _(std::u16string_view Text) { return std::u16string(Text); }
}  // namespace Gettext
