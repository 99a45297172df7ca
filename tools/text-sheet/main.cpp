// text-sheet OUT_PREFIX: draws every font preset, glyph filter and placement flag into
// OUT_PREFIX-1x.png and OUT_PREFIX-2x.png for a person to look at.

#include <cstdio>
#include <string>

#include "TextSheet.h"
#include "apps/support/CommandLine.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Exceptions.h"

int main(int Count, char** Arguments) {
  CLI::App app{"Draws every font preset, glyph filter and placement flag into OUT_PREFIX-1x.png "
               "and OUT_PREFIX-2x.png",
               "text-sheet"};
  std::string prefix;
  app.add_option("OUT_PREFIX", prefix, "Start of the two file names")->required();
  // A returned status means main stops with it, without drawing anything.
  if (const auto status = ParseCommandLine(app, Count, Arguments)) return *status;
  try {
    // The presets are built before any sheet is drawn, as DrawTextSheet requires, and released
    // after both files are written.
    InitFontPresets();
    // With OUT_PREFIX "out/text" this writes out/text-1x.png at 660 by 616 and out/text-2x.png at
    // 1320 by 1232, printing each name once it is saved.
    for (int32_t scale : {1, 2}) {
      TDIB sheet(TextSheetWidth(scale), TextSheetHeight(scale));
      DrawTextSheet(sheet, scale);
      const std::string file = prefix + "-" + std::to_string(scale) + "x.png";
      sheet.SaveToFile(file);
      std::printf("%s\n", file.c_str());
    }
    DoneFontPresets();
  } catch (const Exception& error) {
    std::fprintf(stderr, "text-sheet: %s\n", error.what());
    return 1;
  }
  return 0;
}
