// Partial repaints against a full paint at 192 PPI, run once for each worker count of the
// spotlight's thread bank (STERVANE_THREADS, set by the test's registration).

#include <gtest/gtest.h>

#include "tests/editor/EditorSession.h"
#include "tests/editor/EditorSettings.h"

namespace {

const auto* const Environment =
    ::testing::AddGlobalTestEnvironment(new TEditorSettingsEnvironment({{"Main PPI", 192}}));

TEST(EditorAt192Ppi, PartialRepaintsEqualAFullPaint) {
  TEditorSession::Zoom = 2;
  TEditorSession probe;
  ASSERT_EQ(probe.Picture().Width, 800) << "the module runs at 192 PPI";
  ExpectPartialRepaintsEqualAFullPaint(20261214);
}

}  // namespace
