/*
 * Decodes WebP bytes with libwebp into a fresh 32-bit surface and only then hands the pixels to
 * the caller's surface, so a failed decode leaves the target as it was. LoadWebP reads the whole
 * file into memory and passes it to DecodeWebP, turning any failure into an exception.
 */
#include "graphics/ImageCodecs.h"

#include <webp/decode.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "graphics/DIBSharedImage.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Exceptions.h"

bool DecodeWebP(TDIB& Surface, const uint8_t* Data, size_t Size) {
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config) || WebPGetFeatures(Data, Size, &config.input) != VP8_STATUS_OK) return false;
  const int32_t width = config.input.width, height = config.input.height;
  // Rejects empty images, and sizes whose byte count comes back negative, before any surface is
  // allocated.
  if (width < 1 || height < 1 || DIBImageBytes(width, height, 32) < 0) return false;
  // Decoded into a surface of its own, so a failure leaves the caller's surface untouched.
  TDIB decoded(width, height, 32);
  // MODE_bgrA is libwebp's premultiplied layout, so the pixels match a surface that keeps
  // premultiplied alpha.
  config.output.colorspace = Surface.Premultiplied() ? MODE_bgrA : MODE_BGRA;
  // libwebp writes straight into the new surface's bits, one stride per row, so no separate output
  // buffer is made.
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = decoded.Image()->Bits;
  config.output.u.RGBA.stride = static_cast<int>(decoded.Stride());
  config.output.u.RGBA.size = static_cast<size_t>(decoded.Stride() * height);
  const bool decodedWell = WebPDecode(Data, Size, &config) == VP8_STATUS_OK;
  WebPFreeDecBuffer(&config.output);
  if (!decodedWell) return false;
  // The caller's PPI is read before Assign and set back after it, so the decoded image takes on
  // the caller's resolution.
  const int32_t ppi = Surface.PPI();
  Surface.Assign(&decoded);
  Surface.SetPPI(ppi);
  return true;
}

void LoadWebP(TDIB& Surface, const std::string& FileName) {
  std::ifstream file(FileName, std::ios::binary);
  const std::vector<uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.is_open() || !DecodeWebP(Surface, data.data(), data.size())) throw Exception("Could not open: " + FileName);
}
