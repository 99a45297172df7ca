#pragma once
// Test access to the font cache library exactly as the module reaches it: loaded by file name,
// exports resolved by name. Also a guarded pixel surface that shows writes outside its clip.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

struct TFontCacheExports {
  TFontCache_AcquireFont AcquireFont;
  TFontCache_CleanUp CleanUp;
  TFontCache_GetStats GetStats;
  TAcquireSharedThreadBank AcquireSharedThreadBank;
};

// Loads the built library once per process; fails the calling test when it cannot.
const TFontCacheExports& FontCache();

// A file in the install tree's font folder.
std::string ShippedFont(const std::string& Name);

TFontDescriptor Descriptor(float Height, uint16_t Filter = QFF_Default, uint32_t FontFlags = 0);

// A held font object, given back on destruction.
class TFont {
 public:
  TFont(const std::string& File, const TFontDescriptor& Shape);
  ~TFont();
  TFont(const TFont&) = delete;
  TFont& operator=(const TFont&) = delete;
  IFontObject* operator->() const { return Object; }
  IFontObject* Get() const { return Object; }

 private:
  IFontObject* Object;
};

struct TBox {
  double Left, Top, Right, Bottom;
  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
};

// Lays Text out in Rect (measure only) and returns the reported box.
TBox Measure(IFontObject* Font, const std::u16string& Text, TBox Rect, int32_t Flags, double XSpacing = 0,
             double YSpacing = 1, double MaxXSpacing = 8);

// Pixels of Width × Height with a guard band of Border pixels all round, all set to Fill. The
// clip area handed to the font object is the inner part.
// A text operation drawing into Width × Height pixels at Origin, Stride pixels a row, with the
// spacing the program passes (line spacing 1, letter spacing at most 8).
TTextOperation TextOperation(uint32_t* Origin, int Stride, int Width, int Height, const char16_t* Text, TBox Rect,
                             int32_t Flags, uint32_t Colour, int32_t Opacity);

class TGuardedSurface {
 public:
  TGuardedSurface(int Width, int Height, uint32_t Fill = 0, int Border = 8);
  // The operation keeps a pointer to Text, which must outlive it.
  TTextOperation Operation(const char16_t* Text, TBox Rect, int32_t Flags, uint32_t Colour, int32_t Opacity = 256);
  TTextOperation Operation(const std::u16string& Text, TBox Rect, int32_t Flags, uint32_t Colour,
                           int32_t Opacity = 256) {
    return Operation(Text.c_str(), Rect, Flags, Colour, Opacity);
  }
  TTextOperation Operation(std::u16string&&, TBox, int32_t, uint32_t, int32_t = 256) = delete;
  uint32_t At(int X, int Y) const;  // inner coordinates
  bool GuardIntact() const;
  int CountDifferentFrom(uint32_t Value) const;  // inner pixels
  const int Width, Height;

 private:
  const int Border, Stride;
  const uint32_t Fill;
  std::vector<uint32_t> Pixels;
};

// Writes 0xAARRGGBB pixels as an RGBA PNG (premultiplied values un-premultiplied).
void WritePng(const std::string& Path, const std::vector<uint32_t>& Pixels, int Width, int Height);
