/*
 * Reads and writes 8-bit RGB PNG files through libpng's simplified png_image interface, which
 * converts whatever the file holds to PNG_FORMAT_RGB as it reads.
 */
#include "tests/support/RgbPng.h"

#include <png.h>

TRgbPicture ReadRgbPng(const std::string& Path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  TRgbPicture picture;
  if (!png_image_begin_read_from_file(&image, Path.c_str())) return picture;
  image.format = PNG_FORMAT_RGB;
  picture.Width = image.width;
  picture.Height = image.height;
  // With a row stride of 0 the rows are packed, so this is width × 3 × height bytes.
  picture.Rgb.resize(PNG_IMAGE_SIZE(image));
  // A failed finish gives the same empty picture as a failed begin.
  if (!png_image_finish_read(&image, nullptr, picture.Rgb.data(), 0, nullptr)) picture = {};
  return picture;
}

void WriteRgbPng(const std::string& Path, const TRgbPicture& Picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = Picture.Width;
  image.height = Picture.Height;
  image.format = PNG_FORMAT_RGB;
  png_image_write_to_file(&image, Path.c_str(), 0, Picture.Rgb.data(), 0, nullptr);
}
