#pragma once
// What an LV2 host offers an instance, read once at instantiation. Every feature is optional:
// offline tools such as lv2apply offer none.

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>
#include <lv2/worker/worker.h>

#include <cstdint>
#include <optional>

struct TLv2HostFeatures {
  const LV2_URID_Map* Map = nullptr;               // needed for the state
  const LV2_Worker_Schedule* Schedule = nullptr;   // where delay-line changes are sent
  std::optional<uint32_t> MaxBlockLength;          // frames: the maximum, else the nominal length
};

TLv2HostFeatures ReadHostFeatures(const LV2_Feature* const* Features);
