#pragma once
// TQuickFont: a font for the framework's own text rendering — a font file, a pixel height, shape
// parameters and a colour. The font object that rasterises the glyphs comes from the font cache
// library and is acquired again, lazily, whenever the description has changed. Module-level: the
// font folders, the presets (registered fonts whose settings a name copies) and the list of
// installed fonts. UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/Colors.h"
#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"
#include "platform/toolkit/Events.h"

// The few facts of a platform font that a TQuickFont takes over. The toolkit has no font class
// yet; this is what its font hands over once it has one.
struct TPlatformFont {
  std::string Name;        // face name, e.g. "Tahoma"
  int32_t Size = 8;        // points
  int32_t Height = -11;    // pixels; negative counts the character height without leading
  bool Bold = false;
  bool Italic = false;
  TColor Color = 0;        // 0x00BBGGRR
};

// Round to nearest, ties to even, saturated to the int32 range: boxes of hostile texts and
// heights must not overflow.
int32_t RoundToInt32(double Value);

// The colour value that marks "not set" (draws white when used as it is).
constexpr TColor QuickFontNoColor = 0xFFFFFFFF;

class TQuickFont {
 public:
  // "arial" at 12 points, every shape parameter at its default.
  TQuickFont();
  // A control's own font: as above with an empty Name, which tells that it was never set.
  struct TUnnamed {};
  explicit TQuickFont(TUnnamed);
  ~TQuickFont();
  TQuickFont(const TQuickFont&) = delete;
  TQuickFont& operator=(const TQuickFont&) = delete;

  const std::string& Name() const { return FName; }
  // A preset name copies the preset; otherwise an installed family or a file name, resolved in
  // the font folders.
  void SetName(const std::string& Value);
  const std::u16string& FilePath() const { return FFilePath; }
  // Points the font at a face or file (resolved by ResolveFontFile) and leaves Name alone.
  void SetFace(const std::string& Face);
  // Stores Name as given, resolving nothing: how a preset keeps its own name.
  void Rename(const std::string& Value) { FName = Value; }
  float Height() const { return FDescriptor.Height; }
  void SetHeight(float Value);
  // Points at 96 pixels per inch.
  float Size() const;
  void SetSize(float Value);
  float Aspect() const { return FDescriptor.Aspect; }
  void SetAspect(float Value);
  float Weight() const { return FDescriptor.Weight; }
  void SetWeight(float Value);
  float WeightAspect() const { return FDescriptor.WeightAspect; }
  void SetWeightAspect(float Value);
  float Italic() const { return FDescriptor.Italic; }
  void SetItalic(float Value);
  float Sharpness() const { return FDescriptor.Sharpness; }
  void SetSharpness(float Value);
  TQFFilter Filter() const { return static_cast<TQFFilter>(FDescriptor.Filter); }
  void SetFilter(TQFFilter Value);
  TQFHinting Hinting() const { return static_cast<TQFHinting>(FDescriptor.Hinting); }
  void SetHinting(TQFHinting Value);
  uint32_t FontFlags() const { return FDescriptor.FontFlags; }
  void SetFontFlags(uint32_t Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  const TFontDescriptor& Descriptor() const { return FDescriptor; }
  bool Dirty() const { return FDirty; }

  // Plain fields: they travel with every text operation, so changing them needs no new object.
  double XSpacing = 0;
  double YSpacing = 1.0;
  double MaxXSpacing = 8.0;
  double YOffset = 0;
  TNotifyEvent OnChange;

  // Everything but Color and OnChange; always notifies.
  void CopyStyleFrom(const TQuickFont& Source);
  // Color (without notification), then the style.
  void CopyFrom(const TQuickFont& Source);
  void AssignFromFont(const TPlatformFont& Font);
  // Takes a platform font for a font that was never named, else only its colour when none is set.
  void AdoptFont(const TPlatformFont* Font);

  // The font's reference height (capital letters) in pixels; 0 without a font object.
  float GlyphHeight();
  // The reference height plus spacing scaled by Factor; the spacing is always odd.
  int32_t LineHeight(float Factor);
  // Options bit 0: Width is the right edge of the text rather than its width.
  double MeasureText(const std::u16string& Text, double& Width, double& Height, int32_t Flags, int32_t Options);
  void MeasureTextRounded(const std::u16string& Text, int32_t& Width, int32_t& Height, int32_t Flags);

  // The font object for the current description, acquired when dirty; null without the font
  // cache or when it could not make one.
  IFontObject* FontObject();

 private:
  struct TFontObjectRelease {
    void operator()(IFontObject* Object) const { Object->Release(); }
  };

  void SetDefaults();
  void Changed();
  void ChangedShape();
  // Runs a measure-only operation over a 1048576-pixel square and returns its reported box.
  TTextOperation Measure(const std::u16string& Text, int32_t Flags);

  std::unique_ptr<IFontObject, TFontObjectRelease> FFontObject;
  bool FDirty = true;
  std::string FName;
  std::u16string FFilePath;
  TFontDescriptor FDescriptor{};
  TColor FColor = QuickFontNoColor;
};

// Font folders, each ending in "/". Folder 0 is the system fonts folder, folder 1 the shipped
// fonts ("Artwork/Fonts/" in the shared folder).
const std::vector<std::string>& FontFolders();
void AddFontFolder(const std::string& Path);
// Makes Path folder 0 (InitFontPresets sets the system's).
void SetSystemFontFolder(const std::string& Path);
void ClearFontFolders();
// Resolves a face or file name as a font name is resolved: ".ttf" added without an extension,
// folder 0 put in front without a folder, and a missing file looked for in the font folders
// from the last to the first (the last tried stays when none holds it).
std::string ResolveFontFile(const std::string& File);

// Builds the font folders, the installed-font list and the presets; later calls do nothing
// until DoneFontPresets.
void InitFontPresets();
// Replaces the preset of the same name (any case) or appends; the list owns Font.
void RegisterPreset(std::unique_ptr<TQuickFont> Font);
// The index of the first preset whose upper-cased name equals Name's; −1 when none.
int32_t FindPreset(const std::string& Name);
// Null for an index out of range.
const TQuickFont* PresetAt(int32_t Index);
int32_t PresetCount();
// Whether the system fonts folder holds "segoeui.ttf" (decided by InitFontPresets).
bool SegoeAvailable();
// The module's end: frees the presets, clears the lists and releases the font cache library.
// Nothing is freed at process exit without it: by then the library's own state may be gone,
// and giving font objects back to it would crash.
void DoneFontPresets();

// An installed face: family, file as the system stores it, style bits.
constexpr uint8_t InstalledFontBold = 1;
constexpr uint8_t InstalledFontItalic = 2;
constexpr uint8_t InstalledFontUnderline = 4;
constexpr uint8_t InstalledFontStrikeout = 8;
struct TInstalledFont {
  std::u16string Family;
  std::u16string File;
  uint8_t Style = 0;
  bool operator==(const TInstalledFont&) const = default;
};

// The records one value of the system's font list gives ("A & B Bold (TrueType)" = "x.ttc");
// none when the name or the file's type is not a font's.
std::vector<TInstalledFont> ParseInstalledFontValue(const std::u16string& Name, const std::u16string& File);
// Rebuilds the list from the system's font list.
void ScanInstalledFonts();
const std::vector<TInstalledFont>& InstalledFonts();
// For tests and for callers that bring their own list.
void SetInstalledFonts(std::vector<TInstalledFont> Fonts);
// 1: the family with exactly Style; 2: its nearest style; 0: no such family. File and Found
// are set for 1 and 2.
int32_t FindInstalledFont(const std::u16string& Family, uint8_t Style, std::u16string& File, uint8_t& Found);
