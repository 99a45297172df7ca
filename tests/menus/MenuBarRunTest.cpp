// A menu bar on a headless form opening the sub-menus of its cells: pressing a cell runs its menu
// below (or above) the bar, the pointer and the arrow keys switch cells while a menu is open,
// separators never become hot, the open message is ignored while a menu runs, and a few pixels
// of the painted bar. The input of a script reaches the menu's loop through the feeder.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopup.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/support/FeederScript.h"

namespace {

constexpr TColor Silver = 0xC0C0C0;

class MenuBarRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    Owner = std::make_unique<TForm>(nullptr);
    Owner->SetBounds(50, 50, 400, 300);
    Owner->Show();
    WsSetActiveWindow(Owner->Handle());
    WinSysHeadlessActivateApp(true);
    Menu = std::make_unique<TQuickPopupMenu>(nullptr);
    Menu->OnOpenWindow = MakeEvent<&MenuBarRunTest::Opened>(this);
    TMenuItem* file = Add(*Menu->Items(), u"&File");
    Add(*file, u"&Open");
    Add(*file, u"&Save");
    TMenuItem* edit = Add(*Menu->Items(), u"&Edit");
    Add(*edit, u"Cu&t");
    // Edit's menu has two columns.
    Add(*edit, u"&Copy")->SetBreak(mbBreak);
    Add(*Menu->Items(), u"-");
    Add(*Add(*Menu->Items(), u"&Help"), u"&About");
    Bar = new TNewMenu(Owner.get());
    Bar->SetParent(Owner.get());
    Bar->SetBounds(0, 0, 300, 24);
    Bar->SetColor(Silver);
    Bar->SetMirrorMenu(Menu.get());
    Bar->Handle();
    WinSysHeadlessMouseMove(5, 5);
    Application().ProcessMessages();
  }
  void TearDown() override {
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Owner.reset();
    Menu.reset();
    Application().ProcessMessages();
  }
  void Opened(void*, TQuickPopupMenuWindow* Window) {
    Opens.push_back(Utf16ToUtf8(StripAccelerators(Window->Item(0)->Caption())));
  }

  TMenuItem* Add(TMenuItem& Parent, const char16_t* Caption) {
    auto* item = new TQuickMenuItem(Menu.get());
    item->SetCaption(Caption);
    Parent.Add(item);
    return item;
  }
  // The middle of a cell, on the screen.
  TPoint CellMiddle(int32_t Cell) const {
    const TBarCellEdges& edges = Bar->Cells().at(static_cast<size_t>(Cell)).Edges;
    return Bar->ClientToScreen({(edges.Left + edges.Right) / 2, Bar->Height() / 2});
  }
  // Presses the left button on a cell and plays the script in the menus that open, the button's
  // release first.
  void PressCell(int32_t Cell, std::vector<std::function<void()>> Steps) {
    Steps.insert(Steps.begin(), [] { WinSysHeadlessMouseButton(WsButtonLeft, false); });
    Script.Steps = std::move(Steps);
    Script.Next = 0;
    ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
    const TPoint at = CellMiddle(Cell);
    WinSysHeadlessMouseMove(at.X, at.Y);
    WinSysHeadlessMouseButton(WsButtonLeft, true);
    Application().ProcessMessages();
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Application().ProcessMessages();
  }
  // The open menu's top level by its first item, and the bar's hot cell.
  std::string State() const {
    if (Menu->LevelCount() == 0) return "closed, hot " + std::to_string(Bar->HotCell());
    return Utf16ToUtf8(StripAccelerators(Menu->LevelWindow(0)->Item(0)->Caption())) + ", hot " +
           std::to_string(Bar->HotCell());
  }
  void ExpectIdle() const {
    EXPECT_EQ(Menu->LevelCount(), 0);
    EXPECT_EQ(Bar->HotCell(), -1);
    EXPECT_FALSE(Bar->InPopup());
    EXPECT_EQ(ActiveMenuBar(), nullptr);
    EXPECT_NE(WsGetCapture(), Bar->Handle());
  }

  std::unique_ptr<TForm> Owner;
  std::unique_ptr<TQuickPopupMenu> Menu;
  TNewMenu* Bar = nullptr;  // owned by the form
  TFeederScript Script;
  std::vector<std::string> Opens;
};

TEST_F(MenuBarRunTest, TheCellsShowTheVisibleTopLevelItems) {
  std::vector<std::u16string> texts;
  for (const TNewMenuCell& cell : Bar->Cells()) texts.push_back(cell.Text);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"FILE", u"EDIT", u"-", u"HELP"}));
  EXPECT_EQ(Bar->Cells()[2].NaturalWidth, 0);
  EXPECT_GT(Bar->Cells()[0].NaturalWidth, 0);
  EXPECT_EQ(Bar->Cells().back().Edges.Right, 300);
  // A hidden item has no cell; a resize lays the cells out again.
  Menu->Items()->Items(1)->SetVisible(false);
  Bar->RebuildCells();
  ASSERT_EQ(Bar->Cells().size(), 3u);
  EXPECT_EQ(Bar->Cells()[1].Text, u"-");
  Bar->SetWidth(500);
  EXPECT_EQ(Bar->Cells().back().Edges.Right, 500);
}

// The menu opens at the cell's left edge, hanging from the bar's bottom edge less a line, or
// standing on its top edge plus a line when it opens upward; it keeps to the band beside the bar,
// so that near the bottom of the screen a menu opening upward stays the bar's height clear of it.
TEST_F(MenuBarRunTest, ACellOpensItsMenuBelowOrAboveTheBar) {
  WsSCREEN screen{};
  WsGetScreen(&screen);
  const TRect workArea = Screen().WorkAreaAt({0, 0}, {0, 0, screen.desktopWidth, screen.desktopHeight});
  const int32_t frameWidth = QuickMenuProp().FrameWidth;
  const int32_t bandBottom = workArea.Bottom - 12 - 2 * frameWidth - Bar->Height();
  struct TCase {
    const char* Name;
    TPopupAlign Align;
    int32_t BarTop;
    bool Clamped;
  };
  const TCase cases[] = {{"downward", Popup_Normal, 50, false},
                         {"upward", Popup_Top, 500, false},
                         {"upward, near the bottom", Popup_Top, bandBottom + 20, true}};
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    Owner->SetTop(Owner->Top() + test.BarTop - Bar->ClientToScreen({0, 0}).Y);
    Menu->SetOpenRequest(test.Align, 0, nullptr);
    TRect bounds{};
    std::string state;
    bool inPopup = false, active = false, component = false, captured = true;
    PressCell(1, {[&] {
                    state = State();
                    bounds = Menu->LevelWindow(0)->BoundsRect();
                    inPopup = Bar->InPopup();
                    active = ActiveMenuBar() == Bar && ActiveMenuBarWindow() == Bar->Handle();
                    component = Menu->PopupComponent() == Bar;
                    captured = WsGetCapture() != nullptr;
                  },
                  [] { PressKey(WsVK_ESCAPE); }});
    EXPECT_EQ(state, "Cut, hot 1");
    EXPECT_TRUE(inPopup);
    EXPECT_TRUE(active);
    EXPECT_TRUE(component);
    EXPECT_FALSE(captured) << "the release gave the mouse back";
    const int32_t line = Bar->QuickCanvas()->Metrics->LineWidth;
    const TPoint barTop = Bar->ClientToScreen({Bar->Cells()[1].Edges.Left, 0});
    EXPECT_EQ(bounds.Left, barTop.X);
    if (test.Clamped)
      EXPECT_EQ(bounds.Bottom, bandBottom);
    else if (test.Align == Popup_Top)
      EXPECT_EQ(bounds.Bottom, barTop.Y + line);
    else
      EXPECT_EQ(bounds.Top, barTop.Y + Bar->Height() - line);
    ExpectIdle();
  }
}

// While a menu is open, the pointer over another cell closes it and opens that cell's; over a
// separator nothing changes.
TEST_F(MenuBarRunTest, ThePointerSwitchesCellsWhileAMenuIsOpen) {
  std::vector<std::string> states;
  const auto moveTo = [this](int32_t Cell) {
    return [this, Cell] {
      const TPoint at = CellMiddle(Cell);
      WinSysHeadlessMouseMove(at.X, at.Y);
    };
  };
  const auto record = [&] { states.push_back(State()); };
  PressCell(0, {record, moveTo(1), record, moveTo(2), record, moveTo(3), record, [] { PressKey(WsVK_ESCAPE); }});
  EXPECT_EQ(states, (std::vector<std::string>{"Open, hot 0", "Cut, hot 1", "Cut, hot 1", "About, hot 3"}));
  EXPECT_EQ(Opens, (std::vector<std::string>{"Open", "Cut", "About"}));
  ExpectIdle();
}

TEST_F(MenuBarRunTest, PressingASeparatorOpensNothing) {
  PressCell(2, {[] { ADD_FAILURE() << "no menu runs"; }});
  EXPECT_TRUE(Opens.empty());
  ExpectIdle();
}

// Left and Right that the open menu has no use for go to the bar: they wrap round it and pass
// the separator, with no hot item and from a hot leaf. In a menu of two columns they move between
// the columns, and going round from one end to the other leads to the bar instead.
TEST_F(MenuBarRunTest, LeftAndRightInTheMenuStepTheBar) {
  struct TCase {
    const char* Name;
    int32_t Start;
    std::vector<int32_t> Keys;
    std::vector<std::string> States;
  };
  const TCase cases[] = {
      {"Right", 0, {WsVK_RIGHT, WsVK_RIGHT, WsVK_RIGHT}, {"Cut, hot 1", "About, hot 3", "Open, hot 0"}},
      {"Left", 0, {WsVK_LEFT, WsVK_LEFT, WsVK_LEFT}, {"About, hot 3", "Cut, hot 1", "Open, hot 0"}},
      {"Down then Right", 0, {WsVK_DOWN, WsVK_RIGHT}, {"Cut, hot 1"}},
      {"Down then Left", 3, {WsVK_DOWN, WsVK_LEFT}, {"Cut, hot 1"}},
      {"Right to the next column, then round", 1, {WsVK_DOWN, WsVK_RIGHT, WsVK_RIGHT}, {"Cut, hot 1", "About, hot 3"}},
      {"Left round from the first column", 1, {WsVK_DOWN, WsVK_LEFT}, {"Open, hot 0"}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    std::vector<std::string> states;
    std::vector<std::function<void()>> steps;
    for (const int32_t key : test.Keys) {
      steps.push_back([key] { PressKey(key); });
      // Left and Right end the menu; the next one is read at its first wait.
      if (key != WsVK_DOWN) steps.push_back([&states, this] { states.push_back(State()); });
    }
    steps.push_back([] { PressKey(WsVK_ESCAPE); });
    PressCell(test.Start, steps);
    EXPECT_EQ(states, test.States);
    ExpectIdle();
  }
}

// The open message of another cell changes nothing while a menu of the bar runs.
TEST_F(MenuBarRunTest, TheOpenMessageIsIgnoredWhileAMenuIsOpen) {
  std::string state;
  PressCell(0, {[this] { WsPostMessage(Bar->Handle(), NewMenuOpenMessage, 1, 0); },
                [&] { state = State(); },
                [] { PressKey(WsVK_ESCAPE); }});
  EXPECT_EQ(state, "Open, hot 0");
  EXPECT_EQ(Opens, (std::vector<std::string>{"Open"}));
  ExpectIdle();
  // Idle, the same message opens the cell.
  Script.Steps = {[&] { state = State(); }, [] { PressKey(WsVK_ESCAPE); }};
  Script.Next = 0;
  ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
  WsPostMessage(Bar->Handle(), NewMenuOpenMessage, 1, 0);
  Application().ProcessMessages();
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  EXPECT_EQ(state, "Cut, hot 1");
  ExpectIdle();
}

// Without the mouse, a move over the bar shows the long hint of the item under it and does
// nothing else; with the mouse held, OnPopup comes before the cell is made hot.
TEST_F(MenuBarRunTest, MovesWithoutTheMouseOnlyShowTheHint) {
  Menu->Items()->Items(1)->SetHint(u"Edit|Cut and copy");
  std::vector<std::string> events;
  struct TWatch {
    std::vector<std::string>* Events;
    TNewMenu* Bar;
    void Popup(void*) { Events->push_back("popup, hot " + std::to_string(Bar->HotCell())); }
    void Move(void*, TShiftState, int32_t, int32_t) { Events->push_back("move"); }
  } watch{&events, Bar};
  Bar->OnPopup = MakeEvent<&TWatch::Popup>(&watch);
  Bar->OnMouseMove = MakeEvent<&TWatch::Move>(&watch);
  const TPoint edit = CellMiddle(1);
  WinSysHeadlessMouseMove(edit.X, edit.Y);
  Application().ProcessMessages();
  EXPECT_EQ(Application().Hint(), u"Cut and copy");
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Bar->HotCell(), -1);
  PressCell(0, {[] { PressKey(WsVK_ESCAPE); }});
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front(), "popup, hot -1");
  EXPECT_EQ(Opens, (std::vector<std::string>{"Open"}));
}

// A bar that holds the mouse keeps it while its menu runs (the level does not take it) and
// loses it when the menu closes.
TEST_F(MenuBarRunTest, TheBarKeepsTheMouseUntilItsMenuCloses) {
  WsSetCapture(Bar->Handle());
  WsHWND during = nullptr;
  Script.Steps = {[&] { during = WsGetCapture(); }, [] { PressKey(WsVK_ESCAPE); }};
  Script.Next = 0;
  ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
  WsPostMessage(Bar->Handle(), NewMenuOpenMessage, 0, 0);
  Application().ProcessMessages();
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  EXPECT_EQ(during, Bar->Handle());
  EXPECT_EQ(WsGetCapture(), nullptr);
  EXPECT_EQ(Opens, (std::vector<std::string>{"Open"}));
}

// The bar in silver with its darker frame, the hot cell darker still with the menus' frame
// colour along its bottom, the separator's line, and nothing at all where a transparent bar
// has no hot cell.
TEST_F(MenuBarRunTest, PixelsOfTheFrameTheHotCellAndTheSeparator) {
  const auto paint = [this](TNewMenuStyle Style) {
    Bar->SetStyle(Style);
    auto surface = std::make_unique<TDIB>(Bar->Width(), Bar->Height());
    surface->FillRect({0, 0, Bar->Width(), Bar->Height()}, 0);
    Bar->QuickCanvas()->Target = surface.get();
    Bar->Paint();
    Bar->QuickCanvas()->Target = nullptr;
    return surface;
  };
  std::unique_ptr<TDIB> normal, transparent;
  PressCell(0, {[&] {
                  normal = paint(CS_Normal);
                  transparent = paint(CS_Transparent);
                },
                [] { PressKey(WsVK_ESCAPE); }});
  ASSERT_TRUE(normal && transparent);
  const int32_t h = Bar->Height();
  const TNewMenuCell& hot = Bar->Cells()[0];
  const TNewMenuCell& edit = Bar->Cells()[1];
  const TNewMenuCell& separator = Bar->Cells()[2];
  const int32_t frameWidth = QuickMenuProp().FrameWidth;
  const uint32_t frame = 0xFF8A8A8A;      // silver less 192 × 72 / 256
  const uint32_t hotFill = 0xFF7E7E7E;    // silver less 192 × 88 / 256
  const int32_t sepX = (separator.Edges.Left + separator.Edges.Right) / 2;
  struct TProbe {
    const char* Name;
    int32_t X, Y;
    uint32_t Pixel;
  };
  const TProbe probes[] = {
      {"frame, top", edit.Edges.Left + 2, 0, frame},
      {"frame, bottom right", Bar->Width() - 1, h - 1, frame},
      {"bar", edit.Edges.Left + 2, 2, 0xFF000000u | Silver},
      {"hot cell", hot.Edges.Left + frameWidth + 2, 3, hotFill},
      {"hot cell's top line", (hot.Edges.Left + hot.Edges.Right) / 2, 0,
       ColorToPixel(MixColor(0x7E7E7E, QuickMenuProp().FrameColor, 128))},
      {"hot cell's bottom line", (hot.Edges.Left + hot.Edges.Right) / 2, h - 1,
       ColorToPixel(QuickMenuProp().FrameColor)},
      {"separator", sepX, h / 2, frame},
      {"beside the separator", sepX + 1, h / 2, 0xFF000000u | Silver},
      {"above the separator's line", sepX, 2, 0xFF000000u | Silver},
  };
  for (const TProbe& probe : probes) {
    SCOPED_TRACE(probe.Name);
    EXPECT_EQ(normal->ReadPixel(probe.X, probe.Y), probe.Pixel);
  }
  EXPECT_EQ(transparent->ReadPixel(edit.Edges.Left + 2, 2), 0u) << "no fill, no frame";
  EXPECT_NE(transparent->ReadPixel((hot.Edges.Left + hot.Edges.Right) / 2, 1), 0u) << "the hot cell's glow";
}

}  // namespace
