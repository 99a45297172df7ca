// The editor embedded into a plain X window of another connection, through request 0 with the
// window's id. Runs only when STERVANE_X11_DISPLAY names a display; skips otherwise.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"

namespace {

std::string Shell(const std::string& Command) {
  FILE* pipe = popen((Command + " 2>/dev/null").c_str(), "r");
  std::string output;
  std::array<char, 256> buffer;
  while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  pclose(pipe);
  return output;
}

void Pump() {
  for (int i = 0; i < 20; ++i) WinSysProcessDue(nullptr);
}

intptr_t EditorHandleOf(const TPlugInstance& Instance) {
  intptr_t handle = 0;
  std::memcpy(&handle, reinterpret_cast<const uint8_t*>(Instance.Object()) + 24, sizeof handle);
  return handle;
}

TEST(EditorEmbedX11, ThePanelBecomesAChildOfTheHostsWindow) {
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  if (!display) GTEST_SKIP() << "STERVANE_X11_DISPLAY is not set";
  setenv("DISPLAY", display, 1);
  unsetenv("STERVANE_HEADLESS");
  xcb_connection_t* x = xcb_connect(display, nullptr);
  ASSERT_FALSE(xcb_connection_has_error(x));
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
  const xcb_window_t parent = xcb_generate_id(x);
  xcb_create_window(x, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, 500, 200, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
  xcb_map_window(x, parent);
  xcb_flush(x);

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  host.OnError = nullptr;
  TPlugInstance plug(module, host, 1);
  EXPECT_EQ(plug.Request(0, 0, intptr_t(parent)), 0);
  Pump();
  EXPECT_EQ(WinSysGetBackend(), WsBackendX11);
  EXPECT_NE(EditorHandleOf(plug), 0);
  const std::string children = Shell("DISPLAY=" + std::string(display) + " xwininfo -children -id " + std::to_string(parent));
  EXPECT_NE(children.find("1 child"), std::string::npos) << children;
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
  xcb_disconnect(x);
}

}  // namespace
