// The bundle records itself as the module's engine folder only when the settings lead nowhere.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/toolkit/Registry.h"
#include "tests/platform/TemporarySettings.h"
#include "wrappers/lv2/BundleEngine.h"

namespace {

// A folder with the font cache library in its Shared/ folder, as an installation has it.
std::string MakeInstallation(const std::string& Folder) {
  // The file holds plain text, so only the name and presence of the library file make the folder
  // look like an installation.
  std::filesystem::create_directories(Folder + "Shared");
  std::ofstream(Folder + "Shared/VozuvIzuvOzuri_x64.so") << "library";
  return Folder;
}

// Returns nullopt when the key cannot be opened, so a missing key stays distinct from a stored
// value.
std::optional<std::string> EngineValue(TRegistryRoot Root) {
  TRegistry registry(Root);
  if (!registry.OpenKeyReadOnly(EngineValueKey)) return std::nullopt;
  return registry.ReadString(EngineValueName);
}

void WriteEngineValue(TRegistryRoot Root, const std::string& Value) {
  TRegistry registry(Root);
  // A failed ASSERT in a void helper leaves only the helper; the test goes on.
  ASSERT_TRUE(registry.OpenKey(EngineValueKey, true));
  registry.WriteString(EngineValueName, Value);
}

TEST(BundleEngineTest, RecordsTheBundleOnlyWhenTheSettingsLeadNowhere) {
  enum class TStored { Nothing, Stale, OtherInstallation, MachineInstallation };
  struct TCase {
    const char* Name;
    TStored Stored;
    bool BundleRecorded;
  };
  const TCase cases[] = {
      {"no value", TStored::Nothing, true},
      {"a folder without the libraries", TStored::Stale, true},
      {"another installation", TStored::OtherInstallation, false},
      {"an installation for the whole machine", TStored::MachineInstallation, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTemporarySettings settings;
    const std::string bundle = MakeInstallation(settings.Folder + "stervane.lv2/");
    // This value leads into a folder that holds the library. The stale value below points into a
    // folder that is never created.
    const std::string other = MakeInstallation(settings.Folder + "other/") + "engine";
    std::optional<std::string> before;
    if (c.Stored == TStored::Stale) before = settings.Folder + "gone/engine";
    if (c.Stored == TStored::OtherInstallation) before = other;
    if (before) WriteEngineValue(TRegistryRoot::HKEY_CURRENT_USER, *before);
    // Only the machine-wide root gets a value here; before stays nullopt, so the user value must
    // remain absent afterwards.
    if (c.Stored == TStored::MachineInstallation)
      WriteEngineValue(TRegistryRoot::HKEY_LOCAL_MACHINE, other);

    RecordBundleEngine(bundle + "stervane_lv2.so");

    const auto after = EngineValue(TRegistryRoot::HKEY_CURRENT_USER);
    // When nothing should be recorded, the user value must equal what was stored before, including
    // nullopt for the machine case.
    if (c.BundleRecorded)
      EXPECT_EQ(after, bundle + "stervane_lv2.so");
    else
      EXPECT_EQ(after, before);
  }
}

}  // namespace
