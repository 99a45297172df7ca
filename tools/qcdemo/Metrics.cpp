// qcdemo metrics: the display metrics a screen and settings give, as key=value lines.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>

#include "QcDemo.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Utf.h"

namespace {

// A null metrics object prints no line at all, so the output has a line only for each set that
// exists.
void PrintMetrics(const char* Name, const TDispMetrics* M) {
  if (!M) return;
  std::printf(
      "%s=PPI:%d Scale:%g InvScale:%g TruePPI:%d TrueScale:%g LineWidth:%d ThinLineWidth:%d LineWidth2:%g "
      "ThinLineWidth2:%g LineScale:%g HalfLineScale:%g IntScale:%d\n",
      Name, M->PPI, M->Scale, M->InvScale, M->TruePPI, M->TrueScale, M->LineWidth, M->ThinLineWidth, M->LineWidth2,
      M->ThinLineWidth2, M->LineScale, M->HalfLineScale, M->IntScale);
}

int RunMetrics(const TScreenOptions& Options) {
  // The environment comes first so that the framework starts on its screen and settings. Locals
  // are destroyed in reverse order, so the framework stops before the environment goes.
  TDemoEnvironment environment(Options);
  TFrameworkRun framework;
  PrintMetrics("DefaultMetrics", DefaultMetrics);
  PrintMetrics("MainMetrics", MainMetrics);
  PrintMetrics("PopupMetrics", PopupMetrics);
  PrintMetrics("ToolbarMetrics", ToolbarMetrics);
  PrintMetrics("RoundedMetrics", RoundedMetrics);
  std::printf("ClippedScalingNote=%s\n", Utf16ToUtf8(ClippedScalingNote()).c_str());
  std::printf("TwoPhysicalPixels=%d\n", TwoPhysicalPixels);
  std::printf("AnimInterval=%d\n", AnimInterval);
  // Nine significant digits, more than the other lines' %g gives.
  std::printf("SmoothingCoefficient=%.9g\n", SmoothingCoefficient);
  return 0;
}

}  // namespace

void AddMetricsPage(CLI::App& App, TDemoRun& Run) {
  // Shared so that the callback, and the Run it sets, keep the parsed options alive after this
  // function returns. Run is set only when the subcommand is parsed.
  auto options = std::make_shared<TScreenOptions>();
  CLI::App* command = App.add_subcommand("metrics", "print the display metrics as key=value lines");
  AddScreenOptions(*command, *options);
  command->callback([&Run, options] { Run = [options] { return RunMetrics(*options); }; });
}
