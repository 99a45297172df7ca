/*
 * Tests the display-metrics code on the headless backend. SetPPI turns a requested density into
 * PPI, scale and line widths, and StartDisplayMetrics builds the main, popup, toolbar, rounded and
 * default metrics from the screen's density, its desktop height, the monitor densities and the
 * stored settings. Other tests cover the order in which settings reach the menu-look handler, the
 * clamping of settings outside their range, the defaults when nothing is stored, and the input
 * device type chosen from the detected pointing devices. Each case writes its settings before
 * StartDisplayMetrics and stops the metrics afterwards, so one test can run many cases in turn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/TouchTools.h"
#include "tests/platform/TemporarySettings.h"

namespace {

// Fixture shared by every test here; its Screen member restores the default headless screen when
// it is destroyed, so a test's screen changes end with the test.
class DisplayMetricsTest : public ::testing::Test {
 protected:
  // The headless backend is selected before any metrics are computed, and PPIFlags is reset
  // because it is a global that some cases change.
  void SetUp() override {
    WinSysSelectBackend(WsBackendHeadless);
    PPIFlags = 1;
  }
  // Metrics are stopped so the next test starts them afresh, and PPIFlags goes back to 1, the
  // value MissingSettingsTakeDefaults expects.
  void TearDown() override {
    StopDisplayMetrics();
    PPIFlags = 1;
  }
  // The settings under General, written as REGEDIT4 lines ("\"Main PPI\"=dword:00000120").
  void WriteSettings(const std::vector<std::pair<std::string, int>>& Values) {
    // Every value goes under the one key, so a case's settings all land in the same place; an
    // empty list still writes this header with no values under it.
    std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\General]\n";
    for (const auto& [name, value] : Values) {
      char hex[16];
      // The cast makes negative numbers print as their 32-bit pattern, so -1 is written as
      // ffffffff; this is how the clamping test feeds in negative settings.
      std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value));
      text += "\"" + name + "\"=dword:" + hex + "\n";
    }
    Settings.WriteFile(text);
  }

  TTemporarySettings Settings;
  THeadlessScreen Screen;
};

// Quarter steps of 96 apply at low densities and half steps at high ones: 120 is 5 quarters (scale
// 1.25), while 180 lands on 192 (4 halves) instead of 168. Flags 0 keeps LineWidth at 1 even at
// 192 and 288. The rows at 50 and 400 show the ends of the range: 50 gives 96 and 400 gives 384.
TEST_F(DisplayMetricsTest, SetPPIQuantizesToQuartersThenHalves) {
  struct TCase {
    // Ppi is the density asked for; PPI is the density expected back.
    int32_t Ppi, Flags, PPI;
    float Scale;
    int32_t LineWidth, ThinLineWidth, IntScale;
    float HalfLineScale;
  } cases[] = {
      {96, 1, 96, 1.0f, 1, 1, 1, 1.0f},      {50, 1, 96, 1.0f, 1, 1, 1, 1.0f},
      {108, 1, 96, 1.0f, 1, 1, 1, 1.0f},     // tie: 4.5 quarters go to 4
      {120, 1, 120, 1.25f, 1, 1, 1, 1.0f},   {130, 1, 120, 1.25f, 1, 1, 1, 1.0f},
      {144, 1, 144, 1.5f, 1, 1, 1, 1.0f},    {144, 0, 144, 1.5f, 1, 1, 1, 1.0f},
      {156, 1, 144, 1.5f, 1, 1, 1, 1.0f},    // tie: 6.5 quarters go to 6
      {168, 1, 168, 1.75f, 1, 1, 1, 1.0f},   {180, 1, 192, 2.0f, 2, 1, 2, 1.0f},
      {192, 1, 192, 2.0f, 2, 1, 2, 1.0f},    {192, 0, 192, 2.0f, 1, 1, 2, 1.0f},
      {216, 1, 192, 2.0f, 2, 1, 2, 1.0f},    // tie: 4.5 halves go to 4
      {240, 1, 240, 2.5f, 2, 1, 2, 1.25f},   {250, 1, 240, 2.5f, 2, 1, 2, 1.25f},
      {288, 0, 288, 3.0f, 1, 1, 3, 1.0f},    {400, 1, 384, 4.0f, 4, 2, 4, 2.0f},
  };
  // Each case builds fresh metrics with a true density of 144, so TruePPI and TrueScale are the
  // same in every row. TwoPhysicalPixels is expected to be 3 here, twice the true scale of 1.5,
  // against 2 at scale 1 in MissingSettingsTakeDefaults.
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "ppi " << c.Ppi << " flags " << c.Flags);
    // PPIFlags is a global that SetPPI reads, so it has to be set before the call.
    PPIFlags = c.Flags;
    TDispMetrics metrics;
    SetPPI(metrics, c.Ppi, 144);
    EXPECT_EQ(metrics.PPI, c.PPI);
    EXPECT_EQ(metrics.Scale, c.Scale);
    EXPECT_EQ(metrics.InvScale, 1 / c.Scale);
    EXPECT_EQ(metrics.LineWidth, c.LineWidth);
    EXPECT_EQ(metrics.ThinLineWidth, c.ThinLineWidth);
    EXPECT_EQ(metrics.LineWidth2, static_cast<float>(c.LineWidth));
    EXPECT_EQ(metrics.IntScale, c.IntScale);
    EXPECT_EQ(metrics.HalfLineScale, c.HalfLineScale);
    EXPECT_EQ(metrics.TruePPI, 144);
    EXPECT_EQ(metrics.TrueScale, 1.5f);
    EXPECT_EQ(TwoPhysicalPixels, 3);
  }
}

// A screen of 144 gives main 144, and its rounded metrics become 192. A desktop height of 1080
// limits Main PPI 288 to 192 and sets the clipped note, and a height of 600 at 144 drops to 120.
// Rounded PPI goes to the nearest multiple of 96 (150 to 192, 130 to 96), tops out at 384, and is
// not limited by the desktop height. Raw densities of 140 and 142 give a true density of 141. True
// PPI near 2^31 is capped at 400.
TEST_F(DisplayMetricsTest, ApplyDisplaySettingsOverSettingsDesktopsAndDensities) {
  struct TCase {
    const char* Name;
    int32_t ScreenPpi, DesktopHeight;
    float RawX, RawY;
    std::vector<std::pair<std::string, int>> Settings;
    int32_t Main, Popup, Toolbar, Rounded, True;
    bool Clipped;
  } cases[] = {
      {"plain 96", 96, 1080, 0, 0, {}, 96, 96, 96, 96, 96, false},
      {"screen 144", 144, 1440, 0, 0, {}, 144, 144, 144, 192, 144, false},
      {"main 144", 96, 1080, 0, 0, {{"Main PPI", 144}}, 144, 144, 144, 192, 144, false},
      {"popups own", 96, 1080, 0, 0, {{"Main PPI", 120}, {"Popups PPI", 168}}, 120, 168, 120, 96, 120, false},
      {"1080 clip", 96, 1080, 0, 0, {{"Main PPI", 288}}, 192, 192, 192, 192, 202, true},
      {"1024x600 at 144", 144, 600, 0, 0, {}, 120, 120, 120, 96, 112, true},
      {"rounded 384 on 600", 144, 600, 0, 0, {{"Rounded PPI", 384}}, 120, 120, 120, 384, 112, true},
      {"rounded 150", 96, 1080, 0, 0, {{"Rounded PPI", 150}}, 96, 96, 96, 192, 96, false},
      {"rounded 130", 96, 1080, 0, 0, {{"Rounded PPI", 130}}, 96, 96, 96, 96, 96, false},
      {"rounded near 2^31", 96, 1080, 0, 0, {{"Rounded PPI", 0x7FFFFFF0}}, 96, 96, 96, 384, 96, false},
      {"raw density", 96, 1080, 140, 142, {}, 96, 96, 96, 96, 141, false},
      {"true setting", 96, 1080, 140, 142, {{"True PPI", 220}}, 96, 96, 96, 96, 220, false},
      {"true near 2^31", 96, 1080, 0, 0, {{"True PPI", 0x7FFFFFF0}}, 96, 96, 96, 96, 400, false},
      {"raw too low", 96, 1080, 96, 97, {{"Main PPI", 144}}, 144, 144, 144, 192, 96, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The screen is applied before the settings are written and the metrics started, because
    // StartDisplayMetrics reads both.
    Screen.Screen.ppi = c.ScreenPpi;
    Screen.Screen.desktopHeight = c.DesktopHeight;
    Screen.SetRawDensity(c.RawX, c.RawY);
    Screen.Apply();
    WriteSettings(c.Settings);
    StartDisplayMetrics();
    EXPECT_EQ(MainMetrics->PPI, c.Main);
    EXPECT_EQ(PopupMetrics->PPI, c.Popup);
    EXPECT_EQ(ToolbarMetrics->PPI, c.Toolbar);
    EXPECT_EQ(RoundedMetrics->PPI, c.Rounded);
    EXPECT_EQ(DefaultMetrics->PPI, 96);
    EXPECT_EQ(MainMetrics->TruePPI, c.True);
    EXPECT_EQ(RoundedMetrics->TruePPI, c.True);
    // The clipped-scaling note is non-empty exactly in the cases where the desktop height forced a
    // lower density.
    EXPECT_EQ(ClippedScalingNote().empty(), !c.Clipped);
    // The metrics are stopped each time round so the next case's screen and settings are read
    // again.
    StopDisplayMetrics();
  }
}

// The cases show the density as the mean of the two axes with any half dropped (96 and 97 give 96,
// 96 and 98 give 97), capped at 400, and 96 when both axes are 0.
TEST_F(DisplayMetricsTest, MonitorDensityRule) {
  struct TCase {
    int32_t X, Y, Density;
  } cases[] = {{96, 97, 96}, {96, 98, 97}, {144, 144, 144}, {500, 480, 400}, {0, 0, 96}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.X << " x " << c.Y);
    EXPECT_EQ(MonitorDensity(c.X, c.Y), c.Density);
  }
  // With densities reported but no monitors, starting the metrics must leave RawDPI and
  // EffectiveDPI at 0 instead of reading an absent monitor.
  Screen.Screen.monitorCount = 0;
  Screen.Screen.monitorDensities = true;
  Screen.Apply();
  StartDisplayMetrics();
  EXPECT_EQ(RawDPI, 0);
  EXPECT_EQ(EffectiveDPI, 0);
}

// Global because the menu-look handler is a plain function pointer that takes no context.
std::vector<TMenuLookChange> MenuLookChanges;
void RecordMenuLook(TMenuLookChange Change) { MenuLookChanges.push_back(Change); }

TEST_F(DisplayMetricsTest, LoadOrderAndSettingValues) {
  WriteSettings({{"Input device type", 1},
                 {"Fancy animations", 3},
                 {"Smoothing factor", 0},
                 {"Menu transparency", 0},
                 {"PPI flags", 0},
                 {"Main PPI", 192}});
  MenuLookChanges.clear();
  // The handler is installed only around StartDisplayMetrics, so later tests do not append to
  // MenuLookChanges.
  SetMenuLookHandler(&RecordMenuLook);
  StartDisplayMetrics();
  SetMenuLookHandler(nullptr);
  // The screen's pass, then the settings in their order, then the device type again from
  // the settings' own ApplyDisplaySettings.
  using C = TMenuLookChange;
  EXPECT_EQ(MenuLookChanges, (std::vector<C>{C::InputDeviceType, C::InputDeviceType, C::AnimationLevel,
                                              C::MenuTransparency, C::InputDeviceType}));
  EXPECT_EQ(InputDeviceType, 1);
  EXPECT_EQ(AnimationLevel, 3);
  EXPECT_EQ(MenuTransparency, 0);
  // A smoothing factor of 0 gives a coefficient of 1, so a change is applied in full on the first
  // frame.
  EXPECT_EQ(SmoothingCoefficient, 1.0f);
  // PPI flags are read before the PPI values are applied: half-rate lines.
  EXPECT_EQ(MainMetrics->LineWidth, 1);
  // These calls put back the globals that outlive StopDisplayMetrics (smoothing 128, mouse,
  // animation level 2, menu transparency 1), the defaults MissingSettingsTakeDefaults checks for.
  SetSmoothingFactor(128);
  SetInputDeviceType(idtMouse, true);
  SetAnimationLevel(2);
  SetMenuTransparency(1);
}

// Settings no person means: each is taken as the nearest value of its range.
TEST_F(DisplayMetricsTest, HostileSettingsAreClampedToTheirRanges) {
  struct TCase {
    const char* Name;
    int Cursors, Smoothing;
    int32_t CursorsPpi, CursorSize, Factor;
  };
  // In range, the cursor image is a third of the cursor PPI (192 gives 64). Values near 2^31 are
  // cut to MaxSettingPpi and MaxSmoothingFactor. A stored -1 leaves CursorsPPI at -1, with a
  // 32-pixel cursor and a smoothing factor of 0.
  const TCase cases[] = {
      {"in range", 192, 256, 192, 64, 256},
      {"near 2^31", 0x7FFFFFFF, 0x7FFFFFFF, MaxSettingPpi, MaxSettingPpi / 3, MaxSmoothingFactor},
      {"negative", -1, -1, -1, 32, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteSettings({{"Cursors PPI", c.Cursors}, {"Smoothing factor", c.Smoothing}});
    StartDisplayMetrics();
    EXPECT_EQ(CursorsPPI, c.CursorsPpi);
    EXPECT_EQ(CursorImageSize(), c.CursorSize);
    EXPECT_EQ(SmoothingFactor, c.Factor);
    // A change settles within a second and a half at any frame rate.
    double left = 1;
    // Counts the frames in 1.5 s at the current AnimInterval and multiplies the remaining fraction
    // by (1 − coefficient) once per frame; less than 1% must be left for every factor in the
    // table.
    for (int frame = 0; frame < 1500 / AnimInterval; ++frame) left *= 1 - SmoothingCoefficient;
    EXPECT_LT(left, 0.01);
    StopDisplayMetrics();
  }
  // Restores the cursor and smoothing globals for the tests that follow.
  CursorsPPI = 0;
  SetSmoothingFactor(128);
}

// No settings are written here, so every value checked below is one the code falls back to.
TEST_F(DisplayMetricsTest, MissingSettingsTakeDefaults) {
  StartDisplayMetrics();
  EXPECT_EQ(InputDeviceType, idtMouse);
  EXPECT_EQ(AnimationLevel, 2);
  EXPECT_EQ(SmoothingFactor, 128);
  EXPECT_EQ(MenuTransparency, 1);
  EXPECT_EQ(PPIFlags, 1);
  EXPECT_EQ(MainMetrics->Scale, 1.0f);
  // At scale 1, two physical pixels are 2 logical ones.
  EXPECT_EQ(TwoPhysicalPixels, 2);
}

// The pointing devices the screen reports make the default input device type: touch for a touch
// screen used as a slate, pen for a pen or a tablet computer, else the mouse; a setting wins.
TEST_F(DisplayMetricsTest, TheDetectedDeviceIsTheDefaultInputDeviceType) {
  // Type is the expected InputDeviceType, and MaxTouches is what the detection reports.
  struct TCase {
    const char* Name;
    WsINPUTDEVICES Input;
    std::vector<std::pair<std::string, int>> Settings;
    int32_t Type, MaxTouches;
  };
  const TCase cases[] = {
      {"a mouse alone", {}, {}, idtMouse, 0},
      {"a touch screen in slate use, its touches unknown", {true, false, false, true, false, 0}, {}, idtTouch, 2},
      {"a touch screen of ten touches", {true, false, false, true, false, 10}, {}, idtTouch, 10},
      {"a touch screen with a keyboard", {true, false, false, false, false, 0}, {}, idtMouse, 0},
      {"a pen", {false, true, false, false, false, 0}, {}, idtPen, 0},
      {"a tablet computer", {false, false, true, false, false, 0}, {}, idtPen, 0},
      {"a setting wins over the detection", {true, false, false, true, false, 0}, {{"Input device type", 0}},
       idtMouse, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Screen.Screen.input = c.Input;
    Screen.Apply();
    WriteSettings(c.Settings);
    StartDisplayMetrics();
    // Detection follows the screen whatever the settings say. The only case with a setting has a
    // touch screen, so there DetectedDevice must still report touch while the setting makes
    // InputDeviceType the mouse.
    EXPECT_EQ(DetectedDevice().Type, c.Settings.empty() ? c.Type : idtTouch);
    EXPECT_EQ(DetectedDevice().MaxTouches, c.MaxTouches);
    EXPECT_EQ(InputDeviceType, c.Type);
    StopDisplayMetrics();
    // The device type is reset to the mouse so that no case inherits the previous one's type.
    SetInputDeviceType(idtMouse, true);
  }
}

}  // namespace
