// What dump reports of the framework's forms: the animation levels, the drag, the glass and the
// modal result.

#include <fmt/format.h>

#include "Workbench.h"
#include "framework/GlassForm.h"

std::string FormStateJson(const TUnpaintedWPForm& Form) {
  std::string out = fmt::format("\"ModalResult\":{}", Form.ModalResult());
  const auto* vector = dynamic_cast<const TVectorForm*>(&Form);
  if (!vector) return out;
  const auto* glass = dynamic_cast<const TBaseGlassForm*>(&Form);
  return out + fmt::format(
                   ",\"ActiveLevel\":{},\"SizingLevel\":{},\"ShowProgress\":{},\"Zone\":{},\"DragState\":{},"
                   "\"GlassState\":{},\"Alpha\":{}",
                   vector->ActiveLevel(), vector->SizingLevel(), vector->ShowProgress(), vector->Zone(),
                   vector->DragState(), vector->GlassState(), glass ? glass->Alpha() : 255);
}
