/*
 * Forces nbInteger on and nbCanSelect off whenever TNumBar's options are set.
 */
#include "controls/Numb.h"

TNumBar::TNumBar(TComponent* AOwner) : TQuickScroller(AOwner) { SetOptions(Options()); }

void TNumBar::SetOptions(TNumBarOptions Value) {
  TQuickScroller::SetOptions((Value | nbInteger) & ~nbCanSelect);
}
