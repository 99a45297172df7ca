#pragma once
// TVectorGradient: a spotlight that brightens what lies beneath it toward its top centre and
// darkens it toward the corners. Large clips are shaded in horizontal stripes by the workers of
// the shared thread bank; the picture does not depend on how many there are.

#include <cstdint>
#include <memory>

#include "framework/QuickControls.h"
#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"

class TDIB;

enum TVectorGradientStyle : uint8_t { VG_SpotLight };

// What the spotlight shading reads: the control's size and its published values.
struct TSpotlight {
  int32_t Width = 0, Height = 0;
  float XOffset = 0, YOffset = 0;
  float Radius = 1, Aspect = 1, Lightness = 0.7f;
  uint8_t Base = 0xA0;  // the top byte of Color
};

// Shades Region (surface coordinates, inside the clip) by the spotlight: the top pixel row,
// when Region holds it, with Lightness × 1.175 (a brighter edge line), the rest with Lightness.
void ShadeSpotlight(TDIB& Surface, const TRect& Region, const TSpotlight& Light);
// Stripe Index of Count cut from Region: equal heights, the last reaching the bottom.
TRect SpotlightStripe(const TRect& Region, int32_t Count, int32_t Index);

struct TParallelJobRelease {
  void operator()(IParallelJob* Job) const { Job->Release(); }
};
using TParallelJobPtr = std::unique_ptr<IParallelJob, TParallelJobRelease>;

class TVectorGradient : public TQuickGraphicControl {
 public:
  // Clips at least this many pixels wide and high are shaded in stripes.
  static constexpr int32_t StripeMinimum = 200;

  explicit TVectorGradient(TComponent* AOwner);
  ~TVectorGradient() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TVectorGradientStyle Style() const { return FStyle; }
  void SetStyle(TVectorGradientStyle Value);
  float XOffset() const { return FLight.XOffset; }
  void SetXOffset(float Value) { SetShape(FLight.XOffset, Value); }
  float YOffset() const { return FLight.YOffset; }
  void SetYOffset(float Value) { SetShape(FLight.YOffset, Value); }
  float Radius() const { return FLight.Radius; }
  void SetRadius(float Value) { SetShape(FLight.Radius, Value); }
  float Aspect() const { return FLight.Aspect; }
  void SetAspect(float Value) { SetShape(FLight.Aspect, Value); }
  float Lightness() const { return FLight.Lightness; }
  void SetLightness(float Value) { SetShape(FLight.Lightness, Value); }
  // Stored and streamed; the drawing does not read it.
  float Tension() const { return FTension; }
  void SetTension(float Value) { FTension = Value; }

  // The parallel job of the shared thread bank; null without the font cache library.
  IParallelJob* ThreadJob() const { return FJob.get(); }
  // Replaces the job (null: every clip is shaded on the painting thread).
  void SetThreadJob(TParallelJobPtr Job) { FJob = std::move(Job); }

  void Paint() override;
  // Shades Clip of Surface in Count stripes on the job's workers, waiting for all of them.
  void ShadeInStripes(TDIB& Surface, const TRect& Clip, int32_t Count) const;
  // The shading as painted now: the control's size and values, the top byte of Color.
  TSpotlight Light() const;

 private:
  void SetShape(float& Field, float Value);

  TVectorGradientStyle FStyle = VG_SpotLight;
  TSpotlight FLight;
  float FTension = 1.0f / 3;
  TParallelJobPtr FJob;
};
