/*
 * Keeps the five process-wide display metrics and the user-interface settings that go with them.
 * StartDisplayMetrics allocates the set and reads the monitor densities. It then calls
 * LoadDisplaySettings, which reads the registry and hands the PPI values to ApplyDisplaySettings.
 * That function defaults, clips and rounds each value before SetPPI fills each metrics object;
 * DefaultMetrics is never passed on and stays at 96. The device, animation and transparency
 * setters report each change to the single registered menu-look handler.
 */
#include "framework/QuickDispMetrics.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickTimers.h"
#include "framework/ScreenFacts.h"
#include "framework/TouchTools.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Registry.h"
#include "platform/toolkit/Translation.h"

TDispMetrics* DefaultMetrics = nullptr;
TDispMetrics* MainMetrics = nullptr;
TDispMetrics* PopupMetrics = nullptr;
TDispMetrics* ToolbarMetrics = nullptr;
TDispMetrics* RoundedMetrics = nullptr;
int32_t TwoPhysicalPixels = 2;
int32_t RawDPI = 0;
int32_t EffectiveDPI = 0;
int32_t InputDeviceType = idtMouse;
int32_t AnimationLevel = 2;
int32_t MenuTransparency = 1;
int32_t PPIFlags = 1;

namespace {

// One handler at most; MenuLookChanged does nothing while it is null.
TMenuLookHandler MenuLookHandler = nullptr;

void MenuLookChanged(TMenuLookChange Change) {
  if (MenuLookHandler) MenuLookHandler(Change);
}

// The five objects, owned here; the pointers above are what callers hold. Nothing at namespace
// scope here has a destructor: the module starts and stops the framework from a static object,
// whose constructor may run before this unit's initialisation and whose destructor after it.
struct TMetricsSet {
  TDispMetrics Default, Main, Popup, Toolbar, Rounded;
};
TMetricsSet* Metrics = nullptr;

// A function-local static is built on first use, so the note works even when reached before this
// unit's initialisation has run.
std::u16string& Note() {
  static std::u16string note;
  return note;
}

// Rounding to a quarter below 2 and to a half from there keeps bitmaps and line patterns on
// whole pixels often enough.
double QuantizeScale(double Scale) {
  // Ties go to even under the default rounding mode. Example: 1.3 gives nearbyint(5.2)/4 = 1.25,
  // and 2.3 gives nearbyint(4.6)/2 = 2.5.
  return Scale < 2 ? std::nearbyint(Scale * 4) / 4 : std::nearbyint(Scale * 2) / 2;
}

}  // namespace

// Subtracting just under a half makes exact halves go down. Examples: 2.5 gives 2, 2.9 gives
// nearbyint(2.4) = 2, and 3.0 gives nearbyint(2.5000000298) = 3.
int32_t RoundDown(double Value) { return static_cast<int32_t>(std::nearbyint(Value - 0.4999999701976776)); }

TDispMetrics::TDispMetrics() { SetPPI(*this, 96, 96); }

int32_t TDispMetrics::ScaleI(float Value) const { return RoundDown(Value * Scale); }
int32_t TDispMetrics::TrueScaleI(float Value) const { return RoundDown(Value * TrueScale); }

void SetPPI(TDispMetrics& M, int32_t Ppi, int32_t TruePpi) {
  // Example: 150 gives 1.5625, then nearbyint(6.25)/4 = 1.5, so PPI is stored as 144. Any Ppi
  // above 384 is taken as scale 4.
  const double scale = QuantizeScale(std::clamp(Ppi, 96, 384) / 96.0);
  M.Scale = static_cast<float>(scale);
  M.PPI = static_cast<int32_t>(std::nearbyint(scale * 96));
  M.InvScale = static_cast<float>(1 / scale);
  M.TruePPI = TruePpi;
  M.TrueScale = static_cast<float>(TruePpi / 96.0);
  float lineScale = 1;
  // With bit 0 clear and Scale 1.5, lineScale is max(0.75, 1) = 1.
  if (M.PPI != 96) lineScale = (PPIFlags & 1) ? M.Scale : std::max(M.Scale * 0.5f, 1.0f);
  M.LineWidth = RoundDown(lineScale);
  // The thin line is 0.55 of the line scale but never below one pixel: a lineScale of 2 gives 1,
  // and 4 gives 2.
  M.ThinLineWidth = std::max(RoundDown(lineScale * 0.55), 1);
  M.LineWidth2 = static_cast<float>(M.LineWidth);
  M.ThinLineWidth2 = static_cast<float>(M.ThinLineWidth);
  M.LineScale = lineScale;
  M.HalfLineScale = std::max(lineScale * 0.5f, 1.0f);
  M.IntScale = RoundDown(M.Scale);
  // Every call overwrites this, so the metrics set last decides its value.
  TwoPhysicalPixels = RoundDown(2 * M.TrueScale);
}

const std::u16string& ClippedScalingNote() { return Note(); }

int32_t MonitorDensity(int32_t X, int32_t Y) {
  // Unknown readings (both zero) and readings near 96 both give 96.
  if (X + Y <= 193) return 96;
  return std::min((X + Y) / 2, MaxMonitorDensity);
}

void SetMenuLookHandler(TMenuLookHandler Handler) { MenuLookHandler = Handler; }

void SetInputDeviceType(int32_t Type, bool KeepCursors) {
  const bool changed = Type != InputDeviceType;
  InputDeviceType = Type;
  if (changed && !KeepCursors) CreateCursors();
  MenuLookChanged(TMenuLookChange::InputDeviceType);
}

void SetAnimationLevel(int32_t Level) {
  if (Level == AnimationLevel) return;
  AnimationLevel = Level;
  MenuLookChanged(TMenuLookChange::AnimationLevel);
}

void SetMenuTransparency(int32_t Value) {
  MenuTransparency = Value;
  MenuLookChanged(TMenuLookChange::MenuTransparency);
}

void ApplyDisplaySettings(int32_t MainPpi, int32_t PopupsPpi, int32_t ToolbarsPpi, int32_t RoundedPpi,
                          int32_t TruePpi) {
  // Before StartDisplayMetrics the metrics pointers would be null.
  if (!Metrics) return;
  const TScreenFacts screen = CurrentScreenFacts();
  if (MainPpi < 96) MainPpi = std::max(screen.PPI, 96);
  if (PopupsPpi < 96) PopupsPpi = MainPpi;
  if (ToolbarsPpi < 96) ToolbarsPpi = MainPpi;
  // Above this the desktop would be less than 512 design pixels high: dialogs would not fit.
  const int32_t limit = screen.DesktopHeight * 96 / 512;
  // The note describes the screen as it is now, so a screen that no longer needs the clip
  // clears it.
  Note().clear();
  if (MainPpi > limit || PopupsPpi > limit || ToolbarsPpi > limit) {
    MainPpi = std::min(MainPpi, limit);
    PopupsPpi = std::min(PopupsPpi, limit);
    ToolbarsPpi = std::min(ToolbarsPpi, limit);
    Note() = Gettext::_(u"The GUI scaling factor has been clipped for safety on this desktop.");
  }
  if (RoundedPpi < 96) RoundedPpi = MainPpi;
  // Adding 48 rounds to the nearest multiple of 96: 130 gives 96 and 150 gives 192.
  RoundedPpi = (std::min(RoundedPpi, MaxSettingPpi) + 48) / 96 * 96;
  if (TruePpi < 96) TruePpi = RawDPI != 0 ? RawDPI : MainPpi;
  TruePpi = std::min(TruePpi, MaxMonitorDensity);
  SetPPI(*MainMetrics, MainPpi, TruePpi);
  SetPPI(*PopupMetrics, PopupsPpi, TruePpi);
  SetPPI(*ToolbarMetrics, ToolbarsPpi, TruePpi);
  SetPPI(*RoundedMetrics, RoundedPpi, TruePpi);
  // The type is unchanged and KeepCursors is true, so the cursors stay; only the menu look is told
  // again.
  SetInputDeviceType(InputDeviceType, true);
  // Pooled surfaces were sized for the old scale.
  FreeScratchSurfaces();
}

void LoadDisplaySettings() {
  TRegistry registry(TRegistryRoot::HKEY_CURRENT_USER);
  // When the key cannot be opened, every read returns its default.
  const bool opened = registry.OpenKeyReadOnly("Software\\Korrin\\Shared\\General");
  auto read = [&](const char* Name, int32_t Default) {
    return opened ? registry.ReadInteger(Name).value_or(Default) : Default;
  };
  // The fallback is the device that StartDisplayMetrics detected just before this call.
  SetInputDeviceType(read("Input device type", DetectedDevice().Type), true);
  SetAnimationLevel(read("Fancy animations", 2));
  SetSmoothingFactor(read("Smoothing factor", 128));
  SetMenuTransparency(read("Menu transparency", 1));
  const int32_t mainPpi = read("Main PPI", 0);
  const int32_t popupsPpi = read("Popups PPI", 0);
  const int32_t toolbarsPpi = read("Toolbars PPI", 0);
  CursorsPPI = std::min(read("Cursors PPI", 0), MaxSettingPpi);
  const int32_t roundedPpi = read("Rounded PPI", 0);
  const int32_t truePpi = read("True PPI", 0);
  PPIFlags = read("PPI flags", 1);
  ApplyDisplaySettings(mainPpi, popupsPpi, toolbarsPpi, roundedPpi, truePpi);
}

void StartDisplayMetrics() {
  // A second run keeps the same objects, so the pointers callers hold stay valid.
  if (!Metrics) {
    Metrics = new TMetricsSet;
    DefaultMetrics = &Metrics->Default;
    MainMetrics = &Metrics->Main;
    PopupMetrics = &Metrics->Popup;
    ToolbarMetrics = &Metrics->Toolbar;
    RoundedMetrics = &Metrics->Rounded;
  }
  const TScreenFacts screen = CurrentScreenFacts();
  RawDPI = 0;
  EffectiveDPI = 0;
  if (screen.HasMonitorDensity) {
    RawDPI = MonitorDensity(screen.RawDpiX, screen.RawDpiY);
    EffectiveDPI = MonitorDensity(screen.EffectiveDpiX, screen.EffectiveDpiY);
  }
  // LoadDisplaySettings applies again just after, with unset values falling back to the screen.
  if (screen.DensityAware) ApplyDisplaySettings(screen.PPI, screen.PPI, screen.PPI, screen.PPI, screen.PPI);
  SetDetectedDevice(DetectDevice(screen));
  LoadDisplaySettings();
}

void StopDisplayMetrics() {
  // The pointers are cleared before the delete, so none is left pointing at freed objects.
  DefaultMetrics = MainMetrics = PopupMetrics = ToolbarMetrics = RoundedMetrics = nullptr;
  delete Metrics;
  Metrics = nullptr;
  Note().clear();
}
