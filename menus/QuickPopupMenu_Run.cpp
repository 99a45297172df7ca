// A running popup menu: opening it and its levels, the private message loop, the level under the
// mouse and the level alphas, and closing.

#include <algorithm>

#include "controls/Numb.h"
#include "framework/OpenMenuQueries.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/Geometry.h"
#include "menus/MenuAlpha.h"
#include "menus/MenuDecisions.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/WinControl.h"

namespace {

TQuickPopupMenu* OpenMenu = nullptr;
TWinControl* ActiveBar = nullptr;

// The open menu's answers to the controls below the menus.
class TOpenMenuAnswers final : public TOpenMenuQueries {
 public:
  bool IsLevel(const TWinControl& Form) const override {
    for (int32_t level = 0; OpenMenu && level < OpenMenu->LevelCount(); ++level)
      if (static_cast<const TWinControl*>(OpenMenu->LevelWindow(level)) == &Form) return true;
    return false;
  }
  bool CloseForOutsideRequest() override {
    CloseQuickPopupMenu(true);
    return !OpenMenu || !OpenMenu->Active();
  }
};
TOpenMenuAnswers OpenMenuAnswers;

void SetOpenMenu(TQuickPopupMenu* Menu) {
  OpenMenu = Menu;
  SetOpenMenuQueries(Menu ? &OpenMenuAnswers : nullptr);
}

// The popup menu an item belongs to, through its parents.
TPopupMenu* MenuOfItem(TMenuItem& Item) {
  TMenuItem* top = &Item;
  while (top->ParentItem()) top = top->ParentItem();
  return dynamic_cast<TPopupMenu*>(top->Menu());
}

bool IsNonClientPress(uint32_t Message) {
  return Message == WsWM_NCLBUTTONDOWN || Message == WsWM_NCRBUTTONDOWN || Message == WsWM_NCMBUTTONDOWN;
}

// The program going to the background closes the menu.
void WatchActivation(void*, WsMSG* Message) {
  if (Message->message == WsWM_ACTIVATEAPP && Message->wParam == 0) CloseQuickPopupMenu();
}

// A press on any frame closes the menu; the press itself goes on.
bool WatchFramePresses(void*, const WsMSG* Message) {
  if (IsNonClientPress(Message->message)) CloseQuickPopupMenu();
  return false;
}

bool HasVisibleChild(const TMenuItem& Root) {
  for (int index = 0; index < Root.Count(); ++index)
    if (Root.Items(index)->Visible()) return true;
  return false;
}

// The long part of a hint: what follows "|", else all of it.
std::u16string LongHint(const std::u16string& Hint) {
  const size_t bar = Hint.find(u'|');
  return bar == std::u16string::npos ? Hint : Hint.substr(bar + 1);
}

}  // namespace

TQuickPopupMenu* OpenQuickPopupMenu() { return OpenMenu; }

TWinControl* ActiveMenuBar() { return ActiveBar; }
WsHWND ActiveMenuBarWindow() { return ActiveBar && ActiveBar->HandleAllocated() ? ActiveBar->Handle() : nullptr; }
void SetActiveMenuBar(TWinControl* Bar) { ActiveBar = Bar; }

void CloseQuickPopupMenu(bool OnlyClickAnyOutside) {
  if (OpenMenu && (!OnlyClickAnyOutside || OpenMenu->HasOption(poClickAnyOutside))) OpenMenu->CloseMenu();
}

WsHWND QuickMenuKeyWindow() {
  if (!OpenMenu || OpenMenu->LevelCount() == 0) return nullptr;
  return OpenMenu->LevelWindow(OpenMenu->LevelCount() - 1)->Handle();
}

void TQuickPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OpenMenu && OpenMenu != this) OpenMenu->CloseMenu();
  FOpenedByRight = false;
  if (!FLevels.empty()) return;
  FRoot = Items();
  FFromBar = false;
  // The toolkit's part: the point, and OnPopup, where the owner may fill the items.
  TPopupMenu::Popup(X, Y);
  Run(X, Y);
}

void TQuickPopupMenu::PopupFromBar(TWinControl& Bar, TMenuItem& Item, int32_t X, int32_t Y) {
  if (OpenMenu && OpenMenu != this) OpenMenu->CloseMenu();
  FOpenedByRight = false;
  if (!FLevels.empty()) return;
  SetPopupComponent(&Bar);
  if (TPopupMenu* own = MenuOfItem(Item)) {
    own->SetPopupComponent(&Bar);
    own->TPopupMenu::Popup(X, Y);
  }
  if (!Item.Enabled()) return;
  OnSelectItem(this, &Item);
  FRoot = &Item;
  FFromBar = true;
  Run(X, Y);
}

TQuickPopupMenu::~TQuickPopupMenu() {
  // Freed while open, by a handler its own loop called: the loop ends without touching it.
  if (FFreed) *FFreed = true;
  // Its levels close as in CloseMenu, deepest first, but without events: the menu is going.
  for (auto level = FLevels.rbegin(); level != FLevels.rend(); ++level) {
    (*level)->Detach();
    if ((*level)->Flashing()) continue;
    (*level)->Hide();
    (*level)->Release();
  }
  RemoveHooks();
  if (OpenMenu == this) SetOpenMenu(nullptr);
  for (TQuickPopupMenuWindow* flash : FlashWindows())
    if (flash->FlashedFor() == this) flash->ForgetFlashedFor();
}

void TQuickPopupMenu::Run(int32_t X, int32_t Y) {
  FHoverTimer = new TQuickTimer(this);
  FHoverTimer->OnTimer = MakeEvent<&TQuickPopupMenu::HoverTimerFired>(this);
  FPopupPoint = {X, Y};
  if (MenuHintsFromCaptions) GiveHintsFromCaptions(*FRoot);
  FActiveBefore = WsGetActiveWindow();
  // The pointer is the arrow over the whole screen while the menu runs.
  Screen().SetCursor(crArrow);
  FLastMouse = {-1, -1};
  FButtonPressed = FDragPending = false;
  FDraggedItem = nullptr;
  FDragSnapshot.reset();
  SetOpenMenu(this);
  WsHWND grab = nullptr;
  // Set when a handler that the loop called frees the menu: nothing of it is touched after that.
  bool freed = false;
  FFreed = &freed;
  const auto finish = [this, &grab, &freed] {
    WsUngrabInput(grab);
    Screen().SetCursor(crDefault);
    if (freed) return;
    FFreed = nullptr;
    delete FHoverTimer;
    FHoverTimer = nullptr;
    FHoverItem = nullptr;
    FRoot = nullptr;
    FFromBar = false;
    RemoveHooks();
    if (OpenMenu == this) SetOpenMenu(nullptr);
  };
  try {
    const bool captured = WsGetCapture() != nullptr;
    if (TQuickPopupMenuWindow* top = OpenLevel(FRoot, {X, Y}, 0)) {
      // A menu bar keeps the mouse it holds.
      if (captured && !FFromBar) WsSetCapture(top->Handle());
      // Presses outside every level, on other programs too, reach the loop.
      grab = top->Handle();
      WsGrabInput(grab);
      FMessageHook = WsSetMessageHook(&WatchActivation, nullptr);
      FMouseHook = WsSetMouseHook(&WatchFramePresses, nullptr);
      RunLoop();
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

TQuickPopupMenuWindow* TQuickPopupMenu::OpenLevel(TMenuItem* Root, TPoint Point, int32_t Level) {
  // A sub-menu's own click comes first: it may fill the sub-menu.
  if (Level > 0) Root->Click();
  if (!HasVisibleChild(*Root)) return nullptr;
  const TQuickMenuProp& look = Level == 0 ? QuickMenuProp() : FLevels.at(static_cast<size_t>(Level - 1))->Prop();
  auto* window = new TQuickPopupMenuWindow(this, Root, Level, look);
  FLevels.push_back(window);
  // A control that paints the menu in its own look (a drop-down button) gives its colour.
  if (const auto* painter = dynamic_cast<const TControl*>(ItemPainter()); painter && Level == 0)
    window->Prop().SchemeFromBase(painter->Color(), window->Prop().HotBackground);
  window->Handle();
  OnOpenWindow(this, window);
  TQuickMenuProp& prop = window->Prop();
  window->SetColor(prop.Background);
  window->ScrollBar()->SetColor(MixColor(prop.SeparatorColor, prop.Background, 128));
  window->ScrollBar()->QuickFont().SetColor(prop.HotBackground);
  if (Level == 0 && MinWidth() > prop.MinWidth) prop.MinWidth = MinWidth();

  TLevelOpening opening;
  opening.Point = Point;
  opening.Alignment = Level == 0 ? Alignment() : paLeft;
  opening.Align = Level == 0 ? OpenAlign() : Popup_Normal;
  // The monitor under the point, else the desktop's work area.
  WsSCREEN screen{};
  WsGetScreen(&screen);
  opening.WorkArea = Screen().WorkAreaAt({Point.X + prop.FrameWidth, Point.Y + prop.FrameWidth},
                                         {0, 0, screen.desktopWidth, screen.desktopHeight});
  // Opened from a menu bar, the menu keeps to the band below (or above) the bar.
  if (FFromBar)
    if (const auto* bar = dynamic_cast<const TControl*>(PopupComponent())) {
      opening.BarHeight = bar->Height();
      opening.BarOpensUpward = OpenAlign() == Popup_Top;
    }
  const int32_t hot = window->LayOut(opening);
  TQuickPopupMenuWindow* parent = Level > 0 ? FLevels.at(static_cast<size_t>(Level - 1)) : nullptr;
  const int32_t parentItem = parent ? parent->IndexOfItem(Root) : -1;
  if (parent) {
    TRect item = parent->ItemRect(parentItem);
    OffsetRect(item, parent->Left(), parent->Top());
    if (prop.Flip) {
      window->SetBounds(item.Left - window->Width(), window->Top(), window->Width(), window->Height());
    } else {
      const TSubMenuPlace place = PlaceSubMenu(window->BoundsRect(), item, prop.FrameWidth, prop.Flip);
      window->SetBounds(place.Left, window->Top(), window->Width(), window->Height());
      prop.Flip = place.Flip;
    }
  }
  window->Register();
  UpdateLevelAlphas();
  WsShowWindow(window->Handle(), WsSW_SHOWNA);
  window->SetVisible(true);

  // The release of the button that opened the menu must not choose an item.
  WsPOINT mouse{};
  WsGetCursorPos(&mouse);
  FPopupPoint = {mouse.x, mouse.y};
  if (!FOpenedByRight) {
    if (WsGetAsyncKeyState(WsVK_RBUTTON) < 0) {
      FOpenedByRight = true;
    } else if (WsGetAsyncKeyState(WsVK_LBUTTON) < 0) {
      const int32_t f = prop.FrameWidth;
      const TRect inside{window->Left() + f, window->Top() + f, window->Left() + window->Width() - f,
                         window->Top() + window->Height() - f};
      FOpenedByRight = PtInRect(inside, FPopupPoint);
    }
  }
  if (parent) parent->SetSubMenuItem(parentItem);

  if (hot >= 0) {
    SetHotItem(*window, hot, false, false);
    if (window->Record(hot).Selectable && window->Item(hot)->Count() > 0) Activate(*window, hot, afKeyboard);
  }
  return window;
}

void TQuickPopupMenu::SetHotItem(TQuickPopupMenuWindow& Window, int32_t Index, bool Scroll, bool MakeCurrent) {
  if (Window.SetHot(Index, Scroll)) {
    FDragPending = false;
    if (MakeCurrent) SetCurrentLevel(&Window);
    Window.Update();
    OnSelectItem(this, Index >= 0 ? Window.Item(Index) : nullptr);
  }
  if (Index < 0) return;
  // The level carries the hot item's hint, so that a search for the control under the pointer
  // keeps it; the application shows it for the popup component.
  const std::u16string hint = LongHint(Window.Item(Index)->Hint());
  Window.SetHint(hint);
  if (!Window.Visible()) return;
  if (auto* component = dynamic_cast<TControl*>(PopupComponent())) Application().SetHintControl(component);
  Application().SetHint(hint);
}

void TQuickPopupMenu::SetCurrentLevel(TQuickPopupMenuWindow* Window) {
  if (FCurrent == Window) return;
  FCurrent = Window;
  UpdateLevelAlphas();
}

void TQuickPopupMenu::UpdateLevelAlphas() {
  if (FLevels.empty()) return;
  WsSCREEN screen{};
  WsGetScreen(&screen);
  const int32_t mode =
      MenuTransparencyMode(MenuTransparency, AnimationLevel, screen.compositor.available, screen.compositor.active);
  const auto under = std::find(FLevels.begin(), FLevels.end(), FCurrent);
  const int32_t underIndex = under == FLevels.end() ? -1 : static_cast<int32_t>(under - FLevels.begin());
  const TQuickMenuProp& look = FLevels.front()->Prop();
  const std::vector<int32_t> alphas =
      LevelAlphas(LevelCount(), underIndex, mode, HasOption(poMultiAlphaBlend), look.Alpha, look.AlphaStep);
  for (size_t index = 0; index < FLevels.size(); ++index) FLevels[index]->SetLevelAlpha(alphas[index], mode);
}

// ---- The loop

void TQuickPopupMenu::RunLoop() {
  if (FActive) return;
  FActive = true;
  const bool& freed = *FFreed;
  try {
    while (!freed && FActive) {
      WsMSG message;
      if (!WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE)) {
        // Nothing more can come (a lost display, or a feeder with nothing left): the menu ends.
        if (!Application().IdlePass() && !freed) CloseMenu();
        continue;
      }
      bool handled = false;
      CatchAtDispatch([&] { Application().OnMessage(message, handled); });
      if (!handled && !freed) HandleMessage(message);
    }
  } catch (...) {
    if (freed) throw;
    if (!FLevels.empty()) CloseMenu();
    FActive = false;
    throw;
  }
}

bool TQuickPopupMenu::HandleMessage(WsMSG& Message) {
  const uint32_t id = Message.message;
  if (id == WsWM_CLOSE || id == WsWM_QUIT || IsNonClientPress(id)) {
    CloseMenu();
    // The quit goes on to the loop outside the menu.
    if (id == WsWM_QUIT)
      WsPostQuitMessage(static_cast<int32_t>(Message.wParam));
    else
      WsDispatchMessage(&Message);
  } else if (id == WsWM_HELP) {
    ShowHelp();
  } else if (id >= WsWM_KEYFIRST && id <= WsWM_KEYLAST) {
    HandleKey(Message);
  } else if (id >= WsWM_MOUSEFIRST && id <= WsWM_MOUSELAST) {
    HandleMouse(Message);
  } else {
    WsDispatchMessage(&Message);
  }
  return true;
}

void TQuickPopupMenu::ShowHelp() {
  // Help asked for with a modifier held is not the menu's.
  if (WsGetKeyState(WsVK_SHIFT) < 0 || WsGetKeyState(WsVK_CONTROL) < 0 || WsGetKeyState(WsVK_MENU) < 0) return;
  if (FLevels.empty()) return;
  // The topmost level's hot item, else its parents in turn (from the level's own root when
  // nothing is hot), else the menu.
  const TQuickPopupMenuWindow& top = *FLevels.back();
  int32_t context = HelpContext();
  for (TMenuItem* item = top.HotItem() >= 0 ? top.Item(top.HotItem()) : top.RootItem(); item;
       item = item->ParentItem())
    if (item->HelpContext() != 0) {
      context = item->HelpContext();
      break;
    }
  if (context != 0) Application().ShowHelp(context);
}

bool TQuickPopupMenu::HandleLevelKey(const TMessage& Key) {
  if (!FActive) return false;
  WsMSG message{};
  message.hwnd = FLevels.empty() ? nullptr : FLevels.back()->Handle();
  message.message = Key.Msg;
  message.wParam = Key.WParam;
  message.lParam = Key.LParam;
  HandleKey(message);
  return true;
}

// ---- Closing

void TQuickPopupMenu::CloseLevelsBelow(TQuickPopupMenuWindow* Window) {
  const auto at = std::find(FLevels.begin(), FLevels.end(), Window);
  if (at != FLevels.end() && at + 1 != FLevels.end()) CloseMenu(*(at + 1));
}

void TQuickPopupMenu::CloseMenu(TQuickPopupMenuWindow* Window) {
  if (FLevels.empty()) return;
  if (!Window) Window = FLevels.front();
  const auto at = std::find(FLevels.begin(), FLevels.end(), Window);
  if (at == FLevels.end()) return;
  OnCloseWindow(this, Window);
  // Deeper levels first, deepest first.
  if (at + 1 != FLevels.end()) CloseMenu(*(at + 1));
  FLevels.erase(std::find(FLevels.begin(), FLevels.end(), Window));
  if (Window->HandleAllocated() && WsGetCapture() == Window->Handle()) WsReleaseCapture();
  if (FCurrent == Window) FCurrent = FLevels.empty() ? nullptr : FLevels.back();
  if (!FLevels.empty()) FLevels.back()->SetSubMenuItem(-1);
  // A flashing level lives on by itself and goes when its flash has faded.
  if (!Window->Flashing()) {
    Window->Detach();
    Window->Hide();
    Window->Release();
  }
  if (FLevels.empty() && FActive) {
    OnSelectItem(this, nullptr);
    if (ActiveBar) WsReleaseCapture();
    OnCloseMenu(this);
    if (FHoverTimer) FHoverTimer->SetEnabled(false);
    RemoveHooks();
    FActive = false;
  }
}

void TQuickPopupMenu::RemoveHooks() {
  if (FMessageHook) WsUnhookHook(FMessageHook);
  if (FMouseHook) WsUnhookHook(FMouseHook);
  FMessageHook = FMouseHook = nullptr;
}
