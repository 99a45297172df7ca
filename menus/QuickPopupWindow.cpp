// A menu level's window: its layout, hot item, scroll bar, alpha and animation step.

#include "menus/QuickPopupWindow.h"

#include <algorithm>
#include <cmath>

#include "controls/Numb.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickPaintList.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "menus/MenuAlpha.h"
#include "menus/MenuDecisions.h"
#include "platform/toolkit/Application.h"

// The look is copied, so changes to Flip, MinWidth or the scheme stay with this level. OpenLevel
// hands a sub-menu its parent's look.
TQuickPopupMenuWindow::TQuickPopupMenuWindow(TQuickPopupMenu* Menu, TMenuItem* Root, int32_t Level,
                                             const TQuickMenuProp& Look)
    : TBaseGlassForm(nullptr), FMenu(Menu), FRoot(Root), FLevel(Level) {
  FProp.CopyFrom(Look);
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  // The window's title: tools find the levels by it.
  SetName(u"TQuickPopupMenuWindow");
  SetColor(FProp.Background);
  // The scroll bar is horizontal and starts hidden; LayOut shows and sizes it only when the
  // columns don't fit.
  FScrollBar = new TNumBar(this);
  FScrollBar->SetName(u"ScrollBar");
  FScrollBar->SetVisible(false);
  FScrollBar->SetLineSize(50);
  FScrollBar->SetPageSize(100);
  FScrollBar->SetSmoothingTime(350);
  FScrollBar->SetInertiaTime(1500);
  FScrollBar->SetOptions(nbInteger | nbElastic | nbAutoElastic | nbSlideKnob | nbUpdateOnChange | nbPaint_Arrows |
                         nbPaint_Handle);
  FScrollBar->SetStyle(ssSimpleOpaque);
  FScrollBar->SetBtnStyle(FS_VectorTransparent);
  FScrollBar->QuickFont().SetName("P_Normal");
  // Changes from the bar move FScrollOffset through ScrollBarChanged.
  FScrollBar->OnChange = MakeEvent<&TQuickPopupMenuWindow::ScrollBarChanged>(this);
  FScrollBar->OnSetKnobWidth = MakeEvent<&TQuickPopupMenuWindow::SetKnobWidth>(this);
  FScrollBar->SetParent(this);
  // AnimStep runs the open animation down from this start value.
  FOpenAnim = InitialOpenAnim(AnimationLevel);
}

namespace {

// A flash window may outlive the list at exit (the module's statics go first): once the list is
// gone, windows leave it alone. Not on the heap, so an unloaded module leaves nothing behind.
struct TFlashList {
  std::vector<TQuickPopupMenuWindow*> Windows;
  // The list's destructor sets this flag, so calls made during static destruction get null instead
  // of a destroyed vector.
  static inline bool Gone = false;
  ~TFlashList() { Gone = true; }
};

std::vector<TQuickPopupMenuWindow*>* Flashes() {
  static TFlashList list;
  return TFlashList::Gone ? nullptr : &list.Windows;
}

}  // namespace

// Returns a copy, so callers may change the list while walking it; the copy is empty once the list
// is gone.
std::vector<TQuickPopupMenuWindow*> FlashWindows() {
  const auto* flashes = Flashes();
  return flashes ? *flashes : std::vector<TQuickPopupMenuWindow*>{};
}

TQuickPopupMenuWindow::~TQuickPopupMenuWindow() {
  UnregisterAnimObject(this);
  // The list is touched only while it still exists.
  if (auto* flashes = Flashes()) std::erase(*flashes, this);
}

void TQuickPopupMenuWindow::CreateParams(WsCREATEWINDOW& Params) {
  TBaseGlassForm::CreateParams(Params);
  Params.kind = WsKindPopup;
  Params.parent = nullptr;
  // The layered style is what lets ApplyAlpha and the flash set the window's alpha.
  Params.exStyle |= WsWS_EX_TOPMOST | WsWS_EX_LAYERED;
}

// The menu's loop moves and sizes nothing by the mouse.
int32_t TQuickPopupMenuWindow::HitZone(int32_t, int32_t) const { return vzNone; }

void TQuickPopupMenuWindow::WndProc(TMessage& Message) {
  // Keys sent past the menu's loop (a host's menu navigation) take the same way as queued ones.
  if ((Message.Msg == WsWM_KEYDOWN || Message.Msg == WsWM_SYSKEYDOWN) && FMenu && FMenu->HandleLevelKey(Message)) {
    Message.Result = 0;
    return;
  }
  // The program went to the background: the menu closes.
  if (Message.Msg == WsWM_ACTIVATEAPP && Message.WParam == 0 && FMenu) FMenu->CloseMenu();
  TBaseGlassForm::WndProc(Message);
}

// ---- Items and layout

bool TQuickPopupMenuWindow::RefreshSelectable(int32_t Index) {
  // at() throws for an index outside the records.
  TLevelItemRecord& record = FRecords.at(static_cast<size_t>(Index));
  const TMenuItem& item = *Item(Index);
  // qmfHideIfChild items are unselectable on sub-menu levels only; on level 0 they can still be
  // chosen.
  const bool hiddenChild = FLevel > 0 && (record.Flags & qmfHideIfChild);
  record.Selectable = item.Visible() && !hiddenChild && item.Enabled() && record.SeparatorKind == skNone;
  return record.Selectable;
}

// This is a linear search by pointer among the root's children; it returns -1 when the item is not
// among them.
int32_t TQuickPopupMenuWindow::IndexOfItem(const TMenuItem* Item) const {
  for (int32_t index = 0; index < ItemCount(); ++index)
    if (FRoot->Items(index) == Item) return index;
  return -1;
}

// One flag per record, in item order, in the form StepHotItem and ColumnNeighbour take.
std::vector<bool> TQuickPopupMenuWindow::SelectableItems() const {
  std::vector<bool> selectable;
  for (const TLevelItemRecord& record : FRecords) selectable.push_back(record.Selectable);
  return selectable;
}

TRect TQuickPopupMenuWindow::ItemRect(int32_t Index) const {
  // Layout rects are unscrolled, so the offset shifts them left. For example, an item at 400..520
  // with offset 300 shows at 100..220.
  TRect r = FLayout.ItemRects.at(static_cast<size_t>(Index));
  r.Left -= FScrollOffset;
  r.Right -= FScrollOffset;
  return r;
}

TRect TQuickPopupMenuWindow::ItemsArea() const {
  const int32_t f = FProp.FrameWidth;
  TRect r{f, f, Width() - f, Height() - f};
  // For example, with frame 2, height 200 and a 14 px bar, the bottom becomes 198-13 = 185.
  if (FScrollBar->Visible()) r.Bottom -= FLayout.ScrollBarHeight - 1;
  return r;
}

bool TQuickPopupMenuWindow::OverScrollBar(TPoint Point) const {
  return FScrollBar->Visible() && PtInRect(FScrollBar->BoundsRect(), Point);
}

int32_t TQuickPopupMenuWindow::ItemAt(TPoint Point) const {
  // Points on the scroll bar or the frame hit no item. Empty rects are skipped, and the first
  // match wins.
  if (OverScrollBar(Point) || !PtInRect(ItemsArea(), Point)) return -1;
  for (int32_t index = 0; index < ItemCount(); ++index) {
    const TRect r = ItemRect(index);
    if (!r.IsEmpty() && PtInRect(r, Point)) return index;
  }
  return -1;
}

int32_t TQuickPopupMenuWindow::LayOut(const TLevelOpening& Opening) {
  // Records, motions and layout are all rebuilt from the root's current children. The return value
  // is CollectLevelItems' initial hot item, which may be negative.
  TLevelItems items = CollectLevelItems(*FRoot, FLevel, FMenu->Options(), FProp, &MeasureMenuText, nullptr);
  FShown = items.Shown;
  FRecords = std::move(items.Records);
  // Each record gets one motion, and all of them start reset.
  FMotions.assign(FRecords.size(), TMenuItemMotion{});
  TLevelPlacement placement;
  placement.WorkArea = Opening.WorkArea;
  placement.BarHeight = Opening.BarHeight;
  placement.BarOpensUpward = Opening.BarOpensUpward;
  placement.Point = Opening.Point;
  placement.TopLevel = FLevel == 0;
  placement.Align = Opening.Align;
  placement.Alignment = Opening.Alignment;
  FLayout = LayOutLevel(items.Items, FProp, FShown, FMenu->HasOption(poSingleColumn), placement);
  const TRect& b = FLayout.Bounds;
  SetBounds(b.Left, b.Top, b.Width(), b.Height());
  FScrollBar->SetVisible(FLayout.ScrollBarVisible);
  // A finger drags the columns sideways when some are out of view; the form's own gestures
  // (moving it, closing it) have no place on a menu.
  const bool panning = FLayout.ScrollBarVisible;
  Touch().InteractiveGestures = panning ? uint32_t{igPan} : 0;
  Touch().InteractiveGestureOptions = panning ? uint32_t{igoPanSingleFingerHorizontal} : 0;
  if (FLayout.ScrollBarVisible) {
    const int32_t f = FProp.FrameWidth;
    // The bar spans the width inside the frame along the bottom edge; its range is the layout's
    // scroll range.
    FScrollBar->SetBounds(f, Height() - f - FLayout.ScrollBarHeight, Width() - 2 * f, FLayout.ScrollBarHeight);
    FScrollBar->SetRange(0, FLayout.ScrollRange, 0);
    FScrollBar->SetLineSize(50);
    FScrollBar->SetPageSize(200);
  }
  return items.HotItem;
}

bool TQuickPopupMenuWindow::SetHot(int32_t Index, bool Scroll) {
  // Returns false when Index is already hot, so SetHotItem fires no events. Otherwise the old item
  // animates out and repaints.
  if (Index == FHotItem) return false;
  if (FHotItem >= 0) {
    Animate(FHotItem);
    InvalidateRect(ItemRect(FHotItem));
  }
  FHotItem = Index;
  if (Index < 0) return true;
  InvalidateRect(ItemRect(Index));
  if (Scroll && FScrollBar->Visible()) {
    const TRect& r = FLayout.ItemRects.at(static_cast<size_t>(Index));
    // The new position is applied at once by calling ScrollBarChanged directly.
    const int32_t position =
        ScrollToShow(r.Left, r.Right, FScrollOffset, ClientWidth(), FProp.PadLeft, FProp.FrameWidth);
    if (position != FScrollOffset) {
      FScrollBar->SetPosition(position);
      ScrollBarChanged(FScrollBar);
    }
  }
  Animate(Index);
  return true;
}

void TQuickPopupMenuWindow::SetSubMenuItem(int32_t Index) {
  // Both the old and the new marked items repaint. -1 clears the mark, as CloseMenu does on the
  // deepest remaining level.
  if (FSubMenuItem == Index) return;
  if (FSubMenuItem >= 0) InvalidateRect(ItemRect(FSubMenuItem));
  FSubMenuItem = Index;
  if (Index >= 0) InvalidateRect(ItemRect(Index));
}

void TQuickPopupMenuWindow::ScrollBarChanged(void*) {
  const int32_t position = FScrollBar->IntPosition();
  if (position == FScrollOffset) return;
  // Open sub-menus close because each was placed using the old scroll offset.
  if (FMenu) FMenu->CloseLevelsBelow(this);
  // For example, going from offset 300 to 250 gives dx 50, which moves the contents right.
  const int32_t dx = FScrollOffset - position;
  FScrollOffset = position;
  // The items slide with the offset: only the strip they uncover is painted again.
  ScrollWindowArea(*this, dx, 0, ItemsArea(), saKeepUpdate);
}

void TQuickPopupMenuWindow::DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) {
  if (EventInfo.GestureID != igiPan) return;
  Handled = true;
  const int32_t x = EventInfo.Location.X;
  if (EventInfo.Flags & gfBegin) {
    // Later moves set position to anchor minus finger x. For example, position 100 with the finger
    // at 40 gives anchor 140; the finger at 10 then gives 130, so the columns move left with the
    // finger.
    FPanAnchor = FScrollBar->Position() + x;
    return;
  }
  // The columns follow the finger; lifted, the bar's inertia lets them glide on.
  const int32_t release = (EventInfo.Flags & gfEnd) ? smRelease : 0;
  FScrollBar->MoveTo(FPanAnchor - x, true, smSmooth | smSample | release);
}

// The knob shows how far the columns reach only roughly: a quarter of the track, never longer
// than 128 pixels.
void TQuickPopupMenuWindow::SetKnobWidth(void*, int32_t& Width) {
  // For example, a 300 px track gives 300/4+2 = 77, and a 600 px track gives 152, which is cut to
  // 128.
  Width = std::min(128, FScrollBar->TrackLength() / 4 + 2);
}

// ---- Animation

bool TQuickPopupMenuWindow::Animate(int32_t Index) {
  // At AnimationLevel 1 or below no item animates; the result tells callers whether they may touch
  // the motion state.
  if (AnimationLevel <= 1) return false;
  // Each index appears at most once in FAnimating.
  if (std::find(FAnimating.begin(), FAnimating.end(), Index) == FAnimating.end()) FAnimating.push_back(Index);
  return true;
}

bool TQuickPopupMenuWindow::RestartHover(int32_t Index) {
  if (!Animate(Index)) return false;
  FMotions.at(static_cast<size_t>(Index)).HoverLevel = 0;
  return true;
}

bool TQuickPopupMenuWindow::StartArrowBounce(int32_t Index) {
  if (!Animate(Index)) return false;
  FMotions.at(static_cast<size_t>(Index)).ArrowBounce = 1;
  return true;
}

// AnimStep is registered at most once. Activate also requires this before it flashes a choice.
bool TQuickPopupMenuWindow::Register() {
  if (!FRegistered) FRegistered = RegisterAnim(MakeEvent<&TQuickPopupMenuWindow::AnimStep>(this), false);
  return FRegistered;
}

void TQuickPopupMenuWindow::SetLevelAlpha(int32_t Alpha, int32_t Mode) {
  if (Alpha == FTargetAlpha && FCurrentAlpha == Alpha) return;
  const bool rising = Alpha > FCurrentAlpha;
  FTargetAlpha = Alpha;
  // In mode 2 on a registered level, only the target and the fade factor are set, and AnimStep
  // glides FCurrentAlpha there; otherwise the alpha jumps at once.
  if (Mode == 2 && FRegistered) {
    FAlphaFactor = AlphaFadeFactor(AnimInterval, rising);
    return;
  }
  FCurrentAlpha = Alpha;
  ApplyAlpha();
}

void TQuickPopupMenuWindow::ApplyAlpha() {
  if (HandleAllocated()) WsSetLayeredWindowAttributes(Handle(), static_cast<uint8_t>(std::lround(FCurrentAlpha)));
}

void TQuickPopupMenuWindow::AnimStep() {
  ISharedAnimTimer* timer = AnimTimer();
  // Ticks is at least 1, so a late call catches up in one larger step.
  const int32_t ticks = timer ? std::max(1, timer->ElapsedTicks()) : 1;
  // A flashing level only fades; item motions, the open animation and the level alpha no longer
  // run.
  if (FFlash) {
    FFlashTicks += ticks;
    const int32_t alpha = FlashAlpha(FFlashTicks, AnimInterval, FFlashAlpha0);
    if (alpha <= 0) {
      UnregisterAnim(MakeEvent<&TQuickPopupMenuWindow::AnimStep>(this));
      FRegistered = false;
      // The flash window is the application's now: it goes once the queue comes back to it.
      Release();
      return;
    }
    if (FlashAlphaApplies(FFlashTicks)) WsSetLayeredWindowAttributes(Handle(), static_cast<uint8_t>(alpha));
    return;
  }
  // Entries are erased in place; at advances only past an entry that stays.
  for (size_t at = 0; at < FAnimating.size();) {
    const int32_t index = FAnimating[at];
    // Indexes at or beyond the current item count are dropped.
    if (index >= ItemCount()) {
      FAnimating.erase(FAnimating.begin() + static_cast<ptrdiff_t>(at));
      continue;
    }
    // StepItemMotion returns whether the item still moves; finished items leave FAnimating.
    const bool hot = index == FHotItem && Item(index)->Enabled();
    const bool moving = StepItemMotion(FMotions[static_cast<size_t>(index)], hot, FProp.Scale, AnimInterval, ticks);
    InvalidateRect(ItemRect(index));
    if (moving)
      ++at;
    else
      FAnimating.erase(FAnimating.begin() + static_cast<ptrdiff_t>(at));
  }
  if (FOpenAnim > 0) {
    FOpenAnim = StepOpenAnim(FOpenAnim, AnimInterval, ticks);
    InvalidateRect(ItemsArea());
  }
  if (FCurrentAlpha != FTargetAlpha) {
    FCurrentAlpha = StepAlpha(FCurrentAlpha, FTargetAlpha, FAlphaFactor, ticks);
    // The value snaps to the target once it rounds to it, so the fade ends exactly.
    if (std::lround(FCurrentAlpha) == FTargetAlpha) FCurrentAlpha = FTargetAlpha;
    ApplyAlpha();
  }
}

std::unique_ptr<TDIB> TQuickPopupMenuWindow::SnapshotItem(int32_t Index) {
  const TRect rect = ItemRect(Index);
  // The bitmap is at least 1x1 and filled with the level background. The origin shift maps the
  // item's rect onto the bitmap's corner while painting, and is undone afterwards.
  auto snapshot = std::make_unique<TDIB>(std::max(1, rect.Width()), std::max(1, rect.Height()));
  snapshot->FillRect(snapshot->BoundsRect(), ColorToPixel(FProp.Background));
  snapshot->MoveOrigin(-rect.Left, -rect.Top, 3);
  PaintItem(*snapshot, Index, rect);
  snapshot->MoveOrigin(rect.Left, rect.Top, 3);
  return snapshot;
}

void TQuickPopupMenuWindow::StartFlash(int32_t Index) {
  const TRect rect = ItemRect(Index);
  // An empty rect gets no flash.
  if (rect.IsEmpty()) return;
  FFlash = SnapshotItem(Index);
  FFlashRect = rect;
  // Item animation stops here; from now on AnimStep only fades.
  FAnimating.clear();
  // The fade starts from the level's current alpha.
  FFlashAlpha0 = std::lround(FCurrentAlpha);
  FFlashTicks = 0;
  // Cut to end at the item, click-through, and shaped as the item.
  SetBounds(Left(), Top(), rect.Right, rect.Bottom);
  WsSetWindowLongPtr(Handle(), WsGWL_EXSTYLE, WsGetWindowLongPtr(Handle(), WsGWL_EXSTYLE) | WsWS_EX_TRANSPARENT);
  WsSetWindowRgn(Handle(), WsCreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom), true);
  FFlashedFor = FMenu;
  // With FMenu cleared, WndProc no longer forwards keys or closes the menu, and the menu's
  // destructor finds the level in the flash list through FlashedFor.
  FMenu = nullptr;
  if (auto* flashes = Flashes()) flashes->push_back(this);
  FScrollBar->SetVisible(false);
  Invalidate();
}
