/*
 * Holds a font description (file, pixel height, shape settings, spacing and colour) and builds the
 * font cache's font object from it on demand. A setter that changes the shape marks the object
 * dirty and notifies OnChange. A colour change only notifies. FontObject rebuilds the object on
 * the first call after a shape change, and the measuring methods send a measure-only text
 * operation through it. AssignFromFont and AdoptFont translate a platform font, mapping some
 * dialog faces onto presets.
 */
#include "graphics/QuickFont.h"

#include "graphics/FontCacheBinding.h"
#include "platform/toolkit/Utf.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Pixels per point at 96 pixels per inch.
constexpr double PixelsPerPoint = 1.3333333333333333;
constexpr float MinHeight = 1, MaxHeight = 1000;
// Wide and high enough for any text a control shows, small enough to stay exact in a double.
constexpr double MeasureExtent = 1048576;
// Placement, vertical centring, ellipses, word wrap and fill width: meaningless when measuring
// in an unbounded rectangle.
constexpr int32_t LayoutFlags = 0x2DFB;

// Keeps the magnitude within 1 … 1000 pixels: -12 gives 12, 0 gives 1 and 5000 gives 1000.
float ClampHeight(float Value) {
  const float magnitude = std::fabs(Value);
  if (!(magnitude >= MinHeight)) return MinHeight;  // also a not-a-number
  return magnitude > MaxHeight ? MaxHeight : magnitude;
}

// Floats compare by value, and a not-a-number never equals what is stored.
bool SetFloat(float& Field, float Value) {
  if (Field == Value) return false;
  Field = Value;
  return true;
}

}  // namespace

// Not-a-number gives 0. Any other value is rounded by nearbyint in the current rounding mode and
// clamped, so 1e12 gives 2147483647.
int32_t RoundToInt32(double Value) {
  constexpr double Low = std::numeric_limits<int32_t>::min(), High = std::numeric_limits<int32_t>::max();
  if (std::isnan(Value)) return 0;
  return static_cast<int32_t>(std::clamp(std::nearbyint(Value), Low, High));
}

TQuickFont::TQuickFont() { SetDefaults(); }

// An empty name marks the font as unnamed, and AdoptFont then takes the whole platform font.
TQuickFont::TQuickFont(TUnnamed) {
  SetDefaults();
  FName.clear();
}

TQuickFont::~TQuickFont() = default;

void TQuickFont::SetDefaults() {
  FDescriptor.Reserved = 0;
  FName = "arial";
  const std::vector<std::string>& folders = FontFolders();
  FFilePath = Utf8ToUtf16((folders.empty() ? std::string() : folders[0]) + "arial.ttf");
  SetSize(12);
  SetAspect(1);
  SetWeight(0);
  SetWeightAspect(0);
  SetItalic(0);
  SetSharpness(1);
  SetFilter(QFF_Default);
  SetHinting(QFH_Default);
  XSpacing = 0;
  YSpacing = 1.0;
  MaxXSpacing = 8.0;
  YOffset = 0;
  SetColor(QuickFontNoColor);
  FDirty = true;
}

void TQuickFont::Changed() {
  if (OnChange) OnChange.Code(OnChange.Object, this);
}

void TQuickFont::ChangedShape() {
  FDirty = true;
  Changed();
}

void TQuickFont::SetName(const std::string& Value) {
  // A preset name copies the preset's whole style, its name included, and skips the file lookup.
  if (const int32_t preset = FindPreset(Value); preset >= 0) {
    CopyStyleFrom(*PresetAt(preset));
    return;
  }
  std::string file = Value;
  std::u16string installedFile;
  uint8_t style = 0;
  // When an installed font is found by that name, its file is used; otherwise the name itself is
  // passed on as the face.
  if (FindInstalledFont(Utf8ToUtf16(Value), 0, installedFile, style) != 0) file = Utf16ToUtf8(installedFile);
  SetFace(file);
  FName = Value;
}

void TQuickFont::SetFace(const std::string& Face) {
  // An empty face stays empty, and any other face goes through ResolveFontFile; only a different
  // path marks the shape changed.
  const std::u16string path = Utf8ToUtf16(Face.empty() ? Face : ResolveFontFile(Face));
  if (path == FFilePath) return;
  FFilePath = path;
  ChangedShape();
}

void TQuickFont::SetHeight(float Value) {
  if (SetFloat(FDescriptor.Height, ClampHeight(Value))) ChangedShape();
}

float TQuickFont::Size() const { return static_cast<float>(FDescriptor.Height / PixelsPerPoint); }

// Points become pixels at 96 per inch, so 9 points is a height of 12 pixels; Size divides back.
void TQuickFont::SetSize(float Value) { SetHeight(static_cast<float>(Value * PixelsPerPoint)); }

void TQuickFont::SetAspect(float Value) {
  if (SetFloat(FDescriptor.Aspect, Value)) ChangedShape();
}

void TQuickFont::SetWeight(float Value) {
  if (SetFloat(FDescriptor.Weight, Value)) ChangedShape();
}

void TQuickFont::SetWeightAspect(float Value) {
  if (SetFloat(FDescriptor.WeightAspect, Value > 0 ? Value : 0)) ChangedShape();
}

void TQuickFont::SetItalic(float Value) {
  if (SetFloat(FDescriptor.Italic, Value)) ChangedShape();
}

void TQuickFont::SetSharpness(float Value) {
  if (SetFloat(FDescriptor.Sharpness, Value)) ChangedShape();
}

void TQuickFont::SetFilter(TQFFilter Value) {
  if (FDescriptor.Filter == Value) return;
  FDescriptor.Filter = Value;
  ChangedShape();
}

void TQuickFont::SetHinting(TQFHinting Value) {
  if (FDescriptor.Hinting == Value) return;
  FDescriptor.Hinting = Value;
  ChangedShape();
}

void TQuickFont::SetFontFlags(uint32_t Value) {
  if (FDescriptor.FontFlags == Value) return;
  FDescriptor.FontFlags = Value;
  ChangedShape();
}

// The colour travels with each text operation, so the font object stays valid.
void TQuickFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TQuickFont::CopyStyleFrom(const TQuickFont& Source) {
  FName = Source.FName;
  FFilePath = Source.FFilePath;
  FDescriptor = Source.FDescriptor;
  XSpacing = Source.XSpacing;
  YSpacing = Source.YSpacing;
  MaxXSpacing = Source.MaxXSpacing;
  YOffset = Source.YOffset;
  // Marks the shape changed and notifies even when every copied value was already equal.
  ChangedShape();
}

void TQuickFont::CopyFrom(const TQuickFont& Source) {
  FColor = Source.FColor;
  CopyStyleFrom(Source);
}

IFontObject* TQuickFont::FontObject() {
  if (FDirty) {
    // Without font cache procedures the object stays null, yet FDirty is still cleared, so the
    // lookup is not tried again until the next shape change.
    FFontObject.reset();
    if (const TFontCacheProcs* procs = FontCacheProcs()) {
      const std::string file = Utf16ToUtf8(FFilePath);
      FFontObject.reset(procs->AcquireFont(file.c_str(), &FDescriptor));
    }
    FDirty = false;
  }
  return FFontObject.get();
}

float TQuickFont::GlyphHeight() {
  IFontObject* font = FontObject();
  if (!font) return 0;
  TFontMetrics metrics{};
  font->GetMetrics(&metrics);
  return metrics.ReferenceHeight;
}

int32_t TQuickFont::LineHeight(float Factor) {
  const double height = GlyphHeight();
  const int32_t rounded = RoundToInt32(height);
  // For a glyph height of 16 and Factor 1: rounded is 16, 16 × 2.5 = 40 and spacing is (40 − 16) |
  // 1 = 25, giving 41. The | 1 keeps the spacing odd, and the sum is made in 64 bits and then
  // clamped.
  const int64_t spacing = (int64_t{RoundToInt32(height * 2.5 * Factor)} - rounded) | 1;
  return static_cast<int32_t>(std::clamp<int64_t>(rounded + spacing, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

TTextOperation TQuickFont::Measure(const std::u16string& Text, int32_t Flags) {
  TTextOperation operation{};
  operation.Right = MeasureExtent;
  operation.Bottom = MeasureExtent;
  operation.Text = Text.c_str();
  // At least one box report is requested, layout flags are stripped and measure-only is added, so
  // the font reports a box within the large extent without drawing.
  if (!(Flags & (QTF_ReportBox | QTF_ReportInkBox))) Flags |= QTF_ReportBox;
  operation.Flags = (Flags & ~LayoutFlags) | QTF_MeasureOnly;
  operation.XSpacing = XSpacing;
  operation.YSpacing = YSpacing;
  operation.MaxXSpacing = MaxXSpacing;
  if (IFontObject* font = FontObject())
    font->RenderText(&operation);
  else
    operation.Right = operation.Bottom = 0;
  return operation;
}

double TQuickFont::MeasureText(const std::u16string& Text, double& Width, double& Height, int32_t Flags,
                               int32_t Options) {
  const TTextOperation box = Measure(Text, Flags);
  // Option bit 1 measures from the origin, counting the box's left offset, instead of taking the
  // box's own width.
  Width = (Options & 1) ? box.Right : box.Right - box.Left;
  Height = box.Bottom - box.Top;
  return Height;
}

void TQuickFont::MeasureTextRounded(const std::u16string& Text, int32_t& Width, int32_t& Height, int32_t Flags) {
  const TTextOperation box = Measure(Text, Flags);
  // The largest double below one half: rounds every fraction up and whole numbers to themselves.
  Width = RoundToInt32(box.Right + 0.49999999999999994);
  // Height rounds to the nearest pixel, unlike the width: a box 10.2 pixels across and down gives
  // 11 wide but 10 high.
  Height = RoundToInt32(box.Bottom);
}

void TQuickFont::AssignFromFont(const TPlatformFont& Font) {
  // Starts from defaults so nothing of the earlier font survives; the height set after the size
  // replaces it.
  SetDefaults();
  SetName(Font.Name);
  SetSize(static_cast<float>(Font.Size));
  SetHeight(static_cast<float>(Font.Height));
  if (Font.Bold)
    SetWeight(0.33333334f);
  else
    SetAspect(0.96f);
  if (Font.Italic) SetItalic(0.5f);
  // The platform's classic dialog faces map onto the presets made to replace them.
  const std::string face = FName;
  const float height = Height();
  if (face == "Tahoma" && height == 9 && Font.Bold) {
    SetName("P_SmallBold");
  } else if (face == "Tahoma" && height <= 10) {
    SetName("P_Small");
  } else if ((face == "Tahoma" && height <= 12) || face == "MS Sans Serif") {
    SetName("P_Normal");
  } else if (face == "Arial" && height <= 12 && Font.Bold) {
    SetName("P_NormalBold");
  } else {
    // Faces that match no preset keep their own style, with heights of 10 and 12 pixels moved to 9
    // and 13.
    if (face == "Segoe UI") SetName("segoeui");
    if (height == 10)
      SetHeight(9);
    else if (height == 12)
      SetHeight(13);
  }
  SetColor(Font.Color);
}

void TQuickFont::AdoptFont(const TPlatformFont* Font) {
  // An unnamed font takes the whole platform font. A named one takes only the platform colour, and
  // only when it has no colour of its own.
  if (!Font) return;
  if (FName.empty())
    AssignFromFont(*Font);
  else if (FColor == QuickFontNoColor)
    SetColor(Font->Color);
}
