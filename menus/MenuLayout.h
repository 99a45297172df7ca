#pragma once
// The arithmetic of laying out one menu level: measured items fall into columns that fit the
// work area's height, the columns get the gutter, arrow and icon widths, and the window is sized
// and placed against the point inside the work area (or the band beside a menu bar). With more
// columns than fit, or with a single column asked for, a horizontal scroll bar reaches the rest.

#include <cstdint>
#include <vector>

#include "menus/MenuMeasure.h"
#include "menus/QuickPopup.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Types.h"

struct TLevelItem {
  bool Visible = true;
  TMenuBreak Break = mbNone;
  TMenuItemSize Size{};  // measured; ignored for an invisible item
};

struct TLevelPlacement {
  TRect WorkArea{};
  int32_t BarHeight = 0;        // the menu bar the level opens from; 0: none
  bool BarOpensUpward = false;
  TPoint Point{};
  bool TopLevel = true;
  TPopupAlign Align = Popup_Normal;   // the top level opens left of or above the point
  TPopupAlignment Alignment = paLeft;
};

struct TMenuColumn {
  int32_t First = 0;  // index of its first item
  int32_t Width = 0;
  int32_t Gap = 0;    // after it
  bool operator==(const TMenuColumn&) const = default;
};

struct TLevelLayout {
  std::vector<TRect> ItemRects;   // window coordinates before scrolling; empty for invisible items
  std::vector<int32_t> ItemColumns;
  std::vector<TMenuColumn> Columns;
  TRect Bounds{};                 // screen
  int32_t ContentWidth = 0;
  int32_t ScrollBarHeight = 0;
  bool ScrollBarVisible = false;
  int32_t ScrollRange = 0;
};

TLevelLayout LayOutLevel(const std::vector<TLevelItem>& Items, const TQuickMenuProp& Look, TMenuColumns Shown,
                         bool SingleColumn, const TLevelPlacement& Placement);
