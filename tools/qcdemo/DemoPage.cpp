/*
 * Builds the demo form and the pages it opens. The root is a background control holding a menu bar
 * that mirrors a popup menu built by BuildBarMenu, two drop-down buttons with radio menus, two
 * scrollers and a number bar. The root is then scaled, and the forms page is placed below it.
 * Every item's click goes to Clicked, which prints only when Log is set. Exit also posts a quit,
 * and the VIEW items carry a page tag that OpenPage uses to build that page once and then show and
 * activate it. Message handles Q and passes everything else to the menus page once it exists.
 */
#include "DemoPage.h"

#include <array>
#include <cstdio>
#include <utility>

#include "ButtonsPage.h"
#include "FormsPage.h"
#include "KnobsPage.h"
#include "MenusPage.h"
#include "PageBackground.h"
#include "SceneModel.h"
#include "ScrollersPage.h"
#include "controls/Numb.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Utf.h"

namespace {

// Sizes are in 96-PPI pixels; ScaleTopLevel scales them after every child is placed.
constexpr int32_t FormWidth = 600, FormHeight = 260, BarHeight = 24;
// The forms stand this far below the form.
constexpr int32_t FormsGap = 16;
constexpr TColor BarColour = 0xC0C0C0;  // silver

// The pages VIEW opens, by the items' tags.
enum TViewPage : intptr_t { vpButtons, vpKnobs, vpScrollers, vpMenus, vpScene };

// Maps an uppercase letter to its virtual key by its offset from A, so 'S' gives WsVK_A + 18 with
// scCtrl added; other characters give keys outside the letter range.
constexpr TShortCut Ctrl(char Letter) { return scCtrl | static_cast<TShortCut>(WsVK_A + (Letter - 'A')); }

// A quick menu of radio items, the first checked, each printing its name when chosen.
TQuickPopupMenu* RadioMenu(TComponent& Owner, const std::array<const char16_t*, 3>& Captions,
                           const TNotifyEvent& OnClick) {
  // Owned by Owner as a component, so it is freed with the page's root.
  auto* menu = new TQuickPopupMenu(&Owner);
  for (const char16_t* caption : Captions) {
    TQuickMenuItem* item = AddQuickItem(*menu, *menu->Items(), caption, OnClick);
    item->SetRadioItem(true);
    item->SetAutoCheck(true);
    // This compares pointers, not text: the item whose caption is the array's first pointer starts
    // out checked.
    item->SetChecked(caption == Captions.front());
  }
  return menu;
}

}  // namespace

// The root and the bar menu have no owner and are held by unique_ptr; every other control and menu
// here is owned by the root.
TDemoPage::TDemoPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log)
    : FRoot(std::make_unique<TPageBackground>(nullptr)),
      FBarMenu(std::make_unique<TQuickPopupMenu>(nullptr)),
      FPpi(Ppi),
      FLog(Log) {
  FRoot->SetName(u"DemoPage");
  FRoot->SetBounds(Left, Top, FormWidth, FormHeight);
  FRoot->SetQuickFlags(FRoot->QuickFlags() | qcPaintRoot | qcNoFlicker);
  FRoot->QuickCanvas()->Metrics = MainMetrics;
  // The menu is filled before the bar is given it as its mirror below.
  BuildBarMenu();

  FBar = new TNewMenu(FRoot.get());
  FBar->SetName(u"MenuBar");
  FBar->SetBounds(0, 0, FormWidth, BarHeight);
  FBar->SetColor(BarColour);
  FBar->QuickFont().SetName("P_Normal");
  FBar->QuickFont().SetColor(0x202020);
  FBar->SetExtraColor(0xFFFFFF);
  FBar->SetParent(FRoot.get());
  FBar->SetMirrorMenu(FBarMenu.get());

  // Two drop-down buttons, one opening its menu below it and one beside it.
  const TNotifyEvent clicked = MakeEvent<&TDemoPage::Clicked>(this);
  struct TDropDown {
    const char16_t* Name;
    const char16_t* Caption;
    TPopupAlign Align;
    std::array<const char16_t*, 3> Items;
  };
  const TDropDown dropDowns[] = {{u"ChannelsButton", u"Channels", Popup_Bottom, {u"&Both", u"&Left", u"&Right"}},
                                 {u"ZoomButton", u"Zoom", Popup_Right, {u"&Fit", u"&100 %", u"&200 %"}}};
  // The buttons are 120 wide and 140 apart, at 20..140 and 160..280, leaving a 20-pixel gap.
  int32_t x = 20;
  for (const TDropDown& d : dropDowns) {
    TQuickBtn* button = AddPageButton(*FRoot, *FRoot, d.Name, {x, 44, x + 120, 68});
    button->SetCaption(d.Caption);
    // Each button gets its own radio menu, owned by the root and logging through the same Clicked.
    MakeDropDown(*button, *RadioMenu(*FRoot, d.Items, clicked), d.Align);
    x += 140;
  }
  // A scroller across the form and one down its right side.
  for (const auto& [name, bounds] :
       {std::pair{u"Across", TRect{20, 90, 540, 107}}, std::pair{u"Down", TRect{563, 44, 580, 244}}}) {
    auto* scroller = new TQuickScroller(FRoot.get());
    PlacePageScroller(*scroller, *FRoot, name, bounds, nbSlideKnob);
    scroller->SetStyle(ssSober);
    scroller->SetBtnStyle(FS_Sober);
    scroller->SetPosition(30);
  }
  auto* number = new TNumBar(FRoot.get());
  PlacePageScroller(*number, *FRoot, u"Number", {20, 124, 300, 144}, nbShowNumber | nbSlideKnob);
  number->SetStyle(ssSober);
  number->SetBtnStyle(FS_Sober);
  // The position 42 lies within the range -50..250 set here.
  number->SetRange(-50, 250, 0);
  number->SetPosition(42);

  // Scaling comes after every child exists, so they all scale with the root. The forms page gets
  // the unscaled Left and Top, with Top moved down by 260 + 16 = 276, and scales itself.
  ScaleTopLevel(*FRoot, Ppi);
  FForms = std::make_unique<TFormsPage>(Left, Top + FormHeight + FormsGap, Ppi);
}

TDemoPage::~TDemoPage() = default;

void TDemoPage::BuildBarMenu() {
  FBarMenu->SetName(u"BarMenu");
  TQuickPopupMenu& menu = *FBarMenu;
  TMenuItem& root = *menu.Items();
  const TNotifyEvent clicked = MakeEvent<&TDemoPage::Clicked>(this);
  // Every item gets Clicked; Exit and the VIEW items replace it afterwards.
  const auto add = [&](TMenuItem& Parent, const char16_t* Caption) {
    return AddQuickItem(menu, Parent, Caption, clicked);
  };

  TQuickMenuItem* file = add(root, u"&File");
  add(*file, u"&New")->SetShortCut(Ctrl('N'));
  TQuickMenuItem* open = add(*file, u"&Open...");
  open->SetShortCut(Ctrl('O'));
  open->SetImageIndex(static_cast<int32_t>(0xF07BFFFFu));
  open->SetDefault(true);
  TQuickMenuItem* recent = add(*file, u"Open &recent");
  add(*recent, u"-Projects");
  add(*recent, u"&1 Stereo field");
  add(*recent, u"&2 Wide pad");
  TQuickMenuItem* older = add(*recent, u"&Older");
  add(*older, u"&3 Narrow");
  add(*older, u"&4 Mono check");
  add(*recent, u"-");
  add(*recent, u"&Clear list")->SetEnabled(false);
  add(*file, u"-");
  add(*file, u"&Save")->SetShortCut(Ctrl('S'));
  add(*file, u"Save &as...");
  TQuickMenuItem* autosave = add(*file, u"Auto&save");
  autosave->SetAutoCheck(true);
  autosave->SetChecked(true);
  add(*file, u"-");
  TQuickMenuItem* exit = add(*file, u"E&xit");
  // Exit calls Clicked itself, so this item still logs before quitting.
  exit->OnClick = MakeEvent<&TDemoPage::Exit>(this);

  AddDemoMenuItems(menu, *add(root, u"&Edit"), clicked);

  TQuickMenuItem* view = add(root, u"&View");
  add(*view, u"-Pages");
  const std::pair<const char16_t*, TViewPage> pages[] = {
      {u"&Buttons", vpButtons}, {u"&Knobs", vpKnobs}, {u"&Scrollers", vpScrollers}, {u"&Menus", vpMenus},
      {u"S&cene", vpScene}};
  for (const auto& [caption, page] : pages) {
    TQuickMenuItem* item = add(*view, caption);
    // The tag is what OpenPage's switch reads to choose the page.
    item->SetTag(page);
    item->OnClick = MakeEvent<&TDemoPage::OpenPage>(this);
  }
  add(root, u"-");
  add(*add(root, u"&Help"), u"&About");
}

// The forms are shown first. The form is shown without activation and then activated explicitly,
// and the pending messages are processed so that everything is on screen when this returns.
void TDemoPage::Show() {
  FForms->Show();
  WsShowWindow(FRoot->Handle(), WsSW_SHOWNA);
  WsSetActiveWindow(FRoot->Handle());
  Application().ProcessMessages();
}

void TDemoPage::Clicked(void* Sender) {
  if (!FLog) return;
  // Every sender wired to Clicked is a menu item. Accelerator ampersands are stripped, so "&Save"
  // prints as "click Save". The flush makes the line appear at once when output is piped.
  std::printf("click %s\n", Utf16ToUtf8(StripAccelerators(static_cast<TMenuItem*>(Sender)->Caption())).c_str());
  std::fflush(stdout);
}

void TDemoPage::Exit(void* Sender) {
  Clicked(Sender);
  WsPostQuitMessage(0);
}

void TDemoPage::OpenPage(void* Sender) {
  Clicked(Sender);
  // Each page stands a step further down and right than the last, over the form but under its
  // bar, which stays within reach.
  const TPoint origin = FRoot->ClientToScreen({0, FBar->Height()});
  // The steps are in 96-PPI units scaled to FPpi: at 144 PPI, step 2 gives x = origin + 80·144/96
  // = 120 and y = origin + 76·144/96 = 114.
  const auto x = [&](int32_t Step) { return origin.X + MulDivRound(40 * Step, FPpi, 96); };
  const auto y = [&](int32_t Step) { return origin.Y + MulDivRound(16 + 30 * Step, FPpi, 96); };
  TQuickCustomControl* root = nullptr;
  switch (static_cast<TMenuItem*>(Sender)->Tag()) {
    case vpButtons:
      // Each page is built on its first opening and kept, so later openings reuse it at its first
      // place.
      if (!FButtons) FButtons = std::make_unique<TButtonsPage>(x(0), y(0), FPpi, FLog);
      root = &FButtons->Root();
      break;
    case vpKnobs:
      if (!FKnobs) FKnobs = std::make_unique<TKnobsPage>(x(1), y(1), FPpi);
      root = &FKnobs->Root();
      break;
    case vpScrollers:
      if (!FScrollers) FScrollers = std::make_unique<TScrollersPage>(x(2), y(2), FPpi, FLog);
      root = &FScrollers->Root();
      break;
    case vpMenus:
      if (!FMenus) FMenus = std::make_unique<TMenusPage>(x(3), y(3), FPpi, FLog);
      root = &FMenus->Root();
      break;
    case vpScene:
      if (!FScene) {
        FScene = std::make_unique<TScene>();
        // The scene takes a factor rather than a PPI. Only its position is set, and its scaled
        // size is kept.
        FScene->SetScale(FPpi / 96.0);
        FScene->Root().SetBounds(x(4), y(4), FScene->Root().Width(), FScene->Root().Height());
      }
      root = &FScene->Root();
      break;
  }
  // root stays null only for a tag that matches no case.
  if (!root) return;
  WsShowWindow(root->Handle(), WsSW_SHOW);
  WsSetActiveWindow(root->Handle());
}

void TDemoPage::Message(WsMSG& Message, bool& Handled) {
  // Only the key code is tested, so Q quits with or without modifiers, and the message is marked
  // handled. Every other message goes to the menus page, but only once it has been opened.
  if (Message.message == WsWM_KEYDOWN && Message.wParam == WsVK_A + ('Q' - 'A')) {
    WsPostQuitMessage(0);
    Handled = true;
  } else if (FMenus) {
    FMenus->Message(Message, Handled);
  }
}
