#include "graphics/FontCacheBinding.h"
#include "platform/toolkit/Immortal.h"
#include "graphics/NativeServices.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace {

// The fonts of a Linux system live in subfolders of this folder; the installed-font list gives
// their full paths, so only names without a folder are looked for here.
constexpr const char* SystemFontsFolder = "/usr/share/fonts/";

struct TPresetState {
  bool Initialised = false;
  bool Segoe = false;
  std::vector<std::unique_ptr<TQuickFont>> Presets;
};

// Held for the process's life; DoneFontPresets empties it.
TPresetState& State() {
  static TImmortal<TPresetState> state;
  return *state;
}

std::string UpperCase(std::string Text) {
  for (char& letter : Text) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  return Text;
}

bool InSystemFolder(const std::string& FileName) {
  std::error_code error;
  return std::filesystem::is_regular_file(FontFolders()[0] + FileName, error);
}

// A preset from the defaults, or from a copy of an earlier preset, carrying its own name.
std::unique_ptr<TQuickFont> BeginPreset(const std::string& Name, float Height, const char* CopyOf = nullptr) {
  auto font = std::make_unique<TQuickFont>();
  if (CopyOf) font->SetName(CopyOf);
  font->Rename(Name);
  font->SetHeight(Height);
  return font;
}

// Bold and light faces widen or narrow their letter spacing along with the weight.
void SetWeightAndSpacing(TQuickFont& Font, float Weight) {
  Font.SetWeight(Weight);
  Font.XSpacing = Font.Weight();
}

void SetBoldFace(TQuickFont& Font, bool Segoe) {
  SetWeightAndSpacing(Font, 0.5f);
  if (Segoe) {
    Font.SetFace("segoeui");
  } else {
    Font.SetAspect(0.96f);
    Font.SetFace("OpenSans-Regular");
  }
}

void SetGlyphFace(TQuickFont& Font, uint32_t FontFlags, const char* Face) {
  Font.SetFontFlags(FontFlags);
  Font.SetFilter(QFF_Sharper);
  Font.SetHinting(QFH_Internal);
  Font.SetFace(Face);
}

void BuildPresets(bool Segoe) {
  const char* textFace = Segoe ? "segoeui" : "OpenSans-Regular";

  auto font = BeginPreset("P_SmallBold", 9);
  font->SetFace(textFace);
  SetWeightAndSpacing(*font, 0.65f);
  RegisterPreset(std::move(font));

  font = BeginPreset("P_Small", 9);
  font->SetFace(textFace);
  font->SetWeight(0.1f);
  font->XSpacing = Segoe ? font->Weight() : 0.3;
  RegisterPreset(std::move(font));

  font = BeginPreset("P_Tiny", 7);
  font->SetSharpness(1.5f);
  font->SetAspect(0.8f);
  font->SetFace(Segoe ? "segoeui" : "tahoma");
  font->SetWeight(Segoe ? 1.0f : 0.7f);
  font->XSpacing = Segoe ? 2 : 1.7;
  RegisterPreset(std::move(font));

  font = BeginPreset("P_Tiny2", 7, "P_Tiny");
  font->SetAspect(0.9f);
  RegisterPreset(std::move(font));

  font = BeginPreset("P_Normal", 11);
  if (!Segoe) {
    font->SetWeight(-0.075f);
    font->SetAspect(0.92f);
  }
  font->SetFace(textFace);
  RegisterPreset(std::move(font));

  font = BeginPreset("P_NormalLight", 11, "P_Normal");
  if (InSystemFolder("segoeuisl.ttf"))
    font->SetFace("segoeuisl");
  else
    SetWeightAndSpacing(*font, -0.2f);
  RegisterPreset(std::move(font));

  font = BeginPreset("P_NormalBold", 11);
  SetBoldFace(*font, Segoe);
  RegisterPreset(std::move(font));

  RegisterPreset(BeginPreset("P_Large", 13, "P_Normal"));
  RegisterPreset(BeginPreset("P_LargeBold", 13, "P_NormalBold"));

  font = BeginPreset("P_TitleBar", 11);
  SetBoldFace(*font, Segoe);
  RegisterPreset(std::move(font));

  RegisterPreset(BeginPreset("P_LargeTitleBar", 13, "P_TitleBar"));

  font = BeginPreset("P_DigitWheel", 18);
  SetWeightAndSpacing(*font, 0.2f);
  font->SetFace("OpenSans-CondLight");
  RegisterPreset(std::move(font));

  font = BeginPreset("P_Monospaced", 11);
  font->SetFace(Segoe ? "consola" : "lucon");
  RegisterPreset(std::move(font));

  font = BeginPreset("P_ZRGlyphs", 16);
  SetGlyphFace(*font, FontFlag_GlyphFont, "ZRGlyphsEx.zrfont");
  RegisterPreset(std::move(font));

  // The web-symbol font is a glyph font with one more flag of its own.
  font = BeginPreset("P_WebSymbols", 16);
  SetGlyphFace(*font, 0x120, "WebSymbols-Regular.otf");
  RegisterPreset(std::move(font));
}

// A damaged install: every text falls back to another face. Said once a process, on stderr, since
// the person who installed it can mend it.
void WarnOnceIfMissing(const std::string& Folder) {
  static bool warned = false;
  std::error_code error;
  if (warned || std::filesystem::is_directory(Folder, error)) return;
  warned = true;
  std::fprintf(stderr, "Stervane: the fonts folder %s is missing: text is drawn with a fallback face.\n", Folder.c_str());
}

}  // namespace

void InitFontPresets() {
  TPresetState& state = State();
  if (state.Initialised) return;
  state.Initialised = true;
  // Loaded now so that a missing library is reported at start-up, not at the first text.
  FontCacheProcs();
  SetSystemFontFolder(SystemFontsFolder);
  try {
    const std::string shipped = SharedFolder() + "Artwork/Fonts";
    AddFontFolder(shipped);
    WarnOnceIfMissing(shipped);
  } catch (const Exception&) {
    // Without a shared folder there are no shipped fonts: the font cache stands in for them.
  }
  state.Segoe = InSystemFolder("segoeui.ttf");
  ScanInstalledFonts();
  BuildPresets(state.Segoe);
}

void DoneFontPresets() {
  TPresetState& state = State();
  std::vector<std::unique_ptr<TQuickFont>>().swap(state.Presets);
  SetInstalledFonts({});
  ClearFontFolders();
  ReleaseFontCache();
  state.Initialised = false;
  state.Segoe = false;
}

void RegisterPreset(std::unique_ptr<TQuickFont> Font) {
  if (!Font) return;
  std::vector<std::unique_ptr<TQuickFont>>& presets = State().Presets;
  const int32_t index = FindPreset(Font->Name());
  if (index >= 0)
    presets[static_cast<size_t>(index)] = std::move(Font);
  else
    presets.push_back(std::move(Font));
}

int32_t FindPreset(const std::string& Name) {
  const std::vector<std::unique_ptr<TQuickFont>>& presets = State().Presets;
  const std::string name = UpperCase(Name);
  const auto found = std::find_if(presets.begin(), presets.end(),
                                  [&](const auto& Preset) { return UpperCase(Preset->Name()) == name; });
  return found == presets.end() ? -1 : static_cast<int32_t>(found - presets.begin());
}

const TQuickFont* PresetAt(int32_t Index) {
  const std::vector<std::unique_ptr<TQuickFont>>& presets = State().Presets;
  if (Index < 0 || static_cast<size_t>(Index) >= presets.size()) return nullptr;
  return presets[static_cast<size_t>(Index)].get();
}

int32_t PresetCount() { return static_cast<int32_t>(State().Presets.size()); }

bool SegoeAvailable() { return State().Segoe; }
