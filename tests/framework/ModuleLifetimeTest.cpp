// The module as a host sees it: linked to the one window system in Shared/, and running the
// framework's start when loaded and its stop when unloaded.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/win/WinSysHeadless.h"

namespace {

const std::string Module = std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so";

std::string CommandOutput(const std::string& Command) {
  std::string output;
  FILE* pipe = popen(Command.c_str(), "r");
  if (!pipe) return output;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
  pclose(pipe);
  return output;
}

// Cursors made from images (not the system's roles) that the record saw created or destroyed.
int32_t ImageCursorRecords(WsRecordKind Kind) {
  int32_t count = 0;
  WsRECORD entry{};
  WsCURSORINFO info{};
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i)
    if (WinSysHeadlessRecordAt(i, &entry) && entry.kind == Kind &&
        (!WinSysHeadlessCursorInfo(entry.cursor, &info) || info.role == 0))
      ++count;
  return count;
}

TEST(ModuleLifetime, NeedsTheWindowSystemFromSharedBesidePlugins) {
  const std::string dynamic = CommandOutput("readelf -d '" + Module + "'");
  EXPECT_NE(dynamic.find("(NEEDED)             Shared library: [WinSys_x64.so]"), std::string::npos) << dynamic;
  EXPECT_NE(dynamic.find("(RUNPATH)            Library runpath: [$ORIGIN/../Shared]"), std::string::npos) << dynamic;
}

TEST(ModuleLifetime, LoadStartsTheFrameworkAndUnloadStopsIt) {
  WinSysSelectBackend(WsBackendHeadless);
  WinSysHeadlessRecordClear();
  void* module = dlopen(Module.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  // Start drew the 30 glyph cursors in this process's one window system.
  EXPECT_EQ(ImageCursorRecords(WsRecordCursorCreated), 30);
  EXPECT_EQ(ImageCursorRecords(WsRecordCursorDestroyed), 0);
  ASSERT_EQ(dlclose(module), 0);
  EXPECT_EQ(dlopen(Module.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module stayed loaded";
  EXPECT_EQ(ImageCursorRecords(WsRecordCursorDestroyed), 30);
}

}  // namespace
