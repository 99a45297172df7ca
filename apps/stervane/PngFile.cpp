/*
 * Writes an RGB image as a PNG through libpng, going by way of a file named after the output with
 * ".part" added. Encode does the libpng work on an open file and reports failure as false.
 * WriteRgbPng owns the file, encodes and flushes it, and renames it over the output only after it
 * is closed. On any failure it removes the partial file and raises Exception.
 */
#include "apps/stervane/PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "platform/toolkit/Exceptions.h"

namespace {

// Deleter for the unique_ptr below; a null pointer from a failed fopen is never passed to it.
struct TFileCloser {
  void operator()(std::FILE* File) const { std::fclose(File); }
};

// libpng reports through longjmp; the writer runs in its own frame with nothing to unwind.
bool Encode(std::FILE* File, const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp returns nonzero when a later libpng call fails and jumps back here, so both structs are
  // freed on every error path.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, File);
  png_set_IHDR(png, info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Row y starts at y × Width × 3 bytes (Width 100: row 2 at byte 600), so Rgb must hold Width ×
  // Height × 3 bytes.
  for (int32_t y = 0; y < Height; ++y) png_write_row(png, &Rgb[static_cast<size_t>(y) * Width * 3]);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void WriteRgbPng(const std::string& Path, const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height) {
  const std::string temporary = Path + ".part";
  bool written = false;
  {
    // The inner block closes the file before the rename below.
    std::unique_ptr<std::FILE, TFileCloser> file(std::fopen(temporary.c_str(), "wb"));
    if (!file) throw Exception("Could not write " + Path);
    written = Encode(file.get(), Rgb, Width, Height) && std::fflush(file.get()) == 0;
  }
  std::error_code error;
  if (written) std::filesystem::rename(temporary, Path, error);
  if (!written || error) {
    // Reuses error; a failed removal is ignored so the write error is still raised.
    std::filesystem::remove(temporary, error);
    throw Exception("Could not write " + Path);
  }
}
