// stervane editor on a real X server: it opens its window, takes the pointer, and Escape ends it
// with the settings printed and the state written. Runs only when STERVANE_X11_DISPLAY names a
// display (the test script starts an Xvfb); skips otherwise.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string Display() {
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  return display ? display : "";
}

// Runs a shell command against the test display; answers its output.
std::string Shell(const std::string& Command) {
  FILE* pipe = popen(("DISPLAY=" + Display() + " " + Command + " 2>/dev/null").c_str(), "r");
  std::string output;
  std::array<char, 256> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

// The X id of the editor's window, or empty once it waited two seconds.
std::string EditorWindow() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    const std::string id = Shell("xwininfo -root -tree | grep '\"Stervane' | awk '{print $1}' | head -1");
    if (!id.empty()) return id.substr(0, id.find('\n'));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return {};
}

TEST(EditorX11, OpensAWindowAndEscapeEndsItWithTheSettings) {
  if (Display().empty()) GTEST_SKIP() << "STERVANE_X11_DISPLAY is not set";
  const fs::path state = fs::temp_directory_path() / "stervane-editor-x11.state";
  fs::remove(state);
  const std::string command = "DISPLAY=" + Display() + " " + STERVANE_DIST_DIR +
                              "/bin/stervane editor --set volume=200 --save " + state.string() + " 2>&1";
  FILE* editor = popen(command.c_str(), "r");
  ASSERT_NE(editor, nullptr);
  const std::string window = EditorWindow();
  EXPECT_FALSE(window.empty()) << "no editor window on the display";
  EXPECT_NE(Shell("xwininfo -id " + window).find("Width: 400"), std::string::npos);
  // The pointer over it and a click change nothing; Escape to the focused window ends it.
  Shell("xdotool mousemove 200 150 click 1");
  Shell("xdotool windowfocus " + window + " key Escape");
  std::string output;
  std::array<char, 256> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), editor)) output.append(buffer.data(), n);
  const int status = pclose(editor);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
  EXPECT_NE(output.find("volume 63%"), std::string::npos) << output;
  EXPECT_EQ(fs::exists(state) ? fs::file_size(state) : 0u, 24u);
  EXPECT_TRUE(Shell("xwininfo -root -tree | grep '\"Stervane'").empty()) << "the window is gone";
  fs::remove(state);
}

}  // namespace
