/*
 * Reads the flag from the current user's registry once per process and caches it; a missing key or
 * value means off.
 */
#include "graphics/HighVisibility.h"

#include "platform/toolkit/Registry.h"

bool HighVisibility() {
  static const bool value = [] {
    TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
    if (!registry.OpenKeyReadOnly("Software\\Korrin\\Shared\\General")) return false;
    return registry.ReadInteger("High Visibility").value_or(0) != 0;
  }();
  return value;
}
