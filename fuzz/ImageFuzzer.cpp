// Image files into the surface loaders; IMAGE_FORMAT picks the loader (one binary per format).
// A file either loads or raises an exception; a loaded surface is read, drawn on and saved.

#include <sstream>
#include <string>

#include "graphics/DIBmp.h"
#include "graphics/ImageCodecs.h"
#include "platform/toolkit/Exceptions.h"

namespace {

void Load(TDIB& Surface, const uint8_t* Data, size_t Size) {
  std::istringstream stream(std::string(reinterpret_cast<const char*>(Data), Size));
  switch (IMAGE_FORMAT) {
    case 'B': Surface.LoadFromStream(stream); break;
    case 'P': Surface.LoadPNG(stream); break;
    case 'T': Surface.LoadTGA(stream); break;
    default:
      if (!DecodeWebP(Surface, Data, Size)) throw Exception("Could not open");
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  TDIB surface;
  try {
    Load(surface, Data, Size);
  } catch (const Exception&) {
    return 0;
  }
  // A grid of pixels up to the last row and column: enough to show the pixels are all there,
  // without reading a surface of millions of pixels whole for every input.
  uint32_t sum = 0;
  const int32_t stepX = 1 + surface.Width() / 64, stepY = 1 + surface.Height() / 64;
  for (int32_t y = surface.Height() - 1; y >= 0; y -= stepY)
    for (int32_t x = surface.Width() - 1; x >= 0; x -= stepX) sum += surface.ColourAt(x, y);
  surface.FillRect({0, 0, 3, 3}, sum | 0xFF000000u);
  std::ostringstream saved;
  surface.SaveToStream(saved);
  return 0;
}
