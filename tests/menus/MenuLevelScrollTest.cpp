// A level whose columns do not all fit: its scroll bar's knob, scrolling that moves the pixels
// and paints only what it uncovers, and a finger dragging the columns.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "controls/Numb.h"
#include "framework/QuickTimers.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/menus/PopupMenuRunFixture.h"

namespace {

class MenuLevelScrollTest : public PopupMenuRunTest {
 protected:
  // A short, narrow work area, so that a few dozen items fall into several columns.
  void SetUp() override {
    PopupMenuRunTest::SetUp();
    Screen.Screen.monitors[0].workArea = {0, 0, WorkWidth, 400};
    Screen.Apply();
  }
  void AddItems(int32_t Count) {
    for (int32_t index = 1; index <= Count; ++index) {
      const std::string caption = "A menu item, number " + std::to_string(index);
      Add(*Menu->Items(), std::u16string(caption.begin(), caption.end()).c_str());
    }
  }
  static std::vector<uint32_t> Pixels(WsHWND Window) {
    int32_t width = 0, height = 0;
    WinSysHeadlessPictureSize(Window, &width, &height);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    WsBUFFER buffer{pixels.data(), width, height, width * 4};
    WinSysHeadlessReadPixels(Window, &buffer);
    return pixels;
  }
  // The window's pending update inside Area, as its bounding box (empty: none).
  static TRect UpdateWithin(WsHWND Window, const TRect& Area) {
    WsHRGN update = WsCreateRectRgn(0, 0, 0, 0);
    WsHRGN area = WsCreateRectRgn(Area.Left, Area.Top, Area.Right, Area.Bottom);
    WsGetUpdateRgn(Window, update);
    WsCombineRgn(update, update, area, WsRGN_AND);
    WsRECT box{};
    WsGetRgnBox(update, &box);
    WsDeleteRgn(update);
    WsDeleteRgn(area);
    return {box.left, box.top, box.right, box.bottom};
  }

  static constexpr int32_t WorkWidth = 640;
  THeadlessScreen Screen;
};

// The knob is a quarter of the track plus 2, at most 128: on a single column's short track and
// on a wide window's long one.
TEST_F(MenuLevelScrollTest, TheKnobIsAQuarterOfTheTrackAtMost128) {
  struct TCase {
    const char* Name;
    TQuickPopupOptions Options;
    int32_t Items;
    int32_t Knob;  // 0: a quarter of the track plus 2, below the cap
  };
  const TCase cases[] = {
      {"one column shown", poSingleColumn, 40, 0},
      {"columns wider than the work area", 0, 150, 128},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    while (Menu->Items()->Count() > 0) delete Menu->Items()->Items(0);
    AddItems(test.Items);
    Menu->SetOptions(test.Options);
    int32_t track = 0, knob = 0;
    bool shown = false;
    Run({[&] {
      const TNumBar& bar = *Level(0)->ScrollBar();
      shown = bar.Visible();
      track = bar.TrackLength();
      knob = bar.KnobLength();
      PressKey(WsVK_ESCAPE);
    }});
    ASSERT_TRUE(shown);
    if (test.Knob) {
      EXPECT_GT(track / 4 + 2, test.Knob) << "the cap is reached";
      EXPECT_EQ(knob, test.Knob);
    } else {
      EXPECT_LT(track / 4 + 2, 128);
      EXPECT_EQ(knob, track / 4 + 2);
    }
  }
}

// Moving the scroll bar moves the items' pixels and leaves only the uncovered strip to paint;
// once painted, the level looks as if it had been painted whole at the new offset.
TEST_F(MenuLevelScrollTest, ScrollingMovesThePixelsAndPaintsOnlyWhatItUncovers) {
  AddItems(40);
  Menu->SetOptions(poSingleColumn);
  constexpr int32_t Step = 40;
  TRect inner{}, update{};
  int32_t offset = 0;
  std::vector<uint32_t> scrolled, whole;
  Run({[&] {
    TQuickPopupMenuWindow& level = *Level(0);
    WsUpdateWindow(level.Handle());
    inner = level.ItemsArea();
    level.ScrollBar()->MoveTo(Step, true, 0);
    offset = level.ScrollOffset();
    update = UpdateWithin(level.Handle(), inner);
    WsUpdateWindow(level.Handle());
    scrolled = Pixels(level.Handle());
    WsRedrawWindow(level.Handle(), nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_UPDATENOW);
    whole = Pixels(level.Handle());
    PressKey(WsVK_ESCAPE);
  }});
  EXPECT_EQ(offset, Step);
  EXPECT_EQ(update, (TRect{inner.Right - Step, inner.Top, inner.Right, inner.Bottom}));
  ASSERT_FALSE(scrolled.empty());
  EXPECT_TRUE(scrolled == whole) << "the moved pixels are the ones a whole repaint gives";
}

// A finger dragging over a level with a scroll bar drags its columns: the offset follows the
// finger from where it went down, and once lifted the columns glide on. Without a scroll bar a
// pan does nothing; in neither case does the level's window move.
TEST_F(MenuLevelScrollTest, APanDragsTheColumnsAndTheyGlideOn) {
  struct TCase {
    const char* Name;
    TQuickPopupOptions Options;
    int32_t Items;
    bool Scrolls;
  };
  const TCase cases[] = {
      {"behind a scroll bar", poSingleColumn, 40, true},
      {"all in view", 0, 3, false},
  };
  ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
  SetAnimInterval(16);
  const auto pan = [](uint32_t Flags, int32_t X, int32_t Y) {
    WsGESTUREINFO gesture{};
    gesture.id = WsGID_PAN;
    gesture.flags = Flags;
    gesture.location = {X, Y};
    ASSERT_TRUE(WinSysHeadlessGesture(&gesture));
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    while (Menu->Items()->Count() > 0) delete Menu->Items()->Items(0);
    AddItems(test.Items);
    Menu->SetOptions(test.Options);
    TRect before{}, after{};
    int32_t x = 0, y = 0, glided = -1;
    double first = -1, second = -1;
    Run({[&] {
           before = Level(0)->BoundsRect();
           x = before.Left + before.Width() - 20;
           y = before.Top + 30;
           pan(WsGF_BEGIN, x, y);
         },
         [&] {
           WinSysHeadlessAdvance(30);
           pan(0, x - 30, y);
         },
         [&] {
           first = Level(0)->ScrollBar()->Position();
           WinSysHeadlessAdvance(30);
           pan(0, x - 60, y);
         },
         [&] {
           second = Level(0)->ScrollBar()->Position();
           WinSysHeadlessAdvance(30);
           pan(WsGF_END, x - 90, y);
         },
         [] { WinSysHeadlessAdvance(200); },
         [&] {
           glided = Level(0)->ScrollOffset();
           after = Level(0)->BoundsRect();
           PressKey(WsVK_ESCAPE);
         }});
    EXPECT_EQ(after, before) << "the window stays where it opened";
    if (test.Scrolls) {
      EXPECT_EQ(first, 30);
      EXPECT_EQ(second, 60);
      EXPECT_GT(glided, 90) << "the columns glide on past where the finger left them";
    } else {
      EXPECT_EQ(first, 0);
      EXPECT_EQ(glided, 0);
    }
  }
}

}  // namespace
