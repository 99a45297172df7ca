// A running popup menu's input: keys on the topmost level, the mouse over and outside the
// levels, the hover timer, and choosing an item.

#include <optional>

#include "controls/CommonQuickControls_Selector.h"
#include "controls/Numb.h"
#include "framework/MenuCommands.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "menus/MenuDecisions.h"
#include "menus/MenuNavigation.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/WinControl.h"

namespace {

// F3 is two codes after F1 in the virtual-key sequence; HandleKey treats it like Escape and closes
// the topmost level.
constexpr uint16_t VirtualKeyF3 = WsVK_F1 + 2;
// A system key-down made with Alt held carries the context bit.
constexpr WsLPARAM ContextBit = WsLPARAM{1} << 29;

// True for Shift, Ctrl and Alt in their generic codes and for the left/right variants from LSHIFT
// through RMENU. HandleKey drops presses of these, so pressing a modifier alone changes nothing.
bool IsModifierKey(uint16_t Key) {
  return Key == WsVK_SHIFT || Key == WsVK_CONTROL || Key == WsVK_MENU || (Key >= WsVK_LSHIFT && Key <= WsVK_RMENU);
}

// Maps the six navigation keys to a step for StepHotItem. Any other key gives nullopt, so
// HandleKey's if-with-initializer falls through to the next branch.
std::optional<TMenuStepKey> StepKeyOf(uint16_t Key) {
  switch (Key) {
    case WsVK_UP: return TMenuStepKey::Up;
    case WsVK_DOWN: return TMenuStepKey::Down;
    case WsVK_PRIOR: return TMenuStepKey::PageUp;
    case WsVK_NEXT: return TMenuStepKey::PageDown;
    case WsVK_HOME: return TMenuStepKey::Home;
    case WsVK_END: return TMenuStepKey::End;
    default: return std::nullopt;
  }
}

// HandleMouse uses this to set FButtonPressed, to arm a drag, and to close the menu on a press
// outside every level.
bool IsButtonDown(uint32_t Message) {
  return Message == WsWM_LBUTTONDOWN || Message == WsWM_RBUTTONDOWN || Message == WsWM_MBUTTONDOWN ||
         Message == WsWM_XBUTTONDOWN;
}

// Only left or right releases and double-clicks choose items. Middle and extra buttons never do.
bool IsChoosingRelease(uint32_t Message) {
  return Message == WsWM_LBUTTONUP || Message == WsWM_RBUTTONUP || Message == WsWM_LBUTTONDBLCLK ||
         Message == WsWM_RBUTTONDBLCLK;
}

}  // namespace

// Returns the first level, from the back, whose bounds hold the screen point. Null means the point
// is outside the menu, which HandleMouse treats as a move or press outside.
TQuickPopupMenuWindow* TQuickPopupMenu::LevelAt(TPoint Screen) const {
  // The deepest level lies on top.
  for (auto at = FLevels.rbegin(); at != FLevels.rend(); ++at)
    if (PtInRect((*at)->BoundsRect(), Screen)) return *at;
  return nullptr;
}

// ---- Keyboard

void TQuickPopupMenu::HandleKey(const WsMSG& Message) {
  // Every key event cancels a pending hover action, even one that is ignored below.
  if (FHoverTimer) FHoverTimer->SetEnabled(false);
  if (FLevels.empty()) return;
  // The virtual-key code sits in the low 16 bits of wParam.
  const auto key = static_cast<uint16_t>(Message.wParam);
  // Only the release of Alt matters; every other key-up is dropped.
  if (Message.message == WsWM_KEYUP || Message.message == WsWM_SYSKEYUP) {
    // Releasing Alt ends the menu.
    if (key == WsVK_MENU || key == WsVK_LMENU || key == WsVK_RMENU) CloseMenu();
    return;
  }
  // A plain key-down always counts. A system key-down counts only with the context bit set; system
  // key-downs without it are ignored.
  const bool keyDown =
      Message.message == WsWM_KEYDOWN || (Message.message == WsWM_SYSKEYDOWN && (Message.lParam & ContextBit));
  if (!keyDown || IsModifierKey(key)) return;
  // Keys act only on the deepest level; the check above guarantees FLevels is not empty.
  TQuickPopupMenuWindow& window = *FLevels.back();
  const int32_t hot = window.HotItem();
  if (key == WsVK_RETURN) {
    // Nothing happens when no item is hot (-1) or the hot record has qmfNoClick. Activate also
    // skips hidden, disabled and separator items.
    if (hot >= 0 && !(window.Record(hot).Flags & qmfNoClick)) Activate(window, hot, afKeyboard);
  } else if (key == WsVK_ESCAPE || key == VirtualKeyF3) {
    CloseMenu(&window);
  } else if (const auto step = StepKeyOf(key)) {
    // StepHotItem picks the next selectable index from the hot one. A negative result leaves the
    // hot item as it is; otherwise the new item is scrolled into view and its level becomes
    // current.
    const int32_t next = StepHotItem(window.SelectableItems(), hot, *step);
    if (next >= 0) SetHotItem(window, next, true, true);
  } else if (key == WsVK_LEFT) {
    // On a one-column sub-menu, Left goes back to the parent level by closing this one.
    if (window.Level() > 0 && window.Layout().Columns.size() == 1) {
      CloseMenu(&window);
    } else if (hot >= 0 || window.Level() == 0) {
      if (!MoveToColumn(window, false)) PassKeyToBar(Message);
    } else {
      // A multi-column sub-menu with nothing hot falls back to closing the level.
      CloseMenu(&window);
    }
  } else if (key == WsVK_RIGHT) {
    // Right opens the hot item's sub-menu when it has children. Otherwise it moves to the next
    // column, or failing that, passes the key to the bar.
    if (hot >= 0 && window.Record(hot).Selectable && window.Item(hot)->Count() > 0)
      Activate(window, hot, afKeyboard);
    else if (!MoveToColumn(window, true))
      PassKeyToBar(Message);
  } else if (const char16_t character = AcceleratorChar(key)) {
    // There is one entry per item, in index order, so the indexes FindAccelerator returns are the
    // window's item indexes.
    std::vector<TAcceleratorItem> items;
    for (int32_t index = 0; index < window.ItemCount(); ++index) {
      const TMenuItem& item = *window.Item(index);
      items.push_back({item.Caption(), item.Enabled(), item.Visible(), (window.Record(index).Flags & qmfNormalCaption) != 0});
    }
    const TAcceleratorMatch match = FindAccelerator(items, hot, character);
    // No item carries the character, so the key is dropped.
    if (match.First < 0) return;
    SetHotItem(window, match.First, true, true);
    // When several items share the character, the key only moves the hot item. A single match is
    // chosen outright.
    if (match.Count == 1) Activate(window, match.First, afKeyboard);
  }
}

// Returns true when it moved the hot item or closed the level, and false when the caller should
// hand the key to the menu bar.
bool TQuickPopupMenu::MoveToColumn(TQuickPopupMenuWindow& Window, bool Forward) {
  const int32_t hot = Window.HotItem();
  const TLevelLayout& layout = Window.Layout();
  TColumnNeighbour neighbour =
      ColumnNeighbour(Window.SelectableItems(), layout.ItemRects, layout.ItemColumns,
                      static_cast<int32_t>(layout.Columns.size()), hot, Forward);
  // Going round from the first column to the last (or back) leaves a sub-menu instead.
  if (!Forward && neighbour.Wrapped && Window.Level() > 0) {
    CloseMenu(&Window);
    return true;
  }
  // Opened from a menu bar, going round leads to the bar's next cell instead.
  if (neighbour.Wrapped && FFromBar && (Forward || Window.Level() == 0)) neighbour.Item = -1;
  // No neighbour, or a neighbour that is the hot item itself, means nothing moved.
  if (neighbour.Item < 0 || neighbour.Item == hot) return false;
  SetHotItem(Window, neighbour.Item, true, true);
  return true;
}

void TQuickPopupMenu::PassKeyToBar(const WsMSG& Message) {
  // Re-sends the raw key message to the active bar synchronously; with no active bar the key is
  // dropped.
  if (TWinControl* bar = ActiveMenuBar()) bar->Perform(Message.message, Message.wParam, Message.lParam);
}

void TQuickPopupMenu::PassMoveToBar(const WsMSG& Message) {
  TWinControl* bar = ActiveMenuBar();
  if (!bar) return;
  // Message.pt is in screen coordinates, but the bar expects client coordinates in lParam.
  const TPoint at = bar->ScreenToClient({Message.pt.x, Message.pt.y});
  // The move is forwarded only when the pointer lies inside the bar's client rectangle.
  if (PtInRect({0, 0, bar->Width(), bar->Height()}, at))
    bar->Perform(WsWM_MOUSEMOVE, Message.wParam, WsMAKELPARAM(at.X, at.Y));
}

// ---- Mouse

void TQuickPopupMenu::HandleMouse(const WsMSG& Message) {
  const uint32_t id = Message.message;
  const TPoint pointer{Message.pt.x, Message.pt.y};
  // This is the level under the pointer, or null outside every level.
  TQuickPopupMenuWindow* over = LevelAt(pointer);
  // The scroll bar of a level takes its own input.
  if (over && over->OverScrollBar(over->ScreenToClient(pointer))) {
    // The press counts as inside the menu, so a release that ends outside every level still closes
    // the menu.
    if (IsButtonDown(id)) FButtonPressed = true;
    WsDispatchMessage(&Message);
    return;
  }
  // Capture is released on every left or right release, before anything else.
  if (id == WsWM_LBUTTONUP || id == WsWM_RBUTTONUP) {
    WsReleaseCapture();
    // The release of the button that opened the menu.
    if (FOpenedByRight) {
      // Only the first release is swallowed; later releases choose items normally.
      FOpenedByRight = false;
      return;
    }
  }
  if (id == WsWM_MOUSEMOVE) {
    // Once the pointer has left the zone around the opening point, a right release chooses like
    // any other release.
    if (FOpenedByRight && LeavesRightButtonZone(FPopupPoint, pointer)) FOpenedByRight = false;
    // Moves outside any level, and repeats at the same point, leave the hot item alone. Run seeds
    // FLastMouse with (-1,-1) so the first real move counts.
    if (over && pointer != FLastMouse) {
      if (!FDragPending) {
        SetCurrentLevel(over);
        const int32_t index = over->ItemAt(over->ScreenToClient(pointer));
        // Selectable is recomputed before the item becomes hot, because Enabled or Visible may
        // have changed since layout.
        if (index >= 0) over->RefreshSelectable(index);
        if (index != over->HotItem()) {
          // Scroll is false, so the mouse never scrolls a level to show the item under it. A gap
          // (-1) clears the hot item.
          SetHotItem(*over, index, false, true);
          if (index >= 0) {
            TMenuItem* item = over->Item(index);
            // Describes the timer to HoverTimerInterval: whether it runs, whether it runs for this
            // very item, and whether its pending item is a leaf.
            const THoverTimer timer{FHoverTimer->Enabled(), FHoverItem == item,
                                    FHoverItem && FHoverItem->Count() == 0};
            const int32_t interval =
                HoverTimerInterval(item->Count() > 0, item->Enabled(), over->SubMenuItem() >= 0, timer);
            // A positive interval restarts the timer for this item. Zero or less leaves any
            // running timer as it is.
            if (interval > 0) StartHoverTimer(interval, item);
          }
        }
      } else if (StartsDrag(FDragStart, pointer)) {
        const int32_t hot = over->HotItem();
        // The drag starts only if the hot item is still selectable and draggable; either way the
        // armed drag ends below.
        if (hot >= 0 && over->Record(hot).Selectable && (over->Record(hot).Flags & qmfDraggable)) {
          const TRect rect = over->ItemRect(hot);
          FDragSnapshot = over->SnapshotItem(hot);
          // FDragStart is a screen point, so the level origin and the item's corner are
          // subtracted. For example, a press at (310,205) on a level at (300,200) over an item at
          // (2,3) gives an offset of (8,2).
          FDragOffset = {FDragStart.X - over->Left() - rect.Left, FDragStart.Y - over->Top() - rect.Top};
          FDraggedItem = over->Item(hot);
          // Activate sees that this item is FDraggedItem and skips the choice flash for it.
          Activate(*over, hot, afKeyboard);
        }
        FDragPending = false;
      }
    }
    if (!over) PassMoveToBar(Message);
    FLastMouse = pointer;
    return;
  }
  if (IsButtonDown(id)) {
    if (over) {
      over->ScrollBar()->StopInertia();
      FButtonPressed = true;
      const int32_t index = over->ItemAt(over->ScreenToClient(pointer));
      // Only a left press on a draggable item arms a drag; the move branch starts it once the
      // pointer has moved far enough.
      if (id == WsWM_LBUTTONDOWN && index >= 0 && (over->Record(index).Flags & qmfDraggable)) {
        FDragPending = true;
        FDragStart = pointer;
      }
    } else {
      // The press outside ends the menu, then PassClickOn may replay it to the window under the
      // pointer.
      CloseMenu();
      PassClickOn(Message);
    }
    return;
  }
  if (IsChoosingRelease(id)) {
    FDragPending = false;
    const bool doubleClick = id == WsWM_LBUTTONDBLCLK || id == WsWM_RBUTTONDBLCLK;
    if (over) {
      const int32_t index = over->ItemAt(over->ScreenToClient(pointer));
      // Releases over gaps or over qmfNoClick items do nothing; the menu stays open.
      if (index >= 0 && !(over->Record(index).Flags & qmfNoClick)) {
        const bool left = id == WsWM_LBUTTONUP || id == WsWM_LBUTTONDBLCLK;
        // The touch and pen bits reach Activate, which then skips the hover restart.
        const TShiftState kind = PointerKindOfMessage();
        uint32_t flags = left ? afLeft : afRight;
        if (doubleClick) flags |= afDouble;
        if (kind & ssTouch) flags |= afTouch;
        if (kind & ssPen) flags |= afPen;
        Activate(*over, index, flags);
      }
    } else if (FButtonPressed || doubleClick) {
      CloseMenu();
    }
    return;
  }
  // Without poScrollOnMouseWheel, wheel messages are dropped.
  if (id == WsWM_MOUSEWHEEL && HasOption(poScrollOnMouseWheel)) {
    TQuickPopupMenuWindow& top = *FLevels.back();
    // When the top level has a scroll bar, the wheel scrolls the bar instead.
    if (top.ScrollBar()->Visible()) {
      WsDispatchMessage(&Message);
      return;
    }
    // The signed wheel delta is the high word of wParam; a positive delta steps Up.
    const bool forward = static_cast<int16_t>(Message.wParam >> 16) > 0;
    const int32_t next =
        StepHotItem(top.SelectableItems(), top.HotItem(), forward ? TMenuStepKey::Up : TMenuStepKey::Down);
    if (next < 0) return;
    SetHotItem(top, next, true, true);
    // The pointer follows onto the new hot item.
    const TRect r = top.ItemRect(next);
    const int32_t x = pointer.X - top.Left();
    // The pointer's x is kept when it lies more than 4 px inside the item's left edge and more
    // than 5 px inside its right edge; otherwise it goes three quarters across. For example, an
    // item from 10 to 110 with x at 3 gives 10+100*3/4 = 85. Y goes to the item's middle.
    const int32_t inside = x > r.Left + 4 && x < r.Right - 5 ? x : r.Left + r.Width() * 3 / 4;
    WsSetCursorPos(top.Left() + inside, top.Top() + (r.Top + r.Bottom) / 2);
  }
}

void TQuickPopupMenu::PassClickOn(const WsMSG& Message) {
  TWinControl* target = TWinControl::FindControl(Message.hwnd);
  const bool onComponent = target && PopupComponent() && static_cast<TComponent*>(target) == PopupComponent();
  // ::PassClickOn decides from the options and from whether the hit window is the popup component.
  // A message without a window has nowhere to go.
  if (!::PassClickOn(FOptions, onComponent) || !Message.hwnd) return;
  const TShiftState kind = PointerKindOfMessage();
  const auto flags = static_cast<WsWPARAM>(
      PassedClickKeyFlags(static_cast<uint32_t>(Message.wParam), kind & ssTouch, kind & ssPen, false));
  // A move is posted before the press so the target sees the pointer at the press point first.
  // Both are queued rather than sent.
  WsPostMessage(Message.hwnd, WsWM_MOUSEMOVE, flags, Message.lParam);
  WsPostMessage(Message.hwnd, Message.message, flags, Message.lParam);
}

// ---- The hover timer

void TQuickPopupMenu::StartHoverTimer(int32_t Interval, TMenuItem* Item) {
  // Stopping, retargeting and starting again means each call replaces any pending hover with this
  // item.
  FHoverTimer->SetEnabled(false);
  FHoverItem = Item;
  FHoverTimer->SetInterval(Interval);
  FHoverTimer->SetEnabled(true);
}

void TQuickPopupMenu::HoverTimerFired(void*) {
  FHoverTimer->SetEnabled(false);
  // The timer fires once and stops. The first level that still holds FHoverItem acts; if none
  // does, nothing happens.
  for (TQuickPopupMenuWindow* window : FLevels) {
    const int32_t index = window->IndexOfItem(FHoverItem);
    if (index < 0) continue;
    // A sub-menu opens; a leaf closes the levels below its own.
    if (FHoverItem->Count() > 0)
      Activate(*window, index, afKeyboard);
    else
      CloseLevelsBelow(window);
    return;
  }
}

// ---- Choosing

void TQuickPopupMenu::Activate(TQuickPopupMenuWindow& Window, int32_t Index, uint32_t Flags) {
  TMenuItem& item = *Window.Item(Index);
  // Hidden, disabled and separator items are never chosen, whatever the caller passes.
  if (!item.Visible() || !item.Enabled() || SeparatorKindOf(item) != skNone) return;
  if (item.Count() == 0) {
    // ActivateLeaf decides from the item and the flags whether to ignore the choice, keep the menu
    // open, or choose and close.
    const TActivation activation = ActivateLeaf(item, Flags);
    if (activation == TActivation::Ignore) return;
    if (activation == TActivation::StayOpen) {
      // Chosen without closing: it toggles (auto-check) and clicks at once, and glows again.
      item.Click();
      Window.InvalidateRect(Window.ItemRect(Index));
      // The glow restarts only for a left or right click that is not from touch or pen, and only
      // when Animate allows it.
      if ((Flags & (afLeft | afRight)) && !(Flags & (afTouch | afPen))) Window.RestartHover(Index);
      return;
    }
    WsSCREEN screen{};
    WsGetScreen(&screen);
    // The flash needs animation, an active compositor, a registered animation step, no qmfNoAnim
    // flag, and an item that is not being dragged.
    const bool flash = AnimationLevel > 0 && screen.compositor.active && Window.Registered() &&
                       !(Window.Record(Index).Flags & qmfNoAnim) && &item != FDraggedItem;
    // CloseMenu below then sees the level flashing and leaves it to fade on its own.
    if (flash) Window.StartFlash(Index);
    PostMenuCommand(item);
    CloseMenu();
    return;
  }
  // A double-click on a sub-menu item chooses the first visible, enabled, non-separator child
  // marked Default; if there is none, it does nothing.
  if (Flags & afDouble) {
    // A double-click on a sub-menu item chooses its default child.
    for (int index = 0; index < item.Count(); ++index) {
      TMenuItem& child = *item.Items(index);
      if (child.Default() && child.Visible() && child.Enabled() && SeparatorKindOf(child) == skNone) {
        PostMenuCommand(child);
        CloseMenu();
        return;
      }
    }
    return;
  }
  // This item's sub-menu is already open.
  if (Window.SubMenuItem() == Index) return;
  CloseLevelsBelow(&Window);
  Window.StartArrowBounce(Index);
  const TQuickMenuProp& look = Window.Prop();
  // The point comes from the item's unscrolled rect, the scroll offset, the padding and the frame,
  // and is then offset by the level's screen origin.
  const TPoint at = SubMenuPoint(Window.Layout().ItemRects.at(static_cast<size_t>(Index)), Window.ScrollOffset(),
                                 look.PadRight, look.PadTop, look.FrameWidth);
  OpenLevel(&item, {Window.Left() + at.X, Window.Top() + at.Y}, Window.Level() + 1);
  WsMSG pending;
  // Every queued mouse move is removed, so none is handled against the newly opened level.
  while (WsPeekMessage(&pending, nullptr, WsWM_MOUSEMOVE, WsWM_MOUSEMOVE, WsPM_REMOVE)) {
  }
  // FActiveBefore, noted in Run, gets activation back if opening the level took it.
  if (FActiveBefore && WsGetActiveWindow() != FActiveBefore) WsSetActiveWindow(FActiveBefore);
}
