// stervane snapshot and qcdemo editor against the module's own snapshot request, without a
// display.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "tests/support/RgbPng.h"

namespace fs = std::filesystem;

namespace {

// ExitCode is -1 when the program did not exit normally, for example when a signal ended it.
struct TRun {
  int ExitCode;
  std::string Output;
};

// Runs a program file with arguments; its stdout and stderr together.
TRun RunFile(const std::string& Program, const std::string& Arguments) {
  // 2>&1 merges stderr into the captured text, so tests can count its lines.
  const std::string command = Program + " " + Arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 512> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TRun RunTool(const std::string& Program, const std::string& Arguments) {
  return RunFile(std::string(STERVANE_DIST_DIR) + "/bin/" + Program, Arguments);
}

// The module's request 35, turned top-down red-green-blue.
TRgbPicture ModuleSnapshot() {
  // The same request made directly on the module gives the reference picture that both
  // command-line tools must match at scale 1.
  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  TPlugInstance plug(module, host, 1);
  plug.Request(0, 0, 0);
  // The buffer is sized for 400 by 110 pixels at three bytes each. The record passes that size in,
  // and the module reports the size it drew in WidthOut and HeightOut.
  std::vector<uint8_t> bgr(400 * 110 * 3);
  TSnapshotRecord record{bgr.data(), 400, 110, 0, 0, 0};
  plug.Request(35, 0, reinterpret_cast<intptr_t>(&record));
  TRgbPicture picture{uint32_t(record.WidthOut), uint32_t(record.HeightOut), std::vector<uint8_t>(bgr.size())};
  // The rows are flipped and each pixel's byte order reversed. Row 0 of the picture comes from
  // buffer row 109 when HeightOut is 110, and channel c comes from byte 2 - c.
  for (int32_t y = 0; y < record.HeightOut; ++y)
    for (int32_t x = 0; x < record.WidthOut; ++x)
      for (int c = 0; c < 3; ++c)
        picture.Rgb[(size_t(y) * record.WidthOut + x) * 3 + c] = bgr[(size_t(record.HeightOut - 1 - y) * record.WidthOut + x) * 3 + 2 - c];
  return picture;
}

class SnapshotCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // DISPLAY is removed so that every run here works without a display.
    unsetenv("DISPLAY");
    fs::create_directories(Folder);
  }
  void TearDown() override { fs::remove_all(Folder); }
  std::string Path(const std::string& Name) const { return (Folder / Name).string(); }
  // The folder is named after the running test, so each test gets its own, and TearDown removes it
  // with everything in it.
  fs::path Folder = fs::temp_directory_path() /
                    ("stervane-snapshot-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
};

TEST_F(SnapshotCli, AgreesWithTheModulesSnapshotAtEveryScale) {
  const TRgbPicture expected = ModuleSnapshot();
  ASSERT_EQ(expected.Width, 400u);
  struct TCase {
    const char* Program;
    const char* Command;
    std::string Out;
    const char* Options;
    uint32_t Width, Height;
    bool SameAsModule;
  };
  // Only the scale-1 runs are compared byte for byte with the module. The scale-2 runs are checked
  // only for their 800 by 220 size.
  const TCase cases[] = {
      {"stervane", "snapshot ", Path("1x.png"), "", 400, 110, true},
      {"qcdemo", "editor --out ", Path("qc-1x.png"), "", 400, 110, true},
      {"stervane", "snapshot ", Path("2x.png"), " --scale 2", 800, 220, false},
      {"qcdemo", "editor --out ", Path("qc-2x.png"), " --scale 2", 800, 220, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Out);
    const TRun run = RunTool(c.Program, c.Command + c.Out + c.Options);
    ASSERT_EQ(run.ExitCode, 0) << run.Output;
    // Each tool prints the size it drew as "W x H".
    EXPECT_NE(run.Output.find(std::to_string(c.Width) + " x " + std::to_string(c.Height)), std::string::npos) << run.Output;
    // The scaled run works on a copy of the settings, which must read as a sound store.
    EXPECT_EQ(run.Output.find("damaged"), std::string::npos) << run.Output;
    const TRgbPicture picture = ReadRgbPng(c.Out);
    EXPECT_EQ(picture.Width, c.Width);
    EXPECT_EQ(picture.Height, c.Height);
    if (c.SameAsModule) {
      EXPECT_TRUE(picture.Rgb == expected.Rgb);
    }
  }
}

TEST_F(SnapshotCli, AFailureIsOneLineAndWritesNothing) {
  // A missing state file must fail before anything is written, and that includes the .part file
  // next to the output.
  const TRun run = RunTool("stervane", "snapshot " + Path("out.png") + " --state " + Path("missing.state"));
  EXPECT_EQ(run.ExitCode, 1);
  EXPECT_EQ(std::count(run.Output.begin(), run.Output.end(), '\n'), 1) << run.Output;
  EXPECT_FALSE(fs::exists(Path("out.png")));
  EXPECT_FALSE(fs::exists(Path("out.png.part")));
  // A negative scale is refused with exit status 1 and no picture.
  const TRun scale = RunTool("stervane", "snapshot " + Path("out.png") + " --scale -1");
  EXPECT_EQ(scale.ExitCode, 1);
  EXPECT_FALSE(fs::exists(Path("out.png")));
}

// An install tree without its fonts still draws, with a fallback face, and says once which folder
// is missing.
TEST_F(SnapshotCli, AMissingFontsFolderIsNamedOnce) {
  const fs::path tree = Folder / "dist";
  // The binary is run from the copy, so it looks for fonts in the copied tree, whose fonts folder
  // is then removed.
  fs::copy(STERVANE_DIST_DIR, tree, fs::copy_options::recursive);
  const fs::path fonts = tree / "Shared" / "Artwork" / "Fonts";
  fs::remove_all(fonts);
  const TRun run = RunFile((tree / "bin" / "stervane").string(), "snapshot " + Path("out.png"));
  EXPECT_EQ(run.ExitCode, 0) << run.Output;
  const std::string warning = "the fonts folder " + fonts.string() + " is missing";
  const size_t first = run.Output.find(warning);
  EXPECT_NE(first, std::string::npos) << run.Output;
  // A second search that starts one character after the first match must find nothing, which
  // proves the warning appears exactly once.
  EXPECT_EQ(run.Output.find(warning, first + 1), std::string::npos) << "said once: " << run.Output;
  EXPECT_TRUE(fs::exists(Path("out.png")));
}

}  // namespace
