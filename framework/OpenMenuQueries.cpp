/*
 * Keeps the single installed set of open-menu answers and uses it, with a window's outermost form,
 * to decide which gestures a quick window turns off.
 */
#include "framework/OpenMenuQueries.h"

#include "platform/toolkit/Forms.h"

namespace {

TOpenMenuQueries* Installed = nullptr;

// The outermost form among Window and its parents, or null.
const TWinControl* FormOf(const TWinControl& Window) {
  const TWinControl* form = nullptr;
  // The walk never stops early, so the last form seen is the outermost one: a form inside another
  // form yields the outer form.
  for (const TWinControl* control = &Window; control; control = control->Parent())
    if (dynamic_cast<const TForm*>(control)) form = control;
  return form;
}

}  // namespace

TOpenMenuQueries* OpenMenuQueries() { return Installed; }

void SetOpenMenuQueries(TOpenMenuQueries* Queries) { Installed = Queries; }

uint32_t GesturesOffForOpenMenu(const TWinControl& Window) {
  if (!Installed) return 0;
  const TWinControl* form = FormOf(Window);
  if (form && Installed->IsLevel(*form)) return 0;
  return Installed->CloseForOutsideRequest() ? 0 : WsGC_ALLGESTURES;
}
