/*
 * Records the bundle as the module's engine in the current user's settings, unless the value
 * already in force leads to a folder holding the run-time libraries. RecordBundleEngine reads the
 * current-user value, falls back to the machine value, and checks that value's folder with
 * HoldsSharedLibraries before writing.
 */
#include "wrappers/lv2/BundleEngine.h"

#include <filesystem>
#include <optional>

#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Registry.h"

namespace {

constexpr const char* SharedFolderMark = "VozuvIzuvOzuri_x64.so";

std::optional<std::string> ReadEngineValue(TRegistryRoot Root) {
  TRegistry registry(Root);
  if (!registry.OpenKeyReadOnly(EngineValueKey)) return std::nullopt;
  return registry.ReadString(EngineValueName);
}

std::string FolderOf(const std::string& Path) {
  // Keeps everything up to and including the last slash, so "/opt/b/engine.so" gives "/opt/b/". A
  // path without a slash gives an empty folder, which HoldsSharedLibraries rejects.
  const size_t slash = Path.rfind('/');
  return slash == std::string::npos ? std::string() : Path.substr(0, slash + 1);
}

}  // namespace

bool HoldsSharedLibraries(const std::string& Folder) {
  if (Folder.empty()) return false;
  std::error_code error;
  // With the error_code overload, a path that cannot be checked counts as absent instead of
  // throwing.
  return std::filesystem::exists(Folder + SharedFolderMark, error) ||
         std::filesystem::exists(Folder + "Shared/" + SharedFolderMark, error);
}

void RecordBundleEngine(const std::string& EngineFile) {
  auto value = ReadEngineValue(TRegistryRoot::HKEY_CURRENT_USER);
  if (!value) value = ReadEngineValue(TRegistryRoot::HKEY_LOCAL_MACHINE);
  if (value && HoldsSharedLibraries(FolderOf(*value))) return;
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  if (!registry.OpenKey(EngineValueKey, true))
    throw Exception(std::string("Cannot open the settings key ") + EngineValueKey);
  registry.WriteString(EngineValueName, EngineFile);
}
