/*
 * Looks up factory presets in PresetTable and turns one into the byte block the module loads as
 * state. A lookup tries each preset in table order, and the first preset whose identifier or any
 * of whose names matches wins. Names are picked by language prefix, with the first name as the
 * fallback.
 */
#include "apps/stervane/Presets.h"

#include <cstring>
#include <locale>

#include <boost/algorithm/string/predicate.hpp>

#include "platform/toolkit/Exceptions.h"

const TPresetEntry& FindPreset(const std::string& Name) {
  for (const TPresetEntry& preset : PresetTable) {
    // The identifier must match exactly; names match ignoring ASCII case in the classic locale.
    if (Name == preset.Id) return preset;
    for (const TPresetName& name : preset.Names)
      if (boost::algorithm::iequals(Name, name.Text, std::locale::classic())) return preset;
  }
  std::string known;
  for (const TPresetEntry& preset : PresetTable)
    known += std::string(known.empty() ? "\"" : ", \"") + preset.Names[0].Text + "\"";
  throw Exception("unknown preset '" + Name + "' (known: " + known + ")");
}

std::vector<uint8_t> PresetStateBlock(const TPresetEntry& Preset) {
  std::vector<uint8_t> block;
  for (const int32_t value : Preset.Values) {
    const auto bits = static_cast<uint32_t>(value);
    // Each value gives four bytes, least significant first: -2 gives FE FF FF FF.
    for (int shift = 0; shift < 32; shift += 8) block.push_back(static_cast<uint8_t>(bits >> shift));
  }
  return block;
}

const char* PresetName(const TPresetEntry& Preset, const std::string& Language) {
  for (const TPresetName& name : Preset.Names)
    if (Language.starts_with(name.Language)) return name.Text;
  return Preset.Names[0].Text;
}
