// Decisions of a running menu: choosing a leaf by kind of input and item, passing clicks on,
// scrolling a hot item into view, and where sub-menus open and flip.

#include <gtest/gtest.h>

#include "menus/MenuDecisions.h"

namespace {

// Builds a quick item and a plain item on every pass and points the reference at one of them; the
// flags go only to the quick item, so the plain case's ItemFlags never reach the item under test.
TEST(MenuDecisions, ChoosingALeaf) {
  using A = TActivation;
  struct TCase {
    const char* Name;
    bool Quick, AutoCheck;
    TQuickMenuItemFlags ItemFlags;
    uint32_t Flags;
    TActivation Expected;
  };
  // Rows read as: a quick item or not, auto-check or not, the item's flags, the activation flags,
  // and the expected outcome; afTouch, afPen and afDouble are added on top of afLeft.
  const TCase cases[] = {
      {"keyboard closes", true, false, qmfNoClose, afKeyboard, A::Close},
      {"left button closes a no-close item", true, false, qmfNoClose, afLeft, A::Close},
      {"right button keeps a no-close item open", true, false, qmfNoClose, afRight, A::StayOpen},
      {"touch keeps it open", true, false, qmfNoClose, afLeft | afTouch, A::StayOpen},
      {"pen keeps it open", true, false, qmfNoClose, afLeft | afPen, A::StayOpen},
      {"right button keeps an auto-check item open", true, true, 0, afRight, A::StayOpen},
      {"unless it closes on auto-check", true, true, qmfCloseOnAutoCheck, afRight, A::Close},
      {"left button closes an auto-check item", true, true, 0, afLeft, A::Close},
      {"right button closes a plain quick item", true, false, 0, afRight, A::Close},
      {"a toolkit item always closes", false, true, 0, afRight, A::Close},
      {"a double-click does nothing", true, false, 0, afLeft | afDouble, A::Ignore},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TQuickMenuItem quick(nullptr);
    TMenuItem plain(nullptr);
    // The auto-check setting below is applied through this reference, so it reaches whichever item
    // the case chose.
    TMenuItem& item = test.Quick ? quick : plain;
    // Set on the quick item even when the plain item is being checked.
    quick.SetFlags(test.ItemFlags);
    item.SetAutoCheck(test.AutoCheck);
    EXPECT_EQ(ActivateLeaf(item, test.Flags), test.Expected);
  }
}

// PassClickOn takes the popup options and whether the click landed on the owning component, and
// returns whether the click goes on to it.
TEST(MenuDecisions, ClicksOutside) {
  struct TCase {
    TQuickPopupOptions Options;
    bool OnComponent, Passed;
  };
  // Without options a click passes on only when it is off the component; poClickAnyOutside passes
  // it on the component too; poEatClicks keeps every click, even with poClickAnyOutside.
  const TCase cases[] = {
      {0, false, true},
      {0, true, false},
      {poClickAnyOutside, true, true},
      {poEatClicks, false, false},
      {poEatClicks | poClickAnyOutside, true, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.Options << " " << test.OnComponent);
    EXPECT_EQ(PassClickOn(test.Options, test.OnComponent), test.Passed);
  }
  // The first argument comes back as is; the second adds 0x4000, the third adds 0x8000 and the
  // fourth adds 0x10000.
  EXPECT_EQ(PassedClickKeyFlags(1, false, false, false), 1u);
  EXPECT_EQ(PassedClickKeyFlags(1, true, false, false), 0x4001u);
  EXPECT_EQ(PassedClickKeyFlags(2, false, true, false), 0x8002u);
  EXPECT_EQ(PassedClickKeyFlags(2, false, true, true), 0x18002u);
}

TEST(MenuDecisions, ScrollingTheHotItemIntoView) {
  // A window 200 wide with frame 2 and padding 2 shows 196 pixels of columns.
  struct TCase {
    const char* Name;
    int32_t Left, Right, Offset, Expected;
  };
  // Second row: the item's left edge, 91, is below the offset, 120, so the offset becomes 91;
  // third row: the right edge plus frame and padding, 342 + 4, less the frame, less the 196 shown,
  // gives 148; fourth row: 150 still lies within 0 to 196, so the offset stays 0.
  const TCase cases[] = {
      {"shown already", 4, 86, 0, 0},
      {"left of the view: its left edge comes to the start", 91, 173, 120, 91},
      {"right of the view: its right edge comes to the end", 260, 342, 0, 342 + 4 - 2 - 196},
      {"ends just inside", 91, 150, 0, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(ScrollToShow(test.Left, test.Right, test.Offset, 200, 2, 2), test.Expected);
  }
}

TEST(MenuDecisions, SubMenusOpenBesideTheItemAndFlip) {
  // The expected point lies 8 left of the item's right edge, 116, and 4 above its top, 25.
  EXPECT_EQ(SubMenuPoint({4, 25, 116, 46}, 10, 2, 2, 2), (TPoint{108, 21}));
  // The item spans 500 to 600, and every window below is 100 wide.
  const TRect item{500, 100, 600, 121};
  struct TCase {
    const char* Name;
    TRect Window;
    bool Flip;
    TSubMenuPlace Expected;
  };
  // A window left at 600 or 598, overlapping the item by at most the frame width of 2, stays put.
  // At 550 it covers the item, so it moves to the item's left, 500 - 100 = 400, and flips. A
  // flipped window at 450 covers the item as well and goes back to the right, 600, unflipped.
  const TCase cases[] = {
      {"beside the item", {600, 96, 700, 200}, false, {600, false}},
      {"the frame may overlap", {598, 96, 700, 200}, false, {598, false}},
      {"pushed onto the item by the screen edge: to the left", {550, 96, 650, 200}, false, {400, true}},
      {"flipped, pushed back onto it: to the right", {450, 96, 550, 200}, true, {600, false}},
      {"flipped and clear stays flipped", {400, 96, 500, 200}, true, {400, true}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const TSubMenuPlace place = PlaceSubMenu(test.Window, item, 2, test.Flip);
    EXPECT_EQ(place.Left, test.Expected.Left);
    EXPECT_EQ(place.Flip, test.Expected.Flip);
  }
}

TEST(MenuDecisions, PointerThresholds) {
  struct TCase {
    TPoint Pointer;
    bool LeavesZone, Drags;
  };
  // Measured from 100,100: 8 pixels on either axis is still nothing, 9 starts a drag, and 17 also
  // leaves the right-button zone, with 16 still inside it.
  const TCase cases[] = {
      {{100, 100}, false, false}, {{108, 92}, false, false}, {{109, 100}, false, true},
      {{100, 91}, false, true},   {{116, 84}, false, true},  {{117, 100}, true, true},
      {{100, 83}, true, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(::testing::Message() << test.Pointer.X << "," << test.Pointer.Y);
    EXPECT_EQ(LeavesRightButtonZone({100, 100}, test.Pointer), test.LeavesZone);
    EXPECT_EQ(StartsDrag({100, 100}, test.Pointer), test.Drags);
  }
}

TEST(MenuDecisions, HoverTimer) {
  struct TCase {
    const char* Name;
    bool HasSubMenu, Enabled, SubMenuOpen;
    THoverTimer Timer;
    int32_t Interval;
  };
  // A sub-menu item always waits 300 ms. A leaf, or a disabled sub-menu item, waits 450 ms when a
  // sub-menu is open or the timer is already running. Otherwise the interval is 0.
  const TCase cases[] = {
      {"a sub-menu item opens after 300 ms", true, true, false, {}, 300},
      {"even while the timer waits for it", true, true, false, {true, true, false}, 300},
      {"a disabled sub-menu item counts as a leaf", true, false, true, {}, 450},
      {"a leaf beside an open sub-menu closes it after 450 ms", false, true, true, {}, 450},
      {"a leaf after another item's wait", false, true, false, {true, false, false}, 450},
      {"a leaf restarts a leaf's wait", false, true, false, {true, true, true}, 450},
      {"a leaf with nothing open and no wait leaves the timer", false, true, false, {}, 0},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    EXPECT_EQ(HoverTimerInterval(test.HasSubMenu, test.Enabled, test.SubMenuOpen, test.Timer), test.Interval);
  }
}

}  // namespace
