#pragma once
// Creating an instance for a host: what the exported entry point does.

#include <cstdint>

#include "platform/host/PlugAbi.h"

// Builds the effect for Host and Tag. An error during construction is reported to the host
// (the half-built instance is already gone) and the answer is null: an exception must not
// unwind into the host.
TPlugObject* CreatePeltoPlug(THostServices* Host, int64_t Tag) noexcept;
