// A host whose X server dies under the shown editor: it hears of it once through its error
// report, the next editor request fails with an error naming the cause, and once a server is
// back on the display a request shows the editor again. Nothing takes the host down. Runs X
// servers of its own.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/win/WinSys.h"
#include "tests/support/XvfbServer.h"

namespace {

// The host's own connection, with a plain 500 x 200 window mapped on it.
struct THostDisplay {
  explicit THostDisplay(const std::string& Name) : X(xcb_connect(Name.c_str(), nullptr)) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(X)).data;
    Window = xcb_generate_id(X);
    xcb_create_window(X, XCB_COPY_FROM_PARENT, Window, screen->root, 0, 0, 500, 200, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen->root_visual, 0, nullptr);
    xcb_map_window(X, Window);
    std::free(xcb_get_input_focus_reply(X, xcb_get_input_focus(X), nullptr));
  }
  ~THostDisplay() { xcb_disconnect(X); }
  THostDisplay(const THostDisplay&) = delete;
  THostDisplay& operator=(const THostDisplay&) = delete;

  // The number of windows inside the host's window (the editor's, once shown).
  int Children() const {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(X, xcb_query_tree(X, Window), nullptr);
    const int count = tree ? xcb_query_tree_children_length(tree) : -1;
    std::free(tree);
    return count;
  }

  xcb_connection_t* X;
  xcb_window_t Window = 0;
};

void Pump() {
  for (int i = 0; i < 20; ++i) {
    WsWaitMessage(10);
    WinSysProcessDue(nullptr);
  }
}

size_t Containing(const std::vector<std::string>& Texts, const std::string& Part) {
  return size_t(std::count_if(Texts.begin(), Texts.end(), [&](const std::string& text) { return text.find(Part) != std::string::npos; }));
}

TEST(EditorDisplayLoss, TheHostHearsOnceAndTheEditorShowsAgainWhenTheDisplayIsBack) {
  std::optional<TXvfbServer> server(std::in_place, TXvfbServer::TOptions{24, true, -1});
  ASSERT_TRUE(server->Running());
  const int number = server->Number();
  const std::string name = server->Name();
  setenv("DISPLAY", name.c_str(), 1);
  unsetenv("STERVANE_HEADLESS");

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost host{TStandInHost::TOptions{}};
  host.OnError = nullptr;
  TPlugInstance plug(module, host, 1);
  {
    const THostDisplay first(name);
    ASSERT_EQ(plug.Request(0, 0, intptr_t(first.Window)), 0);
    Pump();
    ASSERT_EQ(WinSysDisplayStatus(), WsDisplayOpen);
    EXPECT_EQ(first.Children(), 1);
    ASSERT_TRUE(host.Errors().empty());

    server.reset();
    Pump();
    EXPECT_EQ(WinSysDisplayStatus(), WsDisplayLost);
    EXPECT_EQ(host.Errors().size(), 1u);
    EXPECT_EQ(Containing(host.Errors(), "\"" + name + "\" was lost"), 1u);
  }

  // Hidden, and shown again while there is no server: refused with the cause.
  EXPECT_EQ(plug.Request(0, 0, 0), 0);
  EXPECT_EQ(plug.Request(0, 0, intptr_t(0x200001)), 0);
  Pump();
  ASSERT_EQ(host.Errors().size(), 2u);
  EXPECT_NE(host.Errors().back().find("the X display \"" + name + "\" was lost"), std::string::npos) << host.Errors().back();

  // A server on the display again: the next request shows the editor, with no error.
  server.emplace(TXvfbServer::TOptions{24, true, number});
  ASSERT_TRUE(server->Running());
  const THostDisplay second(name);
  plug.Request(0, 0, 0);
  EXPECT_EQ(plug.Request(0, 0, intptr_t(second.Window)), 0);
  Pump();
  EXPECT_EQ(WinSysDisplayStatus(), WsDisplayOpen);
  EXPECT_EQ(second.Children(), 1);
  EXPECT_EQ(host.Errors().size(), 2u);
  int32_t size[4] = {}, ratio[2] = {};
  plug.Request(5, intptr_t(size), intptr_t(ratio));
  EXPECT_EQ(size[0], 400);
  EXPECT_EQ(plug.Request(0, 0, 0), 0);
}

}  // namespace
