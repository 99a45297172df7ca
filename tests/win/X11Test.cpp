// The X11 backend against a real server: pictures, input, embedding, exposure, the pointer, the
// screen facts and a dead foreign window.
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/win/x11/WinSysX11.h"
#include "tests/win/X11Session.h"

namespace {

using TX11Test = TX11Session;

bool Painted(TX11Test& test, WsHWND hwnd) { return test.Count(hwnd, WsWM_PAINT) > 0; }

TEST_F(TX11Test, WindowShowsTheHeadlessPicturePixelForPixel) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{40, 30, 40 + 203, 30 + 117});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  Settle();
  int32_t storeWidth = 0, storeHeight = 0, shownWidth = 0, shownHeight = 0;
  const std::vector<uint32_t> store = ReadBack(hwnd, storeWidth, storeHeight);
  const std::vector<uint32_t> shown = Xwd(WinSysX11WindowId(hwnd), shownWidth, shownHeight);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shownWidth, 203);
  EXPECT_EQ(shownHeight, 117);
  ASSERT_EQ(storeWidth, shownWidth);
  ASSERT_EQ(storeHeight, shownHeight);
  size_t differing = 0;
  for (size_t index = 0; index < store.size(); ++index) differing += store[index] != shown[index];
  EXPECT_EQ(differing, 0u);
  EXPECT_EQ(shown[0], 0xD02010u);  // the picture is really there, not two blank pictures
}

TEST_F(TX11Test, ClickAndDragArriveAsOurMessages) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 150 160 click 1"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_LBUTTONUP) == 1; }));
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_LBUTTONDOWN) {
      EXPECT_EQ(WsGET_X_LPARAM(entry.LParam), 50);
      EXPECT_EQ(WsGET_Y_LPARAM(entry.LParam), 60);
    }
  EXPECT_EQ(Count(hwnd, WsWM_LBUTTONDOWN), 1u);

  Log.clear();
  ASSERT_EQ(Run("xdotool mousemove 120 120 mousedown 3 mousemove 200 220 mouseup 3"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_RBUTTONUP) == 1; }));
  bool draggedWithButton = false;
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_MOUSEMOVE && WsGET_X_LPARAM(entry.LParam) == 100 && WsGET_Y_LPARAM(entry.LParam) == 120)
      draggedWithButton = (entry.WParam & WsMK_RBUTTON) != 0;
  EXPECT_TRUE(draggedWithButton);
  EXPECT_EQ(Count(hwnd, WsWM_RBUTTONDOWN), 1u);
}

TEST_F(TX11Test, WheelNotchesArriveAsWheelMessages) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 200 200 click 4 click 5 click 5"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEWHEEL) == 3; }));
  int32_t total = 0;
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_MOUSEWHEEL) total += WsGET_WHEEL_DELTA(entry.WParam);
  EXPECT_EQ(total, -WsWHEEL_DELTA);
}

TEST_F(TX11Test, KeysArriveThroughTheKeymap) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  WsSetFocus(hwnd);
  ASSERT_EQ(Run("xdotool mousemove 200 200 key --window " + std::to_string(WinSysX11WindowId(hwnd)) + " shift+q Left"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_KEYUP) >= 3; }));
  std::vector<WsWPARAM> downs, characters;
  for (const TLogged& entry : Log) {
    if (entry.Message == WsWM_KEYDOWN) downs.push_back(entry.WParam);
    if (entry.Message == WsWM_CHAR) characters.push_back(entry.WParam);
  }
  EXPECT_EQ(downs, (std::vector<WsWPARAM>{WsVK_SHIFT, WsVK_A + ('Q' - 'A'), WsVK_LEFT}));
  EXPECT_EQ(characters, std::vector<WsWPARAM>{'Q'});
}

TEST_F(TX11Test, EmbeddedWindowIsTheOnlyChildOfTheForeignWindow) {
  // The host's window, made on another connection.
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
  const xcb_window_t host = xcb_generate_id(Probe);
  xcb_create_window(Probe, XCB_COPY_FROM_PARENT, host, screen->root, 10, 10, 500, 400, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(Probe, host);
  std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));

  const WsHWND foreign = WsWrapForeignWindow(host);
  ASSERT_NE(foreign, nullptr);
  const WsHWND hwnd = Create(WsKindChild, WsRECT{0, 0, 320, 240}, foreign);
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  const xcb_window_t ours = WinSysX11WindowId(hwnd);
  ASSERT_NE(ours, 0u);

  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Probe, xcb_query_tree(Probe, host), nullptr);
  ASSERT_NE(tree, nullptr);
  ASSERT_EQ(xcb_query_tree_children_length(tree), 1);
  EXPECT_EQ(xcb_query_tree_children(tree)[0], ours);
  std::free(tree);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(Probe, xcb_get_geometry(Probe, ours), nullptr);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->width, 320);
  EXPECT_EQ(geometry->height, 240);
  std::free(geometry);

  // The host goes away first: our window goes with it, and ours survives that.
  xcb_destroy_window(Probe, host);
  std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));
  Settle();
  EXPECT_EQ(WinSysX11WindowId(hwnd), 0u);
  WsInvalidateRect(hwnd, nullptr, false);
  Settle();
  EXPECT_TRUE(WsDestroyWindow(hwnd));
}

TEST_F(TX11Test, EmbeddingIntoAMissingWindowFailsCleanly) {
  const xcb_window_t missing = xcb_generate_id(Probe);  // never created
  EXPECT_EQ(WsWrapForeignWindow(missing), nullptr);
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_WINDOW_HANDLE));
  EXPECT_EQ(WsWrapForeignWindow(uint64_t(1) << 40), nullptr);
}

TEST_F(TX11Test, RealWindowsCarryTheirTitleAndPopupsBypassTheWindowManager) {
  const WsHWND top = Create(WsKindTopLevel, WsRECT{0, 0, 100, 100});
  const WsHWND popup = Create(WsKindPopup, WsRECT{120, 0, 220, 100}, top);
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, popup); }));
  auto overrides = [&](WsHWND hwnd) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(Probe, xcb_get_window_attributes(Probe, WinSysX11WindowId(hwnd)), nullptr);
    const bool value = reply && reply->override_redirect;
    std::free(reply);
    return value;
  };
  EXPECT_FALSE(overrides(top));
  EXPECT_TRUE(overrides(popup));
  xcb_intern_atom_reply_t* name = xcb_intern_atom_reply(Probe, xcb_intern_atom(Probe, 0, 12, "_NET_WM_NAME"), nullptr);
  ASSERT_NE(name, nullptr);
  xcb_get_property_reply_t* title = xcb_get_property_reply(
      Probe, xcb_get_property(Probe, 0, WinSysX11WindowId(top), name->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::free(name);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(title)), size_t(xcb_get_property_value_length(title))),
            "Stervane test");
  std::free(title);
}

TEST_F(TX11Test, CoverAndUncoverPresentsAgainWithoutPainting) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{50, 50, 250, 200});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  Settle();
  const uint32_t paints = Count(hwnd, WsWM_PAINT);

  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
  const xcb_window_t cover = xcb_generate_id(Probe);
  const uint32_t values[] = {screen->black_pixel, 1};
  xcb_create_window(Probe, XCB_COPY_FROM_PARENT, cover, screen->root, 0, 0, 400, 400, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(Probe, cover);
  std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));
  xcb_destroy_window(Probe, cover);
  std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));
  Settle();

  EXPECT_EQ(Count(hwnd, WsWM_PAINT), paints);
  int32_t storeWidth = 0, storeHeight = 0, shownWidth = 0, shownHeight = 0;
  const std::vector<uint32_t> store = ReadBack(hwnd, storeWidth, storeHeight);
  EXPECT_EQ(Xwd(WinSysX11WindowId(hwnd), shownWidth, shownHeight), store);
}

TEST_F(TX11Test, WarpReadsBackAtOnceAndMakesNoUserMotion) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 300, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 10 10"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEMOVE) > 0; }));
  Log.clear();
  ASSERT_TRUE(WsSetCursorPos(123, 77));
  WsPOINT at{};
  ASSERT_TRUE(WsGetCursorPos(&at));
  EXPECT_EQ(at.x, 123);
  EXPECT_EQ(at.y, 77);
  Settle();
  for (const TLogged& entry : Log)
    EXPECT_NE(entry.Message, uint32_t(WsWM_MOUSEMOVE)) << "the warp came back as a move";
  // The server has the pointer there too.
  xcb_query_pointer_reply_t* pointer =
      xcb_query_pointer_reply(Probe, xcb_query_pointer(Probe, xcb_setup_roots_iterator(xcb_get_setup(Probe)).data->root), nullptr);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->root_x, 123);
  EXPECT_EQ(pointer->root_y, 77);
  std::free(pointer);
}

TEST_F(TX11Test, RoleCursorsReachTheServer) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 300, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 100 100"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEMOVE) > 0; }));
  std::free(xcb_xfixes_query_version_reply(Probe, xcb_xfixes_query_version(Probe, 4, 0), nullptr));
  auto shownCursor = [&] {
    std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(Probe, xcb_xfixes_get_cursor_image(Probe), nullptr);
    const uint32_t serial = image ? image->cursor_serial : 0;
    std::free(image);
    return serial;
  };
  WsSetCursor(WsLoadCursor(WsIDC_ARROW));
  Settle();
  const uint32_t arrow = shownCursor();
  WsSetCursor(WsLoadCursor(WsIDC_HAND));
  Settle();
  const uint32_t hand = shownCursor();
  EXPECT_NE(arrow, 0u);
  EXPECT_NE(hand, arrow);
  WsSetCursor(WsLoadCursor(WsIDC_ARROW));
  Settle();
  EXPECT_EQ(shownCursor(), arrow) << "a role's cursor is made once and reused";
}

TEST_F(TX11Test, CloseButtonOfTheWindowManagerBecomesAClose) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 100, 100});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  const xcb_window_t window = WinSysX11WindowId(hwnd);
  auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Probe, xcb_intern_atom(Probe, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  xcb_send_event(Probe, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  xcb_flush(Probe);
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_CLOSE) == 1; }));
}

TEST_F(TX11Test, ScreenPpiComesFromXftDpi) {
  WsSCREEN before{};
  WsGetScreen(&before);
  if (!before.provisional) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
  ASSERT_EQ(Run("echo 'Xft.dpi: 144' | xrdb -merge -"), 0);
  ASSERT_TRUE(WinSysOpenDisplay());
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  Run("xrdb -remove");
  EXPECT_EQ(screen.ppi, 144);
  EXPECT_FALSE(screen.provisional);
  EXPECT_EQ(screen.desktopWidth, xcb_setup_roots_iterator(xcb_get_setup(Probe)).data->width_in_pixels);
  // Xvfb: one monitor over the whole screen, no window manager to shrink its work area, and no
  // compositor.
  ASSERT_GE(screen.monitorCount, 1u);
  EXPECT_EQ(screen.monitors[0].bounds.right - screen.monitors[0].bounds.left, screen.desktopWidth);
  EXPECT_EQ(screen.monitors[0].workArea.bottom, screen.monitors[0].bounds.bottom);
  EXPECT_GT(screen.monitors[0].rawDpiX, 0.f);
  EXPECT_EQ(screen.monitors[0].effectiveDpiX, 144.f);
  EXPECT_FALSE(screen.compositor.active);
  EXPECT_FALSE(screen.compositor.hasTiming);
}

TEST_F(TX11Test, NothingConnectsBeforeARealWindow) {
  WsSCREEN before{};
  WsGetScreen(&before);
  if (!before.provisional) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
  // Windows that are never shown on the screen, and the screen facts, open no connection.
  WsCREATEWINDOW options{};
  options.className = PainterClass;
  options.kind = WsKindMessage;
  const WsHWND hwnd = WsCreateWindow(&options);
  ASSERT_NE(hwnd, nullptr);
  Created.push_back(hwnd);
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  EXPECT_TRUE(screen.provisional);
  EXPECT_EQ(WinSysGetBackend(), WsBackendX11);
}

TEST_F(TX11Test, EventFdWakesForTheDisplayAndAKilledConnectionIsSurvived) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  Settle();
  // A click waiting on the connection makes the descriptor a host polls readable.
  ASSERT_EQ(Run("xdotool mousemove 20 20 click 1"), 0);
  pollfd ready{WinSysEventFd(), POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 2000), 1);
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_LBUTTONUP) == 1; }));

  xcb_kill_client(Probe, WinSysX11WindowId(hwnd));
  std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr));
  Settle();
  EXPECT_EQ(WinSysX11WindowId(hwnd), 0u);
  // Nothing keeps the descriptor readable once the queue is empty: no busy wait on a dead socket.
  WinSysProcessDue(nullptr);
  EXPECT_EQ(poll(&ready, 1, 0), 0);
  WsInvalidateRect(hwnd, nullptr, false);
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_PAINT) >= 2; }));
  EXPECT_TRUE(WsDestroyWindow(hwnd));
}

}  // namespace
