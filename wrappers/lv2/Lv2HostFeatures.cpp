/*
 * Walks the host's feature array once for the URID map and the options array, and only when both
 * are found scans the options for an instance-context block length. The maximum length wins over
 * the nominal one. An option of another type or size, or one that is not positive, counts as
 * absent, so a bad maximum falls back to the nominal.
 */
#include "wrappers/lv2/Lv2HostFeatures.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cstring>

namespace {

// The block length an option announces, when it is a positive atom:Int.
std::optional<uint32_t> BlockLengthOf(const LV2_Options_Option& Option, LV2_URID IntType) {
  if (Option.type != IntType || Option.size != sizeof(int32_t) || !Option.value) return std::nullopt;
  int32_t frames = 0;
  // Copied rather than read through a cast, so the value need not be aligned for int32_t.
  std::memcpy(&frames, Option.value, sizeof frames);
  if (frames < 1) return std::nullopt;
  return static_cast<uint32_t>(frames);
}

std::optional<uint32_t> ReadBlockLength(const LV2_Options_Option* Options, const LV2_URID_Map& Map) {
  const LV2_URID maxKey = Map.map(Map.handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID nominalKey = Map.map(Map.handle, LV2_BUF_SIZE__nominalBlockLength);
  const LV2_URID intType = Map.map(Map.handle, LV2_ATOM__Int);
  std::optional<uint32_t> maximum, nominal;
  // The array ends at an entry whose key and value are both zero.
  for (const LV2_Options_Option* option = Options; option->key || option->value; ++option) {
    if (option->context != LV2_OPTIONS_INSTANCE) continue;
    if (option->key == maxKey) maximum = BlockLengthOf(*option, intType);
    if (option->key == nominalKey) nominal = BlockLengthOf(*option, intType);
  }
  // For example, a maximum of 0 with a nominal of 512 gives 512.
  return maximum ? maximum : nominal;
}

}  // namespace

TLv2HostFeatures ReadHostFeatures(const LV2_Feature* const* Features) {
  TLv2HostFeatures found;
  const LV2_Options_Option* options = nullptr;
  for (const LV2_Feature* const* feature = Features; feature && *feature; ++feature) {
    const char* uri = (*feature)->URI;
    void* data = (*feature)->data;
    if (!data) continue;
    if (std::strcmp(uri, LV2_URID__map) == 0) found.Map = static_cast<const LV2_URID_Map*>(data);
    if (std::strcmp(uri, LV2_OPTIONS__options) == 0)
      options = static_cast<const LV2_Options_Option*>(data);
  }
  // The options name their keys by URID, so they can be read only with the map.
  if (options && found.Map) found.MaxBlockLength = ReadBlockLength(options, *found.Map);
  return found;
}
