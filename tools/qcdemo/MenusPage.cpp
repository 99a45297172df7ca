/*
 * Builds the menus page, fills the demo popup menu and writes headless pictures of it open. The
 * constructor sizes a TPageBackground root from Ppi, makes the menu pop up for that root and adds
 * the items, each click going to Clicked. It turns MenuHintsFromCaptions on and the destructor
 * turns it off. Message opens the menu on a right press. WriteMenusPicture installs a headless
 * feeder that drives the menu while Open waits in Popup.
 */
#include "MenusPage.h"

#include <cstdio>
#include <vector>

#include "DemoColours.h"
#include "PageBackground.h"
#include "QcDemo.h"
#include "framework/QuickDispMetrics.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Menus.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// In 96 PPI units; the constructor multiplies by Ppi / 96, so 640 becomes 960 at 144.
constexpr int32_t PageWidth = 640, PageHeight = 420;

// The caption passed through StripAccelerators, in UTF-8, as the log lines print it.
std::string Name(const TMenuItem& Item) { return Utf16ToUtf8(StripAccelerators(Item.Caption())); }

}  // namespace

TQuickMenuItem* AddQuickItem(TPopupMenu& Menu, TMenuItem& Parent, const char16_t* Caption,
                             const TNotifyEvent& OnClick) {
  // Menu is the item's owner; Parent only places it in the tree.
  auto* item = new TQuickMenuItem(&Menu);
  item->SetCaption(Caption);
  item->OnClick = OnClick;
  Parent.Add(item);
  return item;
}

void AddDemoMenuItems(TPopupMenu& Menu, TMenuItem& Parent, const TNotifyEvent& OnClick) {
  const auto add = [&](TMenuItem& Under, const char16_t* Caption) {
    return AddQuickItem(Menu, Under, Caption, OnClick);
  };
  add(Parent, u"-Edit");
  // Key codes for letters run on from WsVK_A, so adding 'Z' − 'A' gives the Z key; with scCtrl
  // that is Ctrl+Z.
  add(Parent, u"&Undo")->SetShortCut(scCtrl | (WsVK_A + ('Z' - 'A')));
  add(Parent, u"&Redo")->SetEnabled(false);
  add(Parent, u"-");
  add(Parent, u"&Open")->SetDefault(true);
  add(Parent, u"&Lock position")->SetChecked(true);
  add(Parent, u"&Snap to grid")->SetAutoCheck(true);
  // An icon glyph left of the caption; a stock mark and a glyph in the gutter.
  add(Parent, u"&Add")->SetImageIndex(static_cast<int32_t>(0xF07BFFFFu));
  add(Parent, u"&Close")->SetImageIndex(static_cast<int32_t>(0xFFFF000Au));
  add(Parent, u"&Trim")->SetImageIndex(0xF08A);
  add(Parent, u"-Channels");
  // Only "&Both" has 'B' as its second unit, so exactly one item of group 1 starts checked.
  for (const char16_t* caption : {u"&Both", u"L&eft", u"Ri&ght"}) {
    TQuickMenuItem* radio = add(Parent, caption);
    radio->SetRadioItem(true);
    radio->SetGroupIndex(1);
    radio->SetAutoCheck(true);
    radio->SetChecked(caption[1] == u'B');
  }
  add(Parent, u"-");
  TQuickMenuItem* more = add(Parent, u"&More");
  add(*more, u"&First");
  TQuickMenuItem* deeper = add(*more, u"&Deeper");
  add(*deeper, u"&Deepest");
  add(*more, u"Drag &me")->SetFlags(qmfDraggable);
  TQuickMenuItem* many = add(Parent, u"Ma&ny");
  // Sixty entries, "Entry 1" to "Entry 60"; the ASCII text widens unit by unit to UTF-16 exactly.
  for (int index = 1; index <= 60; ++index) {
    const std::string caption = "Entry " + std::to_string(index);
    add(*many, std::u16string(caption.begin(), caption.end()).c_str());
  }
}

TMenusPage::TMenusPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log)
    : FRoot(std::make_unique<TPageBackground>(nullptr)), FMenu(std::make_unique<TQuickPopupMenu>(nullptr)), FLog(Log) {
  FRoot->SetName(u"MenusPage");
  FRoot->SetBounds(Left, Top, PageWidth * Ppi / 96, PageHeight * Ppi / 96);
  FRoot->SetQuickFlags(FRoot->QuickFlags() | qcPaintRoot | qcNoFlicker);
  FRoot->QuickCanvas()->Metrics = MainMetrics;
  FMenu->SetName(u"DemoMenu");
  FMenu->SetPopupComponent(FRoot.get());
  // On for as long as the page lives; the destructor turns it off.
  MenuHintsFromCaptions = true;
  AddDemoMenuItems(*FMenu, *FMenu->Items(), MakeEvent<&TMenusPage::Clicked>(this));
}

TMenusPage::~TMenusPage() { MenuHintsFromCaptions = false; }

void TMenusPage::Clicked(void* Sender) {
  // Every item's OnClick is this handler, so Sender is always a TMenuItem.
  if (FLog) std::printf("click %s\n", Name(*static_cast<TMenuItem*>(Sender)).c_str());
  std::fflush(stdout);
}

void TMenusPage::Open(int32_t X, int32_t Y) {
  // Returns only when the menu has closed, which is why the report lines come after it.
  FMenu->Popup(X, Y);
  if (!FLog) return;
  if (const TMenuItem* dragged = FMenu->DraggedItem())
    std::printf("dragged %s at %d,%d\n", Name(*dragged).c_str(), FMenu->DragOffset().X, FMenu->DragOffset().Y);
  std::printf("popup %s returned\n", Utf16ToUtf8(FMenu->Name()).c_str());
  std::fflush(stdout);
}

void TMenusPage::Message(WsMSG& Message, bool& Handled) {
  // The Q key, by the same letter arithmetic as the Undo shortcut. Only a right press on the
  // root's own window opens the menu.
  if (Message.message == WsWM_KEYDOWN && Message.wParam == WsVK_A + ('Q' - 'A')) {
    WsPostQuitMessage(0);
    Handled = true;
  } else if (Message.message == WsWM_RBUTTONDOWN && Message.hwnd == FRoot->Handle()) {
    Handled = true;
    Open(Message.pt.x, Message.pt.y);
  }
}

bool WriteMenusPicture(int32_t Ppi, TMenusPicture Picture, const std::string& Path) {
  TMenusPage page(20, 20, Ppi, false);
  WsShowWindow(page.Root().Handle(), WsSW_SHOWNA);
  // The page takes the keys, as the window a user right-clicked.
  WsSetActiveWindow(page.Root().Handle());
  Application().ProcessMessages();
  // The keys to the sub-menu and a hot item in it; then the animations settle and the screen is
  // written.
  struct TScript {
    std::vector<int32_t> Keys;
    size_t Step = 0;
    bool Written = false;
    std::string Path;
    static void Key(int32_t Key) {
      WinSysHeadlessKey(Key, true, 0);
      WinSysHeadlessKey(Key, false, 0);
    }
    // Each call does one step. First one key per step, then 2000 ms on the headless clock, then
    // the picture and two Escapes. After that it returns false. For TwoLevels's five keys, steps 0
    // to 4 press keys, step 5 advances the clock, step 6 writes the file, and step 7 and later
    // return false.
    static bool Feed(void* Context) {
      auto& script = *static_cast<TScript*>(Context);
      const size_t step = script.Step++;
      if (step < script.Keys.size()) {
        Key(script.Keys[step]);
      } else if (step == script.Keys.size()) {
        WinSysHeadlessAdvance(2000);
      } else if (step == script.Keys.size() + 1) {
        script.Written = WinSysHeadlessWritePng(nullptr, script.Path.c_str());
        Key(WsVK_ESCAPE);
        Key(WsVK_ESCAPE);
      } else {
        return false;
      }
      return true;
    }
  } script;
  script.Keys = Picture == TMenusPicture::TwoLevels
                    ? std::vector<int32_t>{WsVK_END, WsVK_UP, WsVK_RIGHT, WsVK_DOWN, WsVK_DOWN}
                    : std::vector<int32_t>{WsVK_END, WsVK_RIGHT, WsVK_END};
  script.Path = Path;
  // One column shows at a time; the scroll bar reaches the others.
  if (Picture == TMenusPicture::Columns) page.Menu().SetOptions(page.Menu().Options() | poSingleColumn);
  // The feeder must be in place before Open, because Open does not return while the menu is up. It
  // is cleared before the local script goes out of scope.
  WinSysHeadlessSetFeeder(&TScript::Feed, &script);
  page.Open(60 * Ppi / 96, 50 * Ppi / 96);
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  Application().ProcessMessages();
  // False if the feeder never reached its write step or the write failed.
  return script.Written;
}
