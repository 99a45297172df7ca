#include "wrappers/lv2/Lv2Bundle.h"

#include <atomic>

TStandInHost::TOptions BundleHostOptions(const std::string& BundleFolder) {
  TStandInHost::TOptions options;
  options.LanguageFolder = BundleFolder + "Shared/Lang";
  options.InstanceText = "stervane.lv2";
  return options;
}

int64_t NextInstanceTag() {
  // The counter is atomic, so instances created at the same time on different threads still get
  // distinct tags.
  static std::atomic<int64_t> tags{0};
  return ++tags;
}
