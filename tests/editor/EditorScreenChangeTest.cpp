// An editor made while the screen was the provisional one (before a display connected) and then
// told of the real screen's density is laid out and drawn exactly as an editor made at that
// density from the start, and the host asking for its size hears the new one.

#include <gtest/gtest.h>

#include "tests/editor/EditorSession.h"

namespace {

struct TSize {
  int32_t Width = 0, Height = 0;
};

TSize EditorSize(TPlugInstance& Plug) {
  int32_t size[4] = {}, ratio[2] = {};
  Plug.Request(5, reinterpret_cast<intptr_t>(size), reinterpret_cast<intptr_t>(ratio));
  return {size[0], size[1]};
}

void SetScreenPpi(int32_t Ppi) {
  WsSCREEN screen{};
  WinSysHeadlessDefaultScreen(&screen);
  screen.ppi = Ppi;
  ASSERT_TRUE(WinSysHeadlessSetScreen(&screen));
  TEditorSession::Pump();
}

// One process per case (each test runs alone): the module reads the screen once per change.
void ExpectFollowsTheScreen(int32_t Ppi, TSize Expected) {
  TEditorSession early;
  early.Settle();
  const TSize before = EditorSize(*early.Plug);
  EXPECT_EQ(before.Width, 400);
  EXPECT_EQ(before.Height, 110);
  SetScreenPpi(Ppi);
  early.Settle();
  const TSize after = EditorSize(*early.Plug);
  EXPECT_EQ(after.Width, Expected.Width);
  EXPECT_EQ(after.Height, Expected.Height);
  const TPanelPicture rescaled = early.Picture();
  ASSERT_EQ(rescaled.Width, Expected.Width);

  TEditorSession late(2);
  late.Settle();
  const TPanelPicture made = late.Picture();
  ASSERT_EQ(made.Width, Expected.Width) << "an editor made at this density";
  EXPECT_TRUE(rescaled == made) << "the rescaled editor draws as one made at " << Ppi << " PPI";
}

TEST(EditorScreenChange, FromTheProvisionalScreenTo144Ppi) { ExpectFollowsTheScreen(144, {600, 165}); }

TEST(EditorScreenChange, FromTheProvisionalScreenTo192Ppi) { ExpectFollowsTheScreen(192, {800, 220}); }

}  // namespace
