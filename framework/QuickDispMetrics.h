#pragma once
// Display metrics: every user-interface size is designed at 96 pixels per inch and multiplied by
// the Scale of a TDispMetrics. Five process-wide metrics objects serve the kinds of windows; they
// are set from the screen and from the settings under Software\Korrin\Shared\General, which also
// carry the input device type, the animation level, the smoothing factor and the menu
// transparency. The input device type selects the mouse cursors, drawn from a glyph font.
// User-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/WinSys.h"

class TDispMetrics {
 public:
  // Starts at 96 pixels per inch.
  TDispMetrics();

  int32_t PPI;
  float Scale;
  float InvScale;
  int32_t TruePPI;
  float TrueScale;
  int32_t LineWidth;
  int32_t ThinLineWidth;
  float LineWidth2;
  float ThinLineWidth2;
  float LineScale;
  float HalfLineScale;
  int32_t IntScale;

  // A design value in pixels at this scale, as a float or rounded down.
  float ScaleF(float Value) const { return Value * Scale; }
  int32_t ScaleI(float Value) const;
  float Unscale(float Value) const { return Value * InvScale; }
  // A physical size (design pixels at the display's true density).
  float TrueScaleF(float Value) const { return Value * TrueScale; }
  int32_t TrueScaleI(float Value) const;
};

// Round(x − 0.4999999701976776), ties to even: the integer part for the values in use.
int32_t RoundDown(double Value);

// Quantizes Ppi (96..384; quarters of 96 below 192, halves from there) and stores it with the
// true density and the line widths that follow from it. Also sets TwoPhysicalPixels.
void SetPPI(TDispMetrics& Metrics, int32_t Ppi, int32_t TruePpi);

// The process-wide metrics; null outside StartDisplayMetrics … StopDisplayMetrics.
extern TDispMetrics* DefaultMetrics;  // always 96
extern TDispMetrics* MainMetrics;     // editor panels, main windows, drawing code
extern TDispMetrics* PopupMetrics;    // popup menus
extern TDispMetrics* ToolbarMetrics;  // toolbars
extern TDispMetrics* RoundedMetrics;  // whole-number scaling
// Two physical pixels at the display's true density, rounded down (2 until metrics are set).
extern int32_t TwoPhysicalPixels;
// Empty unless the last ApplyDisplaySettings had to clip the scaling for safety.
const std::u16string& ClippedScalingNote();

// The first monitor's densities (0 when unknown): the average of x and y when their sum exceeds
// 193, else 96, at most 400.
extern int32_t RawDPI;
extern int32_t EffectiveDPI;
int32_t MonitorDensity(int32_t X, int32_t Y);

// Settings besides the PPI values (the smoothing factor lives with the timers).
enum TInputDeviceType : int32_t { idtMouse = 0, idtPen = 1, idtTouch = 2 };
extern int32_t InputDeviceType;
extern int32_t AnimationLevel;    // "Fancy animations"
extern int32_t MenuTransparency;  // "Menu transparency"
// Bit 0 of "PPI flags": line widths scale fully with the GUI scale; clear: at half rate.
extern int32_t PPIFlags;

// Stores the type; when it changed and KeepCursors is false, the cursors are made again. The
// popup-menu look is reset in every case.
void SetInputDeviceType(int32_t Type, bool KeepCursors);
void SetAnimationLevel(int32_t Level);
void SetMenuTransparency(int32_t Value);

// What the popup-menu look has to follow: its defaults after an input device type change, its
// paddings after an animation level change, its transparency mode after either of the last two.
enum class TMenuLookChange { InputDeviceType, AnimationLevel, MenuTransparency };
using TMenuLookHandler = void (*)(TMenuLookChange Change);
// The popup-menu look registers here; null unregisters.
void SetMenuLookHandler(TMenuLookHandler Handler);

// Values below 96 mean: the screen (main), the main value (the others), the raw density or the
// main value (true). Clips main, popups and toolbars to the desktop height, rounds RoundedPpi
// (at most MaxSettingPpi) to a multiple of 96, then sets the four metrics.
void ApplyDisplaySettings(int32_t MainPpi, int32_t PopupsPpi, int32_t ToolbarsPpi, int32_t RoundedPpi,
                          int32_t TruePpi);
// Reads the settings and applies them: input device type, animation level, smoothing factor,
// menu transparency, then the PPI values and flags.
void LoadDisplaySettings();

// The highest PPI a setting may ask for: four times the design density, the most the metrics
// take. Above it a setting is taken as this, so no arithmetic on it can overflow.
constexpr int32_t MaxSettingPpi = 384;
// The densest monitor a density reading or the "True PPI" setting stands for.
constexpr int32_t MaxMonitorDensity = 400;
// "Cursors PPI": the base cursor size; below 96 the system's cursor size is used.
extern int32_t CursorsPPI;
// Makes the mouse cursors of the glyph slots (200..213, −22..0) into Screen.Cursors: from the
// shared tools library when it is there, else drawn from the cursor font.
void CreateCursors();
// Gives the slots their earlier cursors back and destroys the ones this program drew.
void DestroyCursors();
// The glyph a slot is drawn from at the current input device type; 0 for a system slot.
char16_t CursorGlyph(int32_t Slot);
// A drawn cursor: a square premultiplied image whose side is a multiple of 16, and its hot spot.
struct TCursorImage {
  int32_t Size = 0;
  int32_t HotX = 0, HotY = 0;
  std::vector<uint32_t> Pixels;  // top row first
};
// Draws one glyph of the cursor font as CreateCursors does: white over a black outline, with a
// soft shadow when Shadow.
TCursorImage DrawCursorImage(char16_t Glyph, int32_t GlyphHeight, bool Shadow);
// The cursor size and glyph height the current settings give.
int32_t CursorImageSize();
int32_t CursorGlyphHeight();

// Creates the five metrics at 96, reads the monitor densities, applies the screen's density and
// then the settings. Running it again (the screen changed) keeps the objects and re-reads.
void StartDisplayMetrics();
// Frees the metrics and clears the note.
void StopDisplayMetrics();
