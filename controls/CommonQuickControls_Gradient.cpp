/*
 * Paints the spotlight. Paint switches the target surface into gradient pixel mode for the length
 * of the paint. It then shades the clip on the painting thread, or cuts it into one horizontal
 * stripe per worker of a job taken from the shared thread bank. Each stripe, or the whole clip,
 * goes through ShadeSpotlight, which splits off the top pixel row to light it harder. ShadeRows
 * turns the control's size and published values into the vignette's centre, radius and aspect.
 */
#include "controls/CommonQuickControls_Gradient.h"

#include <algorithm>
#include <cmath>

#include "graphics/DIBmp.h"
#include "graphics/FontCacheBinding.h"

namespace {

// The top pixel row is lit this much more strongly: a bright edge line along the window's top.
constexpr float EdgeLineBoost = 1.175f;

void ShadeRows(TDIB& Surface, const TRect& Rows, const TSpotlight& Light, float Lightness) {
  if (Rows.IsEmpty()) return;
  // With width 200, height 100, Radius 1 and Aspect 1, c is 100, the radius is about 141.4 and the
  // aspect is 1.0; the centre sits at c + XOffset, YOffset.
  const double c = std::max(1, Light.Width / 2);
  const double radius = c * std::sqrt(2.0) * Light.Radius;
  const double aspect = Light.Height / c * Light.Aspect;
  // Base, the top byte of Color, becomes the alpha byte of the colour handed to the vignette.
  Surface.ShadeVignette(Rows, c + Light.XOffset, Light.YOffset, radius, aspect, uint32_t{Light.Base} << 24,
                        Lightness);
}

// The paint's pixel mode and gradient mark, put back however the paint ends.
class TGradientPaintScope {
 public:
  // The mode, channel and mark are saved before the switch, and the destructor puts them back, so
  // every return from Paint leaves the surface as it found it.
  explicit TGradientPaintScope(TDIB& Surface)
      : FSurface(Surface), FMode(Surface.PixelMode()), FChannel(Surface.ChannelIndex()),
        FMark(Surface.GradientInProgress) {
    Surface.SetPixelMode(pmGradient);
    Surface.GradientInProgress = true;
  }
  ~TGradientPaintScope() {
    FSurface.SetPixelMode(FMode, FChannel);
    FSurface.GradientInProgress = FMark;
  }
  TGradientPaintScope(const TGradientPaintScope&) = delete;
  TGradientPaintScope& operator=(const TGradientPaintScope&) = delete;

 private:
  TDIB& FSurface;
  uint8_t FMode;
  int32_t FChannel;
  bool FMark;
};

struct TStripeJob {
  TDIB* Surface;
  TRect Clip;
  int32_t Count;
  TSpotlight Light;
  // Context is the TStripeJob on ShadeInStripes' stack; it stays valid because that call waits for
  // every worker.
  static void Run(void* Context, int32_t Index) {
    const auto& job = *static_cast<const TStripeJob*>(Context);
    ShadeSpotlight(*job.Surface, SpotlightStripe(job.Clip, job.Count, Index), job.Light);
  }
};

TParallelJobPtr CreateSharedJob() {
  const TFontCacheProcs* procs = FontCacheProcs();
  // With no font cache procs or no shared bank, the job is null and Paint shades on the painting
  // thread.
  if (procs == nullptr) return nullptr;
  IThreadBank* bank = procs->AcquireSharedThreadBank();
  return TParallelJobPtr(bank != nullptr ? bank->CreateJob() : nullptr);
}

}  // namespace

void ShadeSpotlight(TDIB& Surface, const TRect& Region, const TSpotlight& Light) {
  // A Region that spans row 0 is split into row 0 with boosted lightness, rows 1 to Bottom, and
  // any rows above 0; ShadeRows skips the parts that are empty.
  if (Region.Top <= 0 && Region.Bottom > 0) {
    ShadeRows(Surface, {Region.Left, 0, Region.Right, 1}, Light, Light.Lightness * EdgeLineBoost);
    ShadeRows(Surface, {Region.Left, 1, Region.Right, Region.Bottom}, Light, Light.Lightness);
    ShadeRows(Surface, {Region.Left, Region.Top, Region.Right, 0}, Light, Light.Lightness);
  } else {
    ShadeRows(Surface, Region, Light, Light.Lightness);
  }
}

TRect SpotlightStripe(const TRect& Region, int32_t Count, int32_t Index) {
  // Count must be at least 1. Heights are integers and the last stripe takes the remainder: 100
  // rows in 3 stripes give 33, 33 and 34.
  const int32_t height = Region.Height() / Count;
  const int32_t top = Region.Top + Index * height;
  return {Region.Left, top, Region.Right, Index == Count - 1 ? Region.Bottom : top + height};
}

TVectorGradient::TVectorGradient(TComponent* AOwner) : TQuickGraphicControl(AOwner), FJob(CreateSharedJob()) {
  SetTransparent(true);
  SetNoFlicker(true);
  SetSolid(false);
  SetColor(0xA0A0A0A0);
}

TVectorGradient::~TVectorGradient() = default;

void TVectorGradient::SetStyle(TVectorGradientStyle Value) {
  if (Value == FStyle) return;
  FStyle = Value;
  Invalidate();
}

void TVectorGradient::SetShape(float& Field, float Value) {
  if (Value == Field) return;
  Field = Value;
  Invalidate();
}

TSpotlight TVectorGradient::Light() const {
  TSpotlight light = FLight;
  light.Width = Width();
  light.Height = Height();
  // Size and Base are read live at each paint, so a resize or a colour change needs no setter
  // here.
  light.Base = static_cast<uint8_t>(Color() >> 24);
  return light;
}

void TVectorGradient::ShadeInStripes(TDIB& Surface, const TRect& Clip, int32_t Count) const {
  TStripeJob job{&Surface, Clip, Count, Light()};
  // The job makes Count calls to TStripeJob::Run, one per stripe index.
  FJob->Run(&TStripeJob::Run, &job, Count);
}

void TVectorGradient::Paint() {
  TDIB* surface = QuickCanvas()->Target;
  if (surface == nullptr || FStyle != VG_SpotLight) return;
  // A style other than VG_SpotLight paints nothing. The scope comes before the clip check, so the
  // pixel mode is restored even when the clip is empty.
  TGradientPaintScope scope(*surface);
  const TRect clip = surface->GetClip();
  if (clip.IsEmpty()) return;
  // Stripes are used only with a job and a clip at least StripeMinimum wide and high; there is one
  // stripe per worker, and at least one.
  if (FJob && clip.Width() >= StripeMinimum && clip.Height() >= StripeMinimum)
    ShadeInStripes(*surface, clip, std::max(1, FJob->WorkerCount()));
  else
    ShadeSpotlight(*surface, clip, Light());
}
