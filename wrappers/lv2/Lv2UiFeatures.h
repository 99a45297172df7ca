#pragma once
// What an LV2 host offers the editor, read once at instantiation: the window to live in and the
// idle calls (the two features the editor cannot do without), the resize request and the log.

#include <lv2/core/lv2.h>
#include <lv2/log/log.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <cstdint>

struct TLv2UiHostFeatures {
  uint64_t Parent = 0;                   // ui:parent: an X window id; 0 when not offered
  bool IdleCalls = false;                // ui:idleInterface: the host calls idle(); its data is NULL
  const LV2UI_Resize* Resize = nullptr;  // ui:resize
  LV2_Log_Log* Log = nullptr;            // log:log; without it the log goes to stderr
  LV2_URID_Map* Map = nullptr;           // urid:map, for the log's entry types
};

TLv2UiHostFeatures ReadUiHostFeatures(const LV2_Feature* const* Features);
