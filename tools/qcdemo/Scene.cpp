// qcdemo scene: the scene from the headless backend at a scale: its picture, what invalidating a
// partly covered, a fully covered and a translucent card repaints (tinted), the frames of a
// fade on the manual clock, and the paint list in words.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "QcDemo.h"
#include "SceneModel.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

struct TSceneOptions {
  double Scale = 1;
  std::string OutFolder;
  bool DumpList = false;
};

// The fade is shown every FrameMs, switching on for FadeInMs and off again for FadeOutMs.
constexpr uint32_t StepMs = 10, FrameMs = 100, FadeInMs = 800, FadeOutMs = 400;

void Pump() { Application().ProcessMessages(); }

void WritePicture(const TScene& Scene, const std::string& Path) {
  if (!WinSysHeadlessWritePng(Scene.Root().Handle(), Path.c_str())) throw std::runtime_error("cannot write " + Path);
  std::printf("%s\n", Path.c_str());
}

void WriteInvalidations(TScene& Scene, const std::string& Folder) {
  const std::pair<const char*, const char16_t*> cases[] = {
      {"partly-covered", u"Back"}, {"fully-covered", u"Hidden"}, {"translucent", u"Translucent"}};
  for (const auto& [name, control] : cases) {
    Scene.Root().SetFlashing(true);
    Scene.Control(control).Invalidate();
    Pump();
    WritePicture(Scene, Folder + "/invalidate-" + name + ".png");
    Scene.Root().SetFlashing(false);
    Pump();
  }
}

void WriteFade(TScene& Scene, const std::string& Folder) {
  auto& card = static_cast<TSceneCard&>(Scene.Control(u"Fading"));
  int32_t frame = 0;
  auto run = [&](uint32_t Ms) {
    for (uint32_t elapsed = 0; elapsed < Ms; elapsed += StepMs) {
      if (elapsed % FrameMs == 0) {
        char name[32];
        std::snprintf(name, sizeof name, "/fade-%03d.png", frame++);
        WritePicture(Scene, Folder + name);
      }
      WinSysHeadlessAdvance(StepMs);
      Pump();
    }
  };
  card.SetShowDisabled(true);
  Pump();
  run(FadeInMs);
  card.SetShowDisabled(false);
  Pump();
  run(FadeOutMs);
  WritePicture(Scene, Folder + "/fade-end.png");
}

int RunScene(const TSceneOptions& Options) {
  TScreenOptions screen;
  screen.Screen = "1920x1080";
  TDemoEnvironment environment(screen);
  TFrameworkRun framework;
  const std::string folder = MakeOutFolder(Options.OutFolder);
  TScene scene;
  scene.SetScale(Options.Scale);
  scene.Root().Handle();
  Pump();
  WritePicture(scene, folder + "/scene@" + ScaleText(Options.Scale) + "x.png");
  if (Options.DumpList) std::printf("%s", scene.DumpList().c_str());
  WriteInvalidations(scene, folder);
  WriteFade(scene, folder);
  return 0;
}

}  // namespace

void AddScenePage(CLI::App& App, TDemoRun& Run) {
  auto options = std::make_shared<TSceneOptions>();
  CLI::App* command = App.add_subcommand("scene", "draw the quick-control scene headless into PNGs");
  command->add_option("--scale", options->Scale, "1, 1.5 or 2")->check(CLI::IsMember({1.0, 1.5, 2.0}));
  command->add_option("--out", options->OutFolder, "output folder")->required();
  command->add_flag("--dump-list", options->DumpList, "print the paint lists");
  command->callback([&Run, options] { Run = [options] { return RunScene(*options); }; });
}
