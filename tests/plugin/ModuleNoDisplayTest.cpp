// A host with a display that never shows the editor: the module is loaded, an instance made,
// rendered and released, and no X connection is opened. Runs against a real X server only
// (STERVANE_X11_DISPLAY, as the test script sets it); the instance is driven through raw slots.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/WinSys.h"
#include "tests/plugin/OpenSockets.h"

namespace {

const std::string Dist = STERVANE_DIST_DIR;

// The host's slots the module calls: requests, an edited parameter, a hint, lock and unlock.
int64_t HostCall(void*, int64_t, int32_t, int64_t, int64_t) { return 0; }
void ParamEdited(void*, int64_t, int32_t, int32_t) {}
void ShowHint(void*, int64_t, const char*) {}
void LockOrUnlock(void*, int64_t) {}

TEST(ModuleWithADisplay, RenderingOpensNoConnection) {
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display for tests: set STERVANE_X11_DISPLAY";
  setenv("DISPLAY", display, 1);
  unsetenv("STERVANE_HEADLESS");
  const int32_t socketsBefore = OpenSockets();
  ASSERT_GE(socketsBefore, 0);

  void* module = dlopen((Dist + "/Plugins/PeltoPlug_x64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // The one window system the module loaded, to ask which backend it chose and whether its
  // screen is still the provisional one (it stays so until a connection opens).
  void* winsys = dlopen((Dist + "/Shared/WinSys_x64.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(winsys, nullptr);
  auto backend = reinterpret_cast<WsBackend (*)()>(dlsym(winsys, "WinSysGetBackend"));
  auto screen = reinterpret_cast<bool (*)(WsSCREEN*)>(dlsym(winsys, "WsGetScreen"));
  ASSERT_TRUE(backend && screen);
  auto provisional = [&] {
    WsSCREEN facts{};
    return screen(&facts) && facts.provisional;
  };

  void* hostTable[34] = {};
  hostTable[0] = reinterpret_cast<void*>(HostCall);
  hostTable[1] = reinterpret_cast<void*>(ParamEdited);
  hostTable[2] = reinterpret_cast<void*>(ShowHint);
  hostTable[32] = hostTable[33] = reinterpret_cast<void*>(LockOrUnlock);
  struct {
    void** Table;
    void* Unused;
    int64_t AppWindow;
  } host{hostTable, nullptr, 0};
  auto create = reinterpret_cast<void* (*)(void*, int64_t)>(dlsym(module, "CreatePlugInstance"));
  ASSERT_NE(create, nullptr);
  void* plug = create(&host, 1);
  ASSERT_NE(plug, nullptr);
  void** ops = *static_cast<void***>(plug);
  std::vector<float> block(2 * 256, 0.25f);
  for (int pass = 0; pass < 8; ++pass)
    reinterpret_cast<void (*)(void*, const float*, float*, int32_t)>(ops[7])(plug, block.data(), block.data(), 256);
  EXPECT_GT(block[510], 0.0f) << "the instance really rendered";

  EXPECT_EQ(backend(), WsBackendX11) << "with DISPLAY set the window system is the X11 one";
  EXPECT_TRUE(provisional());
  EXPECT_EQ(OpenSockets(), socketsBefore);
  reinterpret_cast<void (*)(void*)>(ops[0])(plug);
  EXPECT_TRUE(provisional());
  EXPECT_EQ(OpenSockets(), socketsBefore);

  // The count does see a connection when there is one.
  xcb_connection_t* connection = xcb_connect(display, nullptr);
  EXPECT_EQ(OpenSockets(), socketsBefore + 1);
  xcb_disconnect(connection);
  EXPECT_EQ(dlclose(winsys), 0);
  EXPECT_EQ(dlclose(module), 0);
}

}  // namespace
