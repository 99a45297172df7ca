#pragma once
// For benchmarks of controls: the headless framework, started once, and a shown paint root that
// the controls under test sit on.

#include "framework/QuickControls.h"
#include "framework/QuickFramework.h"
#include "platform/toolkit/Application.h"
#include "platform/win/WinSysHeadless.h"

// Selects the headless window system and starts the framework, once a program.
inline void RunHeadlessFramework() {
  static const bool started = (WinSysSelectBackend(WsBackendHeadless), StartFramework(), true);
  (void)started;
}

// A paint root at (100, 100), shown without activation and pumped; it goes, with the controls on
// it, at the end of the scope.
class TShownRoot {
 public:
  TShownRoot(int32_t Width, int32_t Height, TDispMetrics* Metrics = nullptr) : Form(new TQuickCustomControl(nullptr)) {
    Form->QuickCanvas()->Metrics = Metrics;
    Form->SetBounds(100, 100, Width, Height);
    Form->SetQuickFlags(Form->QuickFlags() | qcPaintRoot);
    WsShowWindow(Form->Handle(), WsSW_SHOWNA);
    Application().ProcessMessages();
  }
  ~TShownRoot() {
    delete Form;
    Application().ProcessMessages();
  }
  TShownRoot(const TShownRoot&) = delete;
  TShownRoot& operator=(const TShownRoot&) = delete;

  TQuickCustomControl* const Form;
};
