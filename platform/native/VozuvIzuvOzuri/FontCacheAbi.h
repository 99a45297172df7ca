#pragma once
// The binary interface of the font cache library "VozuvIzuvOzuri_x64.so": what the graphics code
// passes to it and gets back. Everything here crosses a shared-library boundary, so layouts are
// fixed (offsets asserted below) and objects are reached only through their operation tables:
// an interface's virtual operations are its table, in declaration order, each called as
// fn(object, args…) under the System V x86-64 convention. No object is ever deleted from the
// caller's side; it is given back with Release.

#include <cstddef>
#include <cstdint>

// Glyph filter of a font (16-bit field of the descriptor).
enum TQFFilter : uint16_t {
  QFF_None,          // raw rasteriser coverage
  QFF_Default,       // slightly firmer coverage, the everyday look
  QFF_Sharper,       // higher contrast: crisp small glyphs and icons
  QFF_Smoother,      // softened edges
  QFF_Greyscale,     // plain linear coverage
  QFF_Blur,          // blurred by about a tenth of the height
  QFF_LightShadow,   // soft, faint black shadow down and to the right
  QFF_StrongShadow,  // wider, darker shadow
  QFF_Glow,          // halo in the text colour
  QFF_OutGlow        // dark halo around the glyphs, for light text on busy backgrounds
};

// Hinting mode of a font (16-bit field of the descriptor).
enum TQFHinting : uint16_t {
  QFH_None,      // outlines as designed
  QFH_Default,   // light vertical grid fitting
  QFH_Light,     // light grid fitting by the automatic hinter, whatever the font carries
  QFH_Internal,  // the font's own hinting instructions
  QFH_LCD        // grid fitting tuned for sub-pixel displays (the output stays greyscale)
};

// Text flags of a text operation.
constexpr int32_t QTF_Right = 1;
constexpr int32_t QTF_Center = 2;
constexpr int32_t QTF_Bottom = 16;
constexpr int32_t QTF_VCenter = 24;
constexpr int32_t QTF_VCenterUpper = 32;
constexpr int32_t QTF_VCenterGlyph = 40;
constexpr int32_t QTF_EndEllipsis = 64;
constexpr int32_t QTF_StartEllipsis = 128;  // always together with QTF_EndEllipsis
constexpr int32_t QTF_MidEllipsis = 256;
constexpr int32_t QTF_WordWrap = 2048;
constexpr int32_t QTF_FillWidth = 0x2000;
constexpr int32_t QTF_NoPrefix = 0x8000;
constexpr int32_t QTF_Clip = 0x40000;  // acted on by the caller, ignored here
constexpr int32_t QTF_MeasureOnly = 0x80000;
constexpr int32_t QTF_ReportBox = 0x100000;
constexpr int32_t QTF_ReportInkBox = 0x200000;
constexpr int32_t QTF_KeepInside = 0x2000000;

// Font flags of the descriptor. A glyph font (icons, menu marks, cursors) is drawn on whole
// pixels, reports the box of its ink instead of its advance and line box, and draws nothing when
// its file is missing instead of falling back to a text face. The cursor font and the menu glyph
// font set it.
constexpr uint32_t FontFlag_GlyphFont = 0x20;

// The nine 32-bit fields that describe a font besides its file.
struct TFontDescriptor {
  uint32_t Reserved;  // always 0
  float Height;       // em height in pixels, 1 … 1000
  float Aspect;       // horizontal scale, 1 = normal
  float Weight;       // emboldening; 1 thickens the strokes by an eighth of the height
  float WeightAspect; // vertical share of the emboldening (0 = only horizontal)
  float Italic;       // slant; 1 leans 0.4 em per em, so 0.5 gives the usual oblique
  float Sharpness;    // edge contrast, 1 = as rasterised
  uint16_t Filter;    // TQFFilter
  uint16_t Hinting;   // TQFHinting
  uint32_t FontFlags; // FontFlag_…
};
static_assert(sizeof(TFontDescriptor) == 36);
static_assert(offsetof(TFontDescriptor, Height) == 4);
static_assert(offsetof(TFontDescriptor, Aspect) == 8);
static_assert(offsetof(TFontDescriptor, Weight) == 12);
static_assert(offsetof(TFontDescriptor, WeightAspect) == 16);
static_assert(offsetof(TFontDescriptor, Italic) == 20);
static_assert(offsetof(TFontDescriptor, Sharpness) == 24);
static_assert(offsetof(TFontDescriptor, Filter) == 28);
static_assert(offsetof(TFontDescriptor, Hinting) == 30);
static_assert(offsetof(TFontDescriptor, FontFlags) == 32);

// One text operation: draw or measure a text in a rectangle. The pixels are premultiplied
// 0xAARRGGBB words; row y of the clip area starts at Pixels + y × Stride bytes (Stride may be
// negative for bottom-up surfaces). Rectangle and reported box are relative to the clip origin.
// With QTF_MeasureOnly the fields Pixels, Stride, ClipWidth, ClipHeight, Colour and Opacity are
// never read. With QTF_ReportBox or QTF_ReportInkBox the box of the laid-out text is written back
// into Left … Bottom.
#pragma pack(push, 1)
struct TTextOperation {
  int32_t Reserved;
  uint8_t* Pixels;
  int32_t Stride;
  int32_t ClipWidth;
  int32_t ClipHeight;
  double Left, Top, Right, Bottom;
  const char16_t* Text;  // null-terminated UTF-16; null counts as empty
  uint32_t Colour;       // 0xAARRGGBB, not premultiplied
  int32_t Opacity;       // 256 = full; above 256 strengthens faint edges; below 1 draws nothing
  int32_t Flags;         // QTF_…
  double XSpacing;       // extra pixels between characters
  double YSpacing;       // line advance factor, 1 = the font's line spacing
  double MaxXSpacing;    // upper bound of the letter spacing, also when filling the width
};
#pragma pack(pop)
static_assert(sizeof(TTextOperation) == 100);
static_assert(offsetof(TTextOperation, Pixels) == 4);
static_assert(offsetof(TTextOperation, Stride) == 12);
static_assert(offsetof(TTextOperation, ClipWidth) == 16);
static_assert(offsetof(TTextOperation, ClipHeight) == 20);
static_assert(offsetof(TTextOperation, Left) == 24);
static_assert(offsetof(TTextOperation, Top) == 32);
static_assert(offsetof(TTextOperation, Right) == 40);
static_assert(offsetof(TTextOperation, Bottom) == 48);
static_assert(offsetof(TTextOperation, Text) == 56);
static_assert(offsetof(TTextOperation, Colour) == 64);
static_assert(offsetof(TTextOperation, Opacity) == 68);
static_assert(offsetof(TTextOperation, Flags) == 72);
static_assert(offsetof(TTextOperation, XSpacing) == 76);
static_assert(offsetof(TTextOperation, YSpacing) == 84);
static_assert(offsetof(TTextOperation, MaxXSpacing) == 92);

// Vertical metrics of a font object in pixels (all positive distances from the baseline).
// ReferenceHeight, the fourth float, is the height of capital letters: what a caller sizes
// rows and marks by.
struct TFontMetrics {
  float Ascent;
  float Descent;
  float LineSpacing;  // baseline to baseline at YSpacing 1
  float ReferenceHeight;
  float XHeight;
  float EmHeight;
  float UnderlinePosition;  // below the baseline
  float UnderlineThickness;
};
static_assert(sizeof(TFontMetrics) == 32);
static_assert(offsetof(TFontMetrics, ReferenceHeight) == 12);

// A shared font object: one per font file and descriptor, counted by its users.
class IFontObject {
 public:
  virtual void Release() = 0;
  virtual void RenderText(TTextOperation* Operation) = 0;
  virtual void GetMetrics(TFontMetrics* Metrics) = 0;

 protected:
  ~IFontObject() = default;
};

// Callback of a parallel job: called once for every stripe index.
using TStripeCallback = void (*)(void* Context, int32_t Index);

// A parallel job of the shared thread bank, owned by the one who created it.
class IParallelJob {
 public:
  virtual void Release() = 0;
  // The number of worker threads, at least 1: the natural number of stripes.
  virtual int32_t WorkerCount() = 0;
  // Calls Callback(Context, i) for every i in 0 … Count − 1 on the workers and returns when all
  // calls have returned. A callback must not throw.
  virtual void Run(TStripeCallback Callback, void* Context, int32_t Count) = 0;

 protected:
  ~IParallelJob() = default;
};

// The process-wide pool of worker threads. It lives as long as the library.
class IThreadBank {
 public:
  virtual IParallelJob* CreateJob() = 0;

 protected:
  ~IThreadBank() = default;
};

// Counters of the font cache.
struct TFontCacheStats {
  int32_t FontsInUse;     // font objects that somebody holds
  int32_t FontsCached;    // all font objects, held or kept for reuse
  int32_t FilesLoaded;    // font files kept in memory
  int32_t GlyphsCached;   // rasterised glyphs over all font objects
  int64_t GlyphBytes;     // their coverage bytes
  int64_t Hits;           // acquisitions answered from the cache
  int64_t Misses;         // acquisitions that made a new font object
};

// A method the animation timer calls: a function and the object it is called with.
using TAnimCallback = void (*)(void* Object);

// The process's one shared animation timer. It calls the registered methods once per tick on
// the user-interface thread that first acquired it, in registration order, and ticks only while
// something is registered. Every acquisition is given back with Release.
class ISharedAnimTimer {
 public:
  // Periods since the previous delivery; 0 outside a delivery.
  virtual int32_t ElapsedTicks() = 0;
  // Milliseconds since the previous delivery; 0 outside a delivery.
  virtual int32_t ElapsedMs() = 0;
  // The tick period in ms; the phase starts again from now.
  virtual void SetInterval(int32_t Ms) = 0;
  virtual void Release() = 0;
  // A window has become visible: ticking resumes if something is registered.
  virtual void Wake() = 0;
  // 0 not registered, 1 registered, 2 it already was.
  virtual int32_t AddCallback(TAnimCallback Code, void* Object) = 0;
  // Removes the registration of exactly this code and object.
  virtual bool RemoveCallback(TAnimCallback Code, void* Object) = 0;
  // Removes every registration of Object; answers whether there was one.
  virtual bool RemoveObjectCallbacks(void* Object) = 0;

 protected:
  ~ISharedAnimTimer() = default;
};

// The exports, resolved by name.
extern "C" {
using TFontCache_AcquireFont = IFontObject* (*)(const char* FileName,
                                                const TFontDescriptor* Descriptor);
using TFontCache_CleanUp = void (*)();
using TFontCache_GetStats = void (*)(TFontCacheStats* Stats);
using TAcquireSharedThreadBank = IThreadBank* (*)();
using TAcquireSharedAnimTimer = ISharedAnimTimer* (*)();
}
