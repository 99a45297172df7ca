// The editor as `stervane snapshot` writes it, against the golden images. A failure leaves the
// picture made and a difference picture (white where a channel is more than 3 off) beside each
// other in the output folder; the German picture is written there to be looked at.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RgbPng.h"

namespace fs = std::filesystem;

namespace {

int RunSnapshot(const std::string& Arguments) {
  const std::string command = std::string(STERVANE_DIST_DIR) + "/bin/stervane snapshot " + Arguments + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const fs::path& OutputFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / "stervane-editor-golden";
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

TEST(EditorGolden, SnapshotsMatchTheGoldenImages) {
  unsetenv("DISPLAY");
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const std::string name = std::string("editor@") + scale + "x";
    const fs::path made = OutputFolder() / (name + ".png");
    ASSERT_EQ(RunSnapshot(made.string() + " --scale " + scale), 0);
    const TRgbPicture picture = ReadRgbPng(made.string());
    const TRgbPicture golden = ReadRgbPng(std::string(STERVANE_SOURCE_DIR) + "/tests/golden/" + name + ".png");
    ASSERT_EQ(picture.Width, 400u * uint32_t(std::atoi(scale)));
    ASSERT_EQ(golden.Width, picture.Width);
    ASSERT_EQ(golden.Height, picture.Height);
    // At most 0.5 % of the pixels more than 3 off in a channel, none more than 48.
    TRgbPicture difference{picture.Width, picture.Height, std::vector<uint8_t>(picture.Rgb.size(), 0)};
    size_t off = 0;
    int worst = 0;
    for (size_t p = 0; p < picture.Rgb.size(); p += 3) {
      int most = 0;
      for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(picture.Rgb[p + c]) - int(golden.Rgb[p + c])));
      worst = std::max(worst, most);
      if (most > 3) {
        ++off;
        difference.Rgb[p] = difference.Rgb[p + 1] = difference.Rgb[p + 2] = 255;
      }
    }
    const size_t pixels = picture.Rgb.size() / 3;
    const bool passed = off * 200 <= pixels && worst <= 48;
    EXPECT_TRUE(passed) << off << " of " << pixels << " pixels off, at most by " << worst << "; see "
                        << (OutputFolder() / (name + "-difference.png")).string();
    if (!passed) WriteRgbPng((OutputFolder() / (name + "-difference.png")).string(), difference);
  }
  // In German, to be looked at.
  EXPECT_EQ(RunSnapshot((OutputFolder() / "editor-de@2x.png").string() + " --scale 2 --lang de"), 0);
}

}  // namespace
