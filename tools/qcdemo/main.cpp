// qcdemo PAGE [options]: pictures, facts and live pages of the framework.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>

#include "QcDemo.h"

int main(int argc, char** argv) {
  CLI::App app{"Pictures and facts of the framework"};
  // Exactly one page must be named, so after parsing, that page's callback has set run, as
  // AddX11Page's callback does.
  app.require_subcommand(1);
  TDemoRun run;
  AddMetricsPage(app, run);
  AddCursorsPage(app, run);
  AddEditorPage(app, run);
  AddScenePage(app, run);
  AddX11Page(app, run);
  AddSheetsPage(app, run);
  AddKnobsPage(app, run);
  AddRunPage(app, run);

  // CLI11_PARSE returns from main on --help or a parse error, before run is ever called.
  CLI11_PARSE(app, argc, argv);
  try {
    // Any std::exception the page throws becomes a single line on stderr and exit status 1.
    return run();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "qcdemo: %s\n", error.what());
    return 1;
  }
}
