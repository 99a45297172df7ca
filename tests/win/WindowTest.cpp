// Classes, handles, the window tree, destruction and geometry.
#include "tests/win/WinSysFixture.h"

namespace {

// Uses the recording classes as they are.
class WindowTest : public TWinSysFixture {};

// A procedure other than RecorderProc, so messages sent through it never reach Log.
WsLRESULT OtherProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(WindowTest, ClassesAreKeyedByModuleAndName) {
  int moduleA = 0, moduleB = 0;  // stand-ins for two modules' instances
  WsWNDCLASS first{0, RecorderProc, &moduleA, "TTimerWindow", nullptr};
  WsWNDCLASS second{0, OtherProc, &moduleB, "TTimerWindow", nullptr};
  ASSERT_TRUE(WsRegisterClass(&first));
  ASSERT_TRUE(WsRegisterClass(&second));
  // The same instance and name a second time is refused, while two instances sharing one name both
  // succeed above.
  EXPECT_FALSE(WsRegisterClass(&first));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_CLASS_ALREADY_EXISTS));
  WsWNDCLASS info{};
  ASSERT_TRUE(WsGetClassInfo(&moduleA, "TTimerWindow", &info));
  EXPECT_EQ(info.procedure, RecorderProc);
  ASSERT_TRUE(WsGetClassInfo(&moduleB, "TTimerWindow", &info));
  EXPECT_EQ(info.procedure, OtherProc);

  WsCREATEWINDOW options{};
  options.instance = &moduleA;
  options.className = "TTimerWindow";
  options.kind = WsKindMessage;
  // A message-only window keeps moduleA's class in use.
  const WsHWND window = WsCreateWindow(&options);
  ASSERT_NE(window, nullptr);
  // A class with a live window cannot go, but the same name under moduleB can.
  EXPECT_FALSE(WsUnregisterClass("TTimerWindow", &moduleA));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_CLASS_HAS_WINDOWS));
  EXPECT_TRUE(WsUnregisterClass("TTimerWindow", &moduleB));
  WsDestroyWindow(window);
  EXPECT_TRUE(WsUnregisterClass("TTimerWindow", &moduleA));
  EXPECT_FALSE(WsGetClassInfo(&moduleA, "TTimerWindow", &info));
  // Without an instance, the class belongs to the module holding the procedure.
  WsWNDCLASS implicit{0, OtherProc, nullptr, "Implicit", nullptr};
  ASSERT_TRUE(WsRegisterClass(&implicit));
  EXPECT_TRUE(WsGetClassInfo(WsGetModuleInstance(reinterpret_cast<const void*>(&OtherProc)), "Implicit", &info));
  EXPECT_TRUE(WsUnregisterClass("Implicit", info.instance));
}

TEST_F(WindowTest, DestructionTellsTheParentFirstAndTheChildrenLast) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 100, 100});
  const WsHWND middle = Create(WsKindChild, {0, 0, 50, 50}, top);
  const WsHWND leaf = Create(WsKindChild, {0, 0, 10, 10}, middle);
  WsSetCapture(middle);
  // Clears the creation messages, so only the destruction sequence is compared.
  Log.clear();
  ASSERT_TRUE(WsDestroyWindow(middle));
  // WM_DESTROY runs from parent to child, WM_NCDESTROY from child to parent, and capture loss and
  // the parent's notice come before both.
  const std::vector<std::pair<WsHWND, uint32_t>> expected = {
      {middle, WsWM_CAPTURECHANGED}, {top, WsWM_PARENTNOTIFY}, {middle, WsWM_DESTROY},
      {leaf, WsWM_DESTROY},          {leaf, WsWM_NCDESTROY},   {middle, WsWM_NCDESTROY}};
  std::vector<std::pair<WsHWND, uint32_t>> seen;
  for (const TLogged& entry : Logged({WsWM_CAPTURECHANGED, WsWM_PARENTNOTIFY, WsWM_DESTROY, WsWM_NCDESTROY}))
    seen.emplace_back(entry.Window, entry.Message);
  EXPECT_EQ(seen, expected);
  EXPECT_FALSE(WsIsWindow(leaf));
  EXPECT_EQ(WsGetCapture(), nullptr);
  EXPECT_EQ(WsGetWindow(top, WsGW_CHILD), nullptr);
}

TEST_F(WindowTest, OwnedWindowsGoWithTheirOwner) {
  const WsHWND owner = Create(WsKindTopLevel, {0, 0, 100, 100});
  const WsHWND popup = Create(WsKindPopup, {10, 10, 50, 50}, owner);
  EXPECT_EQ(WsGetOwner(popup), owner);
  // An owned popup has an owner but no parent, yet it is still destroyed with that owner.
  EXPECT_EQ(WsGetParent(popup), nullptr);
  WsDestroyWindow(owner);
  EXPECT_FALSE(WsIsWindow(popup));
}

TEST_F(WindowTest, TreeStackingAndCoordinates) {
  const WsHWND top = Create(WsKindTopLevel, {100, 200, 400, 500});
  const WsHWND a = Create(WsKindChild, {10, 20, 110, 120}, top);
  const WsHWND b = Create(WsKindChild, {30, 40, 60, 70}, a);
  const WsHWND c = Create(WsKindChild, {0, 0, 5, 5}, top);
  EXPECT_EQ(WsGetParent(b), a);
  EXPECT_TRUE(WsIsChild(top, b));
  EXPECT_FALSE(WsIsChild(b, top));
  EXPECT_EQ(WsGetRootWindow(b), top);
  // Newest child on top.
  EXPECT_EQ(WsGetWindow(top, WsGW_CHILD), c);
  // c was created last, so it is first; the older a follows it.
  EXPECT_EQ(WsGetWindow(c, WsGW_HWNDNEXT), a);
  ASSERT_TRUE(WsSetWindowPos(c, WsHWND_BOTTOM, 0, 0, 0, 0, WsSWP_NOMOVE | WsSWP_NOSIZE));
  EXPECT_EQ(WsGetWindow(top, WsGW_CHILD), a);
  EXPECT_EQ(WsGetWindow(a, WsGW_HWNDNEXT), c);
  WsPOINT point{1, 2};
  ASSERT_TRUE(WsClientToScreen(b, &point));
  // Client origins add up down the tree: 100 + 10 + 30 gives 140, and the point adds 1.
  EXPECT_EQ(point.x, 100 + 10 + 30 + 1);
  EXPECT_EQ(point.y, 200 + 20 + 40 + 2);
  WsRECT rect;
  ASSERT_TRUE(WsGetWindowRect(b, &rect));
  EXPECT_EQ(rect.left, 140);
  // b's window runs from y 260 down 30 pixels to 290.
  EXPECT_EQ(rect.bottom, 290);
  WsGetClientRect(b, &rect);
  // Client rectangles start at (0,0), so right is the width, 30.
  EXPECT_EQ(rect.right, 30);
  ASSERT_TRUE(WsMoveWindow(a, 0, 0, 200, 200, true));
  WsPOINT origin{0, 0};
  WsMapWindowPoints(b, top, &origin, 1);
  // After a moves to (0,0), only b's own offset of 30 is left.
  EXPECT_EQ(origin.x, 30);
  // A window cannot become its own descendant's child.
  EXPECT_EQ(WsSetParent(a, b), nullptr);
  // A successful SetParent returns the old parent.
  EXPECT_EQ(WsSetParent(b, c), a);
  EXPECT_EQ(WsGetParent(b), c);
}

TEST_F(WindowTest, ProceduresStylesAndText) {
  // A style of 0 leaves out WsWS_VISIBLE, so the window starts hidden.
  const WsHWND window = Create(WsKindTopLevel, {0, 0, 10, 10}, nullptr, 0);
  EXPECT_FALSE(WsIsWindowVisible(window));
  const intptr_t previous = WsSetWindowLongPtr(window, WsGWLP_WNDPROC, reinterpret_cast<intptr_t>(&OtherProc));
  // Setting the procedure returns the one it replaces.
  EXPECT_EQ(previous, reinterpret_cast<intptr_t>(&RecorderProc));
  Log.clear();
  WsSendMessage(window, WsWM_USER, 0, 0);
  EXPECT_TRUE(Log.empty());
  WsSetWindowLongPtr(window, WsGWLP_WNDPROC, previous);
  // Turning visibility on through the style sends one WM_SHOWWINDOW.
  WsSetWindowLongPtr(window, WsGWL_STYLE, WsWS_VISIBLE | WsWS_CLIPCHILDREN);
  EXPECT_TRUE(WsIsWindowVisible(window));
  EXPECT_EQ(LoggedNumbers(window, {WsWM_SHOWWINDOW}), std::vector<uint32_t>{WsWM_SHOWWINDOW});
  // EnableWindow reports whether the window was disabled before the call, so disabling an enabled
  // window gives false and enabling it again gives true.
  EXPECT_FALSE(WsEnableWindow(window, false));
  EXPECT_FALSE(WsIsWindowEnabled(window));
  EXPECT_TRUE(WsEnableWindow(window, true));
  WsSetWindowLongPtr(window, WsGWLP_USERDATA, 77);
  EXPECT_EQ(WsGetWindowLongPtr(window, WsGWLP_USERDATA), 77);
  ASSERT_TRUE(WsSetWindowText(window, "Stervane"));
  char text[5];
  // Only four characters and the terminator fit in 5 bytes, but the full length of eight is
  // returned.
  EXPECT_EQ(WsGetWindowText(window, text, sizeof text), 8u);
  EXPECT_STREQ(text, "Ster");
}

TEST_F(WindowTest, MessageOnlyWindowsAreNeverShownHitOrPainted) {
  const WsHWND window = Create(WsKindMessage, {0, 0, 100, 100}, nullptr, WsWS_VISIBLE);
  EXPECT_FALSE(WsIsWindowVisible(window));
  // WsWS_VISIBLE at creation and WsShowWindow both leave a message-only window hidden.
  EXPECT_FALSE(WsShowWindow(window, WsSW_SHOW));
  EXPECT_FALSE(WsIsWindowVisible(window));
  EXPECT_NE(WsWindowFromPoint(WsPOINT{5, 5}), window);
  WsInvalidateRect(window, nullptr, true);
  WsMSG message;
  // Invalidating it queues no WM_PAINT.
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, WsWM_PAINT, WsWM_PAINT, WsPM_NOREMOVE));
}

TEST_F(WindowTest, ForeignWindowsRecordTheirMessagesAndEmbedOurs) {
  const WsHWND foreign = WsWrapForeignWindow(0x2a00001);
  ASSERT_NE(foreign, nullptr);
  EXPECT_EQ(WsGetForeignId(foreign), 0x2a00001u);
  // A message posted to a foreign window is not dispatched; it shows up as the last headless
  // record.
  EXPECT_TRUE(WsPostMessage(foreign, WsWM_KEYDOWN, WsVK_SPACE, 1));
  WsRECORD entry{};
  ASSERT_TRUE(WinSysHeadlessRecordAt(WinSysHeadlessRecordCount() - 1, &entry));
  EXPECT_EQ(entry.kind, WsRecordForeignMessage);
  EXPECT_EQ(entry.hwnd, foreign);
  EXPECT_EQ(entry.a, WsWM_KEYDOWN);
  // Our child of a foreign window is a real window with a store of its own.
  const WsHWND embedded = Create(WsKindChild, {0, 0, 40, 30}, foreign);
  int32_t width = 0, height = 0;
  ASSERT_TRUE(WinSysHeadlessPictureSize(embedded, &width, &height));
  EXPECT_EQ(width, 40);
  // The foreign parent does not count as a root, so the embedded child is its own root.
  EXPECT_EQ(WsGetRootWindow(embedded), embedded);
  WsDestroyWindow(embedded);
  EXPECT_TRUE(WsDestroyWindow(foreign));
}

TEST_F(WindowTest, WrongCallsFailWithACode) {
  WsCREATEWINDOW options{};
  options.className = "NoSuchClass";
  EXPECT_EQ(WsCreateWindow(&options), nullptr);
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_CLASS_DOES_NOT_EXIST));
  options.className = RecorderClass;
  options.kind = WsKindChild;
  // A child with no parent is refused with an invalid window handle.
  EXPECT_EQ(WsCreateWindow(&options), nullptr);
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(WsDestroyWindow(nullptr));
  // The headless backend is already running, so selecting it again fails.
  EXPECT_FALSE(WinSysSelectBackend(WsBackendHeadless));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_ALREADY_INITIALIZED));
  struct TSink {
    std::vector<std::string> Lines;
  } sink;
  WsSetDebugSink([](void* context, const char* line) { static_cast<TSink*>(context)->Lines.push_back(line); }, &sink);
  EXPECT_FALSE(WsShowWindow(nullptr, WsSW_SHOW));
  WsSetDebugSink(nullptr, nullptr);
  // The failed WsShowWindow writes exactly one debug line, naming the function.
  ASSERT_EQ(sink.Lines.size(), 1u);
  EXPECT_NE(sink.Lines[0].find("WsShowWindow"), std::string::npos);
}

}  // namespace
