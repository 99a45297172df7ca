#pragma once
// The editor's resource module: one per process, made by the first editor form and freed when
// the framework stops, after every form. It holds the knobs' and selectors' shared context
// menu; at each popup the menu takes the clicked control's parameter entries from the host.

#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Menus.h"

class TSynthResModule : public TDataModule {
 public:
  explicit TSynthResModule(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published methods, named by the form text.
  void SynthResModuleCreate(void* Sender);
  void WheelMenuPopup(void* Sender);

 private:
  TPopupMenu* FWheelMenu = nullptr;
};

// The process's module, made when there is none yet.
TSynthResModule& EnsureSynthResModule();
