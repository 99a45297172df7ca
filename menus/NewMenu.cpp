// The menu bar's cells, its hot cell by pointer and keys, and the sub-menu of a cell run from
// the bar's open message.

#include "menus/NewMenu.h"

#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "graphics/QuickFont.h"
#include "menus/MenuMeasure.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/Menus.h"

namespace {

// Registration runs during static initialization: the comma expression calls AddFrameworkClasses
// and yields true for the constant.
void RegisterMenuBar() { RegisterClass(TNewMenu::StaticClassInfo()); }
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterMenuBar), true);

// The long part of a hint: what follows "|", else all of it.
std::u16string LongHint(const std::u16string& Hint) {
  // "Open|Opens a file" gives "Opens a file"; a hint without "|" is returned whole.
  const size_t bar = Hint.find(u'|');
  return bar == std::u16string::npos ? Hint : Hint.substr(bar + 1);
}

}  // namespace

const TClassInfo& TNewMenu::StaticClassInfo() {
  using C = TNewMenu;
  // A function-local static, so the class info is built once, on the first call. The names are
  // listed in the same order as TNewMenuStyle's values, with CS_Normal as the default; ExtraColor
  // defaults to 0.
  static const TClassInfo info(
      "TNewMenu", &TQuickCustomControl::StaticClassInfo(), [](TComponent* Owner) -> TComponent* { return new C(Owner); },
      {EnumProperty<TNewMenuStyle, C>("Style", &C::Style, &C::SetStyle,
                                      {"CS_Normal", "CS_OwnerDraw", "CS_Sober", "CS_Transparent"}, CS_Normal),
       ReferenceProperty<TPopupMenu, C>("MirrorMenu", &C::MirrorMenu, &C::SetMirrorMenu),
       ValueProperty<TColor, C>("ExtraColor", &C::ExtraColor, &C::SetExtraColor, int64_t{0}),
       EventProperty<C>("OnPopup", &C::OnPopup), EventProperty<C>("OnPaint", &C::OnPaint)});
  return info;
}

TNewMenu::TNewMenu(TComponent* AOwner) : TQuickCustomControl(AOwner) {
  SetQuickFlags(QuickFlags() | qcNoFlicker | qcNoCanvasHandle);
  SetControlStyle(ControlStyle() & ~csDoubleClicks);
}

TNewMenu::~TNewMenu() {
  // The bar stops being the active one and removes its entry from the mirror menu before it goes.
  if (ActiveMenuBar() == this) SetActiveMenuBar(nullptr);
  if (FMirrorMenu) FMirrorMenu->RemoveFreeNotification(this);
}

void TNewMenu::SetStyle(TNewMenuStyle Value) {
  FStyle = Value;
  // Only CS_Transparent makes the control transparent.
  SetTransparent(Value == CS_Transparent);
  Invalidate();
}

void TNewMenu::SetMirrorMenu(TPopupMenu* Value) {
  // The free notification follows the current mirror, so Notification hears when that menu is
  // freed.
  if (FMirrorMenu) FMirrorMenu->RemoveFreeNotification(this);
  FMirrorMenu = Value;
  if (FMirrorMenu) FMirrorMenu->FreeNotification(this);
  RebuildCells();
}

void TNewMenu::SetExtraColor(TColor Value) {
  FExtraColor = Value;
  Invalidate();
}

void TNewMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TQuickCustomControl::Notification(AComponent, Operation);
  // The pointer is cleared before rebuilding, so RebuildCells reads no freed menu.
  if (Operation == TOperation::opRemove && AComponent == FMirrorMenu) {
    FMirrorMenu = nullptr;
    RebuildCells();
  }
}

float TNewMenu::Scale() const {
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  // Without metrics the scale is 1.
  return metrics ? metrics->Scale : 1.0f;
}

bool TNewMenu::IsSeparator(int32_t Cell) const {
  // at() throws for a cell outside FCells.
  return SeparatorKindOf(*FCells.at(static_cast<size_t>(Cell)).Item) != skNone;
}

void TNewMenu::RebuildCells() {
  FCells.clear();
  // Cell indexes change on a rebuild, so the hot cell is dropped.
  FHotCell = -1;
  if (FMirrorMenu) {
    const TMenuItem& root = *FMirrorMenu->Items();
    for (int index = 0; index < root.Count(); ++index) {
      TMenuItem* item = root.Items(index);
      // Only visible top-level items become cells, so a cell's index can differ from its item's
      // index.
      if (item->Visible()) FCells.push_back({item, {}, BarCellText(item->Caption()), 0});
    }
  }
  LayOut();
}

void TNewMenu::LayOut() {
  std::vector<int32_t> widths;
  for (TNewMenuCell& cell : FCells) {
    // A separator cell takes no text width.
    cell.NaturalWidth = SeparatorKindOf(*cell.Item) != skNone ? 0 : MeasureMenuText(QuickFont(), cell.Text, 0);
    widths.push_back(cell.NaturalWidth);
  }
  const std::vector<TBarCellEdges> edges = LayOutBarCells(widths, Width(), Scale());
  // The edges are assigned by index, so they stay in FCells order.
  for (size_t index = 0; index < FCells.size(); ++index) FCells[index].Edges = edges[index];
  Invalidate();
}

void TNewMenu::Resize() {
  LayOut();
  // The cells are laid out for the new width before the base class handles the resize.
  TQuickCustomControl::Resize();
}

void TNewMenu::WndProc(TMessage& Message) {
  // The open message carries the cell in WParam and is not passed to the base class.
  if (Message.Msg == NewMenuOpenMessage) {
    Open(static_cast<int32_t>(Message.WParam));
    return;
  }
  TQuickCustomControl::WndProc(Message);
  // The font change is left to the base class first; afterwards the text widths are measured
  // again.
  if (Message.Msg == CM_FONTCHANGED) LayOut();
}

// ---- The hot cell

void TNewMenu::SetHotCell(int32_t Cell) {
  if (FHotCell == Cell) return;
  FHotCell = Cell;
  Invalidate();
}

// Any open popup is closed, and the open is posted rather than called, so it runs from the message
// queue; Open ignores it while FInPopup is still set.
void TNewMenu::MakeHotAndPost(int32_t Cell) {
  SetHotCell(Cell);
  CloseQuickPopupMenu();
  WsPostMessage(Handle(), NewMenuOpenMessage, static_cast<WsWPARAM>(Cell), 0);
}

int32_t TNewMenu::CellAt(int32_t X) const {
  std::vector<TBarCellEdges> edges;
  for (const TNewMenuCell& cell : FCells) edges.push_back(cell.Edges);
  return BarCellAt(edges, X);
}

void TNewMenu::HotTrack(int32_t X, int32_t Y) {
  if (!PtInRect({0, 0, Width(), Height()}, {X, Y})) return;
  const int32_t cell = CellAt(X);
  // A move to a separator, or within the hot cell, opens nothing.
  if (cell >= 0 && cell != FHotCell && !IsSeparator(cell)) MakeHotAndPost(cell);
}

void TNewMenu::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TQuickCustomControl::MouseDown(Button, Shift, X, Y);
  // The press is replayed as a move, so with the capture held it opens the cell under the pointer.
  MouseMove(Shift, X, Y);
}

void TNewMenu::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  // The open menu hands over the moves across the bar.
  if (FInPopup) {
    HotTrack(X, Y);
    return;
  }
  // The hint is set even without the capture.
  if (PtInRect({0, 0, Width(), Height()}, {X, Y}))
    if (const int32_t cell = CellAt(X); cell >= 0)
      Application().SetHint(LongHint(FCells[static_cast<size_t>(cell)].Item->Hint()));
  // The remaining steps run only while this control holds the mouse capture; OnPopup fires on
  // every such move.
  if (!HandleAllocated() || WsGetCapture() != Handle()) return;
  OnPopup(this);
  HotTrack(X, Y);
  TQuickCustomControl::MouseMove(Shift, X, Y);
}

void TNewMenu::KeyDown(uint16_t& Key, TShiftState Shift) {
  // Left and Right are consumed whenever a cell is hot, even when StepBarCell finds no next cell.
  if ((Key == WsVK_LEFT || Key == WsVK_RIGHT) && FHotCell >= 0) {
    std::vector<bool> separators;
    for (int32_t index = 0; index < static_cast<int32_t>(FCells.size()); ++index)
      separators.push_back(IsSeparator(index));
    const int32_t next = StepBarCell(separators, FHotCell, Key == WsVK_RIGHT);
    if (next >= 0) MakeHotAndPost(next);
    Key = 0;
    return;
  }
  TQuickCustomControl::KeyDown(Key, Shift);
}

// ---- Opening a cell's sub-menu

void TNewMenu::Open(int32_t Cell) {
  // Re-entry is refused while a sub-menu runs, as are out-of-range cells.
  if (FInPopup || Cell < 0 || Cell >= static_cast<int32_t>(FCells.size())) return;
  SetActiveMenuBar(this);
  FInPopup = true;
  SetHotCell(Cell);
  // finish runs on a normal return and, through the catch, before an exception is rethrown, so the
  // bar never stays active or in its popup state.
  const auto finish = [this] {
    FInPopup = false;
    SetActiveMenuBar(nullptr);
    SetHotCell(-1);
  };
  try {
    OpenHotCell();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

void TNewMenu::OpenHotCell() {
  // Only a TQuickPopupMenu mirror can open; any other menu opens nothing.
  auto* menu = dynamic_cast<TQuickPopupMenu*>(FMirrorMenu);
  if (!menu || FHotCell < 0) return;
  const TDispMetrics* metrics = QuickCanvas()->Metrics;
  const int32_t line = metrics ? metrics->LineWidth : 1;
  const bool upward = menu->OpenAlign() == Popup_Top;
  // The menu opens at the cell's left edge: one line below the bar's top when it opens upward,
  // else one line above its bottom, converted to screen coordinates.
  const TPoint at = ClientToScreen(
      {FCells[static_cast<size_t>(FHotCell)].Edges.Left, upward ? line : Height() - line});
  menu->PopupFromBar(*this, *FCells[static_cast<size_t>(FHotCell)].Item, at.X, at.Y);
}
