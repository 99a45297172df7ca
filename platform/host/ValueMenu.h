#pragma once
// The host's own entries in a parameter's menu: "Copy value" and "Paste value". A copy keeps the
// parameter, its value and its value text in one slot shared by every host of the process, so a
// value moves between parameters and between editors. A paste onto the copied parameter sets
// the value; onto another one it types the copied text as a user would, and a text that
// parameter refuses changes nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/host/PlugAbi.h"

class TPlugInstance;

class TValueMenu {
 public:
  // Translate gives a caption in the user's language.
  explicit TValueMenu(std::function<std::string(const std::string&)> Translate);

  // Entry N, valid until the next call; null past the last.
  const TParamMenuItemRecord* Entry(int32_t N);
  // Entry N chosen on parameter Index of Instance: the value a paste gave the parameter, or none.
  std::optional<int32_t> Choose(TPlugInstance& Instance, int32_t Index, int32_t N);

  // Forgets what was copied (for tests: the slot lives as long as the process).
  static void ForgetCopied();

 private:
  std::function<std::string(const std::string&)> Translate;
  std::string Caption;
  TParamMenuItemRecord Record{};
};
