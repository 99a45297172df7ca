#pragma once
// A temporary folder whose "settings/registry.reg" is the settings store while the object lives.
// The settings folder does not exist until something creates it.

#include "platform/toolkit/RegistryStore_p.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class TTemporarySettings {
 public:
  TTemporarySettings() {
    std::string folderTemplate =
        (std::filesystem::temp_directory_path() / "stervane-settings-XXXXXX").string();
    if (!mkdtemp(folderTemplate.data())) ADD_FAILURE() << "mkdtemp failed";
    Folder = folderTemplate + "/";
    FilePath = Folder + "settings/registry.reg";
    if (const char* previous = std::getenv("STERVANE_REGISTRY")) PreviousPath = previous;
    setenv("STERVANE_REGISTRY", FilePath.c_str(), 1);
    RegistryStoreReloadForTesting();
  }
  ~TTemporarySettings() {
    if (PreviousPath)
      setenv("STERVANE_REGISTRY", PreviousPath->c_str(), 1);
    else
      unsetenv("STERVANE_REGISTRY");
    RegistryStoreReloadForTesting();
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
  }
  TTemporarySettings(const TTemporarySettings&) = delete;
  TTemporarySettings& operator=(const TTemporarySettings&) = delete;

  // Writes the file as given and makes the store read it afresh.
  void WriteFile(const std::string& Text) const {
    std::filesystem::create_directories(std::filesystem::path(FilePath).parent_path());
    std::ofstream(FilePath, std::ios::binary) << Text;
    RegistryStoreReloadForTesting();
  }
  std::string ReadFile() const {
    std::ostringstream text;
    text << std::ifstream(FilePath, std::ios::binary).rdbuf();
    return text.str();
  }

  std::string Folder;
  std::string FilePath;

 private:
  std::optional<std::string> PreviousPath;
};
