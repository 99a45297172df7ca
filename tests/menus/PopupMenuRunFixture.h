#pragma once
// A popup menu running its own loop on headless windows, for the tests of a running menu: an
// owner form, the menu with its events logged, and a script whose steps reach the loop through
// the window system's feeder, one each time the loop would wait.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/support/FeederScript.h"

struct TMenuEventLog {
  std::vector<std::string> Lines;
  void Add(const std::string& Line) { Lines.push_back(Line); }
  static std::string Name(const TMenuItem& Item) { return Utf16ToUtf8(StripAccelerators(Item.Caption())); }
  void Click(void* Sender) { Add("click " + Name(*static_cast<TMenuItem*>(Sender))); }
  void Select(void*, TMenuItem* Item) { Add(Item ? "select " + Name(*Item) : "select none"); }
  void OpenWindow(void*, TQuickPopupMenuWindow* Window) { Add("open " + std::to_string(Window->Level())); }
  void CloseWindow(void*, TQuickPopupMenuWindow* Window) { Add("close " + std::to_string(Window->Level())); }
  void CloseMenu(void*) { Add("menu closed"); }
};

class PopupMenuRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    SetAnimationLevel(2);
    Owner = std::make_unique<TForm>(nullptr);
    Owner->SetBounds(50, 50, 400, 300);
    Owner->Show();
    WsSetActiveWindow(Owner->Handle());
    WinSysHeadlessActivateApp(true);
    Menu = std::make_unique<TQuickPopupMenu>(nullptr);
    Menu->OnSelectItem = MakeEvent<&TMenuEventLog::Select>(&Log);
    Menu->OnOpenWindow = MakeEvent<&TMenuEventLog::OpenWindow>(&Log);
    Menu->OnCloseWindow = MakeEvent<&TMenuEventLog::CloseWindow>(&Log);
    Menu->OnCloseMenu = MakeEvent<&TMenuEventLog::CloseMenu>(&Log);
    WinSysHeadlessMouseMove(5, 5);
  }
  void TearDown() override {
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    Menu.reset();
    Owner.reset();
    Application().ProcessMessages();
  }

  TQuickMenuItem* Add(TMenuItem& Parent, const char16_t* Caption) {
    auto* item = new TQuickMenuItem(Menu.get());
    item->SetCaption(Caption);
    item->OnClick = MakeEvent<&TMenuEventLog::Click>(&Log);
    Parent.Add(item);
    return item;
  }
  // Opens the menu at (100, 100) and plays the script in it; the queue is pumped afterwards, so
  // that the posted command runs.
  void Run(std::vector<std::function<void()>> Steps) {
    Script.Steps = std::move(Steps);
    Script.Next = 0;
    ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
    // The script may free the menu; Popup must return all the same.
    TQuickPopupMenu* menu = Menu.get();
    menu->Popup(100, 100);
    Log.Add("popup returned");
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    Application().ProcessMessages();
  }
  TQuickPopupMenuWindow* Level(int32_t Index) { return Menu->LevelWindow(Index); }
  TPoint ItemCentre(int32_t LevelIndex, int32_t Item) {
    TQuickPopupMenuWindow* window = Level(LevelIndex);
    const TRect r = window->ItemRect(Item);
    return {window->Left() + (r.Left + r.Right) / 2, window->Top() + (r.Top + r.Bottom) / 2};
  }

  std::unique_ptr<TForm> Owner;
  std::unique_ptr<TQuickPopupMenu> Menu;
  TFeederScript Script;
  TMenuEventLog Log;
};
