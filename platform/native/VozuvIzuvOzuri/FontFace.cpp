/*
 * Opens a FreeType face from a font file's in-memory bytes for a descriptor clamped into usable
 * ranges. It derives from that face the metrics, HarfBuzz-shaped glyph runs, ink boxes and
 * anti-aliased coverage bitmaps. The constructor fixes the load flags, emboldening and shear in
 * FreeType fixed point, then opens and sizes the face under the FreeType lock before computing
 * metrics. Ink and Glyph both go through LoadOutline, which applies the same flags and transforms
 * to the glyph slot, and each caches its result per glyph index, with bitmaps also keyed by
 * subpixel phase. When no face opens, shaping yields no glyphs and the metrics are fixed fractions
 * of the height.
 */
#include "FontFace.h"

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "CoverageMask.h"
#include "FreeTypeLibrary.h"

#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace {

// A cache that grows past this many coverage bytes starts over: long texts at huge heights must
// not keep megabytes per glyph alive.
constexpr int64_t MaxCachedBytes = 8 << 20;

// NaN and infinities take the fallback; finite values pass through unclamped, so the callers clamp
// them afterwards.
float Finite(float Value, float Fallback) { return std::isfinite(Value) ? Value : Fallback; }

TFontDescriptor Sanitised(const TFontDescriptor& Given) {
  TFontDescriptor Shape = Given;
  // The absolute value makes a negative height act as a positive one: -12 gives 12, NaN gives 16
  // and 5000 gives 1000.
  Shape.Height = std::clamp(std::fabs(Finite(Given.Height, 16)), 1.0f, 1000.0f);
  // The em is never wider than 4000 pixels: one glyph's coverage stays within a few megabytes.
  Shape.Aspect = std::clamp(Finite(Given.Aspect, 1), 0.05f, std::min(20.0f, 4000.0f / Shape.Height));
  Shape.Weight = std::clamp(Finite(Given.Weight, 0), -2.0f, 8.0f);
  Shape.WeightAspect = std::clamp(Finite(Given.WeightAspect, 0), 0.0f, 8.0f);
  Shape.Italic = std::clamp(Finite(Given.Italic, 0), -4.0f, 4.0f);
  Shape.Sharpness = std::clamp(Finite(Given.Sharpness, 1), 0.1f, 10.0f);
  // Enumerated fields beyond their last known value fall back to the default instead of reaching
  // the switch and filter code.
  if (Shape.Filter > QFF_OutGlow) Shape.Filter = QFF_Default;
  if (Shape.Hinting > QFH_LCD) Shape.Hinting = QFH_Default;
  return Shape;
}

// Any hinting value not listed, including the default, gets the light hinting target.
int32_t LoadFlagsFor(uint16_t Hinting) {
  switch (Hinting) {
    case QFH_None:
      return FT_LOAD_NO_HINTING;
    case QFH_Light:
      // Light hinting forces FreeType's autohinter even for fonts that carry their own hinting
      // instructions.
      return FT_LOAD_TARGET_LIGHT | FT_LOAD_FORCE_AUTOHINT;
    case QFH_Internal:
      return FT_LOAD_TARGET_NORMAL | FT_LOAD_NO_AUTOHINT;
    case QFH_LCD:
      return FT_LOAD_TARGET_LCD;
    default:
      return FT_LOAD_TARGET_LIGHT;
  }
}

}  // namespace

TFontFace::TFontFace(std::shared_ptr<const TFontFile> FontFile, const TFontDescriptor& Given)
    : File(std::move(FontFile)), Shape(Sanitised(Given)) {
  // The curve has one output per 8-bit gray level; Glyph maps every coverage byte through it.
  ToneCurve = MakeToneCurve(Shape.Filter, Shape.Sharpness);
  // Emboldening is Weight/8 of the height: Height 16 and Weight 1 give 2 pixels, so BoldX is 128
  // in 26.6. BoldY is scaled by WeightAspect, so WeightAspect 0 grows glyphs only sideways.
  const double StrengthPixels = Shape.Weight * Shape.Height / 8.0;
  BoldX = std::lround(StrengthPixels * 64);
  BoldY = std::lround(StrengthPixels * Shape.WeightAspect * 64);
  // The shear is 16.16 fixed point: Italic 1 gives 0.4 × 65536 = 26214, moving ink 0.4 pixel right
  // per pixel above the baseline.
  Slant = std::lround(Shape.Italic * 0.4 * 65536);
  // Embedded bitmap strikes are skipped so that every load yields an outline that emboldening,
  // shear and phase shifts can act on.
  LoadFlags = LoadFlagsFor(Shape.Hinting) | FT_LOAD_NO_BITMAP;
  if (File != nullptr) {
    std::lock_guard Guard(FreeTypeLock());
    FT_Face Opened = nullptr;
    // The face reads File's bytes in place. The File member keeps them alive for the face's whole
    // life.
    if (FT_New_Memory_Face(FreeTypeLibrary(), File->Bytes.data(), static_cast<FT_Long>(File->Bytes.size()), 0,
                           &Opened) == 0) {
      const FT_F26Dot6 Height = std::lround(Shape.Height * 64.0);
      // The horizontal em is the height times Aspect, at least 1/64 pixel. At 72 dpi the sizes
      // given in points equal pixels.
      const FT_F26Dot6 Width = std::max<FT_F26Dot6>(1, std::lround(Shape.Height * Shape.Aspect * 64.0));
      // Only scalable faces take the shape parameters; bitmap-only files count as unreadable.
      if (FT_IS_SCALABLE(Opened) && Opened->units_per_EM > 0 &&
          FT_Set_Char_Size(Opened, Width, Height, 72, 72) == 0) {
        // Face stays null for a face that failed any check, which Loaded() and every later method
        // test.
        Face = Opened;
      } else {
        FT_Done_Face(Opened);
      }
    }
    if (Face != nullptr) {
      // The HarfBuzz font takes its own reference on the FreeType face, so the face is freed only
      // once both that font and the destructor have let go.
      ShapingFont = hb_ft_font_create_referenced(Face);
      // HarfBuzz then measures advances with the same hinting flags used for rendering, so shaped
      // advances match the drawn glyphs.
      hb_ft_font_set_load_flags(ShapingFont, LoadFlags);
    }
  }
  // The buffer is made even without a face; ShapeText returns before using it in that case.
  ShapingBuffer = hb_buffer_create();
  ComputeMetrics();
}

TFontFace::~TFontFace() {
  hb_buffer_destroy(ShapingBuffer);
  // Destroying the font and face takes the lock because face destruction must not overlap face
  // creation elsewhere.
  std::lock_guard Guard(FreeTypeLock());
  if (ShapingFont != nullptr) hb_font_destroy(ShapingFont);
  if (Face != nullptr) FT_Done_Face(Face);
}

void TFontFace::ComputeMetrics() {
  TFaceMetrics& M = FaceMetrics;
  M.Em = Shape.Height;
  // With no face the metrics are fixed fractions of the height: Height 20 gives Ascent 18, Descent
  // 5 and LineSpacing 23.
  if (Face == nullptr) {
    M.Ascent = Shape.Height * 0.9;
    M.Descent = Shape.Height * 0.25;
    M.LineSpacing = M.Ascent + M.Descent;
    M.CapHeight = Shape.Height * 0.7;
    M.XHeight = Shape.Height * 0.5;
    M.UnderlinePosition = Shape.Height * 0.1;
    M.UnderlineThickness = std::max(1.0, Shape.Height / 14.0);
    return;
  }
  // Converts font units to pixels: Height 16 over 2048 units per em gives 0.0078125, so an
  // ascender of 1854 is about 14.5 pixels.
  const double Scale = Shape.Height / Face->units_per_EM;
  M.Ascent = std::max(0.0, Face->ascender * Scale);
  // FreeType stores the descender as a negative value, so it is negated into a positive distance
  // below the baseline.
  M.Descent = std::max(0.0, -Face->descender * Scale);
  // The line spacing is never less than ascent plus descent, even when the face's own height value
  // is smaller.
  M.LineSpacing = std::max(M.Ascent + M.Descent, Face->height * Scale);
  M.CapHeight = Shape.Height * 0.7;
  M.XHeight = Shape.Height * 0.5;
  // The cap and x heights are read only from an OS/2 table of version 2 or later; otherwise the
  // 0.7 and 0.5 fractions stay.
  if (auto* Os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(Face, FT_SFNT_OS2));
      Os2 != nullptr && Os2->version >= 2 && Os2->sCapHeight > 0) {
    M.CapHeight = Os2->sCapHeight * Scale;
    if (Os2->sxHeight > 0) M.XHeight = Os2->sxHeight * Scale;
  }
  // FreeType's underline position is negative below the baseline, so it becomes a positive
  // distance downward.
  M.UnderlinePosition = std::max(0.0, -Face->underline_position * Scale);
  M.UnderlineThickness = std::max(1.0, Face->underline_thickness * Scale);
  // Extent is the largest absolute bounding-box coordinate in pixels, widened by Aspect when
  // glyphs are stretched.
  const double Extent = std::max({std::fabs(double(Face->bbox.xMin)), std::fabs(double(Face->bbox.xMax)),
                                  std::fabs(double(Face->bbox.yMin)), std::fabs(double(Face->bbox.yMax))}) *
                        Scale * std::max(1.0f, Shape.Aspect);
  // This is the emboldening growth in pixels, made larger by WeightAspect when that exceeds 1, and
  // it is added to the ink reach.
  const double Bold = std::fabs(Shape.Weight * Shape.Height / 8.0) * std::max(1.0f, Shape.WeightAspect);
  // A damaged bounding box must not switch culling off; four ems is beyond any real glyph.
  M.InkReach = std::min(Extent, 4.0 * Shape.Height * std::max(1.0f, Shape.Aspect)) *
                   (1 + std::fabs(Shape.Italic * 0.4)) + Bold + 2;
}

// Glyphs is emptied first, so a face without a font or an empty text always returns no glyphs.
void TFontFace::ShapeText(std::u16string_view Text, std::vector<TShapedGlyph>& Glyphs) {
  Glyphs.clear();
  if (ShapingFont == nullptr || Text.empty()) return;
  hb_buffer_clear_contents(ShapingBuffer);
  // The whole text is the item, so each glyph's cluster is a UTF-16 offset into Text.
  hb_buffer_add_utf16(ShapingBuffer, reinterpret_cast<const uint16_t*>(Text.data()),
                      static_cast<int>(Text.size()), 0, static_cast<int>(Text.size()));
  // Lines are laid out left to right; right-to-left scripts are shaped but not reordered.
  hb_buffer_set_direction(ShapingBuffer, HB_DIRECTION_LTR);
  // The script and language are guessed from the text, while the direction already set stays in
  // place.
  hb_buffer_guess_segment_properties(ShapingBuffer);
  hb_shape(ShapingFont, ShapingBuffer, nullptr, 0);
  unsigned Count = 0;
  const hb_glyph_info_t* Infos = hb_buffer_get_glyph_infos(ShapingBuffer, &Count);
  // Both arrays hold Count entries; positions are in 26.6 units, hence the division by 64 to get
  // pixels.
  const hb_glyph_position_t* Positions = hb_buffer_get_glyph_positions(ShapingBuffer, &Count);
  Glyphs.reserve(Count);
  for (unsigned Index = 0; Index < Count; ++Index) {
    Glyphs.push_back({Infos[Index].codepoint, Infos[Index].cluster, Positions[Index].x_advance / 64.0,
                      Positions[Index].x_offset / 64.0, Positions[Index].y_offset / 64.0});
  }
}

// Glyph index 0 is the missing-glyph index, so any such glyph makes the face fall back to three
// full stops. EllipsisShaped ensures the shaping happens once per face.
const std::vector<TShapedGlyph>& TFontFace::Ellipsis() {
  if (!EllipsisShaped) {
    ShapeText(u"\u2026", EllipsisGlyphs);
    const bool Missing = std::any_of(EllipsisGlyphs.begin(), EllipsisGlyphs.end(),
                                     [](const TShapedGlyph& Glyph) { return Glyph.Index == 0; });
    if (Missing) ShapeText(u"...", EllipsisGlyphs);
    EllipsisShaped = true;
  }
  return EllipsisGlyphs;
}

bool TFontFace::LoadOutline(uint32_t Index) {
  // Returns false with no face, a failed load, or a slot that is not an outline; callers then
  // leave their result empty.
  if (Face == nullptr || FT_Load_Glyph(Face, Index, LoadFlags) != 0) return false;
  FT_GlyphSlot Slot = Face->glyph;
  if (Slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;
  // BoldX 128 widens the outline by 2 pixels; translating by -64 then moves it back 1 pixel, so
  // the growth is split evenly on both sides.
  if (BoldX != 0 || BoldY != 0) {
    // FreeType grows the outline to the right and upward; centring the growth keeps the glyph
    // where it was, so that an emboldened copy outlines the plain one evenly.
    FT_Outline_EmboldenXY(&Slot->outline, BoldX, BoldY);
    FT_Outline_Translate(&Slot->outline, -BoldX / 2, -BoldY / 2);
  }
  if (Slant != 0) {
    // With xx = yy = 1 and xy = Slant, x becomes x + Slant × y, so points above the baseline lean
    // to the right.
    FT_Matrix Shear{0x10000, Slant, 0, 0x10000};
    FT_Outline_Transform(&Slot->outline, &Shear);
  }
  return true;
}

// Every index is cached, including ones that failed to load, which keep an empty box.
const TInkBox& TFontFace::Ink(uint32_t Index) {
  if (auto Found = InkBoxes.find(Index); Found != InkBoxes.end()) return Found->second;
  TInkBox Box;
  if (LoadOutline(Index) && Face->glyph->outline.n_points > 0) {
    FT_BBox Bounds{};
    FT_Outline_Get_BBox(&Face->glyph->outline, &Bounds);
    // FreeType's y axis points up, so yMax becomes a negative Top and yMin a positive Bottom.
    Box = {Bounds.xMin / 64.0, -Bounds.yMax / 64.0, Bounds.xMax / 64.0, -Bounds.yMin / 64.0, false};
  }
  return InkBoxes.emplace(Index, Box).first->second;
}

const TGlyphBitmap& TFontFace::Glyph(uint32_t Index, int Phase) {
  // The key packs the index above the low 8 bits of the phase: glyph 10 at phase 3 gives 2563.
  const uint64_t Key = (uint64_t(Index) << 8) | uint64_t(Phase & 0xFF);
  if (auto Found = Bitmaps.find(Key); Found != Bitmaps.end()) return Found->second;
  // Past 8 MiB the whole cache is dropped before the new glyph is added. A reference returned
  // earlier is therefore usable only until the next Glyph call.
  if (CachedBytes.load(std::memory_order_relaxed) > MaxCachedBytes) {
    Bitmaps.clear();
    CachedGlyphs = 0;
    CachedBytes = 0;
  }
  TGlyphBitmap Bitmap;
  if (LoadOutline(Index)) {
    FT_GlyphSlot Slot = Face->glyph;
    // Phase × 64 / 4 is 16 × Phase in 26.6, a quarter pixel per phase: phase 2 shifts the outline
    // by half a pixel.
    FT_Outline_Translate(&Slot->outline, Phase * 64 / SubpixelPhases, 0);
    // Only 8-bit gray bitmaps are copied; any other outcome caches an empty bitmap.
    if (FT_Render_Glyph(Slot, FT_RENDER_MODE_NORMAL) == 0 && Slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      const FT_Bitmap& Source = Slot->bitmap;
      Bitmap.Left = Slot->bitmap_left;
      Bitmap.Top = -Slot->bitmap_top;
      Bitmap.Width = static_cast<int>(Source.width);
      Bitmap.Height = static_cast<int>(Source.rows);
      Bitmap.Coverage.resize(static_cast<size_t>(Bitmap.Width) * Bitmap.Height);
      for (int Y = 0; Y < Bitmap.Height; ++Y) {
        // A source row is pitch bytes apart, which can differ from Width, so rows are copied one
        // by one into tightly packed coverage.
        const uint8_t* From = Source.buffer + static_cast<ptrdiff_t>(Y) * Source.pitch;
        uint8_t* To = Bitmap.Coverage.data() + static_cast<size_t>(Y) * Bitmap.Width;
        for (int X = 0; X < Bitmap.Width; ++X) To[X] = ToneCurve[From[X]];
      }
    }
  }
  CachedGlyphs.fetch_add(1, std::memory_order_relaxed);
  // Each entry also counts 64 bytes of overhead, so empty glyphs still move the cache toward its
  // limit.
  CachedBytes.fetch_add(static_cast<int64_t>(Bitmap.Coverage.size()) + 64, std::memory_order_relaxed);
  return Bitmaps.emplace(Key, std::move(Bitmap)).first->second;
}
