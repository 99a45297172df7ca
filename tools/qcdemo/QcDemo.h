#pragma once
// The qcdemo pages. Each page lives in a source of its own and adds its subcommand to the
// command line; the subcommand's callback leaves the work to run in TDemoRun.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

// What the parsed command line asks for; returns the exit code.
using TDemoRun = std::function<int()>;

struct TScreenOptions {
  std::string Screen;   // "WxH"
  int32_t Ppi = 0;
  std::string RawDpi;   // "XxY"
  int32_t RefreshHz = 0;
  std::string Compositor;  // "none", "off" or "NUM/DEN"
  std::vector<std::string> Settings;  // "NAME=VALUE"
  // Any screen option means a headless screen of these facts.
  bool Headless() const { return !Screen.empty() || Ppi > 0 || !RawDpi.empty() || RefreshHz > 0 || !Compositor.empty(); }
};

// Points the settings store at a temporary file holding Options.Settings under General, and sets
// up the headless screen; the store is removed when the object goes.
class TDemoEnvironment {
 public:
  explicit TDemoEnvironment(const TScreenOptions& Options);
  ~TDemoEnvironment();
  TDemoEnvironment(const TDemoEnvironment&) = delete;
  TDemoEnvironment& operator=(const TDemoEnvironment&) = delete;

 private:
  std::string FFolder;
};

// The framework runs for the object's life, so a page that fails stops it too.
class TFrameworkRun {
 public:
  TFrameworkRun();
  ~TFrameworkRun();
  TFrameworkRun(const TFrameworkRun&) = delete;
  TFrameworkRun& operator=(const TFrameworkRun&) = delete;
};

// Headless: Count frames of 16 ms on the manual clock, the queue pumped after each.
void AdvanceFrames(int Count);

// Makes the output folder and its parents; returns Folder.
const std::string& MakeOutFolder(const std::string& Folder);

// Adds the screen options (headless screen facts and settings) to a page's subcommand.
void AddScreenOptions(CLI::App& Command, TScreenOptions& Options);

// The pages, in the order the help lists them.
void AddMetricsPage(CLI::App& App, TDemoRun& Run);
void AddCursorsPage(CLI::App& App, TDemoRun& Run);
void AddEditorPage(CLI::App& App, TDemoRun& Run);
void AddScenePage(CLI::App& App, TDemoRun& Run);
void AddX11Page(CLI::App& App, TDemoRun& Run);
void AddSheetsPage(CLI::App& App, TDemoRun& Run);
void AddKnobsPage(CLI::App& App, TDemoRun& Run);
void AddRunPage(CLI::App& App, TDemoRun& Run);
