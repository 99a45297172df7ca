#pragma once
// One instance of the module in this program, with the settings the user asked for applied.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"

// The command-line names of the six parameters, by index.
inline const char* const ParamOptionNames[] = {"pan",   "volume",   "separation",
                                               "phase", "position", "inversion"};

// A text as a person reads it: without the leading "^" codes that tell a host how to display it
// ("^b^aPanning" is "Panning").
std::string PlainName(std::string Name);

struct TSessionOptions {
  std::string ModulePath;                 // empty: the module of the install tree
  std::optional<std::string> StateFile;   // loaded before the --set values
  std::optional<std::string> Preset;      // a factory preset's name, loaded like a state file
  std::vector<std::string> Settings;      // NAME=VALUE: a whole number or a text the module reads
  std::string Language;                   // empty: the module follows the shared setting
  // Told to the module before the state and the settings, so delays are sized for it.
  std::optional<int32_t> SampleRate;
  // The host's own processing lock, when it has one (it must outlive the session).
  TProcessingGate* Gate = nullptr;
};

class TCatalogueTranslator;

class TSession {
 public:
  // Raises Exception with a message fit for the user on any failure.
  explicit TSession(const TSessionOptions& Options);
  ~TSession();
  TPlugInstance& Plug() { return *Instance; }
  TStandInHost& Host() { return *HostServices; }
  // The six settings in force, as the module shows them: "pan Centered, volume 80%, …". A text
  // the module read differently from what was meant shows here.
  std::string SettingsLine();
  // Applies one NAME=VALUE setting as --set does; raises Exception when it is refused.
  void ApplySetting(const std::string& Setting);

 private:
  // Declared first: the instance may ask it for texts until it is released.
  std::unique_ptr<TCatalogueTranslator> Translator;
  std::unique_ptr<TStandInHost> HostServices;
  std::unique_ptr<TPlugModule> Module;
  std::unique_ptr<TPlugInstance> Instance;
};
