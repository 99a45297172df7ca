#pragma once
// What the controls ask of the popup menu that is open, though the menus sit above them: whether
// one is open, whether a window is one of its levels, and whether it closes itself on a request
// from outside it. The menus install their answers while a menu runs. User-interface thread only.

#include <cstdint>

class TWinControl;

class TOpenMenuQueries {
 public:
  // Whether Form is one of the open menu's level windows.
  virtual bool IsLevel(const TWinControl& Form) const = 0;
  // A request from outside the menu reached a window: the menu closes when it is one that closes
  // on any click outside. True when it closed.
  virtual bool CloseForOutsideRequest() = 0;

 protected:
  ~TOpenMenuQueries() = default;
};

// The open menu's answers, or null while no menu is open.
TOpenMenuQueries* OpenMenuQueries();
void SetOpenMenuQueries(TOpenMenuQueries* Queries);

// A quick window's answer to the gesture-configuration request (WsGC_ bits turned off): every
// gesture while a menu is open, the window's form is none of its levels and the menu stays open;
// none otherwise: a finger beside an open menu is a press that closes it, not a gesture's start.
uint32_t GesturesOffForOpenMenu(const TWinControl& Window);
