// graphics-sheet OUT_PREFIX: writes OUT_PREFIX-1x.png and OUT_PREFIX-2x.png.

#include <cstdio>
#include <exception>
#include <string>

#include "Sheet.h"
#include "graphics/DIBmp.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: graphics-sheet OUT_PREFIX\n");
    return 2;
  }
  try {
    for (int scale : {1, 2}) {
      TDIB surface(SheetWidth * scale, SheetHeight * scale);
      DrawSheet(surface, scale);
      const std::string file = std::string(argv[1]) + "-" + std::to_string(scale) + "x.png";
      surface.SaveToFile(file);
      std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "graphics-sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
