// The module's one exported symbol.
#include "plugin/PeltoPlugEntry.h"

extern "C" __attribute__((visibility("default"))) TPlugObject* CreatePlugInstance(
    THostServices* Host, int64_t Tag) {
  return CreatePeltoPlug(Host, Tag);
}
