#pragma once
// The installed-font list that the registry keeps under HKEY_LOCAL_MACHINE, answered from
// fontconfig under the names programs expect: "Family[ Bold][ Italic] (TrueType)" (or
// "(OpenType)") = the font file's full path. The metric-compatible Liberation faces also answer
// for the families they stand in for ("Arial (TrueType)" is Liberation Sans).

#include "platform/toolkit/RegistryFile_p.h"

#include <string_view>

// Full path of the key, root name first.
constexpr std::string_view InstalledFontsKeyPath =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

// Whether Path (full, normalised, any case) is the font key. Only the key itself is made up:
// the keys above it exist only when the file lists something there.
bool IsInstalledFontsKey(std::string_view Path);

// Asked of fontconfig on first use and kept: fonts installed while the process runs are
// not seen, as a program sees the font list it started with.
const TRegistryValues& InstalledFontValues();

// The value name a face is listed under; empty for a file that is neither TrueType nor
// OpenType. Style is fontconfig's style name ("Regular", "Bold Italic", "Light" …).
std::string InstalledFontValueName(std::string_view Family, std::string_view Style, std::string_view File);
