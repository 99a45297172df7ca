#pragma once
// TScreen: the screen as the control layer sees it. Its cursor table maps cursor slots to the
// window system's cursors (slot 0 is the default; the negative slots are the standard shapes;
// the framework fills its own slots and keeps ownership of what it puts there). An overriding
// Cursor, when set, wins over every control's. It lists the forms, and answers the density and
// the monitors. Screen() answers the one instance.

#include <map>
#include <vector>

#include "platform/toolkit/Control.h"

class TForm;
class TWinControl;

constexpr TCursor crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6, crSizeNS = -7,
                  crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11, crNo = -18,
                  crAppStart = -19, crHelp = -20, crHandPoint = -21, crSizeAll = -22;

class TScreen {
 public:
  TScreen();

  // The cursor of a slot; an empty slot answers the arrow.
  WsHCURSOR Cursors(TCursor Index) const;
  void SetCursors(TCursor Index, WsHCURSOR Handle);
  // crDefault: the controls choose; any other slot overrides them all, at once.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value);

  // The control whose window has the focus, or nullptr.
  TWinControl* ActiveControl() const;

  int FormCount() const { return static_cast<int>(FForms.size()); }
  TForm* Forms(int Index) const { return FForms.at(static_cast<size_t>(Index)); }
  void AddForm(TForm* Form);
  void RemoveForm(TForm* Form);

  int32_t PixelsPerInch() const;
  int MonitorCount() const;
  WsMONITOR Monitors(int Index) const;
  // The work area of the monitor holding Point, else of the first monitor; Otherwise without
  // monitors.
  TRect WorkAreaAt(TPoint Point, const TRect& Otherwise) const;

  // WM_SETCURSOR for Window: the screen's cursor, else that of the control under the pointer,
  // walking up past default slots to the arrow of slot 0. Answers whether a cursor was set.
  bool ApplyCursor(TWinControl& Window) const;
  // The cursor of Control, walking up past default slots to the arrow of slot 0.
  void ShowCursorOf(const TControl* Control) const;

 private:
  std::map<TCursor, WsHCURSOR> FCursors;
  TCursor FCursor = crDefault;
  std::vector<TForm*> FForms;
};

TScreen& Screen();
