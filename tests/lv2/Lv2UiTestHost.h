#pragma once
// A small LV2 UI host for the editor's tests: it loads stervane_ui.so from the built bundle the
// way a host does (dlopen, the descriptor, features of its own) into a plain X window of the
// test's own connection, records what the editor writes, asks for and logs, and sends the
// editor's writes back as port events a given number of idle calls later, as a host does.

#include <lv2/log/log.h>
#include <lv2/ui/ui.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/lv2/Lv2TestHost.h"

// The test's own X connection to $STERVANE_X11_DISPLAY.
class TX11Probe {
 public:
  TX11Probe();
  ~TX11Probe();
  bool Connected() const { return Connection != nullptr; }
  xcb_connection_t* X() const { return Connection; }
  const xcb_screen_t* Screen() const { return ScreenData; }
  // A mapped top-level of Width x Height at (Left, Top), as a host's window.
  xcb_window_t MakeWindow(int16_t Left, int16_t Top, uint16_t Width, uint16_t Height);
  std::vector<xcb_window_t> Children(xcb_window_t Window);
  // The window's pixels on the server as 0x00RRGGBB, top row first; empty on failure.
  std::vector<uint32_t> Pixels(xcb_window_t Window, int32_t Width, int32_t Height);
  std::string Property(xcb_window_t Window, xcb_atom_t Property);
  // From now on the key events that reach Window are this connection's, as its program's.
  void ListenForKeys(xcb_window_t Window);
  // The key presses and releases that reached windows listened to since the last call.
  std::vector<xcb_key_press_event_t> TakeKeys();

 private:
  xcb_connection_t* Connection = nullptr;
  const xcb_screen_t* ScreenData = nullptr;
};

// Runs xdotool with its arguments against the test display; true when it succeeded.
bool XDoTool(const std::string& Arguments);

struct TUiWrite {
  uint32_t Port;
  float Value;
};

class TLv2UiUnderTest {
 public:
  // Makes the UI inside Parent (0: offers no ui:parent) and sends the six values as port events
  // before the first idle call, as hosts do. ui:idleInterface is offered unless told otherwise.
  TLv2UiUnderTest(TUridMap& Urids, xcb_window_t Parent, const TParamValues& Initial, bool OfferIdleCalls = true);
  ~TLv2UiUnderTest();
  TLv2UiUnderTest(const TLv2UiUnderTest&) = delete;
  TLv2UiUnderTest& operator=(const TLv2UiUnderTest&) = delete;

  bool Made() const { return Handle != nullptr; }
  xcb_window_t Widget() const { return WidgetId; }
  void PortEvent(uint32_t Port, float Value);
  // One idle call, then the echoes that are due; answers what idle answered (non-zero: the UI
  // asks to be closed).
  int Idle();
  // Idle calls 5 ms apart for about Ms milliseconds.
  void IdleFor(int Ms);

  // Idle calls between a write and its echo; negative: the host never echoes.
  int EchoDelay = -1;
  std::vector<TUiWrite> Writes;
  std::vector<std::pair<int, int>> Resizes;
  std::vector<std::pair<std::string, std::string>> LogEntries;  // type URI, text

 private:
  static void Write(LV2UI_Controller Controller, uint32_t Port, uint32_t Size, uint32_t Format,
                    const void* Buffer);
  static int Resize(LV2UI_Feature_Handle Handle, int Width, int Height);
  static int LogPrintf(LV2_Log_Handle Handle, LV2_URID Type, const char* Format, ...);
  static int LogVPrintf(LV2_Log_Handle Handle, LV2_URID Type, const char* Format, va_list Arguments);

  TUridMap& Urids;
  const LV2UI_Descriptor* Descriptor = nullptr;
  const LV2UI_Idle_Interface* IdleInterface = nullptr;
  LV2UI_Handle Handle = nullptr;
  xcb_window_t WidgetId = 0;
  LV2UI_Resize ResizeFeature{};
  LV2_Log_Log LogFeature{};
  struct TEcho {
    int DueIn;
    TUiWrite Write;
  };
  std::deque<TEcho> Echoes;
};

class TPlugModule;

// The bundle's module, as a host's audio side loads it.
std::unique_ptr<TPlugModule> LoadBundleModule();

// The editor's picture for a fresh instance of Module with Values set before it is shown, as
// 0x00RRGGBB, top row first: request 35's picture, or with ShowIn (an X window) the server's
// pixels of the panel shown there after the window system was pumped for a while.
std::vector<uint32_t> ReferencePicture(const TPlugModule& Module, const TParamValues& Values, int32_t& Width,
                                       int32_t& Height, xcb_window_t ShowIn = 0);
