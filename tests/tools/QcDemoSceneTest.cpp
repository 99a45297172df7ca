// qcdemo scene as a user runs it: the pictures against the golden images, what invalidating a
// card repaints (the tinted region), the fade's frames and the paint list it prints.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/QcDemoRun.h"

namespace {

struct TBox {
  int32_t Left, Top, Right, Bottom;
  bool Contains(int32_t X, int32_t Y) const { return X >= Left && X < Right && Y >= Top && Y < Bottom; }
};

// Pixels of two equal-sized pictures that differ at all.
std::vector<std::pair<int32_t, int32_t>> Differences(const TPicture& A, const TPicture& B) {
  std::vector<std::pair<int32_t, int32_t>> found;
  for (int32_t y = 0; y < A.Height; ++y)
    for (int32_t x = 0; x < A.Width; ++x)
      if (A.At(x, y) != B.At(x, y)) found.emplace_back(x, y);
  return found;
}

class QcDemoScene : public ::testing::Test {
 protected:
  // The scene's pictures at a scale, made once per test.
  std::string Make(const std::string& Scale, const std::string& Extra = "") {
    Folder = TestFolder();
    const TQcDemoRun run = RunQcDemo("scene --scale " + Scale + " --out " + Folder + " " + Extra);
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    return run.Output;
  }
  TPicture Picture(const std::string& Name) const { return ReadPng(Folder + "/" + Name); }
  std::string Folder;
};

TEST_F(QcDemoScene, PicturesMatchTheGoldenImages) {
  struct TCase {
    const char* Scale;
    int32_t Width, Height;
  };
  for (const TCase& c : {TCase{"1", 480, 300}, TCase{"1.5", 720, 450}, TCase{"2", 960, 600}}) {
    SCOPED_TRACE(std::string("scale ") + c.Scale);
    Make(c.Scale);
    const std::string name = std::string("scene@") + c.Scale + "x.png";
    const TPicture made = Picture(name);
    const TPicture golden = ReadPng(std::string(STERVANE_SOURCE_DIR) + "/tests/golden/" + name);
    ASSERT_EQ(made.Width, c.Width);
    ASSERT_EQ(made.Height, c.Height);
    ASSERT_EQ(golden.Width, made.Width);
    ASSERT_EQ(golden.Height, made.Height);
    // Channels may move by 2 anywhere; text edges may move more where a font library rasterises
    // a little differently, on no more than 1 pixel in 500.
    size_t far = 0;
    for (size_t i = 0; i < made.Pixels.size(); ++i) {
      const int32_t distance = ChannelDistance(made.Pixels[i], golden.Pixels[i]);
      far += distance > 2;
    }
    EXPECT_LE(far, made.Pixels.size() / 500);
  }
}

TEST_F(QcDemoScene, InvalidatingACardRepaintsOnlyWhatShowsOfIt) {
  Make("1");
  const TPicture scene = Picture("scene@1x.png");
  struct TCase {
    const char* Name;
    TBox Card;                   // everything tinted lies inside
    std::vector<TBox> Unpainted; // parts of the card hidden behind opaque controls
    int32_t ChangedX, ChangedY;  // a point that must be tinted, or -1
  };
  const TCase cases[] = {
      // Back is covered by Front's opaque band (between its rounded corners).
      {"partly-covered", {12, 12, 122, 82}, {{60, 48, 122, 82}}, 20, 40},
      // Hidden lies wholly behind Back's opaque band: nothing is painted at all.
      {"fully-covered", {0, 0, 0, 0}, {}, -1, -1},
      // A translucent card repaints all of itself, also where it lies over Front.
      {"translucent", {150, 74, 250, 130}, {}, 160, 90},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TPicture after = Picture(std::string("invalidate-") + c.Name + ".png");
    ASSERT_EQ(after.Width, scene.Width);
    for (const auto& [x, y] : Differences(scene, after)) {
      ASSERT_TRUE(c.Card.Contains(x, y)) << x << "," << y << " was repainted";
      for (const TBox& hidden : c.Unpainted) {
        ASSERT_FALSE(hidden.Contains(x, y)) << x << "," << y << " is hidden";
      }
    }
    if (c.ChangedX >= 0) {
      EXPECT_NE(after.At(c.ChangedX, c.ChangedY), scene.At(c.ChangedX, c.ChangedY));
    }
  }
}

TEST_F(QcDemoScene, FadeGoesToTheDisabledLookAndBackExactly) {
  Make("1");
  const TPicture scene = Picture("scene@1x.png");
  const TBox card{184, 240, 288, 290};
  const TPicture first = Picture("fade-000.png"), disabled = Picture("fade-008.png"), end = Picture("fade-end.png");
  EXPECT_TRUE(Differences(scene, first).empty()) << "the fade starts from the enabled look";
  const auto changed = Differences(scene, disabled);
  EXPECT_FALSE(changed.empty());
  for (const auto& [x, y] : changed) ASSERT_TRUE(card.Contains(x, y)) << x << "," << y;
  EXPECT_TRUE(Differences(scene, end).empty()) << "the fade ends at alpha 256 again";
}

TEST_F(QcDemoScene, DumpListShowsOcclusionAndTheWindowsOwnLists) {
  std::istringstream dump(Make("1", "--dump-list"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(dump, line);)
    if (line.find(" kind ") != std::string::npos) lines.push_back(line);
  auto find = [&](const std::string& Start) -> std::string {
    for (const std::string& line : lines)
      if (line.rfind(Start, 0) == 0) return line;
    return "";
  };
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("Scene kind 14 ", 0), 0u) << "the overlay pass comes first";
  EXPECT_EQ(lines.back().rfind("Scene kind 2 ", 0), 0u) << "the root's own background last";
  EXPECT_EQ(find("Hidden "), "") << "a fully covered card gets no entry";
  EXPECT_EQ(find("Painted "), "") << "an ordinary window is not painted by the root";
  EXPECT_NE(find("Back kind 0 offset 12,12 bounds 12,12,122,82 region 12,12,"), "") << "partly covered: a region";
  EXPECT_EQ(find("Under kind 0 "), "Under kind 0 offset 220,140 bounds 220,140,316,200 region bounds")
      << "the translucent window in front hides nothing";
  EXPECT_NE(find("Glass kind 1 offset 180,162 "), "");
  EXPECT_NE(find("  Inner kind 0 offset 8,24 "), "") << "the window's own list follows its entry";
}

}  // namespace
