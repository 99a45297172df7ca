#pragma once
// The factory presets as the command-line tool knows them: the table generated from the one list
// (presets/FactoryPresets.h), found by any of a preset's names.

#include <cstdint>
#include <string>
#include <vector>

#include "presets/PresetTable.h"

// The preset with the name (English or translated, case ignored) or identifier Name. Raises
// Exception naming the known presets when there is none.
const TPresetEntry& FindPreset(const std::string& Name);

// The preset's 24-byte state block.
std::vector<uint8_t> PresetStateBlock(const TPresetEntry& Preset);

// The preset's name in Language ("de", "fr"; anything else gives the English name).
const char* PresetName(const TPresetEntry& Preset, const std::string& Language);
