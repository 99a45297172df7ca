/*
 * Test-side helpers around the font cache library. The library is opened with dlopen once and its
 * four exports are looked up by name; tests acquire fonts through a holder that releases them on
 * destruction. Text operations draw into a caller's pixel buffer, or into the inner area of a
 * TGuardedSurface whose border of fill pixels exposes writes outside the clip. Measure runs the
 * same render call with measure-only flags to obtain a text box. WritePng saves premultiplied ARGB
 * buffers as straight-alpha PNGs.
 */
#include "FontCacheLibrary.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>

// The function-local static loads the library on first use and reuses the result for the rest of
// the process. If dlopen fails, the test fails and every export is null; a symbol that is not
// found leaves only its own member null. The library handle is never closed.
const TFontCacheExports& FontCache() {
  static const TFontCacheExports Exports = [] {
    void* Library = dlopen(FONTCACHE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (Library == nullptr) {
      ADD_FAILURE() << "cannot load " << FONTCACHE_LIBRARY << ": " << dlerror();
      return TFontCacheExports{};
    }
    return TFontCacheExports{
        reinterpret_cast<TFontCache_AcquireFont>(dlsym(Library, "FontCache_AcquireFont")),
        reinterpret_cast<TFontCache_CleanUp>(dlsym(Library, "FontCache_CleanUp")),
        reinterpret_cast<TFontCache_GetStats>(dlsym(Library, "FontCache_GetStats")),
        reinterpret_cast<TAcquireSharedThreadBank>(dlsym(Library, "AcquireSharedThreadBank"))};
  }();
  return Exports;
}

std::string ShippedFont(const std::string& Name) { return std::string(FONTS_DIR) + "/" + Name; }

// Only Height, Filter and FontFlags vary between callers; every other descriptor field is fixed
// here.
TFontDescriptor Descriptor(float Height, uint16_t Filter, uint32_t FontFlags) {
  return TFontDescriptor{0, Height, 1, 0, 0, 0, 1, Filter, QFH_Default, FontFlags};
}

TFont::TFont(const std::string& File, const TFontDescriptor& Shape)
    : Object(FontCache().AcquireFont(File.c_str(), &Shape)) {}

// A null Object is skipped, so a failed acquisition does not crash on destruction.
TFont::~TFont() {
  if (Object != nullptr) Object->Release();
}

// Adds the measure-only and box-report flags to the caller's flags. The box is then read back from
// the operation's rectangle, which the render call overwrites.
TBox Measure(IFontObject* Font, const std::u16string& Text, TBox Rect, int32_t Flags, double XSpacing,
             double YSpacing, double MaxXSpacing) {
  TTextOperation Operation{};
  Operation.Left = Rect.Left;
  Operation.Top = Rect.Top;
  Operation.Right = Rect.Right;
  Operation.Bottom = Rect.Bottom;
  Operation.Text = Text.c_str();
  Operation.Flags = Flags | QTF_MeasureOnly | QTF_ReportBox;
  Operation.XSpacing = XSpacing;
  Operation.YSpacing = YSpacing;
  Operation.MaxXSpacing = MaxXSpacing;
  Font->RenderText(&Operation);
  return {Operation.Left, Operation.Top, Operation.Right, Operation.Bottom};
}

// The stride covers the border on both sides. Width 80, Height 20 and Border 8 give a stride of 96
// and 36 rows, every pixel starting as Fill.
TGuardedSurface::TGuardedSurface(int Width, int Height, uint32_t Fill, int Border)
    : Width(Width),
      Height(Height),
      Border(Border),
      Stride(Width + 2 * Border),
      Fill(Fill),
      Pixels(static_cast<size_t>(Stride) * (Height + 2 * Border), Fill) {}

// Stride comes in as pixels and is stored as bytes, four per pixel. Only the Text pointer is
// stored, not the characters.
TTextOperation TextOperation(uint32_t* Origin, int Stride, int Width, int Height, const char16_t* Text, TBox Rect,
                             int32_t Flags, uint32_t Colour, int32_t Opacity) {
  TTextOperation Operation{};
  Operation.Pixels = reinterpret_cast<uint8_t*>(Origin);
  Operation.Stride = Stride * 4;
  Operation.ClipWidth = Width;
  Operation.ClipHeight = Height;
  Operation.Left = Rect.Left;
  Operation.Top = Rect.Top;
  Operation.Right = Rect.Right;
  Operation.Bottom = Rect.Bottom;
  Operation.Text = Text;
  Operation.Colour = Colour;
  Operation.Opacity = Opacity;
  Operation.Flags = Flags;
  Operation.YSpacing = 1;
  Operation.MaxXSpacing = 8;
  return Operation;
}

// The origin is the first inner pixel, Border rows and Border columns in. With Border 8 and stride
// 96 that is index 776.
TTextOperation TGuardedSurface::Operation(const char16_t* Text, TBox Rect, int32_t Flags, uint32_t Colour,
                                          int32_t Opacity) {
  return TextOperation(Pixels.data() + static_cast<size_t>(Border) * Stride + Border, Stride, Width, Height, Text,
                       Rect, Flags, Colour, Opacity);
}

uint32_t TGuardedSurface::At(int X, int Y) const {
  return Pixels[static_cast<size_t>(Y + Border) * Stride + X + Border];
}

// Scans the whole padded buffer but checks only pixels outside the inner rectangle; any guard
// pixel that is no longer Fill means something was drawn outside the clip.
bool TGuardedSurface::GuardIntact() const {
  for (int Y = 0; Y < Height + 2 * Border; ++Y)
    for (int X = 0; X < Stride; ++X) {
      const bool Inner = Y >= Border && Y < Border + Height && X >= Border && X < Border + Width;
      if (!Inner && Pixels[static_cast<size_t>(Y) * Stride + X] != Fill) return false;
    }
  return true;
}

int TGuardedSurface::CountDifferentFrom(uint32_t Value) const {
  int Count = 0;
  for (int Y = 0; Y < Height; ++Y)
    for (int X = 0; X < Width; ++X) Count += At(X, Y) != Value;
  return Count;
}

// Each colour channel is un-premultiplied with rounding and clamped to 255: channel 64 at alpha
// 128 becomes (64*255 + 64)/128 = 128, and alpha 0 writes zero colour. A libpng error jumps back
// to the setjmp branch, which records a failure and returns.
void WritePng(const std::string& Path, const std::vector<uint32_t>& Pixels, int Width, int Height) {
  std::unique_ptr<FILE, int (*)(FILE*)> File(std::fopen(Path.c_str(), "wb"), &std::fclose);
  ASSERT_NE(File, nullptr) << Path;
  png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop Info = png_create_info_struct(Png);
  if (setjmp(png_jmpbuf(Png)) != 0) {
    ADD_FAILURE() << "libpng failed on " << Path;
    return;
  }
  png_init_io(Png, File.get());
  png_set_IHDR(Png, Info, Width, Height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  std::vector<uint8_t> Row(static_cast<size_t>(Width) * 4);
  for (int Y = 0; Y < Height; ++Y) {
    for (int X = 0; X < Width; ++X) {
      const uint32_t Pixel = Pixels[static_cast<size_t>(Y) * Width + X];
      const uint32_t Alpha = Pixel >> 24;
      auto Straight = [Alpha](uint32_t Channel) {
        return static_cast<uint8_t>(Alpha == 0 ? 0 : std::min<uint32_t>(255, (Channel * 255 + Alpha / 2) / Alpha));
      };
      Row[X * 4 + 0] = Straight((Pixel >> 16) & 0xFF);
      Row[X * 4 + 1] = Straight((Pixel >> 8) & 0xFF);
      Row[X * 4 + 2] = Straight(Pixel & 0xFF);
      Row[X * 4 + 3] = static_cast<uint8_t>(Alpha);
    }
    png_write_row(Png, Row.data());
  }
  png_write_end(Png, Info);
  png_destroy_write_struct(&Png, &Info);
}
