#pragma once
// The editor in an X11 window of its own, as a host shows it: the window takes the editor's
// size (again whenever the editor grows or shrinks, as when the screen's density becomes known),
// its title shows the editor's hints (without their display codes), and Escape or closing the
// window ask to end; so does the display going away.

#include <string>

#include "apps/stervane/Session.h"
#include "platform/win/WinSys.h"

class TEditorWindow {
 public:
  // Connects to the X display, or raises Exception naming it: called before anything else, so a
  // missing display fails at once.
  static void OpenDisplay();
  // The display's name, as DISPLAY gives it.
  static std::string DisplayName();

  // Raises Exception when there is no display.
  explicit TEditorWindow(TSession& Session);
  ~TEditorWindow();
  TEditorWindow(const TEditorWindow&) = delete;
  TEditorWindow& operator=(const TEditorWindow&) = delete;

  // Runs everything the window system has due; false when it asks the program to quit.
  bool ProcessDue();
  // True once Escape was pressed, the window closed or the display lost.
  bool Closed() const;
  // True when the display went away.
  bool DisplayLost() const;
  // Readable when the window system has something due.
  static int EventFd();

 private:
  // The window takes the editor's size when the two differ.
  void FitToEditor();

  TSession& Session;
  WsHWND Window = nullptr;
};
