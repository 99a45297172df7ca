#pragma once
// What the effect and its editor share as hosts of the bundle's module: where the module lies
// in the bundle, the stand-in host's settings for it, and the tags of their instances.

#include <cstdint>
#include <string>

#include "platform/host/StandInHost.h"

// The module finds the bundle's Shared/ folder beside its own file: nothing is recorded anywhere.
inline constexpr const char* ModuleInBundle = "Plugins/PeltoPlug_x64.so";

// BundleFolder ends in "/".
TStandInHost::TOptions BundleHostOptions(const std::string& BundleFolder);
// A tag no other instance of this process has.
int64_t NextInstanceTag();
