// The editor's label texts drawn into a 400 × 110 surface through the font cache library, cold
// (fonts acquired and glyphs rasterised anew) and warm (cached), and a 40-character string
// measured; the Cairo + FreeType reference of the same texts runs in the same program
// (bench/support/EditorLabels.cpp).

#include <benchmark/benchmark.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/EditorLabels.h"
#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

namespace {

// The two entry points taken from the font cache library: AcquireFont hands out the font objects
// the benchmarks draw with, and CleanUp is called before each cold iteration.
struct TExports {
  TFontCache_AcquireFont AcquireFont;
  TFontCache_CleanUp CleanUp;
};

// The lambda runs once, on the first call from any benchmark, and every later call returns the
// same two entry points; if the library cannot be loaded, the whole program aborts before any
// benchmark runs.
const TExports& Library() {
  static const TExports Exports = [] {
    // RTLD_NOW resolves all of the library's symbols while loading, so a missing dependency shows
    // up here and not inside a timed iteration.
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

// One 32-bit word per pixel, filled with EditorBackground only when constructed; each draw lands
// on whatever the earlier draws left behind.
struct TSurface {
  std::vector<uint32_t> Pixels = std::vector<uint32_t>(EditorWidth * EditorHeight, EditorBackground);
};

// Returns one font per label, in the order of EditorLabels(), so Fonts[Index] belongs to
// labels[Index] in DrawLabels; the caller owns every font and must Release each one.
std::vector<IFontObject*> AcquireLabelFonts() {
  std::vector<IFontObject*> Fonts;
  for (const TEditorLabel& label : EditorLabels()) {
    // Points become pixels at 4/3 per point: an 11 pt label asks for 14.67 px, the same size as
    // MeasuredShape.
    const float pixels = label.Points * 4.0f / 3.0f;
    const TFontDescriptor shape{0, pixels, 1, 0, 0, label.Italic, 1, QFF_Default, QFH_Default, label.FontFlags};
    Fonts.push_back(Library().AcquireFont(FontFilePath(label.File).c_str(), &shape));
  }
  return Fonts;
}

// Fonts must come from AcquireLabelFonts, with the same count and order as EditorLabels().
void DrawLabels(const std::vector<IFontObject*>& Fonts, TSurface& Surface) {
  const auto labels = EditorLabels();
  for (size_t Index = 0; Index < labels.size(); ++Index) {
    TTextOperation Operation{};
    Operation.Pixels = reinterpret_cast<uint8_t*>(Surface.Pixels.data());
    // The stride is in bytes, 4 per pixel: a 400-pixel-wide surface gives 1600.
    Operation.Stride = EditorWidth * 4;
    Operation.ClipWidth = EditorWidth;
    Operation.ClipHeight = EditorHeight;
    Operation.Left = labels[Index].Left;
    Operation.Top = labels[Index].Top;
    Operation.Right = labels[Index].Right;
    Operation.Bottom = labels[Index].Bottom;
    Operation.Text = labels[Index].Text;
    Operation.Colour = 0xFFFFFFFF;
    Operation.Opacity = LabelOpacity;
    // The shared LabelFlags are combined with each label's own alignment.
    Operation.Flags = QTF_NoPrefix | LabelFlags | labels[Index].Alignment;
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
  // This untimed first draw fills the cache, so the timed draws below find their fonts and glyphs
  // already prepared.
  DrawLabels(Fonts, Surface);
  for (auto _ : State) {
    DrawLabels(Fonts, Surface);
    benchmark::DoNotOptimize(Surface.Pixels.data());
  }
  // Each AcquireFont is matched by one Release.
  ReleaseAll(Fonts);
}
BENCHMARK(BM_FontCacheLabelsWarm);

// Each iteration empties the cache, then acquires, draws and releases, so font loading and glyph
// rasterising fall inside the timing.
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

// 14.666667 px is 11 pt × 4/3; the shape is not italic and has no font flags.
const TFontDescriptor MeasuredShape{0, 14.666667f, 1, 0, 0, 0, 1, QFF_Default, QFH_Default, 0};

IFontObject* AcquireMeasuredFont() {
  return Library().AcquireFont(FontFilePath("OpenSans-Regular.ttf").c_str(), &MeasuredShape);
}

// Lays the 40 characters out without drawing and reports their box.
void MeasureForty(IFontObject* Font) {
  TTextOperation Operation{};
  // 1048576 (2^20) on both sides puts the layout box so far out that no line is wrapped or cut; no
  // Pixels are set, and the flags ask only for measuring.
  Operation.Right = 1048576;
  Operation.Bottom = 1048576;
  Operation.Text = FortyCharacters;
  Operation.Flags = QTF_MeasureOnly | QTF_ReportBox;
  Operation.YSpacing = 1;
  Operation.MaxXSpacing = 8;
  Font->RenderText(&Operation);
  // Reading Right keeps the reported box observable, so the call cannot be dropped.
  benchmark::DoNotOptimize(Operation.Right);
}

void BM_MeasureFortyCharactersWarm(benchmark::State& State) {
  IFontObject* Font = AcquireMeasuredFont();
  for (auto _ : State) MeasureForty(Font);
  Font->Release();
}
BENCHMARK(BM_MeasureFortyCharactersWarm);

// Like the cold label benchmark, each round empties the cache before acquiring, so the timed work
// covers loading the font as well as measuring.
void BM_MeasureFortyCharactersCold(benchmark::State& State) {
  for (auto _ : State) {
    Library().CleanUp();
    IFontObject* Font = AcquireMeasuredFont();
    MeasureForty(Font);
    Font->Release();
  }
}
BENCHMARK(BM_MeasureFortyCharactersCold);

}  // namespace
