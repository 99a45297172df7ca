// stervane editor against X servers of the test's own: on screens of every depth, with and
// without MIT-SHM, the window shows what `stervane snapshot` draws (exactly at 24 and 30 bits,
// within the visual's steps below); on a desktop scaled by Xft.dpi it comes up at that scale,
// as `stervane snapshot --scale` draws it; without a display it fails at once; when the server
// goes away, or an interrupt or a termination request comes, it keeps the edits and says so.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "tests/support/ChildProgram.h"
#include "tests/support/RgbPng.h"
#include "tests/support/XvfbServer.h"
#include "tests/support/XwdPicture.h"

namespace fs = std::filesystem;

namespace {

const std::string Stervane = std::string(STERVANE_DIST_DIR) + "/bin/stervane";

std::string Shell(const std::string& Command) {
  FILE* pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  std::string output;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  pclose(pipe);
  return output;
}

// The X id of the editor's window on a display, or 0 once it waited five seconds.
unsigned long EditorWindow(const std::string& Display) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string id =
        Shell("DISPLAY=" + Display + " xwininfo -root -tree | grep '\"Stervane' | awk '{print $1}' | head -1");
    if (!id.empty()) return std::stoul(id, nullptr, 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

// The largest difference of any channel of any pixel; 256 when the sizes differ.
int LargestDifference(const TRgbPicture& A, const TRgbPicture& B) {
  if (A.Width != B.Width || A.Height != B.Height || A.Rgb.size() != B.Rgb.size()) return 256;
  int largest = 0;
  for (size_t index = 0; index < A.Rgb.size(); ++index) largest = std::max(largest, std::abs(A.Rgb[index] - B.Rgb[index]));
  return largest;
}

// What `stervane snapshot` draws, at a scale ("1": as the settings say).
const TRgbPicture& Snapshot(const std::string& Scale = "1") {
  static std::map<std::string, TRgbPicture> pictures;
  if (const auto found = pictures.find(Scale); found != pictures.end()) return found->second;
  const std::string path = ::testing::TempDir() + "stervane-editor-display-snapshot-" + Scale + ".png";
  TChildProgram snapshot({Stervane, "snapshot", path, "--scale", Scale}, {});
  EXPECT_EQ(snapshot.Wait(30), 0) << snapshot.Errors();
  TRgbPicture& picture = pictures[Scale] = ReadRgbPng(path);
  fs::remove(path);
  return picture;
}

// The window's picture once it equals Expected within Steps, or the last one grabbed in five
// seconds (it is painted a moment after it is mapped).
TRgbPicture GrabWhenShown(const std::string& Display, unsigned long Window, const TRgbPicture& Expected, int Steps) {
  TRgbPicture shown;
  for (int attempt = 0; attempt < 50; ++attempt) {
    shown = GrabWindow(Display, Window);
    if (LargestDifference(shown, Expected) <= Steps) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return shown;
}

struct TScreen {
  int Depth;
  bool Shm;
  int Steps;  // the largest difference the visual's quantisation allows
};

class EditorOnEveryDepth : public ::testing::TestWithParam<TScreen> {};

TEST_P(EditorOnEveryDepth, ShowsTheSnapshotWithinTheVisualsSteps) {
  const TScreen screen = GetParam();
  const TRgbPicture& expected = Snapshot();
  ASSERT_GT(expected.Width, 0u);
  TXvfbServer server({screen.Depth, screen.Shm, -1});
  ASSERT_TRUE(server.Running()) << "Xvfb did not start at depth " << screen.Depth;
  TChildProgram editor({Stervane, "editor"}, {"DISPLAY=" + server.Name(), "STERVANE_HEADLESS"});
  const unsigned long window = EditorWindow(server.Name());
  ASSERT_NE(window, 0u) << editor.Errors();
  const TRgbPicture shown = GrabWhenShown(server.Name(), window, expected, screen.Steps);
  if (const char* folder = std::getenv("STERVANE_GRAB_FOLDER"); folder && shown.Width)
    WriteRgbPng(std::string(folder) + "/editor-depth-" + std::to_string(screen.Depth) + (screen.Shm ? "-shm" : "-put") + ".png",
                shown);
  EXPECT_EQ(shown.Width, expected.Width);
  EXPECT_EQ(shown.Height, expected.Height);
  EXPECT_LE(LargestDifference(shown, expected), screen.Steps);
  Shell("DISPLAY=" + server.Name() + " xdotool windowfocus " + std::to_string(window) + " key Escape");
  EXPECT_EQ(editor.Wait(10), 0) << editor.Errors();
  EXPECT_EQ(editor.Errors(), "");
}

// Steps: half of 255 / 31 for 5-bit channels; on the 8-bit screen, half of 255 / 4 for the
// five-level colour cube (125 cells) that fits beside the cells the server's RENDER holds.
INSTANTIATE_TEST_SUITE_P(Screens, EditorOnEveryDepth,
                         ::testing::Values(TScreen{24, true, 0}, TScreen{24, false, 0}, TScreen{30, true, 0},
                                           TScreen{30, false, 0}, TScreen{16, true, 5}, TScreen{16, false, 5},
                                           TScreen{15, true, 5}, TScreen{15, false, 5}, TScreen{8, true, 32},
                                           TScreen{8, false, 32}),
                         [](const ::testing::TestParamInfo<TScreen>& info) {
                           return "Depth" + std::to_string(info.param.Depth) + (info.param.Shm ? "Shm" : "PutImage");
                         });

// A desktop a person scaled (Xft.dpi, as desktops set it): the settings name no "Main PPI", so the
// editor, made before the display connects, follows the screen's density when it does.
TEST(EditorOnAScaledDesktop, ComesUpAtTheDesktopsScale) {
  const struct {
    const char* Dpi;
    const char* Scale;
    uint32_t Width, Height;
  } cases[] = {{"144", "1.5", 600, 165}, {"192", "2", 800, 220}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Xft.dpi ") + c.Dpi);
    const TRgbPicture& expected = Snapshot(c.Scale);
    ASSERT_EQ(expected.Width, c.Width);
    TXvfbServer server({24, true, -1});
    ASSERT_TRUE(server.Running());
    Shell("echo 'Xft.dpi: " + std::string(c.Dpi) + "' | DISPLAY=" + server.Name() + " xrdb -merge");
    TChildProgram editor({Stervane, "editor"}, {"DISPLAY=" + server.Name(), "STERVANE_HEADLESS"});
    const unsigned long window = EditorWindow(server.Name());
    ASSERT_NE(window, 0u) << editor.Errors();
    const TRgbPicture shown = GrabWhenShown(server.Name(), window, expected, 0);
    EXPECT_EQ(shown.Width, c.Width);
    EXPECT_EQ(shown.Height, c.Height);
    EXPECT_EQ(LargestDifference(shown, expected), 0);
    Shell("DISPLAY=" + server.Name() + " xdotool windowfocus " + std::to_string(window) + " key Escape");
    EXPECT_EQ(editor.Wait(10), 0) << editor.Errors();
    EXPECT_EQ(editor.Output().rfind("pan ", 0), 0u) << "the settings line: " << editor.Output();
  }
}

size_t Lines(const std::string& Text) { return size_t(std::count(Text.begin(), Text.end(), '\n')); }

TEST(EditorWithoutDisplay, FailsAtOnceWithOneLineNamingTheDisplay) {
  // A display number nobody serves: that of a server that has just ended.
  TXvfbServer ended({24, true, -1});
  ASSERT_TRUE(ended.Running());
  const std::string gone = ended.Name();
  ended.Stop();
  struct TCase {
    const char* Name;
    std::string Display;  // "DISPLAY" alone: unset
    std::string Named;
  };
  const TCase cases[] = {{"unset", "DISPLAY", "DISPLAY is not set"}, {"nobody there", "DISPLAY=" + gone, "\"" + gone + "\""}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TChildProgram editor({Stervane, "editor"}, {test.Display, "STERVANE_HEADLESS"});
    EXPECT_EQ(editor.Wait(5), 1);
    const std::string errors = editor.Errors();
    EXPECT_EQ(Lines(errors), 1u) << errors;
    EXPECT_NE(errors.find(test.Named), std::string::npos) << errors;
    EXPECT_EQ(editor.Output(), "");
  }
}

// Each way the editor can be ended from outside keeps what was set: the settings printed, the
// state written.
TEST(EditorEndedFromOutside, PrintsTheSettingsAndWritesTheState) {
  struct TCase {
    const char* Name;
    int Signal;      // 0: the server goes away
    int ExitStatus;
  };
  const TCase cases[] = {{"the X server goes away", 0, 1}, {"Ctrl-C", SIGINT, 130}, {"a termination request", SIGTERM, 143}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TXvfbServer server({24, true, -1});
    ASSERT_TRUE(server.Running());
    const fs::path state = fs::path(::testing::TempDir()) / "stervane-editor-ended.state";
    fs::remove(state);
    TChildProgram editor({Stervane, "editor", "--set", "volume=200", "--save", state.string()},
                         {"DISPLAY=" + server.Name(), "STERVANE_HEADLESS"});
    ASSERT_NE(EditorWindow(server.Name()), 0u) << editor.Errors();
    if (test.Signal)
      editor.Signal(test.Signal);
    else
      server.Stop();
    EXPECT_EQ(editor.Wait(10), test.ExitStatus) << editor.Errors();
    EXPECT_NE(editor.Output().find("volume 63%"), std::string::npos) << editor.Output();
    EXPECT_EQ(fs::exists(state) ? fs::file_size(state) : 0u, 24u);
    const std::string errors = editor.Errors();
    if (test.Signal) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(Lines(errors), 1u) << errors;
      EXPECT_NE(errors.find("\"" + server.Name() + "\" was lost"), std::string::npos) << errors;
    }
    fs::remove(state);
  }
}

}  // namespace
