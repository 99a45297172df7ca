/*
 * Holds the editor's label table, shared with the QuickFont benchmarks, and a Cairo + FreeType
 * reference that draws and measures the same texts. TCairoLabels opens one FreeType face per label
 * in table order, so FontFaces[index] always pairs with Labels[index]. Draw clips each label to
 * its bounds, aligns it and paints white text over a grey background painted once at construction.
 * The cold benchmark builds the whole object each iteration; the warm one reuses it after a first
 * draw.
 */
#include "bench/support/EditorLabels.h"

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <iterator>
#include <vector>

namespace {

constexpr const char* CondLight = "OpenSans-CondLight.ttf";
constexpr const char* Glyphs = "ZRGlyphsEx.zrfont";
constexpr const char* Liberation = "LiberationSans-Regular.ttf";

// These bounds feed both Draw here and DrawLabels in the QuickFont benchmark, so a change moves
// both sides alike.
const TEditorLabel Labels[] = {
    {"OpenSans-CondLight", CondLight, 11, 0, "STEREO SEP", u"STEREO SEP", 10, 11, 70, 26, QTF_Center, 0},
    {"OpenSans-CondLight", CondLight, 11, 0, "PAN", u"PAN", 293, 24, 323, 39, 0, 0},
    {"OpenSans-CondLight", CondLight, 11, 0, "VOL", u"VOL", 351, 24, 381, 39, 0, 0},
    {"OpenSans-CondLight", CondLight, 15, 0, "PHASE OFFSET", u"PHASE OFFSET", 90, 92, 200, 110, 0, 0},
    {"OpenSans-CondLight", CondLight, 15, 0, "INVERT", u"INVERT", 215, 92, 270, 110, QTF_Right, 0},
    {"P_ZRGlyphs", Glyphs, 14, 0, "\uF07B", u"\uF07B", 15, 91, 35, 109, 0, FontFlag_GlyphFont},
    {"P_ZRGlyphs", Glyphs, 14, 0, "\uF08A", u"\uF08A", 41, 91, 61, 109, 0, FontFlag_GlyphFont},
    {"Arial", Liberation, 10, 0, "L", u"L", 147, 74, 160, 90, 0, 0},
    {"Arial", Liberation, 10, 0, "R", u"R", 179, 74, 192, 90, 0, 0},
    {"OpenSans-CondLight", CondLight, 16, 0.2f, "STERVANE", u"STERVANE", 272, 2, 399, 17, QTF_Center, 0},
};

// Cairo with FreeType faces of the same files at the same pixel sizes; its scaled-font cache
// keeps the glyphs.
class TCairoLabels {
 public:
  TCairoLabels() {
    FT_Init_FreeType(&FreeType);
    Surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, EditorWidth, EditorHeight);
    Context = cairo_create(Surface);
    // Painted only here: Draw never clears, so repeated draws land on top of earlier text.
    cairo_set_source_rgb(Context, 0x7B / 255.0, 0x84 / 255.0, 0x89 / 255.0);
    cairo_paint(Context);
    for (const TEditorLabel& label : Labels) {
      FT_Face face = nullptr;
      // One face per label, even where labels share a file, so the face indices follow Labels.
      FT_New_Face(FreeType, FontFilePath(label.File).c_str(), 0, &face);
      Faces.push_back(face);
      FontFaces.push_back(cairo_ft_font_face_create_for_ft_face(face, 0));
    }
  }
  // The context and surface go first, the Cairo faces before the FreeType faces they were made
  // from, and the library last.
  ~TCairoLabels() {
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
    for (cairo_font_face_t* fontFace : FontFaces) cairo_font_face_destroy(fontFace);
    for (FT_Face face : Faces) FT_Done_Face(face);
    FT_Done_FreeType(FreeType);
  }
  TCairoLabels(const TCairoLabels&) = delete;
  TCairoLabels& operator=(const TCairoLabels&) = delete;

  // Placed as the labels place them: aligned in their bounds, clipped to them.
  void Draw() {
    cairo_set_source_rgba(Context, 1, 1, 1, 1);
    for (size_t index = 0; index < std::size(Labels); ++index) {
      const TEditorLabel& label = Labels[index];
      const double width = label.Right - label.Left, height = label.Bottom - label.Top;
      cairo_save(Context);
      cairo_rectangle(Context, label.Left, label.Top, width, height);
      cairo_clip(Context);
      cairo_set_font_face(Context, FontFaces[index]);
      // Points to pixels at 96 PPI: 11 pt becomes 11 × 4/3 ≈ 14.67 px.
      cairo_set_font_size(Context, label.Points * 4.0 / 3.0);
      cairo_text_extents_t text;
      cairo_text_extents(Context, label.Utf8, &text);
      double x = label.Left;
      // For STEREO SEP, the bounds are 60 px wide; an advance of 50 gives x = 10 + (60 − 50) / 2 =
      // 15.
      if (label.Alignment == QTF_Center) x += (width - text.x_advance) / 2;
      if (label.Alignment == QTF_Right) x += width - text.x_advance;
      // y_bearing is negative (ink above the baseline), so the baseline sits below the middle. For
      // PAN, a height of 15 and a bearing of −10 give y = 24 + 12.5 = 36.5.
      cairo_move_to(Context, x, label.Top + (height - text.y_bearing) / 2);
      cairo_show_text(Context, label.Utf8);
      cairo_restore(Context);
    }
    cairo_surface_flush(Surface);
  }

  // The first face (the knob captions' font) at 11 pt, as BM_QuickFontMeasureForty measures; only
  // the advance is returned.
  double MeasureForty() {
    cairo_set_font_face(Context, FontFaces[0]);
    cairo_set_font_size(Context, 11 * 4.0 / 3.0);
    cairo_text_extents_t text;
    cairo_text_extents(Context, FortyCharactersUtf8, &text);
    return text.x_advance;
  }

 private:
  FT_Library FreeType = nullptr;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Context = nullptr;
  std::vector<FT_Face> Faces;
  std::vector<cairo_font_face_t*> FontFaces;
};

void BM_CairoLabelsWarm(benchmark::State& State) {
  TCairoLabels cairo;
  cairo.Draw();
  for (auto _ : State) cairo.Draw();
}
BENCHMARK(BM_CairoLabelsWarm);

void BM_CairoLabelsCold(benchmark::State& State) {
  for (auto _ : State) {
    // Cairo keys its scaled fonts by face: fresh faces make it rasterise anew.
    TCairoLabels cairo;
    cairo.Draw();
  }
}
BENCHMARK(BM_CairoLabelsCold);

void BM_CairoMeasureForty(benchmark::State& State) {
  TCairoLabels cairo;
  for (auto _ : State) benchmark::DoNotOptimize(cairo.MeasureForty());
}
BENCHMARK(BM_CairoMeasureForty);

}  // namespace

// A span over the static table, valid for the whole run.
std::span<const TEditorLabel> EditorLabels() { return Labels; }

std::string FontFilePath(const char* File) { return std::string(FONTS_DIR) + "/" + File; }
