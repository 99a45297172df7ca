#pragma once
// The effect's editor in an LV2 host (ui:X11UI). The editor is a host of the module of its own:
// it loads Plugins/PeltoPlug_x64.so from the bundle and makes a second instance that never
// renders and serves only as the editor, speaking to the effect through the host's ports.
//
// - Edits in the editor (ParamEdited) become port writes; port events become ParamOp with flags
//   0x11, which moves the control without telling the host again.
// - Some hosts repeat every write as a port event, late. Those echoes (a value written within
//   the last moment) are recognised and ignored, so a knob mid-drag is never pulled back to
//   where it was a moment ago; anything else from the host is followed.
// - instantiate makes a plain child window of the host's window; the first idle() shows the
//   panel in it (port events before that land on a hidden panel, so they jump instead of
//   gliding), asks the host for the panel's size and fixes the window's size hints. idle()
//   then runs everything due in the window system without waiting, and sizes the widget again
//   whenever the panel's size changes (the screen's density became known or changed). When the
//   display is lost, the module's error report says so in the log and idle() answers non-zero
//   from then on: the host closes the editor.
// - Keys pressed over the panel that it does not use come up to our window and go on to the
//   host's as X key events.
// - Hints go to the host's log as notes, the module's errors as errors.
// Everything here runs on the host's UI thread.

#include <lv2/log/logger.h>
#include <lv2/ui/ui.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "platform/win/WinSys.h"
#include "wrappers/lv2/Lv2Ports.h"
#include "wrappers/lv2/Lv2UiEchoes.h"
#include "wrappers/lv2/Lv2UiFeatures.h"

class TLv2Ui {
 public:
  struct TOptions {
    std::string BundleFolder;  // ends in "/"
    LV2UI_Write_Function Write = nullptr;
    LV2UI_Controller Controller = nullptr;
    TLv2UiHostFeatures Features;
  };
  // Raises Exception when the host offers no window or no idle calls, the window system is not
  // on X11, or the module cannot be loaded.
  explicit TLv2Ui(const TOptions& Options);
  // Hides the editor (request 0 with 0) before the instance goes, then the windows.
  ~TLv2Ui();
  TLv2Ui(const TLv2Ui&) = delete;
  TLv2Ui& operator=(const TLv2Ui&) = delete;

  // The X window the host embeds.
  uint32_t WidgetId() const { return WidgetXId; }
  void PortEvent(uint32_t Port, float Value);
  // Runs what is due; false once the display is lost, and from then on.
  bool Idle();

 private:
  struct TSize {
    int32_t Width = 0, Height = 0;
    bool operator==(const TSize&) const = default;
  };
  void ShowPanel();
  // The panel's size as request 5 answers it.
  TSize EditorSize() const;
  // The widget, its size hints and the host follow the panel's size.
  void FitToEditor();
  void Edited(int32_t Index, int32_t Value);

  LV2UI_Write_Function Write;
  LV2UI_Controller Controller;
  TLv2UiHostFeatures Features;
  LV2_Log_Logger Logger{};
  TStandInHost Host;
  TPlugModule Module;
  std::unique_ptr<TPlugInstance> Instance;
  WsHWND HostWindow = nullptr;  // the host's window, wrapped
  WsHWND Widget = nullptr;      // ours, its child
  uint32_t WidgetXId = 0;
  bool Shown = false;
  TSize ShownSize;
  bool DisplayGone = false;
  std::array<TLv2UiEchoes, Lv2ParamCount> Echoes;
};
