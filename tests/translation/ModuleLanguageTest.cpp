// The module follows the shared "Program Language" setting with its own catalogues when the host
// has no translator. The settings are read once per process, so this process has a store of its
// own from the start.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/host/PlugModule.h"

namespace {

TEST(ModuleLanguage, ProgramLanguageChoosesTheCatalogue) {
  const auto folder = std::filesystem::temp_directory_path() /
                      ("stervane-language-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string store = (folder / "registry.reg").string();
  std::ofstream(store) << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Paths]\n"
                       << "\"Velmora engine\"=\"" << STERVANE_DIST_DIR << "/Shared/engine\"\n\n"
                       << "[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Language]\n"
                       << "\"Program Language\"=\"fr_FR.UTF-8\"\n";
  setenv("STERVANE_REGISTRY", store.c_str(), 1);

  TPlugModule module(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  TStandInHost::TOptions options;
  options.LanguageFolder = std::string(STERVANE_DIST_DIR) + "/Shared/Lang";
  TStandInHost host(options);
  {
    TPlugInstance plug(module, host, 1);
    EXPECT_EQ(plug.Name(0), "^b^aPanoramique");
    EXPECT_EQ(plug.ValueText(5, 1), "GAUCHE");
    EXPECT_EQ(plug.ValueText(3, -256), "15.3ms gauche");
  }
  // A host whose path service knows no catalogue folder: the texts stay as they are.
  TStandInHost withoutFolder(TStandInHost::TOptions{});
  TPlugInstance plug(module, withoutFolder, 2);
  EXPECT_EQ(plug.ValueText(5, 1), "LEFT");
  std::filesystem::remove_all(folder);
}

}  // namespace
