// A popup menu running its own loop on headless windows: the input of a script reaches the loop
// through the window system's feeder, one step each time the loop would wait. Keys, the mouse,
// sub-menus, closing and the order of events, with the chosen item's click after Popup returns.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/MyTransBtn.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "framework/WPControl.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/menus/PopupMenuRunFixture.h"
#include "tests/support/FeederScript.h"
#include "tests/framework/FrameworkTestSupport.h"

namespace {

// Down skips what cannot be chosen; Return chooses; the click runs after Popup has returned.
TEST_F(PopupMenuRunTest, KeysChooseAndTheClickComesAfterPopupReturns) {
  Add(*Menu->Items(), u"&Apple");
  Add(*Menu->Items(), u"&Banana")->SetEnabled(false);
  Add(*Menu->Items(), u"-");
  Add(*Menu->Items(), u"&Cherry");
  TCursor cursorInMenu = crDefault;
  Run({[&] {
         cursorInMenu = Screen().Cursor();
         PressKey(WsVK_DOWN);
       },
       [] { PressKey(WsVK_DOWN); }, [] { PressKey(WsVK_RETURN); }});
  // The screen's cursor is the arrow while the menu runs, the controls' own again afterwards.
  EXPECT_EQ(cursorInMenu, crArrow);
  EXPECT_EQ(Screen().Cursor(), crDefault);
  const std::vector<std::string> expected = {"open 0",      "select Apple", "select Cherry", "close 0",
                                             "select none", "menu closed",  "popup returned", "click Cherry"};
  EXPECT_EQ(Log.Lines, expected);
  EXPECT_EQ(Menu->LevelCount(), 0);
  EXPECT_EQ(OpenQuickPopupMenu(), nullptr);
  EXPECT_FALSE(Menu->Active());
}

// Every way out of the loop closes every level at once, and Popup returns without a command.
TEST_F(PopupMenuRunTest, EveryExitClosesEveryLevel) {
  struct TCase {
    const char* Name;
    std::vector<std::function<void()>> Exit;
  };
  const std::function<void()> escape = [] { PressKey(WsVK_ESCAPE); };
  const TCase cases[] = {
      {"Escape, level by level", {escape, escape}},
      {"Alt released", {[] { WinSysHeadlessKey(WsVK_MENU, false, 0); }}},
      {"a click over none of our windows",
       {[] {
         WinSysHeadlessMouseMove(20, 20);
         WinSysHeadlessMouseButton(WsButtonLeft, true);
       }}},
      {"the program deactivated", {[] { WinSysHeadlessActivateApp(false); }}},
      {"a close message", {[this] { WsPostMessage(Owner->Handle(), WsWM_CLOSE, 0, 0); }}},
  };
  Add(*Menu->Items(), u"One");
  TQuickMenuItem* more = Add(*Menu->Items(), u"More");
  Add(*more, u"Deeper");
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Log.Lines.clear();
    bool probed = false;
    std::vector<std::function<void()>> steps = {[] { PressKey(WsVK_END); }, [] { PressKey(WsVK_RIGHT); }};
    steps.insert(steps.end(), test.Exit.begin(), test.Exit.end());
    // Reached only when the menu is still open after the exit.
    steps.push_back([&] { probed = true; });
    Run(steps);
    EXPECT_FALSE(probed) << "closed at once";
    EXPECT_EQ(Menu->LevelCount(), 0);
    ASSERT_GE(Log.Lines.size(), 3u);
    EXPECT_EQ(Log.Lines[Log.Lines.size() - 2], "menu closed");
    EXPECT_EQ(Log.Lines.back(), "popup returned") << "no click";
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    WinSysHeadlessActivateApp(true);
    Owner->Show();
    Application().ProcessMessages();
  }
  // With nothing more to come (a lost display) the loop ends too.
  Log.Lines.clear();
  Run({});
  EXPECT_EQ(Log.Lines.back(), "popup returned");
}

// A press outside the menu closes it and goes on to the window under it, unless the menu eats
// clicks or the window is the popup component (without poClickAnyOutside).
TEST_F(PopupMenuRunTest, AClickOutsideGoesOnToTheWindowUnderIt) {
  struct TPressLog : TForm {
    using TForm::TForm;
    int32_t Presses = 0;
    void MouseDown(TMouseButton, TShiftState, int32_t, int32_t) override { ++Presses; }
  };
  auto other = std::make_unique<TPressLog>(nullptr);
  other->SetBounds(600, 100, 100, 100);
  other->Show();
  Add(*Menu->Items(), u"One");
  struct TCase {
    TQuickPopupOptions Options;
    bool OnComponent;
    int32_t Presses;
  };
  const TCase cases[] = {
      {poScrollOnMouseWheel, false, 1},
      {poScrollOnMouseWheel | poEatClicks, false, 0},
      {poScrollOnMouseWheel, true, 0},
      {poScrollOnMouseWheel | poClickAnyOutside, true, 1},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Options);
    SCOPED_TRACE(test.OnComponent);
    Menu->SetOptions(test.Options);
    Menu->SetPopupComponent(test.OnComponent ? other.get() : nullptr);
    other->Presses = 0;
    Run({[] {
      WinSysHeadlessMouseMove(650, 150);
      WinSysHeadlessMouseButton(WsButtonLeft, true);
    }});
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Application().ProcessMessages();
    EXPECT_EQ(Menu->LevelCount(), 0);
    EXPECT_EQ(other->Presses, test.Presses);
    WinSysHeadlessAdvance(1000);  // the next press is no double-click
  }
  Menu->SetPopupComponent(nullptr);
}

// Right opens a sub-menu beside its item, Left closes it again; the deeper level takes the keys.
TEST_F(PopupMenuRunTest, SubMenusOpenBesideTheirItemAndCloseWithLeft) {
  Add(*Menu->Items(), u"One");
  TQuickMenuItem* more = Add(*Menu->Items(), u"More");
  Add(*more, u"Deeper");
  Add(*more, u"Deepest");
  int32_t levels = 0, levelsAfterLeft = 0, frame = 0;
  TRect item{}, top{}, sub{};
  Run({[] { PressKey(WsVK_END); },
       [] { PressKey(WsVK_RIGHT); },
       [] { PressKey(WsVK_LEFT); },
       [&] {
         levelsAfterLeft = Menu->LevelCount();
         PressKey(WsVK_RIGHT);
       },
       [&] {
         levels = Menu->LevelCount();
         item = Level(0)->ItemRect(1);
         top = Level(0)->BoundsRect();
         sub = Level(1)->BoundsRect();
         frame = Level(1)->Prop().FrameWidth;
         PressKey(WsVK_DOWN);
       },
       [] { PressKey(WsVK_RETURN); }});
  EXPECT_EQ(levelsAfterLeft, 1);
  EXPECT_EQ(levels, 2);
  EXPECT_GE(sub.Left + frame, top.Left + item.Right) << "right of its item, off it";
  // The sub-menu item's own click runs each time it opens (it may fill its sub-menu).
  const std::vector<std::string> expected = {
      "open 0",  "select More", "click More", "open 1",      "close 1",     "click More",     "open 1",
      "select Deeper", "close 0",     "close 1",    "select none", "menu closed", "popup returned", "click Deeper"};
  EXPECT_EQ(Log.Lines, expected);
}

// Two items share a letter: it makes the next one hot without choosing; a unique letter chooses.
TEST_F(PopupMenuRunTest, AcceleratorsChooseOnlyAUniqueMatch) {
  Add(*Menu->Items(), u"&Apple");
  Add(*Menu->Items(), u"&Avocado");
  Add(*Menu->Items(), u"&Banana");
  int32_t hot = -1;
  Run({[] { PressKey('A'); }, [] { PressKey('A'); }, [&] {
         hot = Level(0)->HotItem();
         PressKey('B');
       }});
  EXPECT_EQ(hot, 1) << "the second A";
  EXPECT_EQ(Log.Lines.back(), "click Banana");
}

// The release of the right button that opened the menu chooses nothing; after the pointer moved
// more than 16 pixels away, a release chooses.
TEST_F(PopupMenuRunTest, TheOpeningRightReleaseChoosesNothing) {
  Add(*Menu->Items(), u"First");
  Add(*Menu->Items(), u"Second");
  WinSysHeadlessMouseMove(100, 100);
  WinSysHeadlessMouseButton(WsButtonRight, true);
  Application().ProcessMessages();
  bool stillOpen = false;
  Run({[] { WinSysHeadlessMouseMove(105, 104); },
       [] { WinSysHeadlessMouseButton(WsButtonRight, false); },
       [&] {
         stillOpen = Menu->LevelCount() == 1;
         const TPoint second = ItemCentre(0, 1);
         WinSysHeadlessMouseMove(second.X, second.Y);
       },
       [] { WinSysHeadlessMouseButton(WsButtonRight, true); },
       [] { WinSysHeadlessMouseButton(WsButtonRight, false); }});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(Log.Lines.back(), "click Second");
}

// The level opens with its top-left at the point; its items stack inside the frame and the
// paddings, one under the other.
TEST_F(PopupMenuRunTest, TheLevelOpensAtThePointAndStacksItsItems) {
  for (const char16_t* caption : {u"One", u"Two", u"Three"}) Add(*Menu->Items(), caption);
  TRect bounds{};
  std::vector<TRect> items;
  int32_t frame = 0, padTop = 0, padBottom = 0;
  Run({[&] {
    TQuickPopupMenuWindow& window = *Level(0);
    bounds = window.BoundsRect();
    for (int32_t index = 0; index < 3; ++index) items.push_back(window.ItemRect(index));
    frame = window.Prop().FrameWidth;
    padTop = window.Prop().PadTop;
    padBottom = window.Prop().PadBottom;
    PressKey(WsVK_ESCAPE);
  }});
  EXPECT_EQ(bounds.Left, 100);
  EXPECT_EQ(bounds.Top, 100);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Top, frame + padTop);
  EXPECT_EQ(items[1].Top, items[0].Bottom);
  EXPECT_EQ(items[2].Top, items[1].Bottom);
  EXPECT_EQ(items[2].Bottom + padBottom + frame, bounds.Height());
  EXPECT_GT(items[0].Height(), 0);
}

// A host's menu navigation sends its keys to the topmost level's window, past the loop: they
// move and choose as queued keys do. Without a menu there is no such window.
TEST_F(PopupMenuRunTest, KeysSentToTheTopLevelWindowNavigate) {
  EXPECT_EQ(QuickMenuKeyWindow(), nullptr);
  Add(*Menu->Items(), u"One");
  Add(*Menu->Items(), u"Two");
  const auto send = [](int32_t Key) { WsSendMessage(QuickMenuKeyWindow(), WsWM_KEYDOWN, Key, 0); };
  Run({[&] { send(WsVK_DOWN); }, [&] { send(WsVK_DOWN); }, [&] { send(WsVK_RETURN); }});
  EXPECT_EQ(Log.Lines.back(), "click Two");
  EXPECT_EQ(QuickMenuKeyWindow(), nullptr);
}

// The loop runs the application's idle pass once each time the queue empties, or leaves it to
// the pump's idle hook in a module, which then runs once per emptying by itself.
TEST_F(PopupMenuRunTest, IdleRunsOncePerEmptyingOfTheQueue) {
  Add(*Menu->Items(), u"One");
  struct TCounts {
    int32_t Idle = 0, Hook = 0;
    void OnIdle(void*, bool&) { ++Idle; }
    static void QueueEmptied(void* Context) { ++static_cast<TCounts*>(Context)->Hook; }
  } counts;
  Application().OnIdle = MakeEvent<&TCounts::OnIdle>(&counts);
  // Each wait brings one message, so the queue empties once after each.
  const std::function<void()> message = [this] { WsPostMessage(Owner->Handle(), WsWM_NULL, 0, 0); };
  const std::vector<std::function<void()>> waits = {message, message, message, [] { PressKey(WsVK_ESCAPE); }};
  Run(waits);
  EXPECT_EQ(counts.Idle, 4) << "one pass per wait";
  counts = {};
  const WsHHOOK hook = WsSetIdleHook(&TCounts::QueueEmptied, &counts);
  Application().SetIdleFromPump(true);
  Run(waits);
  Application().SetIdleFromPump(false);
  WsUnhookHook(hook);
  Application().OnIdle = {};
  EXPECT_EQ(counts.Idle, 0) << "the hook's to run";
  EXPECT_GE(counts.Hook, 4);
  EXPECT_LE(counts.Hook, 5) << "once per emptying, the first included";
}

// A drop-down button opens its menu below itself, at least as wide as it is, and with its own
// look the menu takes its colours from the button's.
TEST_F(PopupMenuRunTest, ADropDownButtonOpensItsMenuBelowItInItsColours) {
  auto* button = new TQuickBtn(Owner.get());
  button->SetBounds(20, 30, 180, 24);
  button->SetColor(0x3C5A78);
  button->SetParent(Owner.get());
  button->SetPopupMenu(Menu.get());
  button->SetPopupAlign(Popup_Bottom);
  Add(*Menu->Items(), u"One");
  struct TSeen {
    TRect Bounds{};
    TColor Background = 0;
  };
  for (const bool ownLook : {false, true}) {
    SCOPED_TRACE(ownLook);
    button->SetOptions(ownLook ? button->Options() | tbOwnPopupProp : button->Options() & ~tbOwnPopupProp);
    TSeen seen;
    Script.Steps = {[&] {
      seen = {Level(0)->BoundsRect(), Level(0)->Prop().Background};
      PressKey(WsVK_ESCAPE);
    }};
    Script.Next = 0;
    ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
    button->Popup();
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    const TPoint below = button->ClientToScreen({0, button->Height()});
    EXPECT_NEAR(seen.Bounds.Top, below.Y, 2) << "under the button";
    EXPECT_GE(seen.Bounds.Width(), 180) << "as wide as the button";
    TQuickMenuProp scheme;
    scheme.SchemeFromBase(0x3C5A78, QuickMenuProp().HotBackground);
    EXPECT_EQ(seen.Background == scheme.Background, ownLook);
  }
}

// On a composing desktop with menu transparency on, the levels fade to their alphas, the one
// under the keyboard opaque-most and its parent a step less; the chosen item's level lives on
// as its flash, click-through, and goes once the flash has faded.
TEST_F(PopupMenuRunTest, OnAComposingDesktopLevelsFadeAndTheChosenItemFlashes) {
  ASSERT_NE(AnimTimer(), nullptr) << "the font cache library is not found";
  SetAnimInterval(16);
  THeadlessScreen screen;
  WinSysHeadlessSetCompositor(&screen.Screen, 60, 1);
  screen.Apply();
  SetMenuTransparency(1);
  Add(*Menu->Items(), u"One");
  TQuickMenuItem* more = Add(*Menu->Items(), u"More");
  Add(*more, u"Deeper");
  uint8_t top = 0, sub = 0;
  WsHWND flash = nullptr;
  const int32_t alpha = QuickMenuProp().Alpha, step = QuickMenuProp().AlphaStep;
  Run({[] { PressKey(WsVK_END); }, [] { PressKey(WsVK_RIGHT); }, [] { PressKey(WsVK_DOWN); },
       [] { WinSysHeadlessAdvance(2500); },
       [&] {

         WsGetLayeredWindowAttributes(Level(0)->Handle(), &top);
         WsGetLayeredWindowAttributes(Level(1)->Handle(), &sub);
         flash = Level(1)->Handle();
         PressKey(WsVK_RETURN);
       }});
  EXPECT_LT(alpha, 255) << "translucent while the setting is on";
  EXPECT_EQ(sub, alpha);
  EXPECT_EQ(top, alpha - step);
  EXPECT_EQ(Log.Lines.back(), "click Deeper");
  ASSERT_TRUE(WsIsWindow(flash)) << "the flash lives on";
  EXPECT_TRUE(WsGetWindowLongPtr(flash, WsGWL_EXSTYLE) & WsWS_EX_TRANSPARENT);
  for (int frame = 0; frame < 100 && WsIsWindow(flash); ++frame) {
    WinSysHeadlessAdvance(16);
    Application().ProcessMessages();
  }
  EXPECT_FALSE(WsIsWindow(flash)) << "gone once faded";
  SetMenuTransparency(0);
}

// Resting on an item with a sub-menu opens it after 300 ms; resting on a leaf beside an open
// sub-menu closes it after 450 ms (on the manual clock).
TEST_F(PopupMenuRunTest, TheHoverTimerOpensAndClosesSubMenus) {
  Add(*Menu->Items(), u"One");
  TQuickMenuItem* more = Add(*Menu->Items(), u"More");
  Add(*more, u"Deeper");
  Add(*Menu->Items(), u"Two");
  std::vector<int32_t> levels;
  const auto point = [this](int32_t Item) {
    const TPoint at = ItemCentre(0, Item);
    WinSysHeadlessMouseMove(at.X, at.Y);
  };
  const auto count = [&] { levels.push_back(Menu->LevelCount()); };
  Run({[&] { point(1); }, [] { WinSysHeadlessAdvance(290); },
       [&] {
         count();
         WinSysHeadlessAdvance(20);
       },
       [&] {
         count();
         point(2);
       },
       [] { WinSysHeadlessAdvance(440); },
       [&] {
         count();
         WinSysHeadlessAdvance(20);
       },
       [&] {
         count();
         PressKey(WsVK_ESCAPE);
       }});
  const std::vector<int32_t> expected = {1, 2, 2, 1};
  EXPECT_EQ(levels, expected);
}

// The hot item's long hint becomes its level window's hint and the application's, shown for the
// popup component; a search for the control under the pointer (a module's tracker, or a
// program's idle pass), which finds the level, keeps it.
TEST_F(PopupMenuRunTest, TheHotItemsHintIsShownForThePopupComponent) {
  // As in a module: only the tracker searches.
  Application().SetIdleMouseSearch(false);
  auto* component = new TControl(Owner.get());
  component->SetParent(Owner.get());
  Menu->SetPopupComponent(component);
  Add(*Menu->Items(), u"One")->SetHint(u"One|Takes the first");
  Add(*Menu->Items(), u"Two")->SetHint(u"Takes the second");
  struct TSeen {
    const char* When;
    std::string Window, Application;
    const TControl* For;
  };
  std::vector<TSeen> seen;
  const TControl* level = nullptr;
  const auto look = [&](const char* When) {
    seen.push_back({When, Utf16ToUtf8(Level(0)->Hint()), Utf16ToUtf8(Application().Hint()),
                    Application().HintControl()});
  };
  Run({[] { PressKey(WsVK_DOWN); },
       [&] {
         look("a key made the first hot");
         const TPoint at = ItemCentre(0, 1);
         WinSysHeadlessMouseMove(at.X, at.Y);
       },
       [&] {
         look("the pointer made the second hot");
         level = Level(0);
         Application().UpdateMouseControl();
         look("the control under the pointer searched");
         PressKey(WsVK_ESCAPE);
       }});
  const TSeen expected[] = {{"a key made the first hot", "Takes the first", "Takes the first", component},
                            {"the pointer made the second hot", "Takes the second", "Takes the second", component},
                            {"the control under the pointer searched", "Takes the second", "Takes the second", level}};
  ASSERT_EQ(seen.size(), std::size(expected));
  for (size_t at = 0; at < seen.size(); ++at) {
    SCOPED_TRACE(expected[at].When);
    EXPECT_EQ(seen[at].Window, expected[at].Window);
    EXPECT_EQ(seen[at].Application, expected[at].Application);
    EXPECT_EQ(seen[at].For, expected[at].For);
  }
  Menu->SetPopupComponent(nullptr);
  Application().SetIdleMouseSearch(true);
}

// A request for help in the menu asks the application for the help of the topmost level's hot
// item, else of its parents in turn, else of the menu; nothing with a modifier held or no help
// anywhere. The request goes to no window and the menu stays open.
TEST_F(PopupMenuRunTest, HelpInTheMenuAsksForTheHotItemsHelp) {
  struct THelpTarget : TForm {
    using TForm::TForm;
    int32_t Requests = 0;
    void WndProc(TMessage& Message) override {
      if (Message.Msg == WsWM_HELP) ++Requests;
      TForm::WndProc(Message);
    }
  };
  auto target = std::make_unique<THelpTarget>(nullptr);
  target->SetBounds(600, 100, 100, 100);
  target->Show();
  struct THelpLog {
    std::vector<int32_t> Shown;
    void Help(void*, int32_t Context, bool& Done) {
      Shown.push_back(Context);
      Done = true;
    }
  } help;
  Application().OnHelp = MakeEvent<&THelpLog::Help>(&help);
  TQuickMenuItem* one = Add(*Menu->Items(), u"One");
  TQuickMenuItem* more = Add(*Menu->Items(), u"More");
  TQuickMenuItem* deeper = Add(*more, u"Deeper");
  struct TCase {
    const char* Name;
    int32_t One, More, Deeper, Menu;
    bool InSubMenu;
    int32_t Held;  // a modifier key held down, or 0
    std::vector<int32_t> Shown;
  };
  const TCase cases[] = {
      {"the hot item's own", 7, 5, 3, 9, false, 0, {7}},
      {"a parent's", 7, 5, 0, 9, true, 0, {5}},
      {"the menu's", 0, 0, 0, 9, true, 0, {9}},
      {"none anywhere", 0, 0, 0, 0, false, 0, {}},
      {"shift held", 7, 5, 3, 9, false, WsVK_SHIFT, {}},
      {"control held", 7, 5, 3, 9, false, WsVK_CONTROL, {}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    one->SetHelpContext(test.One);
    more->SetHelpContext(test.More);
    deeper->SetHelpContext(test.Deeper);
    Menu->SetHelpContext(test.Menu);
    help.Shown.clear();
    target->Requests = 0;
    int32_t levels = 0;
    std::vector<std::function<void()>> steps = {[] { PressKey(WsVK_DOWN); }};
    if (test.InSubMenu)
      steps.insert(steps.end(), {[] { PressKey(WsVK_DOWN); }, [] { PressKey(WsVK_RIGHT); }, [] { PressKey(WsVK_DOWN); }});
    // The modifier goes down before the request comes (posted messages overtake input).
    if (test.Held) steps.push_back([&] { WinSysHeadlessKey(test.Held, true, 0); });
    steps.push_back([&] { WsPostMessage(target->Handle(), WsWM_HELP, 0, 0); });
    steps.push_back([&] {
      if (test.Held) WinSysHeadlessKey(test.Held, false, 0);
      levels = Menu->LevelCount();
      Menu->CloseMenu();
    });
    Run(steps);
    EXPECT_EQ(help.Shown, test.Shown);
    EXPECT_EQ(target->Requests, 0) << "not dispatched";
    EXPECT_EQ(levels, test.InSubMenu ? 2 : 1) << "the menu stays open";
  }
  Application().OnHelp = {};
}

// A handler the loop calls may free the menu while it is open: the loop ends without touching
// it, its windows go with it, and Popup returns.
TEST_F(PopupMenuRunTest, AMenuFreedWhileOpenEndsItsLoop) {
  TQuickMenuItem* more = Add(*Menu->Items(), u"&More");
  Add(*more, u"Deeper");
  Add(*Menu->Items(), u"Two");
  std::vector<WsHWND> windows;
  Run({[] { PressKey(WsVK_DOWN); }, [] { PressKey(WsVK_RIGHT); },
       [&] {
         for (int32_t level = 0; level < Menu->LevelCount(); ++level) windows.push_back(Level(level)->Handle());
         Menu.reset();
       },
       [] { PressKey(WsVK_ESCAPE); }});
  ASSERT_EQ(windows.size(), 2u);
  for (WsHWND window : windows) EXPECT_FALSE(WsIsWindow(window));
  EXPECT_EQ(OpenQuickPopupMenu(), nullptr);
  EXPECT_EQ(Log.Lines.back(), "popup returned");
}

// A touch beginning on a quick window elsewhere while the menu runs makes no gestures there: its
// answer to the gesture-configuration request turns them all off. The menu's own levels keep
// theirs; a menu that closes on any click outside closes instead; with no menu nothing is off.
TEST_F(PopupMenuRunTest, QuickWindowsElsewhereTurnGesturesOffWhileTheMenuRuns) {
  auto* control = new TQuickCustomControl(Owner.get());
  control->SetBounds(10, 10, 50, 50);
  control->SetParent(Owner.get());
  TPluginSupportForm form(nullptr);
  form.SetBounds(500, 300, 100, 100);
  form.Show();
  TMenuItem* more = Add(*Menu->Items(), u"&More");
  Add(*more, u"Deeper");
  const auto ask = [](WsHWND Window) { return WsSendMessage(Window, WsWM_GESTURENOTIFY, 0, WsMAKELPARAM(0, 0)); };
  struct TCase {
    const char* Name;
    TQuickPopupOptions Options;
    std::function<WsHWND()> Window;
    WsLRESULT Off;
    bool StaysOpen;
  };
  const TCase cases[] = {
      {"a quick control on another form", poScrollOnMouseWheel, [&] { return control->Handle(); }, WsGC_ALLGESTURES, true},
      {"a quick form", poScrollOnMouseWheel, [&] { return form.Handle(); }, WsGC_ALLGESTURES, true},
      {"the menu's top level", poScrollOnMouseWheel, [&] { return Level(0)->Handle(); }, 0, true},
      {"the menu's sub-menu", poScrollOnMouseWheel, [&] { return Level(1)->Handle(); }, 0, true},
      {"a menu closing on any click outside", poClickAnyOutside, [&] { return control->Handle(); }, 0, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Menu->SetOptions(test.Options);
    WsLRESULT off = -1;
    bool open = false;
    Run({[] { PressKey(WsVK_DOWN); }, [] { PressKey(WsVK_RIGHT); },
         [&] {
           off = ask(test.Window());
           open = Menu->Active();
         },
         [] { PressKey(WsVK_ESCAPE); }, [] { PressKey(WsVK_ESCAPE); }});
    EXPECT_EQ(off, test.Off);
    EXPECT_EQ(open, test.StaysOpen);
    EXPECT_EQ(Menu->LevelCount(), 0);
  }
  EXPECT_EQ(ask(control->Handle()), 0);
  EXPECT_EQ(ask(form.Handle()), 0);
}

}  // namespace
