// With the shared "Smoothing factor" setting at 0 the knobs show a host change at once.

#include <gtest/gtest.h>

#include "tests/editor/EditorSession.h"
#include "tests/editor/EditorSettings.h"

namespace {

const auto* const Environment =
    ::testing::AddGlobalTestEnvironment(new TEditorSettingsEnvironment({{"Smoothing factor", 0}}));

TEST(EditorWithoutSmoothing, HostChangesJump) {
  const TPanelPicture atZero = TEditorSession::Fresh({{1, 0}}, 2)->Picture();

  TEditorSession session(3);
  session.Settle();
  ASSERT_FALSE(session.Picture() == atZero);
  session.Plug->ParamOp(1, 0, 0x11);
  TEditorSession::Pump();
  EXPECT_TRUE(session.Picture() == atZero) << "no tick needed";
}

}  // namespace
