// The cursors: the slot table per device type, sizes and glyph heights, the one warning of the
// missing shared tools library, re-creation, and the images' shape. Then the framework's start,
// a changed screen and stop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameworkTestSupport.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "framework/QuickTimers.h"
#include "graphics/ScreenMetrics.h"
#include "platform/toolkit/Screen.h"
#include "graphics/QuickFont.h"

namespace {

// Scans the whole headless log and counts debug lines equal to Text.
int32_t DebugLinesWith(const std::string& Text) {
  int32_t count = 0;
  WsRECORD entry{};
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i)
    if (WinSysHeadlessRecordAt(i, &entry) && entry.kind == WsRecordDebugLine && entry.text &&
        Text == entry.text)
      ++count;
  return count;
}

// Counts every cursor-creation record in the headless log.
int32_t CursorsCreated() {
  int32_t count = 0;
  WsRECORD entry{};
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i)
    if (WinSysHeadlessRecordAt(i, &entry) && entry.kind == WsRecordCursorCreated) ++count;
  return count;
}

constexpr const char* Warning = "Warning: shared cursor library could not be loaded.";

class CursorsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    WinSysSelectBackend(WsBackendHeadless);
    // The log is cleared only once per suite, so absolute counts include every test run before.
    WinSysHeadlessRecordClear();
    InitFontPresets();
  }
  static void TearDownTestSuite() { DoneFontPresets(); }
  void TearDown() override {
    // Restores the mouse device and a zero cursor PPI, so the next test sees defaults.
    DestroyCursors();
    SetInputDeviceType(idtMouse, true);
    CursorsPPI = 0;
  }
  THeadlessScreen Display;
};

TEST_F(CursorsTest, SlotTablePerDeviceType) {
  // own covers slots 200 to 213 (14 characters), and standard covers slots -22 to 0 (23
  // characters). A space marks a slot without a glyph.
  const std::u16string own = u"CDEF VmWQRPtuv";
  const std::u16string standard = u"MUR l sJIqn PGOHN  AZ Z";
  for (int32_t device : {idtMouse, idtPen, idtTouch}) {
    SCOPED_TRACE(testing::Message() << "device " << device);
    SetInputDeviceType(device, true);
    CreateCursors();
    int32_t drawn = 0;
    // Walks -22 to 0, then jumps from 0 to 200 and continues to 213.
    for (int32_t slot = -22; slot <= 213; slot = slot == 0 ? 200 : slot + 1) {
      SCOPED_TRACE(testing::Message() << "slot " << slot);
      char16_t expected = slot >= 200 ? own[slot - 200] : standard[slot + 22];
      // For pen and touch devices, slot 0 takes u'u' in place of the mouse's character.
      if (slot == 0 && device != idtMouse) expected = u'u';
      WsCURSORINFO info{};
      ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(slot), &info));
      if (expected == u' ') {
        EXPECT_EQ(CursorGlyph(slot), 0);
        // Its system cursor, or for a slot without one the default slot's.
        EXPECT_TRUE(info.role != 0 || Screen().Cursors(slot) == Screen().Cursors(0));
        continue;
      }
      EXPECT_EQ(CursorGlyph(slot), expected);
      EXPECT_EQ(info.role, 0) << "drawn from an image";
      ++drawn;
    }
    // 13 non-space characters in own plus 17 in standard make the 30 drawn cursors.
    EXPECT_EQ(drawn, 30);
  }
}

TEST_F(CursorsTest, SizesAndGlyphHeights) {
  struct TCase {
    int32_t CursorsPpi, SystemSize, ImageSize, GlyphHeight;
  } cases[] = {{96, 32, 32, 16}, {144, 32, 48, 24}, {480, 32, 160, 64}, {0, 32, 32, 16}, {0, 48, 48, 24},
               {0, 20, 20, 16}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Cursors PPI " << c.CursorsPpi << ", system " << c.SystemSize);
    Display.Screen.cursorWidth = Display.Screen.cursorHeight = c.SystemSize;
    Display.Apply();
    CursorsPPI = c.CursorsPpi;
    EXPECT_EQ(CursorImageSize(), c.ImageSize);
    EXPECT_EQ(CursorGlyphHeight(), c.GlyphHeight);
  }
}

TEST_F(CursorsTest, ImagesAreSquareMultiplesOf16WithTheHotSpotInside) {
  for (bool shadow : {false, true}) {
    for (int32_t ppi : {96, 144, 192}) {
      SCOPED_TRACE(testing::Message() << "shadow " << shadow << ", Cursors PPI " << ppi);
      Display.Screen.cursorShadow = shadow;
      Display.Apply();
      CursorsPPI = ppi;
      CreateCursors();
      // -4 + 1 is slot -3.
      for (int32_t slot : {0, -2, -4 + 1, 200, 213}) {
        WsCURSORINFO info{};
        ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(slot), &info));
        EXPECT_EQ(info.width, info.height);
        EXPECT_EQ(info.width % 16, 0);
        EXPECT_GE(info.width, CursorGlyphHeight());
        EXPECT_GE(info.hotX, 0);
        EXPECT_LT(info.hotX, info.width);
        EXPECT_GE(info.hotY, 0);
        EXPECT_LT(info.hotY, info.height);
      }
    }
  }
}

// The hot spot is where the glyph's origin lands, one row down: the tip of an arrow, the finger
// of the hand, the centre of the move cross. A shadow moves the glyph, and so the hot spot, one
// pixel right and down; the origin scales with the glyph.
TEST_F(CursorsTest, HotSpotsSitOnTheGlyphsOrigin) {
  struct TSpot {
    int32_t Slot, X, Y;
  };
  struct TCase {
    int32_t CursorsPpi;
    bool Shadow;
    std::vector<TSpot> Spots;
  } cases[] = {
      {96, false, {{0, 2, 5}, {-21, 7, 3}, {-22, 12, 13}, {200, 11, 11}, {205, 2, 14}, {212, 6, 7}}},
      {96, true, {{0, 3, 6}, {-21, 8, 4}, {-22, 13, 14}, {200, 12, 12}, {205, 3, 15}, {212, 7, 8}}},
      {192, false, {{0, 3, 8}, {-21, 14, 4}, {-22, 24, 25}, {200, 22, 20}, {205, 4, 27}, {212, 12, 13}}},
      {192, true, {{0, 4, 9}, {-21, 15, 5}, {-22, 25, 26}, {200, 23, 21}, {205, 5, 28}, {212, 13, 14}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Cursors PPI " << c.CursorsPpi << ", shadow " << c.Shadow);
    Display.Screen.cursorShadow = c.Shadow;
    Display.Apply();
    CursorsPPI = c.CursorsPpi;
    CreateCursors();
    for (const TSpot& spot : c.Spots) {
      SCOPED_TRACE(testing::Message() << "slot " << spot.Slot);
      WsCURSORINFO info{};
      ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(spot.Slot), &info));
      EXPECT_EQ(info.hotX, spot.X);
      EXPECT_EQ(info.hotY, spot.Y);
    }
  }
}

TEST_F(CursorsTest, CursorsAreDrawnWhenFirstNeeded) {
  // Only records written by the CreateCursors call below are counted.
  const uint32_t first = WinSysHeadlessRecordCount();
  CreateCursors();
  int32_t undrawn = 0;
  WsRECORD entry{};
  for (uint32_t i = first; i < WinSysHeadlessRecordCount(); ++i)
    if (WinSysHeadlessRecordAt(i, &entry) && entry.kind == WsRecordCursorCreated && entry.a == 0) ++undrawn;
  EXPECT_EQ(undrawn, 30) << "making the cursors draws none of them";
  WsCURSORINFO info{};
  // Asking for slot 200's details is the first use, and yields a 32-pixel image.
  ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(200), &info));
  EXPECT_EQ(info.width, 32);
}

TEST_F(CursorsTest, DeviceTypeChangeRecreatesOnceAndWarnsOnce) {
  CreateCursors();
  const int32_t before = CursorsCreated();
  SetInputDeviceType(idtPen, false);
  // The second call with the same type must not make cursors again.
  SetInputDeviceType(idtPen, false);
  EXPECT_EQ(CursorsCreated() - before, 30) << "set twice, made once";
  // Counted over the whole suite's log, so the warning may appear only once in total.
  EXPECT_EQ(DebugLinesWith(Warning), 1);
}

}  // namespace

namespace {

TEST(FrameworkStart, StartStopAndAChangedScreen) {
  WinSysSelectBackend(WsBackendHeadless);
  THeadlessScreen screen;
  StartFramework();
  // Starting the framework creates the main metrics, the cursors and the font presets.
  ASSERT_NE(MainMetrics, nullptr);
  EXPECT_EQ(MainMetrics->PPI, 96);
  EXPECT_EQ(ScreenPPI(), 96);
  EXPECT_EQ(AnimInterval, 16);
  EXPECT_NE(Screen().Cursors(0), nullptr);
  EXPECT_GE(PresetCount(), 1);
  WsCURSORINFO info{};
  ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(0), &info));
  EXPECT_EQ(info.width, 32);

  // The screen changes under the running framework: metrics, cursors and the surfaces'
  // density follow.
  screen.Screen.ppi = 144;
  screen.Screen.desktopHeight = 1440;
  screen.Screen.cursorWidth = screen.Screen.cursorHeight = 48;
  // Applying the changed screen to the running framework updates the metrics, the PPI and the
  // cursor size together.
  screen.Apply();
  EXPECT_EQ(MainMetrics->PPI, 144);
  EXPECT_EQ(ScreenPPI(), 144);
  ASSERT_TRUE(WinSysHeadlessCursorInfo(Screen().Cursors(0), &info));
  EXPECT_EQ(info.width, 48);

  // The drawn handle is kept, so the test can check that stopping destroys it.
  const WsHCURSOR drawn = Screen().Cursors(0);
  StopFramework();
  EXPECT_EQ(MainMetrics, nullptr);
  EXPECT_EQ(Screen().Cursors(0), WsLoadCursor(WsIDC_ARROW)) << "the slot's earlier cursor is back";
  EXPECT_EQ(PresetCount(), 0);
  EXPECT_FALSE(WinSysHeadlessCursorInfo(drawn, &info) && info.alive);
  // Restores 96 PPI, so later tests are unaffected by this one.
  SetScreenPPI(96);
}

}  // namespace
