#pragma once
// The vector knob's drawing: pause marks, a rail with ruler ticks, a toothed gear ring, a shaded
// cap and a pointer, each in one of several styles, sized from the knob's radius and coloured
// from a few published colours. Drawing reads a plain knob state (what the behaviour keeps) and
// a look (what the vector knob publishes); it changes neither. A measuring pass draws nothing and
// only grows the drawn extent.

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/Colors.h"
#include "platform/toolkit/Events.h"
#include "platform/toolkit/Rect.h"

class TDIB;
class TDispMetrics;

enum TVectorWheelPauseStepStyle : uint8_t { VWPS_InRuler, VWPS_None, VWPS_Dot, VWPS_Arc, VWPS_Arrow, VWPS_Ruler };
enum TVectorWheelRailStyle : uint8_t {
  VWR_None,
  VWR_RulerIn,
  VWR_RulerOut,
  VWR_InterFillIn,
  VWR_InterFill,
  VWR_SolidRulerIn,
  VWR_SolidRulerOut,
  VWR_Gauge,
  VWR_FlatGauge,
  VWR_Line,
  VWR_RulerInDaver,
  VWR_LineStartEnd,
};
enum TVectorWheelGearStyle : uint8_t { VWG_None, VWG_Smooth, VWG_Cog, VWG_Dented };
enum TVectorWheelGearTexture : uint8_t {
  VWGT_Plain,
  VWGT_Glossy,
  VWGT_AltGlossy,
  VWGT_BrightGlossy,
  VWGT_HardGlossy,
  VWGT_SmoothGlossy,
  VWGT_MidGlossy,
  VWGT_LinearGlossy,
  VWGT_UnderColor,
  VWGT_Glass,
  VWGT_Glow,
  VWGT_BevelledGlossy,
};
enum TVectorWheelCapStyle : uint8_t {
  VWC_None,
  VWC_Nothing,
  VWC_GearOutline,
  VWC_SoftBump,
  VWC_SoftBump2,
  VWC_SofterBump,
  VWC_SoftBumpDbl,
  VWC_GearBumpIn,
  VWC_GearBumpOut,
  VWC_GearHole,
  VWC_GearChrome,
  VWC_Chrome2,
  VWC_Chrome3,
  VWC_Chrome4,
  VWC_Chrome5,
  VWC_Chrome,
  VWC_Chrome6,
  VWC_Bevelled,
  VWC_BevelledDaver,
  VWC_GearGlow,
  VWC_GearGlass,
  VWC_ColorRing,
  VWC_LEDRing,
  VWC_Flat,
  VWC_Retro,
};
enum TVectorWheelPointerStyle : uint8_t {
  VWP_None,
  VWP_Dot,
  VWP_GlowDot,
  VWP_ShortLine,
  VWP_LongLine,
  VWP_LongestLine,
  VWP_BevelledLine,
  VWP_Hole,
  VWP_LongLineDaver,
};

enum TVectorWheelOption : uint16_t {
  vwPointerOnCap = 1 << 0,
  vwFillRuler = 1 << 1,
  vwReflection = 1 << 2,
  vwSnapRuler = 1 << 3,
  vwSnapHandle = 1 << 4,
  vwFillRail = 1 << 5,
  vwAutoRailColor = 1 << 6,
  vwAutoGearOutColor = 1 << 7,
  vwRaiseCap = 1 << 8,
  vwAltRulerPan = 1 << 9,
  vwPointerWithGearColor = 1 << 10,
};
using TVectorWheelOptions = uint16_t;

// The colour value that marks "none".
constexpr TColor WheelNoColor = 0x1FFFFFFF;

// One ruler tick: its place along the arc (0..1) and its size (negative: a big tick).
struct TWheelTick {
  float Position = 0;
  float Size = 1;
  bool operator==(const TWheelTick&) const = default;
};

// Ticks for BigSteps big divisions of SmallSteps small ones each; empty when both are below 1.
std::vector<TWheelTick> BuildRuler(int32_t BigSteps, int32_t SmallSteps);
// The pauses the ruler gives (from its big ticks, its small ones, or both), ascending; snaps
// the ticks used onto their values.
std::vector<int32_t> RulerPauses(std::vector<TWheelTick>& Ruler, int32_t Min, int32_t Max, bool Endless,
                                 bool FromBig, bool FromSmall);

// What the drawing reads of the knob's behaviour.
struct TWheelKnobState {
  int32_t Width = 0, Height = 0;
  double DisplayPos = 0;  // the drawn position, 0..1: pointer and gear follow it
  int32_t Value = 0;      // the stored value: pause marks compare against it
  int32_t Min = 0, Max = 100;
  double InvSpan = 0.01;
  std::span<const int32_t> Pauses;
  float FxLevel = 0;          // highlight level, 0..1
  bool Pressed = false;
  bool IgnorePauses = false;  // Shift or Ctrl held at the press: no pause marks
  bool ShowDisabled = false;  // wwShowDisabled
  bool Centered = false;      // wwCentered
  bool Right = false;         // wwRight
  bool Endless = false;       // wwEndless
};

// Lets the owner of a gauge knob add a translucent sector: it is handed "no colour" and the
// arc's start and end angles and the value angle, and sets a colour and the sector's angles.
using TOnGhostVectorCircle = TEvent<void*, TColor&, float&, float&, float&>;

// What OnAdjustParams may change at every paint: the fill colour about to be used.
struct TParams_VectorWheel {
  TColor FillColor;
};
using TOnAdjustParams_VectorWheel = TEvent<void*, TParams_VectorWheel&>;

// What the vector knob publishes, with the colours derived from them.
class TVectorWheelLook {
 public:
  TVectorWheelLook();

  float StartAngle, EndAngle;
  TVectorWheelPauseStepStyle PauseStepStyle = VWPS_Dot;
  TVectorWheelRailStyle RailStyle = VWR_Gauge;
  TVectorWheelGearStyle GearStyle = VWG_None;
  TVectorWheelGearTexture GearTexture = VWGT_Glossy;
  TVectorWheelCapStyle CapStyle = VWC_SoftBump;
  TVectorWheelPointerStyle PointerStyle = VWP_Dot;
  TVectorWheelOptions VectorOptions = 0;
  TColor FillColor = 3188991, FillPressedColor = 3188991;
  TColor CapColor = 5064767, CapPressedColor = WheelNoColor;
  TColor RailRingColor = WheelNoColor;
  float GearSize = 0.9f, CapSize = 1, DentSize = 0.1f, PointerDentSize = 0, DentGap = 0;
  float GearShadowSize = 0.1f, CapShadowSize = 0.2f;
  int32_t DentCount = 7;  // 1..28
  std::vector<TWheelTick> Ruler;
  TOnGhostVectorCircle OnGhostVectorCircle;
  // Called at every paint with the fill colour.
  TOnAdjustParams_VectorWheel OnAdjustParams;
  // The knob the events name as their sender.
  void* Sender = nullptr;

  TColor RailColor() const { return FRailColor; }
  // Stores the rail colour and derives the dark rail colour from it; the gear outline and light
  // colours too, unless vwAutoGearOutColor keeps the outline the parent's colour gave.
  void SetRailColor(TColor Value);
  TColor GearColor() const { return FGearColor; }
  // Stored with alpha 255 forced (so −1 draws white); re-derives the light colour.
  void SetGearColor(TColor Value);
  // Rail, gear and cap at once; reading gives the cap colour.
  TColor Color() const { return CapColor; }
  void SetColor(TColor Value);
  TColor GearOutColor() const { return FGearOutColor; }
  void SetGearOutColor(TColor Value);
  TColor LightColor() const { return FLightColor; }
  // The parent's colour changed: with vwAutoRailColor the rail takes it, a little darker; with
  // vwAutoGearOutColor the gear outline is darkened against it.
  void ParentColorChanged(TColor Parent);
  // The rail colour darkened by its luma: ruler ticks, bands and pause marks.
  TColor DarkRailColor() const { return FDarkRailColor; }

 private:
  TColor FRailColor = 5064767, FGearColor = 0xFF000000 | 5064767;
  TColor FDarkRailColor = 0, FGearOutColor = 0, FLightColor = 0;
};

// Picks random styles, sizes, ruler and colours from Seed: a design aid.
void RandomizeLook(TVectorWheelLook& Look, uint32_t Seed);

// Every length the drawing derives, in device pixels of the control's surface.
struct TWheelGeometry {
  double R = 0, Cx = 0, Cy = 0;  // path operations take (Cx, Cy), surface primitives 0.5 less
  double U = 1, W = 1;           // line width and half line scale of the display metrics
  double Span = 0;               // of the arc, radians
  double ValueAngle = 0;         // of DisplayPos
  double B = 0, G = 0;           // rail base radius, gear radius
  double K = 0, Z = 0, I = 0;    // tick half width, outer and inner tick radius
  double BigTick = 0, SmallTick = 0;  // tick lengths from Z (negative: inward)
  double DotDiameter = 0, DotRadius = 0, DotCentre = 0;
  int32_t DotGrowth = 0;         // the pause marks reach this far outside the bounds
  double Outline = 0, Depth = 0, Rim = 0;  // gear outline width o, tooth depth h, rim radius ρ
  double Rc = 0, E = 0, Ro = 0, CapRing = 0;  // cap radius, bevel width, ring radius, G of the cap
  double PointerStart = 0, PointerEnd = 0;

  // The angle of the normalised position T.
  double AngleAt(double StartAngle, double T) const { return StartAngle - T * Span; }
};

TWheelGeometry WheelGeometry(const TVectorWheelLook& Look, const TWheelKnobState& Knob, const TDispMetrics& Metrics);

// The fill colour of this paint as 0x00BBGGRR: FillColor blended toward FillPressedColor by the
// highlight, except while the value rests on a pause.
TColor WheelFillColor(const TVectorWheelLook& Look, const TWheelKnobState& Knob);

// Paints the knob into Surface, its top-left at the surface's origin. With Extent given nothing
// is drawn: Extent grows to cover everything the paint would touch (control coordinates).
void PaintVectorWheel(TDIB& Surface, const TVectorWheelLook& Look, const TWheelKnobState& Knob,
                      const TDispMetrics& Metrics, TRect* Extent = nullptr);

// The drawn extent: the bounds grown by a measuring paint against a scratch surface.
TRect WheelExtent(const TVectorWheelLook& Look, const TWheelKnobState& Knob, const TDispMetrics& Metrics);
