// Partial repaints against a full paint at 192 PPI, run once for each worker count of the
// spotlight's thread bank (STERVANE_THREADS, set by the test's registration).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "platform/toolkit/Registry.h"
#include "tests/editor/EditorSession.h"

namespace {

// The settings the module reads when it loads: the test store with "Main PPI" 192.
class TDensityEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    Path = std::filesystem::temp_directory_path() / ("stervane-editor-192-" + std::to_string(::getpid()) + ".reg");
    std::error_code error;
    std::filesystem::copy_file(RegistryFilePath(), Path, std::filesystem::copy_options::overwrite_existing, error);
    setenv("STERVANE_REGISTRY", Path.c_str(), 1);
    TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
    ASSERT_TRUE(registry.OpenKey("Software\\Korrin\\Shared\\General", true));
    registry.WriteInteger("Main PPI", 192);
    TEditorSession::Zoom = 2;
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::remove(Path, error);
  }
  std::filesystem::path Path;
};
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TDensityEnvironment);

TEST(EditorAt192Ppi, PartialRepaintsEqualAFullPaint) {
  TEditorSession probe;
  ASSERT_EQ(probe.Picture().Width, 800) << "the module runs at 192 PPI";
  ExpectPartialRepaintsEqualAFullPaint(20261214);
}

}  // namespace
