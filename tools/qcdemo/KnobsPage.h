#pragma once
// The knobs page: the editor's four knob set-ups, an endless knob, a linked pair, a knob with
// increment zones and the editor's 1 × 2 and 1 × 3 selectors beside an animated 3 × 3 one, on a
// plain paint root. Every OnChange and OnRelease prints "EVENT SENDER VALUE" on its own line.
// The headless session and the live window both show this page.

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/CommonQuickControls.h"

class TKnobsPage {
 public:
  // The page at (Left, Top) on the screen, scaled from 96 PPI to Ppi by the main metrics (Main
  // PPI must already be Ppi); the root has no window yet.
  TKnobsPage(int32_t Left, int32_t Top, int32_t Ppi);
  ~TKnobsPage();
  TKnobsPage(const TKnobsPage&) = delete;
  TKnobsPage& operator=(const TKnobsPage&) = delete;

  TQuickCustomControl& Root() const { return *FRoot; }
  // In order: SepWheel, PhaseWheel, PanWheel, VolWheel, EndlessWheel, LinkedMain, LinkedCross,
  // IncWheel.
  const std::vector<TVectorWheel*>& Knobs() const { return FKnobs; }
  // In order: PosSelect (1 × 2), InvSelect (1 × 3), GridSelect (3 × 3, animated).
  const std::vector<TPaintBoxSelector*>& Selectors() const { return FSelectors; }

 private:
  void Watch(TCustomSelector& Control);
  void Changed(void* Sender);
  void Released(void* Sender);
  // A lamp whose brightness is the cell's level.
  void PaintCell(void* Sender, int32_t Cell, float Level, const TRect& R);

  std::unique_ptr<TQuickCustomControl> FRoot;
  std::vector<TVectorWheel*> FKnobs;
  std::vector<TPaintBoxSelector*> FSelectors;
};
