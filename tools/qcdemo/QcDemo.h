#pragma once
// The qcdemo commands.

#include <cstdint>
#include <string>
#include <vector>

struct TScreenOptions {
  std::string Screen;   // "WxH"
  int32_t Ppi = 0;
  std::string RawDpi;   // "XxY"
  int32_t RefreshHz = 0;
  std::string Compositor;  // "NUM/DEN"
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

int RunMetrics(const TScreenOptions& Options);

struct TCursorOptions {
  int32_t CursorsPpi = 0;
  int32_t CursorSize = 0;
  int32_t Device = 0;
  bool Shadow = false;
  std::string OutFolder;
};
int RunCursors(const TCursorOptions& Options);
