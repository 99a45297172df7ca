// With the shared tools library beside the program, every glyph slot takes its cursor from it
// and no warning goes out.

#include <gtest/gtest.h>

#include <string>

#include "FrameworkTestSupport.h"
#include "framework/QuickDispMetrics.h"
#include "platform/toolkit/Screen.h"

namespace {

TEST(SharedCursorLibrary, SlotsTakeTheLibrarysCursors) {
  WinSysSelectBackend(WsBackendHeadless);
  WinSysHeadlessRecordClear();
  CreateCursors();
  const WsHCURSOR cross = WsLoadCursor(WsIDC_CROSS);
  int32_t fromLibrary = 0;
  for (int32_t slot = -22; slot <= 213; slot = slot == 0 ? 200 : slot + 1) {
    SCOPED_TRACE(testing::Message() << "slot " << slot);
    if (CursorGlyph(slot) == 0) continue;
    EXPECT_EQ(Screen().Cursors(slot), cross);
    ++fromLibrary;
  }
  EXPECT_EQ(fromLibrary, 30);
  WsRECORD entry{};
  for (uint32_t i = 0; i < WinSysHeadlessRecordCount(); ++i) {
    ASSERT_TRUE(WinSysHeadlessRecordAt(i, &entry));
    if (entry.kind == WsRecordDebugLine) {
      EXPECT_EQ(std::string(entry.text).find("Warning"), std::string::npos);
    }
  }
  DestroyCursors();
  WsCURSORINFO info{};
  EXPECT_TRUE(WinSysHeadlessCursorInfo(cross, &info) && info.alive) << "external cursors are not ours to destroy";
}

}  // namespace
