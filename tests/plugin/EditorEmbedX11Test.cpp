// The editor embedded into a plain X window of another connection, through request 0 with the
// window's id, and the editor's picture with a display that is never used. Runs only when
// STERVANE_X11_DISPLAY names a display; skips otherwise.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"
#include "tests/plugin/OpenSockets.h"

namespace {

std::string Shell(const std::string& Command) {
  FILE* pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  std::string output;
  std::array<char, 256> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

// A plain 500 x 200 window of another program at the screen's corner, mapped, listening for Events.
xcb_window_t MapHostWindow(xcb_connection_t* X, uint32_t Events) {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(X)).data;
  const xcb_window_t window = xcb_generate_id(X);
  xcb_create_window(X, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 500, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &Events);
  xcb_map_window(X, window);
  xcb_flush(X);
  return window;
}

void Pump() {
  for (int i = 0; i < 20; ++i) WinSysProcessDue(nullptr);
}

// Skips without a test display; otherwise names it to the process as DISPLAY and makes the module
// choose X11. Connect gives a connection of another program, closed at the end.
class EditorEmbedX11 : public testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("STERVANE_X11_DISPLAY");
    if (!display) GTEST_SKIP() << "STERVANE_X11_DISPLAY is not set";
    Display = display;
    setenv("DISPLAY", display, 1);
    unsetenv("STERVANE_HEADLESS");
  }
  void TearDown() override {
    if (X) xcb_disconnect(X);
  }
  xcb_connection_t* Connect() {
    X = xcb_connect(Display.c_str(), nullptr);
    EXPECT_FALSE(xcb_connection_has_error(X));
    return X;
  }
  // A command run on the test display; its standard output.
  std::string OnDisplay(const std::string& Command) const { return Shell("DISPLAY=" + Display + " " + Command); }
  // The one child window of Parent, or 0 when it has none or several.
  xcb_window_t OnlyChild(xcb_window_t Parent) const {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(X, xcb_query_tree(X, Parent), nullptr);
    if (!tree) return 0;
    const xcb_window_t child = xcb_query_tree_children_length(tree) == 1 ? xcb_query_tree_children(tree)[0] : 0;
    std::free(tree);
    return child;
  }

  std::string Display;
  xcb_connection_t* X = nullptr;
};

intptr_t EditorHandleOf(const TPlugInstance& Instance) {
  intptr_t handle = 0;
  std::memcpy(&handle, reinterpret_cast<const uint8_t*>(Instance.Object()) + 24, sizeof handle);
  return handle;
}

TEST_F(EditorEmbedX11, ThePanelBecomesAChildOfTheHostsWindow) {
  xcb_connection_t* x = Connect();
  ASSERT_FALSE(xcb_connection_has_error(x));
  const xcb_window_t parent = MapHostWindow(x, 0);

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  host.OnError = nullptr;
  TPlugInstance plug(module, host, 1);
  EXPECT_EQ(plug.Request(0, 0, intptr_t(parent)), 0);
  Pump();
  EXPECT_EQ(WinSysGetBackend(), WsBackendX11);
  EXPECT_NE(EditorHandleOf(plug), 0);
  const std::string children = OnDisplay("xwininfo -children -id " + std::to_string(parent));
  EXPECT_NE(children.find("1 child"), std::string::npos) << children;
  const xcb_window_t panel = OnlyChild(parent);
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(OnDisplay("xprop -id " + std::to_string(panel) + " WM_NAME WM_CLASS"),
            "WM_NAME(STRING) = \"Stervane editor\"\nWM_CLASS(STRING) = \"stervane\", \"Stervane\"\n");
  int32_t size[4] = {}, ratio[2] = {};
  plug.Request(5, intptr_t(size), intptr_t(ratio));
  EXPECT_EQ(size[0], 400);
  EXPECT_EQ(size[1], 110);
  EXPECT_TRUE(host.Errors().empty());

  // An id that does not exist: nothing shown, the panel back in its form, one error.
  plug.Request(0, 0, 0);
  EXPECT_EQ(plug.Request(0, 0, 0x1FFFFFF0), 0);
  Pump();
  EXPECT_EQ(host.Errors().size(), 1u);

  // The host's window goes away under the shown editor: the module lives on.
  plug.Request(0, 0, intptr_t(parent));
  Pump();
  xcb_destroy_window(x, parent);
  xcb_flush(x);
  Pump();
  plug.Request(5, intptr_t(size), intptr_t(ratio));
  EXPECT_EQ(plug.Request(0, 0, 0), 0);
  EXPECT_EQ(plug.Request(50, 0, 0), 1);
}

// What the window system hands to the panel's window, as its queue gives it out.
struct TPanelInput {
  WsHWND Panel = nullptr;
  bool Clicked = false, KeyPressed = false;
};

TEST_F(EditorEmbedX11, InputArrivesKeysReachTheParentAndTheScreenShowsRequest35) {
  xcb_connection_t* x = Connect();
  ASSERT_FALSE(xcb_connection_has_error(x));
  const xcb_window_t parent = MapHostWindow(x, XCB_EVENT_MASK_KEY_PRESS);

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  TPlugInstance plug(module, host, 1);
  ASSERT_EQ(plug.Request(0, 0, intptr_t(parent)), 0);
  Pump();
  TPanelInput input{reinterpret_cast<WsHWND>(EditorHandleOf(plug))};
  const WsHHOOK hook = WsSetMessageHook(
      [](void* Context, WsMSG* Message) {
        auto* seen = static_cast<TPanelInput*>(Context);
        if (Message->hwnd != seen->Panel) return;
        if (Message->message == WsWM_LBUTTONDOWN) seen->Clicked = true;
        if (Message->message == WsWM_KEYDOWN) seen->KeyPressed = true;
      },
      &input);
  OnDisplay("xdotool mousemove 100 50 click 1");
  // The host gives the editor the keyboard focus.
  WsSetFocus(input.Panel);
  Pump();
  OnDisplay("xdotool key a");
  bool parentHeardTheKey = false;
  for (int i = 0; i < 100 && !(input.Clicked && input.KeyPressed && parentHeardTheKey); ++i) {
    WsWaitMessage(20);
    Pump();
    while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
      // Sent by the module (the send flag set), not the server's own copy of the key.
      if (event->response_type == (XCB_KEY_PRESS | 0x80) &&
          reinterpret_cast<xcb_key_press_event_t*>(event)->event == parent)
        parentHeardTheKey = true;
      std::free(event);
    }
  }
  WsUnhookHook(hook);
  EXPECT_TRUE(input.Clicked);
  EXPECT_TRUE(input.KeyPressed);
  EXPECT_TRUE(parentHeardTheKey);

  // The server's pixels of the panel against the module's picture (bottom-up blue-green-red).
  std::vector<uint8_t> pixels(size_t(400) * 110 * 3);
  TSnapshotRecord record{pixels.data(), 400, 110, 0, 0, 0};
  plug.Request(35, 0, intptr_t(&record));
  ASSERT_EQ(record.WidthOut, 400);
  ASSERT_EQ(record.HeightOut, 110);
  const xcb_window_t panel = OnlyChild(parent);
  ASSERT_NE(panel, 0u);
  xcb_get_image_reply_t* image =
      xcb_get_image_reply(x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, panel, 0, 0, 400, 110, ~0u), nullptr);
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(xcb_get_image_data_length(image), 400 * 110 * 4);
  const uint8_t* server = xcb_get_image_data(image);
  int32_t differing = 0;
  for (int32_t y = 0; y < 110; ++y)
    for (int32_t px = 0; px < 400; ++px) {
      const uint8_t* ours = &pixels[(size_t(109 - y) * 400 + px) * 3];
      const uint8_t* theirs = server + (size_t(y) * 400 + px) * 4;
      differing += !std::equal(ours, ours + 3, theirs);
    }
  std::free(image);
  EXPECT_EQ(differing, 0);
  plug.Request(0, 0, 0);
  xcb_destroy_window(x, parent);
}

// Requests 0 with value 0, 5 and 35 of a fresh instance: what they answer and the picture,
// as bytes; with the sockets the process holds right after them.
std::vector<uint8_t> PanelThroughRequests(int32_t& SocketsAfter) {
  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  TPlugInstance plug(module, host, 1);
  const int32_t placed = int32_t(plug.Request(0, 0, 0));
  int32_t size[4] = {}, ratio[2] = {};
  plug.Request(5, intptr_t(size), intptr_t(ratio));
  std::vector<uint8_t> pixels(size_t(800) * 220 * 3);
  TSnapshotRecord record{pixels.data(), 800, 220, 0, 0, 0};
  plug.Request(35, 0, intptr_t(&record));
  SocketsAfter = OpenSockets();
  const int32_t answers[] = {placed, EditorHandleOf(plug) != 0, size[0], size[1], size[2], size[3],
                             ratio[0], ratio[1], record.WidthOut, record.HeightOut};
  // Copied whole: GCC 12 misreads a range insert from the array as reading past its end.
  std::vector<uint8_t> bytes(sizeof answers + pixels.size());
  std::memcpy(bytes.data(), answers, sizeof answers);
  std::copy(pixels.begin(), pixels.end(), bytes.begin() + sizeof answers);
  return bytes;
}

TEST_F(EditorEmbedX11, PlacingInTheFormNeedsNoDisplayEvenWithOne) {
  // The headless answers come from a child process: the backend is chosen once per process.
  int channel[2];
  ASSERT_EQ(pipe(channel), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(channel[0]);
    setenv("STERVANE_HEADLESS", "1", 1);
    int32_t sockets = 0;
    const std::vector<uint8_t> bytes = PanelThroughRequests(sockets);
    const bool sent = write(channel[1], bytes.data(), bytes.size()) == ssize_t(bytes.size());
    _exit(sent ? 0 : 1);
  }
  close(channel[1]);
  std::vector<uint8_t> headless;
  uint8_t buffer[65536];
  for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;)
    headless.insert(headless.end(), buffer, buffer + count);
  close(channel[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const int32_t socketsBefore = OpenSockets();
  int32_t socketsAfter = -1;
  const std::vector<uint8_t> shown = PanelThroughRequests(socketsAfter);
  EXPECT_EQ(WinSysGetBackend(), WsBackendX11);
  EXPECT_EQ(socketsAfter, socketsBefore) << "an X connection was opened";
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  EXPECT_TRUE(screen.provisional);

  int32_t answers[10] = {};
  ASSERT_GE(shown.size(), sizeof answers);
  std::memcpy(answers, shown.data(), sizeof answers);
  EXPECT_EQ(std::vector<int32_t>(answers, answers + 10),
            (std::vector<int32_t>{0, 1, 400, 110, 400, 110, 1, 1, 400, 110}));
  EXPECT_TRUE(std::any_of(shown.begin() + sizeof answers, shown.end(), [](uint8_t byte) { return byte != 0; }));
  EXPECT_TRUE(shown == headless) << "the picture differs from the headless one";
}

}  // namespace
