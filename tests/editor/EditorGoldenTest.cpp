// The editor as `stervane snapshot` writes it, against the golden images. A failure leaves the
// picture made and a difference picture (white where a channel is more than 3 off) beside each
// other in the output folder; the German picture is written there to be looked at.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// At most 0.5 % of the pixels more than 3 off in a channel, none more than 48; a failure writes
// the difference picture beside the one made.
void ExpectLikeGolden(const std::string& Name, const TRgbPicture& Picture) {
  const TRgbPicture golden = ReadRgbPng(std::string(STERVANE_SOURCE_DIR) + "/tests/golden/" + Name + ".png");
  ASSERT_FALSE(Picture.Rgb.empty());
  ASSERT_EQ(golden.Width, Picture.Width);
  ASSERT_EQ(golden.Height, Picture.Height);
  TRgbPicture difference{Picture.Width, Picture.Height, std::vector<uint8_t>(Picture.Rgb.size(), 0)};
  size_t off = 0;
  int worst = 0;
  for (size_t p = 0; p < Picture.Rgb.size(); p += 3) {
    int most = 0;
    for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(Picture.Rgb[p + c]) - int(golden.Rgb[p + c])));
    worst = std::max(worst, most);
    if (most > 3) {
      ++off;
      difference.Rgb[p] = difference.Rgb[p + 1] = difference.Rgb[p + 2] = 255;
    }
  }
  const size_t pixels = Picture.Rgb.size() / 3;
  const bool passed = off * 200 <= pixels && worst <= 48;
  EXPECT_TRUE(passed) << off << " of " << pixels << " pixels off, at most by " << worst << "; see "
                      << (OutputFolder() / (Name + "-difference.png")).string();
  if (!passed) WriteRgbPng((OutputFolder() / (Name + "-difference.png")).string(), difference);
}

TEST(EditorGolden, SnapshotsMatchTheGoldenImages) {
  unsetenv("DISPLAY");
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const std::string name = std::string("editor@") + scale + "x";
    const fs::path made = OutputFolder() / (name + ".png");
    ASSERT_EQ(RunSnapshot(made.string() + " --scale " + scale), 0);
    const TRgbPicture picture = ReadRgbPng(made.string());
    ASSERT_EQ(picture.Width, 400u * uint32_t(std::atoi(scale)));
    ExpectLikeGolden(name, picture);
  }
  // In German, to be looked at.
  EXPECT_EQ(RunSnapshot((OutputFolder() / "editor-de@2x.png").string() + " --scale 2 --lang de"), 0);
}

// The context menu of the pan knob with the stand-in host's entries, opaque ("Menu
// transparency" off in the store).
TEST(EditorGolden, TheContextMenuMatchesItsGoldenImages) {
  unsetenv("DISPLAY");
  const fs::path store = OutputFolder() / "opaque-menus.reg";
  {
    std::ifstream test(std::getenv("STERVANE_REGISTRY"));
    std::ofstream out(store);
    out << test.rdbuf() << "\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\General]\n\"Menu transparency\"=dword:00000000\n";
  }
  setenv("STERVANE_REGISTRY", store.c_str(), 1);
  for (const char* scale : {"1", "2"}) {
    SCOPED_TRACE(std::string("scale ") + scale);
    const std::string name = std::string("context-menu@") + scale + "x";
    const fs::path made = OutputFolder() / (name + ".png");
    ASSERT_EQ(RunSnapshot(made.string() + " --menu 306,74 --scale " + scale), 0);
    ExpectLikeGolden(name, ReadRgbPng(made.string()));
  }
  // Nothing opens over the panel's empty middle.
  EXPECT_EQ(RunSnapshot((OutputFolder() / "none.png").string() + " --menu 250,100"), 1);
}

}  // namespace
