// qcdemo editor: the effect's editor panel (or one named control of it) painted into its 32-bit
// surface and written as an RGBA PNG, with no display.

#include <CLI/CLI.hpp>
#include <png.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <vector>

#include "QcDemo.h"
#include "editor/SynthForm.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSys.h"

namespace {

struct TEditorPageOptions {
  std::string Out;
  double Scale = 1.0;
  std::string Control;  // empty: the panel
};

// Straight (not premultiplied) RGBA rows, top row first.
void WriteRgbaPng(const std::string& Path, const std::vector<uint8_t>& Rgba, int32_t Width, int32_t Height) {
  std::FILE* file = std::fopen(Path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + Path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  volatile bool written = false;  // read after a longjmp
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(Width), png_uint_32(Height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < Height; ++y) png_write_row(png, &Rgba[size_t(y) * Width * 4]);
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
  if (!written) {
    std::remove(Path.c_str());
    throw std::runtime_error("cannot write " + Path);
  }
}

int RunEditor(const TEditorPageOptions& Options) {
  if (!(Options.Scale > 0)) throw std::invalid_argument("--scale takes a positive number");
  TScreenOptions screen;
  screen.Screen = "1920x1080";
  screen.Settings.push_back("Main PPI=" + std::to_string(std::lround(96 * Options.Scale)));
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
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint32_t pixel = surface.ReadPixel(x, y);
      const uint32_t alpha = pixel >> 24;
      uint8_t* out = &rgba[(size_t(y) * width + x) * 4];
      const auto straight = [alpha](uint32_t channel) {
        return uint8_t(alpha ? std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha) : 0);
      };
      out[0] = straight(pixel >> 16 & 0xFF);
      out[1] = straight(pixel >> 8 & 0xFF);
      out[2] = straight(pixel & 0xFF);
      out[3] = uint8_t(alpha);
    }
  WriteRgbaPng(Options.Out, rgba, width, height);
  std::printf("%s: %d x %d\n", Options.Out.c_str(), width, height);
  return 0;
}

}  // namespace

void AddEditorPage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TEditorPageOptions>();
  CLI::App* command = App.add_subcommand("editor", "write the effect's editor panel as an RGBA PNG");
  command->add_option("--out", options->Out, "PNG file to write")->required();
  command->add_option("--scale", options->Scale, "GUI scale (Main PPI = 96 x scale)")->capture_default_str();
  command->add_option("--control", options->Control, "a control of the editor instead of the panel");
  command->callback([&Run, options] { Run = [options] { return RunEditor(*options); }; });
}
