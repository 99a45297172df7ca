// qcdemo cursors: every cursor slot drawn into a sheet, with its hot spots listed.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "QcDemo.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Filled by the command line. A zero CursorsPpi or CursorSize leaves the environment's value, and
// Device is limited to 0..2 by the option's check.
struct TCursorOptions {
  int32_t CursorsPpi = 0;
  int32_t CursorSize = 0;
  int32_t Device = 0;
  bool Shadow = false;
  std::string OutFolder;
};

// The sheet has 8 cells per row, with 8 pixels between cells and around the edge.
constexpr int32_t Columns = 8;
constexpr int32_t Gap = 8;

// Lays 8-pixel squares in two greys, clipped at the cell's right and bottom edges. Parity is taken
// from the offset inside the cell, so every cell starts with the same grey; the square at column
// 1, row 0 has an odd sum and takes 0xFF9A9A9A.
void DrawChecks(TDIB& Sheet, const TRect& Cell) {
  for (int32_t y = Cell.Top; y < Cell.Bottom; y += 8)
    for (int32_t x = Cell.Left; x < Cell.Right; x += 8)
      Sheet.FillRect({x, y, std::min(x + 8, Cell.Right), std::min(y + 8, Cell.Bottom)},
                     ((x - Cell.Left) / 8 + (y - Cell.Top) / 8) % 2 ? 0xFF9A9A9A : 0xFF6E6E6E, 256);
}

// Every slot at real size on a checkerboard, blended over it (premultiplied source-over); a red
// pixel marks the hot spot.
void DrawSheet(TDIB& Sheet, const std::vector<std::pair<int32_t, TCursorImage>>& Cursors, int32_t Cell) {
  Sheet.FillRect({0, 0, Sheet.Width(), Sheet.Height()}, 0xFF404040, 256);
  for (size_t i = 0; i < Cursors.size(); ++i) {
    const TCursorImage& image = Cursors[i].second;
    // Cell i sits in column i % 8 and row i / 8. For example, i = 9 with Cell = 32 gives left =
    // top = 8 + 40 = 48.
    const int32_t left = Gap + static_cast<int32_t>(i % Columns) * (Cell + Gap);
    const int32_t top = Gap + static_cast<int32_t>(i / Columns) * (Cell + Gap);
    DrawChecks(Sheet, {left, top, left + Cell, top + Cell});
    for (int32_t y = 0; y < image.Size; ++y)
      for (int32_t x = 0; x < image.Size; ++x) {
        const uint32_t pixel = image.Pixels[static_cast<size_t>(y) * image.Size + x];
        const uint32_t alpha = pixel >> 24;
        // Fully transparent pixels are skipped and leave the checkerboard showing.
        if (alpha == 0) continue;
        const uint32_t under = Sheet.ReadPixel(left + x, top + y);
        uint32_t mixed = 0xFF000000;
        for (int shift : {0, 8, 16}) {
          // Each channel is the source plus the background scaled by (255 - alpha) / 255. For
          // source 100, alpha 128 and background 154, that is 100 + 154·127/255 = 100 + 76 = 176;
          // min clamps sources whose channel exceeds alpha.
          const uint32_t channel = ((pixel >> shift) & 255) + ((under >> shift) & 255) * (255 - alpha) / 255;
          mixed |= std::min<uint32_t>(channel, 255) << shift;
        }
        Sheet.PlotPixel(left + x, top + y, mixed);
      }
    // This is drawn after the image so the hot spot stays visible over it.
    Sheet.PlotPixel(left + image.HotX, top + image.HotY, 0xFFFF0000);
  }
}

int RunCursors(const TCursorOptions& Options) {
  TScreenOptions screenOptions;
  screenOptions.Screen = "1920x1080";
  // Written into the settings store only when given.
  if (Options.CursorsPpi > 0) screenOptions.Settings.push_back("Cursors PPI=" + std::to_string(Options.CursorsPpi));
  TDemoEnvironment environment(screenOptions);
  WsSCREEN screen{};
  WsGetScreen(&screen);
  // The environment's headless screen is read back, changed, and written again before the
  // framework starts.
  if (Options.CursorSize > 0) screen.cursorWidth = screen.cursorHeight = Options.CursorSize;
  screen.cursorShadow = Options.Shadow;
  WinSysHeadlessSetScreen(&screen);
  TFrameworkRun framework;
  SetInputDeviceType(Options.Device, false);

  std::vector<std::pair<int32_t, TCursorImage>> drawn;
  std::ofstream text(MakeOutFolder(Options.OutFolder) + "/cursors.txt");
  // Starts at 16 and grows to the largest image so that every image fits in one cell size.
  int32_t cell = 16;
  // Slot -22 up to 0 is followed by a jump to 200..213, 37 slots in all.
  for (int32_t slot = -22; slot <= 213; slot = slot == 0 ? 200 : slot + 1) {
    const char16_t glyph = CursorGlyph(slot);
    // A slot without a glyph is listed as "system" and not drawn, so the sheet can hold fewer
    // cells than there are slots.
    if (glyph == 0) {
      text << slot << " system\n";
      continue;
    }
    TCursorImage image = DrawCursorImage(glyph, CursorGlyphHeight(), Options.Shadow);
    WsCURSORINFO info{};
    // The listed size and hot spot come from the cursor the screen holds for the slot, while the
    // sheet uses the drawn image's own hot spot.
    WinSysHeadlessCursorInfo(Screen().Cursors(slot), &info);
    text << slot << " glyph=" << Utf16ToUtf8(std::u16string(1, glyph)) << " height=" << CursorGlyphHeight()
         << " image=" << info.width << "x" << info.height << " hot=" << info.hotX << "," << info.hotY << "\n";
    cell = std::max(cell, image.Size);
    drawn.emplace_back(slot, std::move(image));
  }
  // Rounds up: 37 drawn cursors give (37 + 7) / 8 = 5 rows.
  const int32_t rows = (static_cast<int32_t>(drawn.size()) + Columns - 1) / Columns;
  TDIB sheet(Gap + Columns * (cell + Gap), Gap + rows * (cell + Gap));
  DrawSheet(sheet, drawn, cell);
  sheet.SaveToFile(Options.OutFolder + "/cursors.png");
  std::printf("%s/cursors.png\n%s/cursors.txt\n", Options.OutFolder.c_str(), Options.OutFolder.c_str());
  return 0;
}

}  // namespace

// The options live in a shared_ptr so they outlive this call. The parse callback only stores a
// closure in Run, and RunCursors runs when the caller invokes Run, so Run must outlive parsing.
void AddCursorsPage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TCursorOptions>();
  CLI::App* command = App.add_subcommand("cursors", "draw every cursor slot into cursors.png and cursors.txt");
  command->add_option("--cursors-ppi", options->CursorsPpi, "the Cursors PPI setting");
  command->add_option("--cursor-size", options->CursorSize, "the system cursor size");
  command->add_option("--device", options->Device, "input device type 0, 1 or 2")->check(CLI::Range(0, 2));
  command->add_flag("--shadow", options->Shadow, "the system's cursor shadow is on");
  command->add_option("--out", options->OutFolder, "output folder")->required();
  command->callback([&Run, options] { Run = [options] { return RunCursors(*options); }; });
}
