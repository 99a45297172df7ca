/*
 * Makes pictures of the module's editor without a display. TScaledSettings copies the user's
 * settings store into a private temporary folder and writes the scale's PPI there. It points
 * STERVANE_REGISTRY at that copy and gives the headless screen the same PPI; its destructor
 * restores the variable and deletes the folder. WriteSnapshot either hands off to
 * WriteMenuSnapshot or requests the editor's size and a snapshot of it. It then turns the module's
 * bottom-up BGR rows into top-down RGB and writes the PNG.
 */
#include "apps/stervane/SnapshotCommand.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "apps/stervane/MenuSnapshot.h"
#include "apps/stervane/PngFile.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Registry.h"
#include "platform/win/WinSysHeadless.h"

TScaledSettings::TScaledSettings(double Scale) {
  // NaN fails Scale > 0; isfinite rules out infinity.
  if (!(Scale > 0) || !std::isfinite(Scale)) throw Exception(fmt::format("The scale {} is not a positive number", Scale));
  const std::string user = RegistryFilePath();
  // Kept so the destructor can restore the variable.
  if (const char* previous = std::getenv("STERVANE_REGISTRY")) {
    Previous = previous;
    HadPrevious = true;
  }
  // A folder of our own: the store is created in it when the user has none to copy (an empty
  // file would read as a damaged store).
  char pattern[] = "/tmp/stervane-settings-XXXXXX";
  // mkdtemp fills in the XXXXXX of pattern in place.
  if (!::mkdtemp(pattern)) throw Exception("Could not make a temporary settings folder");
  Folder = pattern;
  Path = Folder + "/settings.reg";
  std::error_code error;
  // Copy errors are ignored; without a copy the store is created in the folder.
  if (std::filesystem::exists(user, error))
    std::filesystem::copy_file(user, Path, std::filesystem::copy_options::overwrite_existing, error);
  ::setenv("STERVANE_REGISTRY", Path.c_str(), 1);
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKey("Software\\Korrin\\Shared\\General", true)) throw Exception("Could not write the temporary settings");
  // 96 × scale, with scale capped at 16: 1.5 gives 144, 20 gives 1536.
  const auto ppi = static_cast<int32_t>(std::lround(96.0 * std::min(Scale, 16.0)));
  registry.WriteInteger("Main PPI", ppi);
  WsSCREEN screen{};
  WinSysHeadlessDefaultScreen(&screen);
  screen.ppi = ppi;
  if (!WinSysHeadlessSetScreen(&screen)) throw Exception("Could not set up the screen for the scale");
}

TScaledSettings::~TScaledSettings() {
  // Restores the variable as it was before the constructor.
  if (HadPrevious)
    ::setenv("STERVANE_REGISTRY", Previous.c_str(), 1);
  else
    ::unsetenv("STERVANE_REGISTRY");
  std::error_code error;
  // Removes only the temporary copy; the user's store is left untouched.
  std::filesystem::remove_all(Folder, error);
}

void WriteSnapshot(TSessionOptions Options, const TSnapshotOptions& Snapshot) {
  // Only when asked: without a scale the module reads the user's settings as they are.
  std::optional<TScaledSettings> settings;
  // Declared before the session, so it is destroyed after it.
  if (Snapshot.Scale != 1.0) settings.emplace(Snapshot.Scale);
  TSession session(Options);
  TPlugInstance& plug = session.Plug();
  if (!Snapshot.MenuAt.empty()) {
    int32_t x = 0, y = 0;
    char rest = 0;
    // %c catches trailing text: "10,20x" gives 3 and "10" gives 1, both refused.
    if (std::sscanf(Snapshot.MenuAt.c_str(), "%d,%d%c", &x, &y, &rest) != 2)
      throw Exception("--menu takes X,Y (the editor's pixels at 96 PPI), not '" + Snapshot.MenuAt + "'");
    WriteMenuSnapshot(plug, x, y, Snapshot.Scale, Snapshot.Output);
    fmt::print("{}: the context menu at {},{}\n", Snapshot.Output, x, y);
    return;
  }
  plug.Request(PR_Editor, 0, 0);
  int32_t size[4] = {}, ratio[2] = {};
  // The first two entries of size are the editor's width and height.
  plug.Request(PR_EditorSize, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  const int32_t width = size[0], height = size[1];
  if (width <= 0 || height <= 0) throw Exception("The module shows no editor");
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 3);
  // The module fills the buffer and reports in WidthOut and HeightOut the size it drew.
  TSnapshotRecord record{bottomUp.data(), width, height, 0, 0, 0};
  plug.Request(PR_Snapshot, 0, reinterpret_cast<intptr_t>(&record));
  // Another size would not fit the buffer's row layout.
  if (record.WidthOut != width || record.HeightOut != height)
    throw Exception(fmt::format("The module gave a picture of {} × {} instead of {} × {}", record.WidthOut,
                                record.HeightOut, width, height));
  plug.Request(PR_Editor, 0, 0);
  // Bottom-up blue-green-red to top-down red-green-blue.
  std::vector<uint8_t> rgb(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 3;
  for (int32_t y = 0; y < height; ++y) {
    // Output row y comes from source row height - 1 - y: with height 3, row 0 reads row 2.
    const uint8_t* source = &bottomUp[(height - 1 - y) * row];
    uint8_t* dest = &rgb[y * row];
    for (size_t x = 0; x < row; x += 3) {
      // Bytes 0 and 2 of each pixel swap places; green stays.
      dest[x] = source[x + 2];
      dest[x + 1] = source[x + 1];
      dest[x + 2] = source[x];
    }
  }
  WriteRgbPng(Snapshot.Output, rgb, width, height);
  fmt::print("{}: {} x {}\n", Snapshot.Output, width, height);
}
