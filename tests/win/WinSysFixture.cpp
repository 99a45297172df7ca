/*
 * Runs window-system tests on the headless backend through one recording window procedure. SetUp
 * makes the fixture the static Current and registers two classes that share RecorderProc, one with
 * double-click style. RecorderProc appends each message to Current's Log, and can answer hit tests
 * and background erasing from the fixture's maps or take capture on a left press, before falling
 * through to the default procedure. Create keeps every window it makes, so TearDown can destroy
 * the survivors, pump, drop capture, unregister both classes and clear Current; a class left
 * registered would make the next SetUp's registration fail.
 */
#include "tests/win/WinSysFixture.h"

#include <algorithm>

#include "tests/win/WindowOptions.h"

// Null outside a test, so RecorderProc then only forwards to the default procedure.
TWinSysFixture* TWinSysFixture::Current = nullptr;

WsLRESULT TWinSysFixture::RecorderProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  TWinSysFixture* test = Current;
  if (test) test->Log.push_back(TLogged{hwnd, message, wParam, lParam});
  if (test && message == WsWM_NCHITTEST && test->HitAnswers.count(hwnd)) return test->HitAnswers[hwnd];
  if (test && message == WsWM_ERASEBKGND && test->EraseAnswers.count(hwnd)) return test->EraseAnswers[hwnd];
  // Takes capture before default handling, then handles the press normally.
  if (test && message == WsWM_LBUTTONDOWN && test->CaptureOnPress == hwnd) WsSetCapture(hwnd);
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

void TWinSysFixture::SetUp() {
  ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
  Current = this;
  WsWNDCLASS windowClass{0, RecorderProc, nullptr, RecorderClass, nullptr};
  ASSERT_TRUE(WsRegisterClass(&windowClass));
  // The same struct is reused, so the second class differs only in name and double-click style.
  windowClass.className = DoubleClickClass;
  windowClass.style = WsCS_DBLCLKS;
  ASSERT_TRUE(WsRegisterClass(&windowClass));
  WinSysHeadlessRecordClear();
}

void TWinSysFixture::TearDown() {
  // Children and owned windows die with their parent, so a handle may already be gone.
  for (WsHWND hwnd : Created)
    if (WsIsWindow(hwnd)) WsDestroyWindow(hwnd);
  Pump();
  WsReleaseCapture();
  // Both classes were registered with no instance, which ties them to the module holding
  // RecorderProc.
  WsHINSTANCE instance = WsGetModuleInstance(reinterpret_cast<const void*>(&RecorderProc));
  EXPECT_TRUE(WsUnregisterClass(RecorderClass, instance));
  EXPECT_TRUE(WsUnregisterClass(DoubleClickClass, instance));
  WinSysHeadlessSetModifiers(0);
  Current = nullptr;
}

WsHWND TWinSysFixture::Create(WsWindowKind kind, WsRECT rect, WsHWND parent, uint32_t style, uint32_t exStyle,
                              const char* className) {
  const WsCREATEWINDOW options = WindowOptions(className, kind, rect, parent, style, exStyle);
  const WsHWND hwnd = WsCreateWindow(&options);
  EXPECT_NE(hwnd, nullptr);
  // Kept even when creation failed; TearDown skips it through WsIsWindow.
  Created.push_back(hwnd);
  return hwnd;
}

void TWinSysFixture::Pump() {
  // Runs until nothing is due, including work that dispatching itself schedules.
  while (WinSysProcessDue(nullptr)) {
  }
}

std::vector<TLogged> TWinSysFixture::Logged(std::initializer_list<uint32_t> messages) const {
  std::vector<TLogged> out;
  for (const TLogged& entry : Log)
    if (std::find(messages.begin(), messages.end(), entry.Message) != messages.end()) out.push_back(entry);
  return out;
}

std::vector<uint32_t> TWinSysFixture::LoggedNumbers(WsHWND hwnd, std::initializer_list<uint32_t> messages) const {
  std::vector<uint32_t> out;
  for (const TLogged& entry : Logged(messages))
    if (entry.Window == hwnd) out.push_back(entry.Message);
  return out;
}
