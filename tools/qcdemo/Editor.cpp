// qcdemo editor: the effect's editor panel (or one named control of it) painted into its 32-bit
// surface and written as an RGBA PNG, with no display.

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "QcDemo.h"
#include "editor/SynthForm.h"
#include "graphics/DIBmp.h"
#include "graphics/RgbaPng.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSys.h"

namespace {

struct TEditorPageOptions {
  std::string Out;
  double Scale = 1.0;
  std::string Control;  // empty: the panel
};

int RunEditor(const TEditorPageOptions& Options) {
  if (!(Options.Scale > 0)) throw std::invalid_argument("--scale takes a positive number");
  TScreenOptions screen;
  // As on a desktop a person scaled: the screen and the editor at that density.
  screen.Screen = "1920x1080";
  screen.Ppi = static_cast<int32_t>(std::lround(96 * Options.Scale));
  screen.Settings.push_back("Main PPI=" + std::to_string(screen.Ppi));
  TDemoEnvironment environment(screen);
  TFrameworkRun framework;
  std::unique_ptr<TSynthEditorForm, void (*)(TSynthEditorForm*)> form(CreateSynthEditorForm(),
                                                                      [](TSynthEditorForm* Form) { Form->Free(); });
  TControl* control = form->SynthPanel();
  if (!Options.Control.empty()) {
    control = dynamic_cast<TControl*>(form->FindComponent(Utf8ToUtf16(Options.Control)));
    if (!control) throw std::invalid_argument("the editor has no control named " + Options.Control);
  }
  const int32_t width = control->Width(), height = control->Height();
  TDIB surface(width, height);
  surface.FillRect(surface.BoundsRect(), 0);
  PaintControlTo(*control, surface, 0, 0);
  // The panel is opaque where a host shows it; the spotlight's shading lowers the alpha it leaves
  // in the surface, which the module's pictures drop too.
  if (control == form->SynthPanel()) surface.SetOpaque(surface.BoundsRect());
  SaveRgbaPng(surface, Options.Out);
  std::printf("%s: %d x %d\n", Options.Out.c_str(), width, height);
  return 0;
}

}  // namespace

void AddEditorPage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TEditorPageOptions>();
  CLI::App* command = App.add_subcommand("editor", "write the effect's editor panel as an RGBA PNG");
  command->add_option("--out", options->Out, "PNG file to write")->required();
  command->add_option("--scale", options->Scale, "GUI scale (screen and Main PPI at 96 x scale)")->capture_default_str();
  command->add_option("--control", options->Control, "a control of the editor instead of the panel");
  command->callback([&Run, options] { Run = [options] { return RunEditor(*options); }; });
}
