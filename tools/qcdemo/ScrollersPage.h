#pragma once
// The scrollers page: horizontal and vertical scrollers in every track style with arrows, page
// cells, a number bar showing its number, a selection scroller whose ends drag and which zooms
// and pans with the right button, an elastic scroller with inertia driving a long strip, and a
// pair linked by LinkedScroller. With Log, every change prints "OnChange NAME POSITION LENGTH"
// and every release "OnRelease NAME POSITION".

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/Numb.h"
#include "controls/QuickScroller.h"
#include "framework/QuickControls.h"

// Puts a scroller of the demo pages on Parent: the face colour, vertical when taller than wide,
// the normal font in near-black, taking the keyboard.
void PlacePageScroller(TQuickScroller& Scroller, TWinControl& Parent, const std::u16string& Name, TRect Bounds,
                       TNumBarOptions Options);

class TScrollersPage {
 public:
  // The page at (Left, Top) on the screen, scaled from 96 PPI to Ppi (Main PPI must already be
  // Ppi); the root has no window yet.
  TScrollersPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log);
  ~TScrollersPage();
  TScrollersPage(const TScrollersPage&) = delete;
  TScrollersPage& operator=(const TScrollersPage&) = delete;

  TQuickCustomControl& Root() const { return *FRoot; }
  const std::vector<TQuickScroller*>& Scrollers() const { return FScrollers; }

 private:
  void Changed(void* Sender);
  void Released(void* Sender);
  void StripMoved(void* Sender);

  std::unique_ptr<TQuickCustomControl> FRoot;
  std::vector<TQuickScroller*> FScrollers;
  TQuickGraphicControl* FStrip = nullptr;
  bool FLog = false;
};
