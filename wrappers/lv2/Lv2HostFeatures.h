#pragma once
// What an LV2 host offers an instance, read once at instantiation. Every feature is optional:
// offline tools such as lv2apply offer none.

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <optional>

struct TLv2HostFeatures {
  const LV2_URID_Map* Map = nullptr;               // needed for the state
  std::optional<uint32_t> MaxBlockLength;          // frames: the maximum, else the nominal length
};

TLv2HostFeatures ReadHostFeatures(const LV2_Feature* const* Features);
