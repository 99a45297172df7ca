#pragma once
// TNewMenu: a menu bar drawn by the framework. It shows the visible top-level items of another
// menu (its MirrorMenu) as cells spread over its whole width. Pressing a cell opens that item's
// sub-menu as a quick popup menu below the bar (above it when the menu opens upward); while one
// is open, the pointer over another cell, or Left and Right in the open menu, switch to that
// cell's sub-menu. The open menu runs its loop inside the handling of the bar's open message.
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/QuickControls.h"
#include "menus/NewMenuCells.h"

class TMenuItem;
class TPopupMenu;

enum TNewMenuStyle { CS_Normal, CS_OwnerDraw, CS_Sober, CS_Transparent };

// Posted to the bar's window with a cell index as word parameter: opens that cell's sub-menu.
constexpr uint32_t NewMenuOpenMessage = 1357;

struct TNewMenuCell {
  TMenuItem* Item = nullptr;
  TBarCellEdges Edges;
  std::u16string Text;
  int32_t NaturalWidth = 0;  // 0 for a separator
};

class TNewMenu : public TQuickCustomControl {
 public:
  explicit TNewMenu(TComponent* AOwner);
  ~TNewMenu() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TNewMenuStyle Style() const { return FStyle; }
  void SetStyle(TNewMenuStyle Value);
  TPopupMenu* MirrorMenu() const { return FMirrorMenu; }
  // Takes the menu's visible top-level items as the cells and lays them out.
  void SetMirrorMenu(TPopupMenu* Value);
  TColor ExtraColor() const { return FExtraColor; }
  void SetExtraColor(TColor Value);

  const std::vector<TNewMenuCell>& Cells() const { return FCells; }
  int32_t HotCell() const { return FHotCell; }
  // Whether a sub-menu of this bar is open.
  bool InPopup() const { return FInPopup; }
  // The cells again from the mirror menu's items, measured and laid out.
  void RebuildCells();

  void Paint() override;
  void WndProc(TMessage& Message) override;

  TNotifyEvent OnPopup;  // the bar holds the mouse and it moved, before a cell is made hot
  TNotifyEvent OnPaint;  // after the bar has painted itself

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void LayOut();
  // The cell under X becomes hot unless it is a separator; a new hot cell closes any open menu
  // and has its sub-menu opened by a posted message.
  void HotTrack(int32_t X, int32_t Y);
  void MakeHotAndPost(int32_t Cell);
  // The open message: unless a sub-menu of the bar runs, the bar becomes the active one and the
  // cell's sub-menu runs until it closes; then no cell is hot.
  void Open(int32_t Cell);
  // The hot cell's sub-menu, from its left edge at the bar's bottom (or top) edge.
  void OpenHotCell();
  void SetHotCell(int32_t Cell);
  bool IsSeparator(int32_t Cell) const;
  int32_t CellAt(int32_t X) const;
  float Scale() const;

  TNewMenuStyle FStyle = CS_Normal;
  TPopupMenu* FMirrorMenu = nullptr;
  TColor FExtraColor = 0;
  std::vector<TNewMenuCell> FCells;
  int32_t FHotCell = -1;
  bool FInPopup = false;
};
