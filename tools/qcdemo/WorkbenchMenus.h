#pragma once
// What the workbench's dump reports of a quick popup menu besides its properties, and the trace
// line of a menu command when the queue reaches it.

#include <string>

class TNewMenu;
class TQuickPopupMenu;
class TQuickPopupMenuWindow;
struct WsMSG;

// The state's JSON members (no braces): whether the menu is open and, per open level, its
// window, root item, bounds, alphas, hot item, open sub-menu, scrolling, columns, item
// rectangles, opening animation and the look's values; and the flashes of items chosen in it
// that still fade.
std::string MenuStateJson(const TQuickPopupMenu& Menu);
// A chosen item's flash, detached from its menu: its window, bounds, tick count and alpha.
std::string FlashJson(TQuickPopupMenuWindow& Window);
// The menu bar's JSON members: per cell the item, text, natural width and edges; the hot cell,
// whether a sub-menu of the bar is open and whether the bar is the active one.
std::string MenuBarStateJson(const TNewMenu& Bar);
// "command NAME" for a WM_COMMAND of a menu item, else empty.
std::string MenuCommandFact(const WsMSG& Message);
