// text-sheet OUT_PREFIX: draws every font preset, glyph filter and placement flag into
// OUT_PREFIX-1x.png and OUT_PREFIX-2x.png for a person to look at.

#include <cstdio>
#include <string>

#include "TextSheet.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Exceptions.h"

int main(int Count, char** Arguments) {
  if (Count != 2) {
    std::fprintf(stderr, "usage: text-sheet OUT_PREFIX\n");
    return 2;
  }
  try {
    InitFontPresets();
    for (int32_t scale : {1, 2}) {
      TDIB sheet(TextSheetWidth(scale), TextSheetHeight(scale));
      DrawTextSheet(sheet, scale);
      const std::string file = std::string(Arguments[1]) + "-" + std::to_string(scale) + "x.png";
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
