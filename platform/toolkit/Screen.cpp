/*
 * Keeps the single TScreen, which maps cursor slots to window-system cursors, holds an overriding
 * cursor and the list of forms, and asks the window system about density and monitors. The
 * constructor loads the standard shapes. Cursors falls back to the crDefault slot, which
 * ApplyCursor and ShowCursorOf reach when no control chooses a shape. The monitor queries ask the
 * window system anew on each call and store nothing.
 */
#include "platform/toolkit/Screen.h"

#include <algorithm>

#include "platform/toolkit/WinControl.h"

TScreen::TScreen() {
  const std::pair<TCursor, int32_t> standard[] = {
      {crDefault, WsIDC_ARROW},    {crArrow, WsIDC_ARROW},         {crCross, WsIDC_CROSS},
      {crIBeam, WsIDC_IBEAM},      {crSizeNESW, WsIDC_SIZENESW},   {crSizeNS, WsIDC_SIZENS},
      {crSizeNWSE, WsIDC_SIZENWSE}, {crSizeWE, WsIDC_SIZEWE},      {crUpArrow, WsIDC_UPARROW},
      {crHourGlass, WsIDC_WAIT},   {crNo, WsIDC_NO},               {crAppStart, WsIDC_APPSTARTING},
      {crHelp, WsIDC_HELP},        {crHandPoint, WsIDC_HAND},      {crSizeAll, WsIDC_SIZEALL}};
  // crDefault is filled as well, so the fallback lookup in Cursors finds an entry.
  for (auto [slot, role] : standard) FCursors[slot] = WsLoadCursor(role);
}

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

WsHCURSOR TScreen::Cursors(TCursor Index) const {
  auto found = FCursors.find(Index);
  // A missing slot, or one holding a null handle, falls back to the crDefault slot.
  if (found != FCursors.end() && found->second) return found->second;
  return FCursors.at(crDefault);
}

void TScreen::SetCursors(TCursor Index, WsHCURSOR Handle) { FCursors[Index] = Handle; }

void TScreen::SetCursor(TCursor Value) {
  if (Value == FCursor) return;
  FCursor = Value;
  // Going back to crDefault sets no cursor here; the next ApplyCursor lets the controls choose.
  if (Value != crDefault) WsSetCursor(Cursors(Value));
}

void TScreen::AddForm(TForm* Form) {
  // A form already listed is not added again.
  if (std::find(FForms.begin(), FForms.end(), Form) == FForms.end()) FForms.push_back(Form);
}

TWinControl* TScreen::ActiveControl() const { return TWinControl::FindControl(WsGetFocus()); }

void TScreen::RemoveForm(TForm* Form) {
  FForms.erase(std::remove(FForms.begin(), FForms.end(), Form), FForms.end());
}

int32_t TScreen::PixelsPerInch() const {
  WsSCREEN screen{};
  // Answers 96 when the window system cannot answer.
  return WsGetScreen(&screen) ? screen.ppi : 96;
}

int TScreen::MonitorCount() const {
  WsSCREEN screen{};
  return WsGetScreen(&screen) ? static_cast<int>(screen.monitorCount) : 0;
}

TRect TScreen::WorkAreaAt(TPoint Point, const TRect& Otherwise) const {
  WsSCREEN screen{};
  if (!WsGetScreen(&screen) || screen.monitorCount == 0) return Otherwise;
  WsRECT area = screen.monitors[0].workArea;
  for (uint32_t i = 0; i < screen.monitorCount; ++i) {
    const WsRECT& r = screen.monitors[i].bounds;
    // Right and bottom are exclusive, and if bounds overlap the last matching monitor wins; with
    // monitors at 0..1920 and 1920..3840, X=1920 picks the second.
    if (Point.X >= r.left && Point.X < r.right && Point.Y >= r.top && Point.Y < r.bottom)
      area = screen.monitors[i].workArea;
  }
  return {area.left, area.top, area.right, area.bottom};
}

WsMONITOR TScreen::Monitors(int Index) const {
  WsSCREEN screen{};
  if (!WsGetScreen(&screen) || Index < 0 || static_cast<uint32_t>(Index) >= screen.monitorCount)
    return {};
  return screen.monitors[Index];
}

bool TScreen::ApplyCursor(TWinControl& Window) const {
  if (FCursor != crDefault) {
    WsSetCursor(Cursors(FCursor));
    return true;
  }
  WsPOINT point{};
  WsGetCursorPos(&point);
  TPoint client = Window.ScreenToClient({point.x, point.y});
  // Disabled controls are included, so they still show their own cursor.
  const TControl* control = Window.ControlAtPos(client, true);
  ShowCursorOf(control ? control : &Window);
  return true;
}

void TScreen::ShowCursorOf(const TControl* Control) const {
  while (Control && Control->Cursor() == crDefault) Control = Control->Parent();
  // When no control up the chain has its own slot, the crDefault slot is used.
  WsSetCursor(Cursors(Control ? Control->Cursor() : crDefault));
}
