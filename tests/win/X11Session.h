#pragma once
// Tests against a real X server. They run only when STERVANE_X11_DISPLAY names one (the test
// script starts an Xvfb at depth 24); otherwise each skips, saying so.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win/WinSysHeadless.h"

class TX11Session : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // A top-level (or other kind) of the painting class, shown.
  WsHWND Create(WsWindowKind kind, WsRECT rect, WsHWND parent = nullptr, uint32_t exStyle = 0);
  // Dispatches what is due until the condition holds or two seconds pass.
  bool PumpUntil(const std::function<bool()>& done);
  // Lets the server and our queue settle for a moment.
  void Settle();
  uint32_t Count(WsHWND hwnd, uint32_t message) const;
  // Runs a command against the test display; answers its exit status.
  int Run(const std::string& command) const;
  // Runs a command against the test display; answers what it printed.
  std::string Output(const std::string& command) const;
  // The window's picture as xwd shows it, as 0x00RRGGBB; empty on failure.
  std::vector<uint32_t> Xwd(xcb_window_t window, int32_t& width, int32_t& height) const;
  // The store as the headless read-back gives it, as 0x00RRGGBB.
  std::vector<uint32_t> ReadBack(WsHWND hwnd, int32_t& width, int32_t& height) const;
  // Waits until the server has handled every request of the test's connection.
  void SyncProbe() const;
  // Another program's window (made on the test's connection), mapped, 500 x 400 at (10, 10),
  // listening for the events in the mask.
  xcb_window_t HostWindow(uint32_t eventMask = 0) const;
  // The next event of a type the test's connection receives within two seconds; null if none.
  xcb_generic_event_t* ProbeEvent(uint8_t type) const;
  // Debug lines of the window system that report a failed X request.
  size_t XErrorLines() const;

  struct TLogged {
    WsHWND Window;
    uint32_t Message;
    WsWPARAM WParam;
    WsLPARAM LParam;
    uint32_t Time;  // the message's time (the last taken message's, for a sent one)
  };
  std::vector<TLogged> Log;
  std::vector<std::string> DebugLines;
  xcb_connection_t* Probe = nullptr;  // the test's own connection, to look at the server
  std::vector<WsHWND> Created;

  static constexpr const char* PainterClass = "X11Painter";
  static TX11Session* Current;
  static WsLRESULT PainterProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
};
