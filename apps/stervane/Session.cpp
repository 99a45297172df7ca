#include "apps/stervane/Session.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "apps/stervane/Presets.h"
#include "apps/stervane/StateFile.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/TranslationCatalogue.h"

// The host's translator for --lang: the install tree's catalogue of that language, and the
// text itself where the catalogue has none (English is the texts' own language).
class TCatalogueTranslator {
 public:
  TCatalogueTranslator(const std::string& Folder, const std::string& Language)
      : Catalogue(Folder, Language, "Default") {
    // An empty path means no catalogue was found; "en" and "en_US" need none.
    if (Catalogue.FilePath().empty() && Language != "en" && !Language.starts_with("en_"))
      throw Exception("no catalogue for language '" + Language + "' in " + Folder);
  }
  // Points at Host.Translator, the first member of THostObject, which Translate casts back.
  TTranslator* Object() { return &Host.Translator; }

 private:
  // Copies at most Size - 1 bytes and always terminates. With "café" (5 bytes) and Size 5, length
  // 4 lands on a continuation byte and backs up to 3, giving "caf".
  static void Translate(TTranslator* Self, const char* Source, char* Dest, int32_t Size) {
    if (!Source || !Dest || Size < 1) return;
    // Valid only while Translator stays THostObject's first member.
    const TMessageCatalogue& catalogue = reinterpret_cast<THostObject*>(Self)->Owner->Catalogue;
    const char* found = catalogue.Find(Source);
    const char* text = found ? found : Source;
    const size_t full = std::strlen(text);
    size_t length = std::min(full, static_cast<size_t>(Size - 1));
    // A text cut to the buffer never ends inside a UTF-8 sequence.
    if (length < full)
      while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80) --length;
    std::memcpy(Dest, text, length);
    Dest[length] = 0;
  }
  static constexpr TTranslatorOps Ops{Translate};

  // The object handed to the module: the translator's operation table first.
  struct THostObject {
    TTranslator Translator;
    TCatalogueTranslator* Owner;
  };

  TMessageCatalogue Catalogue;
  // Declared after Catalogue, so the catalogue exists before the object is handed out.
  THostObject Host{{&Ops}, this};
};

namespace {

std::string LanguageFolder(const std::string& ModulePath) {
  // The install tree keeps the catalogues in Shared/Lang beside Plugins/.
  const auto plugins = std::filesystem::path(ModulePath).parent_path();
  // A module at /opt/x/Plugins/m.so gives /opt/x/Shared/Lang.
  return (plugins / ".." / "Shared" / "Lang").lexically_normal().string();
}

int32_t ParamIndexOf(const std::string& Name) {
  // A name's position in ParamOptionNames is the parameter index.
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(ParamOptionNames)); ++i)
    if (Name == ParamOptionNames[i]) return i;
  std::string known;
  for (const char* option : ParamOptionNames) known += std::string(known.empty() ? "" : ", ") + option;
  throw Exception("unknown parameter '" + Name + "' (known: " + known + ")");
}

std::optional<int32_t> WholeNumber(const std::string& Text) {
  int32_t value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), value);
  // The whole text must parse: "12abc", " 5", "+5" and values beyond int32 give nullopt and go to
  // the module's own reading.
  if (Text.empty() || error != std::errc() || end != Text.data() + Text.size()) return std::nullopt;
  return value;
}

}  // namespace

TSession::TSession(const TSessionOptions& Options) {
  const std::string path = Options.ModulePath.empty() ? TPlugModule::DefaultPath() : Options.ModulePath;
  TStandInHost::TOptions hostOptions;
  hostOptions.LanguageFolder = LanguageFolder(path);
  hostOptions.Gate = Options.Gate;
  if (!Options.Language.empty()) {
    // Made before the host, whose options hold its pointer.
    Translator = std::make_unique<TCatalogueTranslator>(hostOptions.LanguageFolder, Options.Language);
    hostOptions.Translator = Translator->Object();
  }
  HostServices = std::make_unique<TStandInHost>(hostOptions);
  Module = std::make_unique<TPlugModule>(path);
  Instance = std::make_unique<TPlugInstance>(*Module, *HostServices, 1);
  // Before the state loads, so the state is read at the final rate.
  if (Options.SampleRate) Instance->Request(PR_SampleRate, 0, *Options.SampleRate);
  if (Options.StateFile) Instance->LoadState(ReadStateFile(*Options.StateFile));
  if (Options.Preset) Instance->LoadState(PresetStateBlock(FindPreset(*Options.Preset)));
  for (const std::string& setting : Options.Settings) ApplySetting(setting);
}

TSession::~TSession() = default;

std::string PlainName(std::string Name) {
  size_t start = 0;
  while (start + 1 < Name.size() && Name[start] == '^' && Name[start + 1] != '^') start += 2;
  return Name.substr(start);
}

std::string TSession::SettingsLine() {
  std::string line;
  for (int32_t i = 0; i < static_cast<int32_t>(std::size(ParamOptionNames)); ++i) {
    if (!line.empty()) line += ", ";
    // Each value as the module shows it, from the value now in force.
    line.append(ParamOptionNames[i]).append(" ").append(Instance->ValueText(i, Instance->Get(i)));
  }
  return line;
}

void TSession::ApplySetting(const std::string& Setting) {
  // Splits at the first "=", so the value may itself contain "=".
  const size_t equals = Setting.find('=');
  if (equals == std::string::npos)
    throw Exception("--set takes NAME=VALUE, not '" + Setting + "'");
  const std::string name = Setting.substr(0, equals);
  const std::string text = Setting.substr(equals + 1);
  const int32_t index = ParamIndexOf(name);
  const auto [min, max] = Instance->Range(index);
  const std::string range = std::to_string(min) + " to " + std::to_string(max);
  // A number is checked against the inclusive range here, before the module sees it.
  if (const auto value = WholeNumber(text)) {
    if (*value < min || *value > max)
      throw Exception("value " + text + " for " + name + " is outside " + range);
    Instance->Set(index, *value);
    return;
  }
  // Any other text is read by the module itself, as a host passes what its user typed.
  const TPlugInstance::TTypedValue typed = Instance->ReadTyped(index, text);
  switch (typed.Status) {
    case TPlugInstance::TTypedValue::Refused:
      throw Exception("the module does not accept '" + text + "' for " + name);
    case TPlugInstance::TTypedValue::OutOfRange:
      throw Exception("'" + text + "' for " + name + " is outside " + range);
    case TPlugInstance::TTypedValue::NoSuchEntry: {
      std::string words;
      // Lists every entry from min to max, as the module names it.
      for (int32_t entry = min; entry <= max; ++entry)
        words += (words.empty() ? "" : ", ") + Instance->ValueText(index, entry);
      throw Exception("'" + text + "' names no " + name + " (" + words + ")");
    }
    case TPlugInstance::TTypedValue::Accepted:
      // The last case; control then leaves the switch.
      Instance->SetTyped(index, typed);
  }
}
