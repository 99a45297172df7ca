// The LV2 UI entry points: trampolines to TLv2Ui. Nothing thrown inside reaches the host: an
// editor that cannot be made is refused and says why in the host's log.

#include <lv2/log/logger.h>
#include <lv2/ui/ui.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "wrappers/lv2/Lv2Ui.h"

namespace {

TLv2Ui* Self(LV2UI_Handle Handle) { return static_cast<TLv2Ui*>(Handle); }

// Runs Call; what it throws is reported on stderr and goes no further.
template <typename TCall>
void Guarded(const char* What, TCall&& Call) noexcept {
  try {
    Call();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "stervane.lv2: %s: %s\n", What, error.what());
  }
}

LV2UI_Handle Instantiate(const LV2UI_Descriptor*, const char*, const char* BundlePath,
                         LV2UI_Write_Function Write, LV2UI_Controller Controller,
                         LV2UI_Widget* Widget, const LV2_Feature* const* Features) {
  TLv2Ui::TOptions options;
  options.Features = ReadUiHostFeatures(Features);
  try {
    // As one folder name ending in "/", to which the bundle's files are appended.
    options.BundleFolder =
        (std::filesystem::path(BundlePath ? BundlePath : "") / "").lexically_normal().string();
    options.Write = Write;
    options.Controller = Controller;
    auto* ui = new TLv2Ui(options);
    *Widget = reinterpret_cast<LV2UI_Widget>(static_cast<uintptr_t>(ui->WidgetId()));
    return ui;
  } catch (const std::exception& error) {
    LV2_Log_Logger logger;
    lv2_log_logger_init(&logger, options.Features.Map, options.Features.Log);
    lv2_log_error(&logger, "stervane.lv2: cannot open the editor: %s\n", error.what());
  }
  return nullptr;
}

void Cleanup(LV2UI_Handle Handle) {
  Guarded("cannot close the editor", [&] { delete Self(Handle); });
}

void PortEvent(LV2UI_Handle Handle, uint32_t Port, uint32_t Size, uint32_t Format, const void* Buffer) {
  // Only plain control values: format 0 is a float.
  if (Format != 0 || Size != sizeof(float) || !Buffer) return;
  float value;
  std::memcpy(&value, Buffer, sizeof value);
  Guarded("cannot follow the host", [&] { Self(Handle)->PortEvent(Port, value); });
}

// Non-zero asks the host to close the editor: it can show nothing once the display is lost.
int Idle(LV2UI_Handle Handle) {
  bool alive = true;
  Guarded("the editor failed", [&] { alive = Self(Handle)->Idle(); });
  return alive ? 0 : 1;
}

const void* ExtensionData(const char* Uri) {
  static const LV2UI_Idle_Interface idle = {Idle};
  if (std::strcmp(Uri, LV2_UI__idleInterface) == 0) return &idle;
  return nullptr;
}

const LV2UI_Descriptor Descriptor = {STERVANE_LV2_URI "#ui", Instantiate, Cleanup, PortEvent,
                                     ExtensionData};

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t Index) {
  return Index == 0 ? &Descriptor : nullptr;
}
