/*
 * SetUp copies the registry store to a temporary file named by the process id, points
 * STERVANE_REGISTRY at the copy and writes each configured integer under the shared general key.
 * TearDown deletes the copy.
 */
#include "tests/editor/EditorSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/toolkit/Registry.h"

void TEditorSettingsEnvironment::SetUp() {
  Path = std::filesystem::temp_directory_path() / ("stervane-editor-settings-" + std::to_string(::getpid()) + ".reg");
  std::error_code error;
  // A copy error is only recorded in error and not checked, so setup continues either way.
  std::filesystem::copy_file(RegistryFilePath(), Path, std::filesystem::copy_options::overwrite_existing, error);
  setenv("STERVANE_REGISTRY", Path.c_str(), 1);
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  ASSERT_TRUE(registry.OpenKey("Software\\Korrin\\Shared\\General", true));
  for (const auto& [name, value] : Values) registry.WriteInteger(name, value);
}

void TEditorSettingsEnvironment::TearDown() {
  std::error_code error;
  std::filesystem::remove(Path, error);
}
