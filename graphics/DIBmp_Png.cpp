// PNG through libpng. libpng reports errors by longjmp, so the work with it sits in two small
// functions that hold only plain data across setjmp and hand errors back as results.

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <istream>
#include <iterator>
#include <ostream>
#include <vector>

#include "graphics/DIBmp.h"
#include "graphics/GraphicsErrors.h"

namespace {

constexpr double InchesPerMetre = 39.37007874015748;

struct TPngSource {
  const uint8_t* Data;
  size_t Size, Position;
};

struct TPngImage {
  uint32_t Width = 0, Height = 0;
  bool Rgba = false;       // 8-bit RGBA (colour type 6): kept as 32-bit with alpha
  uint32_t PixelsPerMetre = 0;
  uint8_t* Pixels = nullptr;  // malloc'd, BGRA or BGR rows, top-down, tightly packed
};

void ReadData(png_structp Png, png_bytep Out, png_size_t Count) {
  auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
  if (source->Size - source->Position < Count) png_error(Png, "short data");
  std::memcpy(Out, source->Data + source->Position, Count);
  source->Position += Count;
}

void Silent(png_structp, png_const_charp) {}

// Images above this many pixels are refused before any row is read.
constexpr uint64_t MaxPngPixels = uint64_t(1) << 26;
// Deflate never packs more than this many bytes into one, so a file of n bytes cannot hold more
// than this many times n bytes of filtered rows: a larger image is refused before allocating.
constexpr uint64_t MaxDeflateRatio = 1032;

bool DecodePng(TPngSource* Source, TPngImage* Out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  png_bytep* volatile rows = nullptr;
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    std::free(rows);
    std::free(Out->Pixels);
    Out->Pixels = nullptr;
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return false;
  }
  png_set_read_fn(png, Source, ReadData);
  png_read_info(png, info);
  const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  const int type = png_get_color_type(png, info), depth = png_get_bit_depth(png, info);
  if (uint64_t(width) * height > MaxPngPixels) png_error(png, "too large");
  // Each stored row is its filter byte and the packed samples (before any expansion below).
  if ((uint64_t(png_get_rowbytes(png, info)) + 1) * height > MaxDeflateRatio * Source->Size)
    png_error(png, "more pixels than data");
  const bool rgba = type == PNG_COLOR_TYPE_RGBA && depth == 8;
  // Anything else loses its transparency and arrives as 8-bit BGR.
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) {
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
  }
  if (!rgba && (type & PNG_COLOR_MASK_ALPHA)) png_set_strip_alpha(png);
  png_set_bgr(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != size_t(width) * (rgba ? 4 : 3)) png_error(png, "unexpected layout");
  Out->Pixels = static_cast<uint8_t*>(std::malloc(rowBytes * height));
  rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * height));
  if (Out->Pixels == nullptr || rows == nullptr) png_error(png, "out of memory");
  for (uint32_t y = 0; y < height; ++y) rows[y] = Out->Pixels + y * rowBytes;
  png_read_image(png, rows);
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) Out->PixelsPerMetre = resX;
  Out->Width = width;
  Out->Height = height;
  Out->Rgba = rgba;
  std::free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

void WriteData(png_structp Png, png_bytep Data, png_size_t Count) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(Png));
  out->insert(out->end(), Data, Data + Count);
}
void FlushData(png_structp) {}

// Rows are 8-bit BGR, top-down.
bool EncodePng(const uint8_t* const* Rows, uint32_t Width, uint32_t Height, uint32_t PixelsPerMetre, bool Uncompressed,
               std::vector<uint8_t>* Out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, Silent);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, Out, WriteData, FlushData);
  if (Uncompressed) png_set_compression_level(png, 0);
  png_set_IHDR(png, info, Width, Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_pHYs(png, info, PixelsPerMetre, PixelsPerMetre, PNG_RESOLUTION_METER);
  png_set_bgr(png);
  png_write_info(png, info);
  png_write_image(png, const_cast<png_bytepp>(Rows));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void TDIB::LoadPNG(std::istream& Stream) {
  const std::vector<uint8_t> data{std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>()};
  TPngSource source{data.data(), data.size(), 0};
  TPngImage png;
  if (!DecodePng(&source, &png)) throw EInvalidGraphic("DIB is invalid");
  std::unique_ptr<uint8_t, void (*)(void*)> pixels(png.Pixels, std::free);
  const int bytes = png.Rgba ? 4 : 3;
  TDIBSharedImage* image = TDIBSharedImage::Make(static_cast<int32_t>(png.Width), static_cast<int32_t>(png.Height),
                                                 bytes * 8, TChannelMasks::FromCounts(8, 8, 8), true);
  for (uint32_t y = 0; y < png.Height; ++y)
    std::memcpy(image->Bits + y * image->Stride, png.Pixels + size_t(y) * png.Width * bytes, size_t(png.Width) * bytes);
  AttachImage(image);
  if (png.Rgba && FPremultiplied) Premultiply({-FOriginX, -FOriginY, FWidth - FOriginX, FHeight - FOriginY});
  FPPI = std::max(96, static_cast<int32_t>(std::nearbyint(png.PixelsPerMetre / InchesPerMetre)));
}

void TDIB::SavePNG(std::ostream& Stream, bool Uncompressed) const {
  if (GetEmpty()) throw EInvalidGraphic("DIB is invalid");
  // Rows as BGR: alpha dropped, other depths widened.
  std::vector<uint8_t> pixels(size_t(FWidth) * FHeight * 3);
  std::vector<const uint8_t*> rows(static_cast<size_t>(FHeight));
  for (int32_t y = 0; y < FHeight; ++y) {
    uint8_t* out = &pixels[size_t(y) * FWidth * 3];
    rows[static_cast<size_t>(y)] = out;
    for (int32_t x = 0; x < FWidth; ++x) {
      const uint32_t colour = ColourAt(x - FOriginX, y - FOriginY);
      std::memcpy(out + x * 3, &colour, 3);
    }
  }
  const uint32_t perMetre = static_cast<uint32_t>(std::nearbyint(std::max(96, FPPI) * InchesPerMetre));
  std::vector<uint8_t> encoded;
  if (!EncodePng(rows.data(), static_cast<uint32_t>(FWidth), static_cast<uint32_t>(FHeight), perMetre, Uncompressed,
                 &encoded))
    throw EInvalidGraphic("DIB is invalid");
  Stream.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size()));
}
