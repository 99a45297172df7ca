// qcdemo metrics [screen options] | qcdemo cursors [cursor options] --out DIR

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "QcDemo.h"

int main(int argc, char** argv) {
  CLI::App app{"Pictures and facts of the framework"};
  app.require_subcommand(1);

  TScreenOptions screen;
  CLI::App* metrics = app.add_subcommand("metrics", "print the display metrics as key=value lines");
  metrics->add_option("--screen", screen.Screen, "desktop size WxH (headless)");
  metrics->add_option("--ppi", screen.Ppi, "screen pixels per inch (headless)");
  metrics->add_option("--raw-dpi", screen.RawDpi, "first monitor's raw density XxY (headless)");
  auto* refresh = metrics->add_option("--refresh", screen.RefreshHz, "display mode refresh in Hz (headless)");
  metrics->add_option("--compositor", screen.Compositor, "compositor refresh NUM/DEN (headless)")->excludes(refresh);
  metrics->add_option("--set", screen.Settings, "a setting under General, NAME=VALUE");

  TCursorOptions cursors;
  CLI::App* cursorCommand = app.add_subcommand("cursors", "draw every cursor slot into cursors.png and cursors.txt");
  cursorCommand->add_option("--cursors-ppi", cursors.CursorsPpi, "the Cursors PPI setting");
  cursorCommand->add_option("--cursor-size", cursors.CursorSize, "the system cursor size");
  cursorCommand->add_option("--device", cursors.Device, "input device type 0, 1 or 2")->check(CLI::Range(0, 2));
  cursorCommand->add_flag("--shadow", cursors.Shadow, "the system's cursor shadow is on");
  cursorCommand->add_option("--out", cursors.OutFolder, "output folder")->required();

  CLI11_PARSE(app, argc, argv);
  try {
    if (metrics->parsed()) return RunMetrics(screen);
    return RunCursors(cursors);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qcdemo: %s\n", error.what());
    return 1;
  }
}
