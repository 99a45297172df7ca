// The forms picture of qcdemo run: the forms page (the vector form active, the child form in
// its panel inactive, the glass form over the panel's stripes) and two more vector forms caught
// mid-glow and mid-sweep, composed as the screen shows them.

#include "FormsPage.h"
#include "QcDemo.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

namespace {

std::unique_ptr<TVectorForm> SideForm(const char16_t* Name, int32_t Top, int32_t Ppi) {
  auto form = std::make_unique<TVectorForm>(nullptr);
  form->SetName(Name);
  form->SetColor(0x5A4A3C);
  form->SetWindowBorder({6, 6, 6, 6});
  form->SetBounds(580, Top, 200, 120);
  AddCaptionLabel(*form, Name);
  ScaleTopLevel(*form, Ppi);
  form->Show();
  return form;
}

}  // namespace

bool WriteFormsPicture(int32_t Ppi, const std::string& Path) {
  TFormsPage page(20, 20, Ppi);
  page.Show();
  auto glowing = SideForm(u"Glowing", 20, Ppi);
  auto sweeping = SideForm(u"Sweeping", 180, Ppi);
  WsSetActiveWindow(page.Vector().Handle());
  AdvanceFrames(70);  // every focus fade settles
  // The sweep halfway along the frame, the glow halfway up.
  sweeping->StartSweep();
  AdvanceFrames(22);
  glowing->BeginDrag(8, {glowing->Left() + glowing->Width(), glowing->Top() + glowing->Height()}, false);
  AdvanceFrames(3);
  const bool written = WinSysHeadlessWritePng(nullptr, Path.c_str());
  glowing->EndDrag();
  return written;
}
