#pragma once
// The editor's resource module: one per process, made by the first editor form and freed when
// the framework stops, after every form. It holds the knobs' and selectors' shared context
// menu: "Reset" and, below it, the clicked control's parameter entries, which the menu takes
// from the host at each popup and hands back to it when one is chosen.

#include "platform/toolkit/Forms.h"

class TControl;
class TQuickPopupMenu;
class TTestPlug;

class TSynthResModule : public TDataModule {
 public:
  explicit TSynthResModule(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Published methods, named by the form text.
  void SynthResModuleCreate(void* Sender);
  void WheelMenuPopup(void* Sender);
  void ResetMenuClick(void* Sender);
  void EditEventsMenuClick(void* Sender);

  TQuickPopupMenu& WheelMenu() const { return *FWheelMenu; }

 private:
  // The control the menu was opened on, and the instance whose editor holds it.
  TControl* PopupControl() const;
  TTestPlug* PopupPlugin() const;

  TQuickPopupMenu* FWheelMenu = nullptr;
};

// The process's module, made when there is none yet.
TSynthResModule& EnsureSynthResModule();
