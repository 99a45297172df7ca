// The spotlight: its shading at the editor's settings, the picture independent of how many
// workers shade it, when it splits the clip into stripes, and the surface state it leaves.

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "ControlsTestSupport.h"
#include "controls/CommonQuickControls_Gradient.h"
#include "framework/QuickControls.h"

namespace {

// Opaque grey, with alpha 0xFF and 100 (0x64) in each colour byte; the spotlight shades over this
// base.
constexpr uint32_t Grey100 = 0xFF646464;

// The editor's spotlight over its whole window.
void EditorSettings(TVectorGradient& Light, int32_t Width, int32_t Height) {
  Light.SetBounds(0, 0, Width, Height);
  Light.SetLightness(0.6f);
}

// Counts the calls it gets and runs the stripes in place; can be told to fail.
class TCountingJob final : public IParallelJob {
 public:
  TCountingJob(int32_t Workers, std::vector<int32_t>& Calls, bool Fails)
      : FWorkers(Workers), FCalls(Calls), FFails(Fails) {}
  // Release deletes the job, so it must come from new, as each test hands it to TParallelJobPtr.
  void Release() override { delete this; }
  int32_t WorkerCount() override { return FWorkers; }
  void Run(TStripeCallback Callback, void* Context, int32_t Count) override {
    // The count is recorded before the failure, so a failing Run still shows up in Calls.
    FCalls.push_back(Count);
    if (FFails) throw std::runtime_error("no workers");
    for (int32_t index = 0; index < Count; ++index) Callback(Context, index);
  }

 private:
  int32_t FWorkers;
  std::vector<int32_t>& FCalls;
  bool FFails;
};

TEST(Spotlight, EditorSettingsLightTheTopMiddleAndDarkenTheCorners) {
  TVectorGradient light(nullptr);
  EditorSettings(light, 410, 115);
  TDIB surface(410, 115);
  FillSurface(surface, Grey100);
  PaintControlTo(light, surface, 0, 0);
  // These are green bytes of the middle column: row 1 rises from 100 to about 122, and row 0, the
  // edge line, sits at least 5 above that.
  const int32_t row1 = ChannelOf(Pixel(surface, 205, 1), 1), row0 = ChannelOf(Pixel(surface, 205, 0), 1);
  EXPECT_NEAR(row1, 122, 1);
  EXPECT_GE(row0 - row1, 5) << "the edge line is brighter";
  // The bottom corners darken from 100 to 62 or 63 in each of blue, green and red.
  for (int32_t x : {0, 409}) {
    SCOPED_TRACE(x);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(ChannelOf(Pixel(surface, x, 114), k), 62);
      EXPECT_LE(ChannelOf(Pixel(surface, x, 114), k), 63);
    }
  }
}

TEST(Spotlight, AnyNumberOfStripesGivesTheSamePicture) {
  TVectorGradient light(nullptr);
  ASSERT_NE(light.ThreadJob(), nullptr) << "the shared thread bank is there";
  EditorSettings(light, 800, 220);
  TDIB reference(800, 220);
  FillSurface(reference, Grey100);
  ShadeSpotlight(reference, reference.BoundsRect(), light.Light());
  // 7 divides neither 800 nor 220, so uneven stripe sizes must match the one-region reference too.
  for (int32_t stripes : {1, 2, 3, 7}) {
    SCOPED_TRACE(stripes);
    TDIB striped(800, 220);
    FillSurface(striped, Grey100);
    light.ShadeInStripes(striped, striped.BoundsRect(), stripes);
    EXPECT_TRUE(SamePixels(striped, reference));
  }
}

// Also run by ctest with STERVANE_THREADS set to 1, 2, 3 and 7: every worker count of the bank
// paints the picture shaded as one region.
TEST(Spotlight, ThePaintMatchesOneRegionWhateverTheBankHas) {
  TVectorGradient light(nullptr);
  ASSERT_NE(light.ThreadJob(), nullptr);
  // When the environment fixes the worker count, the shared bank must have exactly that many
  // workers.
  if (const char* threads = std::getenv("STERVANE_THREADS")) {
    EXPECT_EQ(light.ThreadJob()->WorkerCount(), std::atoi(threads));
  }
  EditorSettings(light, 800, 220);
  TDIB painted(800, 220), reference(800, 220);
  FillSurface(painted, Grey100);
  FillSurface(reference, Grey100);
  PaintControlTo(light, painted, 0, 0);
  ShadeSpotlight(reference, reference.BoundsRect(), light.Light());
  EXPECT_TRUE(SamePixels(painted, reference));
}

TEST(Spotlight, OnlyLargeClipsAreCutIntoStripes) {
  const struct {
    const char* Name;
    TRect Clip;
    std::vector<int32_t> Calls;
  } cases[] = {
      {"199 high", {0, 0, 300, 199}, {}},
      {"199 wide", {0, 0, 199, 300}, {}},
      {"200 square", {50, 10, 250, 210}, {3}},
      {"whole control", {0, 0, 300, 300}, {3}},
  };
  // A clip under 200 in either dimension is shaded without the job. From 200 × 200 on, the job
  // runs once with 3 stripes, its worker count; {50, 10, 250, 210} is exactly 200 × 200.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<int32_t> calls;
    TVectorGradient light(nullptr);
    light.SetThreadJob(TParallelJobPtr(new TCountingJob(3, calls, false)));
    EditorSettings(light, 300, 300);
    TDIB surface(300, 300), reference(300, 300);
    FillSurface(surface, Grey100);
    FillSurface(reference, Grey100);
    surface.SetClip(c.Clip);
    light.Paint();  // no target: nothing happens
    light.QuickCanvas()->Target = &surface;
    light.Paint();
    light.QuickCanvas()->Target = nullptr;
    // The expected calls cover both Paint calls, so the one without a target made none.
    EXPECT_EQ(calls, c.Calls);
    ShadeSpotlight(reference, c.Clip, light.Light());
    // The reference is shaded only inside the clip, so pixels outside it must keep the grey fill.
    EXPECT_TRUE(SamePixels(surface, reference));
  }
}

TEST(Spotlight, PixelModeAndMarkAreResetAlsoWhenThePaintFails) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails);
    std::vector<int32_t> calls;
    TVectorGradient light(nullptr);
    light.SetThreadJob(TParallelJobPtr(new TCountingJob(2, calls, fails)));
    EditorSettings(light, 300, 300);
    TDIB surface(300, 300);
    light.QuickCanvas()->Target = &surface;
    if (fails) {
      // Run records its call and then throws, and the exception reaches the caller of Paint.
      EXPECT_THROW(light.Paint(), std::runtime_error);
    } else {
      light.Paint();
    }
    light.QuickCanvas()->Target = nullptr;
    EXPECT_EQ(calls.size(), 1u);
    // Whether or not Run failed, the surface ends in pmReplace mode with no gradient marked in
    // progress.
    EXPECT_EQ(surface.PixelMode(), pmReplace);
    EXPECT_FALSE(surface.GradientInProgress);
  }
}

TEST(Spotlight, StoredOnlyValuesAndOtherStylesChangeNoPixel) {
  TVectorGradient light(nullptr);
  EditorSettings(light, 120, 60);
  TDIB before(120, 60);
  FillSurface(before, Grey100);
  PaintControlTo(light, before, 0, 0);

  // Tension and the lower colour bytes are stored but change no pixel of this style.
  light.SetTension(0.9f);
  light.SetColor(0xA0123456);  // only the top byte counts
  TDIB after(120, 60);
  FillSurface(after, Grey100);
  PaintControlTo(light, after, 0, 0);
  EXPECT_TRUE(SamePixels(before, after));

  // Style 1 paints nothing, so the surface keeps its grey fill.
  light.SetStyle(static_cast<TVectorGradientStyle>(1));
  TDIB untouched(120, 60), plain(120, 60);
  FillSurface(untouched, Grey100);
  FillSurface(plain, Grey100);
  PaintControlTo(light, untouched, 0, 0);
  EXPECT_TRUE(SamePixels(untouched, plain));
}

}  // namespace
