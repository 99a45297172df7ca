#pragma once
// The editor in an X11 window of its own, as a host shows it: the window takes the editor's
// size, its title shows the editor's hints (without their display codes), and Escape or closing
// the window ask to end.

#include "apps/stervane/Session.h"
#include "platform/win/WinSys.h"

class TEditorWindow {
 public:
  // Raises Exception when there is no display.
  explicit TEditorWindow(TSession& Session);
  ~TEditorWindow();
  TEditorWindow(const TEditorWindow&) = delete;
  TEditorWindow& operator=(const TEditorWindow&) = delete;

  // Runs everything the window system has due; false when it asks the program to quit.
  bool ProcessDue();
  // True once Escape was pressed or the window closed.
  bool Closed() const;
  // Readable when the window system has something due.
  static int EventFd();

 private:
  TSession& Session;
  WsHWND Window = nullptr;
};
