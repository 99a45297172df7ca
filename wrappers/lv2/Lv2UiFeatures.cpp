/*
 * Scans the host's feature array once and records each known feature. Entries without a URI are
 * skipped, and a later duplicate overrides an earlier one.
 */
#include "wrappers/lv2/Lv2UiFeatures.h"

#include <cstring>

TLv2UiHostFeatures ReadUiHostFeatures(const LV2_Feature* const* Features) {
  TLv2UiHostFeatures found;
  for (const LV2_Feature* const* feature = Features; feature && *feature; ++feature) {
    const char* uri = (*feature)->URI;
    void* data = (*feature)->data;
    if (!uri) continue;
    // A feature that only announces something carries no data.
    if (std::strcmp(uri, LV2_UI__idleInterface) == 0) found.IdleCalls = true;
    if (!data) continue;
    // The data pointer is itself the window id, not a pointer to one.
    if (std::strcmp(uri, LV2_UI__parent) == 0) found.Parent = reinterpret_cast<uintptr_t>(data);
    if (std::strcmp(uri, LV2_UI__resize) == 0) found.Resize = static_cast<const LV2UI_Resize*>(data);
    if (std::strcmp(uri, LV2_LOG__log) == 0) found.Log = static_cast<LV2_Log_Log*>(data);
    if (std::strcmp(uri, LV2_URID__map) == 0) found.Map = static_cast<LV2_URID_Map*>(data);
  }
  return found;
}
