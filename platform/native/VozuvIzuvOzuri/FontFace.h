#pragma once
// One FreeType face set up for one font descriptor: its metrics, shaping through HarfBuzz, and
// its glyphs rasterised with the descriptor's shape parameters (aspect, emboldening, slant,
// hinting, tone curve), kept in a cache. Not thread-safe: its font object serialises the calls.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FontCacheAbi.h"
#include "FontFiles.h"

struct FT_FaceRec_;
struct hb_font_t;
struct hb_buffer_t;

// Distances in pixels, positive, from the baseline.
struct TFaceMetrics {
  double Ascent = 0, Descent = 0, LineSpacing = 0;
  double CapHeight = 0, XHeight = 0, Em = 0;
  double UnderlinePosition = 0, UnderlineThickness = 1;
  // No ink of any glyph lies farther than this from its pen position, in either direction.
  double InkReach = 0;
};

struct TShapedGlyph {
  uint32_t Index;
  uint32_t Cluster;  // UTF-16 offset of its character in the shaped text
  double Advance, XOffset, YOffset;  // pixels; YOffset upward
};

// Ink bounds relative to the pen position, y downward.
struct TInkBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Empty = true;
};

// Rasterised coverage; Left and Top place its first pixel relative to the whole-pixel pen
// position, y downward.
struct TGlyphBitmap {
  int Left = 0, Top = 0, Width = 0, Height = 0;
  std::vector<uint8_t> Coverage;
};

class TFontFace {
 public:
  // Pen positions are quantised to quarter pixels horizontally.
  static constexpr int SubpixelPhases = 4;

  // Loads the face from File; Loaded() tells whether that worked. A null File gives an empty
  // face that measures and draws nothing.
  TFontFace(std::shared_ptr<const TFontFile> File, const TFontDescriptor& Descriptor);
  ~TFontFace();
  TFontFace(const TFontFace&) = delete;
  TFontFace& operator=(const TFontFace&) = delete;

  bool Loaded() const { return Face != nullptr; }
  // The descriptor with every field brought into its usable range.
  const TFontDescriptor& Descriptor() const { return Shape; }
  bool IsGlyphFont() const { return (Shape.FontFlags & FontFlag_GlyphFont) != 0; }
  const TFaceMetrics& Metrics() const { return FaceMetrics; }

  void ShapeText(std::u16string_view Text, std::vector<TShapedGlyph>& Glyphs);
  // "…", or "..." when the face has no such character; shaped once.
  const std::vector<TShapedGlyph>& Ellipsis();
  const TGlyphBitmap& Glyph(uint32_t Index, int Phase);
  const TInkBox& Ink(uint32_t Index);

  int64_t GlyphCount() const { return CachedGlyphs.load(std::memory_order_relaxed); }
  int64_t GlyphBytes() const { return CachedBytes.load(std::memory_order_relaxed); }

 private:
  bool LoadOutline(uint32_t Index);
  void ComputeMetrics();

  std::shared_ptr<const TFontFile> File;
  TFontDescriptor Shape;
  FT_FaceRec_* Face = nullptr;
  hb_font_t* ShapingFont = nullptr;
  hb_buffer_t* ShapingBuffer = nullptr;
  int32_t LoadFlags = 0;
  long BoldX = 0, BoldY = 0;  // emboldening in 26.6 pixels
  long Slant = 0;             // 16.16 shear
  std::array<uint8_t, 256> ToneCurve{};
  TFaceMetrics FaceMetrics;

  std::vector<TShapedGlyph> EllipsisGlyphs;
  bool EllipsisShaped = false;
  std::unordered_map<uint64_t, TGlyphBitmap> Bitmaps;
  std::unordered_map<uint32_t, TInkBox> InkBoxes;
  std::atomic<int64_t> CachedGlyphs{0};
  std::atomic<int64_t> CachedBytes{0};
};
