#pragma once
// A headless window system with a recording window class, for the window-system tests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/win/WinSysHeadless.h"

struct TLogged {
  WsHWND Window;
  uint32_t Message;
  WsWPARAM WParam;
  WsLPARAM LParam;
};

class TWinSysFixture : public ::testing::Test {
 public:
  static constexpr const char* RecorderClass = "Recorder";
  static constexpr const char* DoubleClickClass = "RecorderDbl";

  void SetUp() override;
  void TearDown() override;

  // A window of the recording class (or the double-click one), created visible unless asked not.
  WsHWND Create(WsWindowKind kind, WsRECT rect, WsHWND parent = nullptr, uint32_t style = WsWS_VISIBLE,
                uint32_t exStyle = 0, const char* className = RecorderClass);
  // Dispatches everything due.
  void Pump();
  // The logged messages of the given numbers, in order.
  std::vector<TLogged> Logged(std::initializer_list<uint32_t> messages) const;
  std::vector<uint32_t> LoggedNumbers(WsHWND hwnd, std::initializer_list<uint32_t> messages) const;

  std::vector<TLogged> Log;
  std::map<WsHWND, int32_t> HitAnswers;   // WM_NCHITTEST answers by window
  std::map<WsHWND, uint32_t> EraseAnswers;  // WM_ERASEBKGND answers by window
  WsHWND CaptureOnPress = nullptr;         // takes capture on its left press
  std::vector<WsHWND> Created;

  static TWinSysFixture* Current;
  static WsLRESULT RecorderProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam);
};
