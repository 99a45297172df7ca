/*
 * Builds the JSON fragments that the workbench's dump adds for quick popup menus and menu bars,
 * and the trace text for menu commands. MenuStateJson walks each open level window through
 * LevelJson, which nests the look's values from LookJson, then adds this menu's flash windows from
 * the global list via FlashJson. MenuBarStateJson lists the bar's cells and its hot, popup and
 * active state. MenuCommandFact maps a command message back to its menu item by command id.
 * MenuStateJson and MenuBarStateJson return members without braces, for the caller to wrap.
 */
#include "WorkbenchMenus.h"

#include <fmt/format.h>

#include "Workbench.h"
#include "controls/Numb.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/Utf.h"

namespace {

std::string Bool(bool Value) { return Value ? "true" : "false"; }
std::string Box(const TRect& R) { return fmt::format("[{},{},{},{}]", R.Left, R.Top, R.Right, R.Bottom); }
// Colours print as six upper-case hex digits in quotes; 255 gives "0000FF".
std::string Colour(TColor C) { return fmt::format("\"{:06X}\"", C); }

// Puts every value of the look into one object: colours as quoted hex, Flip as a JSON boolean, and
// the rest as fmt prints them.
std::string LookJson(const TQuickMenuProp& P) {
  return fmt::format(
      "{{\"FrameColor\":{},\"Background\":{},\"ItemText\":{},\"HotBackground\":{},\"HotText\":{},"
      "\"DisabledText\":{},\"SeparatorColor\":{},\"HeaderText\":{},\"Alpha\":{},\"AlphaStep\":{},\"Flip\":{},"
      "\"Scale\":{},\"PadLeft\":{},\"PadTop\":{},\"PadRight\":{},\"PadBottom\":{},\"MinWidth\":{},"
      "\"ItemHeight\":{},\"TextPad\":{},\"FrameWidth\":{},\"BarBreakGap\":{},\"GutterWidth\":{},"
      "\"GutterWidthHidden\":{},\"ArrowWidth\":{},\"ArrowWidthHidden\":{},\"IconWidth\":{},\"IconPad\":{},"
      "\"HeaderIndent\":{},\"HeaderHeight\":{},\"SeparatorThickness\":{},\"SeparatorMargin\":{},"
      "\"ShortCutGap\":{}}}",
      Colour(P.FrameColor), Colour(P.Background), Colour(P.ItemText), Colour(P.HotBackground), Colour(P.HotText),
      Colour(P.DisabledText), Colour(P.SeparatorColor), Colour(P.HeaderText), P.Alpha, P.AlphaStep, Bool(P.Flip),
      P.Scale, P.PadLeft, P.PadTop, P.PadRight, P.PadBottom, P.MinWidth, P.ItemHeight, P.TextPad, P.FrameWidth,
      P.BarBreakGap, P.GutterWidth, P.GutterWidthHidden, P.ArrowWidth, P.ArrowWidthHidden, P.IconWidth, P.IconPad,
      P.HeaderIndent, P.HeaderHeight, P.SeparatorThickness, P.SeparatorMargin, P.ShortCutGap);
}

std::string LevelJson(const TQuickPopupMenuWindow& Window) {
  const TLevelLayout& layout = Window.Layout();
  std::string columns, items;
  for (const TMenuColumn& column : layout.Columns)
    AddItem(columns, fmt::format("[{},{},{}]", column.First, column.Width, column.Gap));
  for (int32_t index = 0; index < Window.ItemCount(); ++index)
    AddItem(items, Box(Window.ItemRect(index)));
  const TNumBar& bar = *Window.ScrollBar();
  return fmt::format(
      "{{\"window\":\"{}\",\"root\":\"{}\",\"bounds\":{},\"alpha\":{:.1f},\"targetAlpha\":{},\"hot\":{},"
      "\"subMenu\":{},\"scroll\":{},\"scrollBar\":{},\"scrollRange\":{},\"columns\":[{}],\"items\":[{}],"
      "\"OpenAnim\":{:.4f},\"look\":{}}}",
      Utf16ToUtf8(Window.Name()), Utf16ToUtf8(Window.RootItem()->Name()),
      Box({Window.Left(), Window.Top(), Window.Left() + Window.Width(), Window.Top() + Window.Height()}),
      Window.CurrentAlpha(), Window.TargetAlpha(), Window.HotItem(), Window.SubMenuItem(), Window.ScrollOffset(),
      Bool(bar.Visible()), layout.ScrollRange, columns, items, Window.OpenAnim(), LookJson(Window.Prop()));
}

}  // namespace

std::string FlashJson(TQuickPopupMenuWindow& Window) {
  // 255 is reported if the layered query leaves the value untouched.
  uint8_t alpha = 255;
  WsGetLayeredWindowAttributes(Window.Handle(), &alpha);
  return fmt::format("{{\"window\":\"{}\",\"bounds\":{},\"ticks\":{},\"alpha\":{}}}", Utf16ToUtf8(Window.Name()),
                     Box(Window.BoundsRect()), Window.FlashTicks(), alpha);
}

std::string MenuStateJson(const TQuickPopupMenu& Menu) {
  std::string levels, flashes;
  for (int32_t level = 0; level < Menu.LevelCount(); ++level)
    AddItem(levels, LevelJson(*Menu.LevelWindow(level)));
  // Flashes are found in the global list rather than among the menu's levels, since a chosen
  // item's flash is detached from its menu.
  for (TQuickPopupMenuWindow* flash : FlashWindows())
    if (flash->FlashedFor() == &Menu) AddItem(flashes, FlashJson(*flash));
  return "\"Open\":" + Bool(Menu.Active()) + ",\"levels\":[" + levels + "],\"flashes\":[" + flashes + "]";
}

std::string MenuBarStateJson(const TNewMenu& Bar) {
  std::string cells;
  for (const TNewMenuCell& cell : Bar.Cells())
    AddItem(cells, fmt::format("{{\"item\":{},\"text\":{},\"width\":{},\"left\":{},\"right\":{}}}",
                               Quoted(Utf16ToUtf8(cell.Item->Name())), Quoted(Utf16ToUtf8(cell.Text)),
                               cell.NaturalWidth, cell.Edges.Left, cell.Edges.Right));
  // ActiveBar compares by address against the application's single active menu bar.
  return fmt::format("\"cells\":[{}],\"hot\":{},\"InPopup\":{},\"ActiveBar\":{}", cells, Bar.HotCell(),
                     Bool(Bar.InPopup()), Bool(ActiveMenuBar() == &Bar));
}

std::string MenuCommandFact(const WsMSG& Message) {
  if (Message.message != WsWM_COMMAND) return "";
  // The command id is the low 16 bits of wParam, so a wParam of 0x00010005 looks up item 5. Other
  // messages and unknown ids give an empty string.
  const TMenuItem* item = TMenuItem::FindByCommand(static_cast<uint16_t>(Message.wParam & 0xFFFF));
  return item ? "command " + Utf16ToUtf8(item->Name()) : "";
}
