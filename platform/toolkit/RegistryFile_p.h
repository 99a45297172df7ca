#pragma once
// The contents of the settings store and their text form, the REGEDIT4 export format:
//
//   REGEDIT4
//   ; a comment
//   [HKEY_CURRENT_USER\Software\Korrin\Shared\Paths]
//   "Velmora engine"="/opt/velmora/engine"
//   "Main PPI"=dword:00000090
//
// Strings escape "\" and the quote with a backslash; "@" names the key's default value. Strings
// are kept as the UTF-8 bytes they are written in.

#include "platform/toolkit/Registry.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// Key and value names compare without regard to case, as the system registry compares them.
// Only ASCII letters are folded: every name this module uses is ASCII.
struct TRegistryNameLess {
  using is_transparent = void;
  bool operator()(std::string_view Left, std::string_view Right) const;
};

using TRegistryValue = std::variant<std::string, uint32_t>;
using TRegistryValues = std::map<std::string, TRegistryValue, TRegistryNameLess>;
// Keys by full path, root name first ("HKEY_CURRENT_USER\Software\Korrin"), normalised by
// NormalizeKeyPath. A key exists when it is listed or when a listed key lies below it.
using TRegistryKeys = std::map<std::string, TRegistryValues, TRegistryNameLess>;

std::string_view RegistryRootName(TRegistryRoot Root);
// Drops leading, trailing and doubled "\" separators.
std::string NormalizeKeyPath(std::string_view Path);
bool RegistryKeyListed(const TRegistryKeys& Keys, std::string_view Path);

// Raises Exception naming the first fault and its line; nothing is taken from a damaged text.
TRegistryKeys ParseRegistryText(std::string_view Text);
std::string FormatRegistryText(const TRegistryKeys& Keys);
