// graphics-sheet OUT_PREFIX: writes OUT_PREFIX-1x.png and OUT_PREFIX-2x.png.

#include <cstdio>
#include <exception>
#include <string>

#include "Sheet.h"
#include "apps/support/CommandLine.h"
#include "graphics/DIBmp.h"

// The returned status is main's exit code in every case: 1 when drawing or saving throws, 0 when
// both files are written.
int main(int argc, char** argv) {
  CLI::App app{"Draws every surface primitive into OUT_PREFIX-1x.png and OUT_PREFIX-2x.png",
               "graphics-sheet"};
  std::string prefix;
  app.add_option("OUT_PREFIX", prefix, "Start of the two file names")->required();
  if (const auto status = ParseCommandLine(app, argc, argv)) return *status;
  try {
    // Each pass draws into a new surface of SheetWidth × SheetHeight times the scale and prints
    // the saved name. For example, scale 2 gives 1920 × 1440 pixels saved as OUT_PREFIX-2x.png.
    for (int scale : {1, 2}) {
      TDIB surface(SheetWidth * scale, SheetHeight * scale);
      DrawSheet(surface, scale);
      const std::string file = prefix + "-" + std::to_string(scale) + "x.png";
      surface.SaveToFile(file);
      std::printf("%s\n", file.c_str());
    }
  } catch (const std::exception& error) {
    // An exception ends the loop, so no later scale is drawn.
    std::fprintf(stderr, "graphics-sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
