#include "apps/stervane/Session.h"

#include <charconv>
#include <filesystem>
#include <iterator>

#include "apps/stervane/StateFile.h"
#include "platform/toolkit/Exceptions.h"

namespace {

std::string LanguageFolder(const std::string& ModulePath) {
  // The install tree keeps the catalogues in Shared/Lang beside Plugins/.
  const auto plugins = std::filesystem::path(ModulePath).parent_path();
  return (plugins / ".." / "Shared" / "Lang").lexically_normal().string();
}

int32_t ParamIndexOf(const std::string& Name) {
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(ParamOptionNames)); ++i)
    if (Name == ParamOptionNames[i]) return i;
  std::string known;
  for (const char* option : ParamOptionNames) known += std::string(known.empty() ? "" : ", ") + option;
  throw Exception("unknown parameter '" + Name + "' (known: " + known + ")");
}

}  // namespace

TSession::TSession(const TSessionOptions& Options) {
  const std::string path = Options.ModulePath.empty() ? TPlugModule::DefaultPath() : Options.ModulePath;
  TStandInHost::TOptions hostOptions;
  hostOptions.LanguageFolder = LanguageFolder(path);
  HostServices = std::make_unique<TStandInHost>(hostOptions);
  Module = std::make_unique<TPlugModule>(path);
  Instance = std::make_unique<TPlugInstance>(*Module, *HostServices, 1);
  if (Options.StateFile) Instance->LoadState(ReadStateFile(*Options.StateFile));
  for (const std::string& setting : Options.Settings) ApplySetting(setting);
}

void TSession::ApplySetting(const std::string& Setting) {
  const size_t equals = Setting.find('=');
  if (equals == std::string::npos)
    throw Exception("--set takes NAME=VALUE, not '" + Setting + "'");
  const std::string name = Setting.substr(0, equals);
  const std::string text = Setting.substr(equals + 1);
  const int32_t index = ParamIndexOf(name);
  const auto [min, max] = Instance->Range(index);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw Exception("invalid value '" + text + "' for " + name + ": expected a whole number from " +
                    std::to_string(min) + " to " + std::to_string(max));
  if (value < min || value > max)
    throw Exception("value " + text + " for " + name + " is outside " + std::to_string(min) +
                    " to " + std::to_string(max));
  Instance->Set(index, value);
}
