// The editor's label texts drawn into a 400 × 110 surface through the font cache library, cold
// (fonts acquired and glyphs rasterised anew) and warm (cached), beside Cairo + FreeType drawing
// the same texts with the same faces and sizes; and measuring a 40-character string.

#include <benchmark/benchmark.h>
#include <cairo-ft.h>
#include <cairo.h>
#include <dlfcn.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

namespace {

struct TExports {
  TFontCache_AcquireFont AcquireFont;
  TFontCache_CleanUp CleanUp;
};

const TExports& Library() {
  static const TExports Exports = [] {
    void* Handle = dlopen(FONTCACHE_LIBRARY, RTLD_NOW);
    if (Handle == nullptr) {
      std::fprintf(stderr, "cannot load %s\n", FONTCACHE_LIBRARY);
      std::abort();
    }
    return TExports{reinterpret_cast<TFontCache_AcquireFont>(dlsym(Handle, "FontCache_AcquireFont")),
                    reinterpret_cast<TFontCache_CleanUp>(dlsym(Handle, "FontCache_CleanUp"))};
  }();
  return Exports;
}

struct TLabel {
  const char* Face;
  float Height;  // pixels: the label sizes in points × 4/3
  const char* Utf8;
  const char16_t* Text;
  double Left, Top;
  uint32_t FontFlags;
};

// The editor's label texts, faces and places.
const TLabel Labels[] = {
    {"OpenSans-CondLight.ttf", 14.666667f, "STEREO SEP", u"STEREO SEP", 10, 11, 0},
    {"OpenSans-CondLight.ttf", 14.666667f, "PAN", u"PAN", 293, 24, 0},
    {"OpenSans-CondLight.ttf", 14.666667f, "VOL", u"VOL", 351, 24, 0},
    {"OpenSans-CondLight.ttf", 20, "PHASE OFFSET", u"PHASE OFFSET", 90, 88, 0},
    {"OpenSans-CondLight.ttf", 20, "INVERT", u"INVERT", 215, 88, 0},
    {"ZRGlyphsEx.zrfont", 18.666667f, "\uF07B", u"\uF07B", 15, 91, FontFlag_GlyphFont},
    {"ZRGlyphsEx.zrfont", 18.666667f, "\uF08A", u"\uF08A", 41, 91, FontFlag_GlyphFont},
    {"LiberationSans-Regular.ttf", 13.333333f, "L", u"L", 147, 74, 0},
    {"LiberationSans-Regular.ttf", 13.333333f, "R", u"R", 179, 74, 0},
    {"OpenSans-CondLight.ttf", 21.333333f, "STERVANE", u"STERVANE", 272, 2, 0},
};

std::string FontPath(const char* Face) { return std::string(FONTS_DIR) + "/" + Face; }

struct TSurface {
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(400 * 110, 0xFF7B8489);
};

std::vector<IFontObject*> AcquireLabelFonts() {
  std::vector<IFontObject*> Fonts;
  for (const TLabel& Label : Labels) {
    const TFontDescriptor Shape{0, Label.Height, 1, 0, 0, 0, 1, QFF_Default, QFH_Default, Label.FontFlags};
    Fonts.push_back(Library().AcquireFont(FontPath(Label.Face).c_str(), &Shape));
  }
  return Fonts;
}

void DrawLabels(const std::vector<IFontObject*>& Fonts, TSurface& Surface) {
  for (size_t Index = 0; Index < std::size(Labels); ++Index) {
    TTextOperation Operation{};
    Operation.Pixels = reinterpret_cast<uint8_t*>(Surface.Pixels.data());
    Operation.Stride = 400 * 4;
    Operation.ClipWidth = 400;
    Operation.ClipHeight = 110;
    Operation.Left = Labels[Index].Left;
    Operation.Top = Labels[Index].Top;
    Operation.Right = 400;
    Operation.Bottom = 110;
    Operation.Text = Labels[Index].Text;
    Operation.Colour = 0xFFFFFFFF;
    Operation.Opacity = 272;
    Operation.Flags = QTF_NoPrefix | QTF_VCenterUpper | QTF_EndEllipsis;
    Operation.YSpacing = 1;
    Operation.MaxXSpacing = 8;
    Fonts[Index]->RenderText(&Operation);
  }
}

void ReleaseAll(std::vector<IFontObject*>& Fonts) {
  for (IFontObject* Font : Fonts) Font->Release();
  Fonts.clear();
}

void BM_FontCacheLabelsWarm(benchmark::State& State) {
  std::vector<IFontObject*> Fonts = AcquireLabelFonts();
  TSurface Surface;
  DrawLabels(Fonts, Surface);
  for (auto _ : State) {
    DrawLabels(Fonts, Surface);
    benchmark::DoNotOptimize(Surface.Pixels.data());
  }
  ReleaseAll(Fonts);
}
BENCHMARK(BM_FontCacheLabelsWarm);

void BM_FontCacheLabelsCold(benchmark::State& State) {
  TSurface Surface;
  for (auto _ : State) {
    Library().CleanUp();
    std::vector<IFontObject*> Fonts = AcquireLabelFonts();
    DrawLabels(Fonts, Surface);
    ReleaseAll(Fonts);
  }
}
BENCHMARK(BM_FontCacheLabelsCold);

// Cairo draws with FreeType faces of the same files; its scaled-font cache keeps the glyphs.
class TCairoLabels {
 public:
  TCairoLabels() {
    FT_Init_FreeType(&FreeType);
    Surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(Pixels.Pixels.data()),
                                                  CAIRO_FORMAT_ARGB32, 400, 110, 400 * 4);
    Context = cairo_create(Surface);
    for (const TLabel& Label : Labels) {
      FT_Face Face = nullptr;
      FT_New_Face(FreeType, FontPath(Label.Face).c_str(), 0, &Face);
      Faces.push_back(Face);
      FontFaces.push_back(cairo_ft_font_face_create_for_ft_face(Face, 0));
    }
  }
  ~TCairoLabels() {
    cairo_destroy(Context);
    cairo_surface_destroy(Surface);
    for (cairo_font_face_t* FontFace : FontFaces) cairo_font_face_destroy(FontFace);
    for (FT_Face Face : Faces) FT_Done_Face(Face);
    FT_Done_FreeType(FreeType);
  }
  void Draw() {
    cairo_set_source_rgba(Context, 1, 1, 1, 1);
    for (size_t Index = 0; Index < std::size(Labels); ++Index) {
      cairo_set_font_face(Context, FontFaces[Index]);
      cairo_set_font_size(Context, Labels[Index].Height);
      cairo_font_extents_t Extents;
      cairo_font_extents(Context, &Extents);
      cairo_move_to(Context, Labels[Index].Left, Labels[Index].Top + Extents.ascent);
      cairo_show_text(Context, Labels[Index].Utf8);
    }
    cairo_surface_flush(Surface);
  }

 private:
  TSurface Pixels;
  FT_Library FreeType = nullptr;
  cairo_surface_t* Surface = nullptr;
  cairo_t* Context = nullptr;
  std::vector<FT_Face> Faces;
  std::vector<cairo_font_face_t*> FontFaces;
};

void BM_CairoLabelsWarm(benchmark::State& State) {
  TCairoLabels Cairo;
  Cairo.Draw();
  for (auto _ : State) Cairo.Draw();
}
BENCHMARK(BM_CairoLabelsWarm);

void BM_CairoLabelsCold(benchmark::State& State) {
  for (auto _ : State) {
    // Cairo keeps scaled fonts in a global cache keyed by face: fresh faces make it start over.
    TCairoLabels Cairo;
    Cairo.Draw();
  }
}
BENCHMARK(BM_CairoLabelsCold);

const char16_t* const Forty = u"Stereo separation widened by 12.5 dB now";

void BM_MeasureFortyCharactersWarm(benchmark::State& State) {
  const TFontDescriptor Shape{0, 14.666667f, 1, 0, 0, 0, 1, QFF_Default, QFH_Default, 0};
  IFontObject* Font = Library().AcquireFont(FontPath("OpenSans-Regular.ttf").c_str(), &Shape);
  for (auto _ : State) {
    TTextOperation Operation{};
    Operation.Right = 1048576;
    Operation.Bottom = 1048576;
    Operation.Text = Forty;
    Operation.Flags = QTF_MeasureOnly | QTF_ReportBox;
    Operation.YSpacing = 1;
    Operation.MaxXSpacing = 8;
    Font->RenderText(&Operation);
    benchmark::DoNotOptimize(Operation.Right);
  }
  Font->Release();
}
BENCHMARK(BM_MeasureFortyCharactersWarm);

void BM_MeasureFortyCharactersCold(benchmark::State& State) {
  const TFontDescriptor Shape{0, 14.666667f, 1, 0, 0, 0, 1, QFF_Default, QFH_Default, 0};
  for (auto _ : State) {
    Library().CleanUp();
    IFontObject* Font = Library().AcquireFont(FontPath("OpenSans-Regular.ttf").c_str(), &Shape);
    TTextOperation Operation{};
    Operation.Right = 1048576;
    Operation.Bottom = 1048576;
    Operation.Text = Forty;
    Operation.Flags = QTF_MeasureOnly | QTF_ReportBox;
    Operation.YSpacing = 1;
    Operation.MaxXSpacing = 8;
    Font->RenderText(&Operation);
    benchmark::DoNotOptimize(Operation.Right);
    Font->Release();
  }
}
BENCHMARK(BM_MeasureFortyCharactersCold);

}  // namespace
