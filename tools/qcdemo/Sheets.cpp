// qcdemo sheets --scale 1|2 --out DIR: the control sheets as RGBA PNGs, alpha kept.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "QcDemo.h"
#include "SheetPictures.h"
#include "graphics/RgbaPng.h"

namespace {

// Defaults: 1× into the current folder.
struct TSheetOptions {
  int32_t Scale = 1;
  std::string Out = ".";
};

int RunSheets(const TSheetOptions& Options) {
  // Kept alive for the whole loop, because the sheets need the framework running while they draw.
  TFrameworkRun framework;
  const std::string& folder = MakeOutFolder(Options.Out);
  for (const TSheet& sheet : DrawSheets(Options.Scale)) {
    // Scale 2 and sheet "knobs" give "DIR/knobs-2x.png".
    const std::string file = folder + "/" + sheet.Name + "-" + std::to_string(Options.Scale) + "x.png";
    SaveRgbaPng(*sheet.Picture, file);
    std::printf("%s\n", file.c_str());
  }
  return 0;
}

}  // namespace

void AddSheetsPage(CLI::App& App, TDemoRun& Run) {
  // Shared so the option parser and the closure stored in Run both keep the same options after
  // this function returns.
  auto options = std::make_shared<TSheetOptions>();
  CLI::App* command = App.add_subcommand("sheets", "write the control sheets as RGBA PNGs");
  command->add_option("--scale", options->Scale, "1 or 2 times the design size")->check(CLI::IsMember({1, 2}));
  command->add_option("--out", options->Out, "the folder the sheets go to");
  // Parsing only stores the work in Run; the sheets are drawn when Run is called later, so Run
  // must outlive the parse.
  command->callback([&Run, options] { Run = [options] { return RunSheets(*options); }; });
}
