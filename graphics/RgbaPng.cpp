/*
 * Writes a 32-bit surface to a PNG with 8-bit RGBA. Each pixel is read through the surface's
 * origin and turned into straight bytes in one buffer with a row table. Only then is the file
 * opened and the whole image passed to libpng in one write.
 */
#include "graphics/RgbaPng.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "graphics/DIBmp.h"
#include "platform/toolkit/Exceptions.h"

namespace {

struct TFileClose {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

// One pixel 0xAARRGGBB (premultiplied when Premultiplied) as straight R, G, B, A bytes.
void StraightRgba(uint32_t Pixel, bool Premultiplied, png_byte* Out) {
  const uint32_t alpha = Pixel >> 24;
  for (int k = 0; k < 3; ++k) {
    // k = 0, 1, 2 takes the bytes at bits 16, 8 and 0, that is R, G and B.
    uint32_t channel = (Pixel >> (16 - 8 * k)) & 0xFF;
    // Un-premultiplying divides by alpha with rounding and caps the result at 255. Example:
    // channel 64 at alpha 128 gives (16320+64)/128 = 128. Alpha 255 keeps the channel, and
    // premultiplied alpha 0 gives black.
    if (Premultiplied && alpha != 0 && alpha != 255) channel = std::min(255u, (channel * 255 + alpha / 2) / alpha);
    Out[k] = static_cast<png_byte>(alpha == 0 && Premultiplied ? 0 : channel);
  }
  Out[3] = static_cast<png_byte>(alpha);
}

}  // namespace

void SaveRgbaPng(const TDIB& Surface, const std::string& FileName) {
  if (Surface.BitCount() != 32 || Surface.GetEmpty()) throw Exception("Only 32-bit surfaces are written with alpha");
  const int32_t width = Surface.Width(), height = Surface.Height();
  std::vector<png_byte> pixels(static_cast<size_t>(width) * height * 4);
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    rows[y] = &pixels[static_cast<size_t>(y) * width * 4];
    for (int32_t x = 0; x < width; ++x)
      StraightRgba(Surface.ReadPixel(x - Surface.OriginX(), y - Surface.OriginY()), Surface.Premultiplied(),
                   rows[y] + x * 4);
  }
  std::unique_ptr<std::FILE, TFileClose> file(std::fopen(FileName.c_str(), "wb"));
  if (!file) throw Exception("Cannot create file \"" + FileName + "\"");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports errors by a longjmp back to this test. The write struct is then destroyed, and
  // the unique_ptr closes the file as the exception leaves.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw Exception("Cannot write file \"" + FileName + "\"");
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
}
