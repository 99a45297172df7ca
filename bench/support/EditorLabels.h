#pragma once
// The editor's label texts with their faces, sizes and places: what the text benchmarks draw,
// each through its own layer. A source file that includes this also gets the Cairo + FreeType
// reference benchmarks of the same texts (EditorLabels.cpp), so every run compares side by side.

#include <cstdint>
#include <span>
#include <string>

#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

struct TEditorLabel {
  const char* Font;     // the name a TQuickFont is given: preset, face or file
  const char* File;     // the font file in the install tree's fonts folder
  float Points;
  float Italic;
  const char* Utf8;
  const char16_t* Text;
  int32_t Left, Top, Right, Bottom;
  int32_t Alignment;    // 0, QTF_Center or QTF_Right
  uint32_t FontFlags;   // FontFlag_GlyphFont for the glyph font
};

std::span<const TEditorLabel> EditorLabels();

inline constexpr int32_t EditorWidth = 400;
inline constexpr int32_t EditorHeight = 110;
inline constexpr uint32_t EditorBackground = 0xFF7B8489;
inline constexpr int32_t LabelFlags = QTF_VCenterUpper | QTF_EndEllipsis;
inline constexpr int32_t LabelOpacity = 272;

// The string the measuring benchmarks measure, at the knob captions' font.
inline constexpr const char16_t* FortyCharacters = u"Stereo separation widened by 12.5 dB now";
inline constexpr const char* FortyCharactersUtf8 = "Stereo separation widened by 12.5 dB now";

// FONTS_DIR + "/" + File.
std::string FontFilePath(const char* File);
