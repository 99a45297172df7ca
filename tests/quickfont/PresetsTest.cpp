// The preset table as built on this platform (no Segoe UI), name matching, copy chains and
// replacement, and how a name is resolved to a file in the font folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "QuickFontTestSupport.h"
#include "platform/toolkit/Utf.h"

namespace {

// Converts the UTF-16 path to UTF-8 and keeps only its last component, so rows compare file names
// whatever folder they were found in.
std::string FileNameOf(const std::u16string& Path) {
  return std::filesystem::path(Utf16ToUtf8(Path)).filename().string();
}

// Rows are in registration order, and PresetAt(index) is checked against table[index]. The count
// is asserted first so the index never runs past the table.
TEST(FontPresets, TableWithoutSegoe) {
  UsePresets();
  EXPECT_FALSE(SegoeAvailable());
  const struct {
    const char* Name;
    float Height, Weight, Aspect, Sharpness;
    double XSpacing;
    const char* File;
    uint32_t FontFlags;
  } table[] = {
      {"P_SmallBold", 9, 0.65f, 1, 1, 0.65f, "OpenSans-Regular.ttf", 0},
      {"P_Small", 9, 0.1f, 1, 1, 0.3, "OpenSans-Regular.ttf", 0},
      {"P_Tiny", 7, 0.7f, 0.8f, 1.5f, 1.7, "tahoma.ttf", 0},
      {"P_Tiny2", 7, 0.7f, 0.9f, 1.5f, 1.7, "tahoma.ttf", 0},
      {"P_Normal", 11, -0.075f, 0.92f, 1, 0, "OpenSans-Regular.ttf", 0},
      {"P_NormalLight", 11, -0.2f, 0.92f, 1, -0.2f, "OpenSans-Regular.ttf", 0},
      {"P_NormalBold", 11, 0.5f, 0.96f, 1, 0.5, "OpenSans-Regular.ttf", 0},
      {"P_Large", 13, -0.075f, 0.92f, 1, 0, "OpenSans-Regular.ttf", 0},
      {"P_LargeBold", 13, 0.5f, 0.96f, 1, 0.5, "OpenSans-Regular.ttf", 0},
      {"P_TitleBar", 11, 0.5f, 0.96f, 1, 0.5, "OpenSans-Regular.ttf", 0},
      {"P_LargeTitleBar", 13, 0.5f, 0.96f, 1, 0.5, "OpenSans-Regular.ttf", 0},
      {"P_DigitWheel", 18, 0.2f, 1, 1, 0.2f, "OpenSans-CondLight.ttf", 0},
      {"P_Monospaced", 11, 0, 1, 1, 0, "lucon.ttf", 0},
      {"P_ZRGlyphs", 16, 0, 1, 1, 0, "ZRGlyphsEx.zrfont", 0x20},
      {"P_WebSymbols", 16, 0, 1, 1, 0, "WebSymbols-Regular.otf", 0x120},
  };
  ASSERT_EQ(PresetCount(), static_cast<int32_t>(std::size(table)));
  for (int32_t index = 0; index < PresetCount(); ++index) {
    const auto& expected = table[index];
    SCOPED_TRACE(expected.Name);
    const TQuickFont& preset = *PresetAt(index);
    EXPECT_EQ(preset.Name(), expected.Name);
    EXPECT_FLOAT_EQ(preset.Height(), expected.Height);
    EXPECT_FLOAT_EQ(preset.Weight(), expected.Weight);
    EXPECT_FLOAT_EQ(preset.Aspect(), expected.Aspect);
    EXPECT_FLOAT_EQ(preset.Sharpness(), expected.Sharpness);
    EXPECT_DOUBLE_EQ(preset.XSpacing, expected.XSpacing);
    EXPECT_EQ(FileNameOf(preset.FilePath()), expected.File);
    EXPECT_EQ(preset.FontFlags(), expected.FontFlags);
    // A nonzero FontFlags marks a glyph font. Glyph fonts must use the Sharper filter and Internal
    // hinting, and all other presets use the defaults.
    const bool glyphFont = expected.FontFlags != 0;
    EXPECT_EQ(preset.Filter(), glyphFont ? QFF_Sharper : QFF_Default);
    EXPECT_EQ(preset.Hinting(), glyphFont ? QFH_Internal : QFH_Default);
  }
}

TEST(FontPresets, ShippedFacesComeFromTheSharedFolder) {
  UsePresets();
  // Index 1 of FontFolders is the shared folder of shipped faces, so at least two folders must
  // exist before it is read.
  ASSERT_GE(FontFolders().size(), 2u);
  EXPECT_TRUE(FontFolders()[1].ends_with("/Artwork/Fonts/"));
  for (const char* name : {"P_Normal", "P_DigitWheel", "P_ZRGlyphs"}) {
    SCOPED_TRACE(name);
    const std::string path = Utf16ToUtf8(PresetAt(FindPreset(name))->FilePath());
    // rfind with start position 0 matches only at the beginning, so a result of 0 means the path
    // starts with the shared folder.
    EXPECT_EQ(path.rfind(FontFolders()[1], 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
  }
}

// FindPreset gives the index, or -1 when nothing matches. A prefix ("P_Smal") and the empty string
// both fail.
TEST(FontPresets, NamesMatchWithoutRegardToCase) {
  UsePresets();
  const struct {
    const char* Written;
    int32_t Index;
  } cases[] = {{"P_SmallBold", 0}, {"p_smallbold", 0}, {"P_SMALLBOLD", 0}, {"p_Tiny2", 3}, {"P_Smal", -1}, {"", -1}};
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Written);
    EXPECT_EQ(FindPreset(testCase.Written), testCase.Index);
  }
  TQuickFont font;
  font.SetColor(14540253);
  // SetName with any case copies the preset's style and its own spelling of the name, but keeps
  // the colour set beforehand.
  font.SetName("p_smallbold");
  EXPECT_EQ(font.Name(), "P_SmallBold");
  EXPECT_FLOAT_EQ(font.Height(), 9);
  EXPECT_FLOAT_EQ(font.Weight(), 0.65f);
  EXPECT_EQ(font.Color(), 14540253u);
}

// Changes the process's presets; they are built afresh afterwards, as a new module start does.
class PresetRegistration : public testing::Test {
 protected:
  void SetUp() override { UsePresets(); }
  // Clears the presets and folders, checks that both are empty, and then rebuilds them. Checking
  // that P_Large is back at height 13 proves that a replacement made by a test does not leak into
  // later tests.
  void TearDown() override {
    DoneFontPresets();
    EXPECT_EQ(PresetCount(), 0);
    EXPECT_TRUE(FontFolders().empty());
    InitFontPresets();
    EXPECT_FLOAT_EQ(PresetAt(FindPreset("P_Large"))->Height(), 13);
  }
};

// A name that matches case-insensitively replaces the preset at the same index, 7 here, and leaves
// the count unchanged. A new name is appended at index count.
TEST_F(PresetRegistration, TheSameNameReplacesInPlace) {
  const int32_t count = PresetCount();
  const TQuickFont& original = *PresetAt(FindPreset("P_Large"));
  auto replacement = std::make_unique<TQuickFont>();
  replacement->CopyStyleFrom(original);
  replacement->Rename("p_large");
  replacement->SetHeight(30);
  RegisterPreset(std::move(replacement));
  EXPECT_EQ(PresetCount(), count);
  EXPECT_EQ(FindPreset("P_Large"), 7);
  EXPECT_FLOAT_EQ(PresetAt(7)->Height(), 30);

  auto added = std::make_unique<TQuickFont>();
  added->Rename("P_TestOnly");
  RegisterPreset(std::move(added));
  EXPECT_EQ(PresetCount(), count + 1);
  EXPECT_EQ(FindPreset("p_testonly"), count);
}

// A temporary tree of font folders; the module's folders are restored afterwards.
class FontFolderTree : public testing::Test {
 protected:
  // Builds a temporary tree named with the process id. both.ttf exists in two folders to show
  // which folder takes precedence. The extra folder is given with a trailing slash so both
  // spellings of a folder are covered.
  void SetUp() override {
    UsePresets();
    Saved = FontFolders();
    Root = std::filesystem::temp_directory_path() / ("quickfont-folders-" + std::to_string(::getpid()));
    for (const char* folder : {"system", "shipped", "extra"}) std::filesystem::create_directories(Root / folder);
    Touch("system/plain.ttf");
    Touch("shipped/shipped.otf");
    Touch("shipped/both.ttf");
    Touch("extra/both.ttf");
    // The module's folders are cleared so only the temporary tree is searched. The saved copy lets
    // TearDown restore them.
    ClearFontFolders();
    SetSystemFontFolder((Root / "system").string());
    AddFontFolder((Root / "shipped").string());
    AddFontFolder((Root / "extra").string() + "/");
  }
  void TearDown() override {
    ClearFontFolders();
    // Folders are added back in their saved order, since the order decides which file wins.
    for (const std::string& folder : Saved) AddFontFolder(folder);
    std::filesystem::remove_all(Root);
  }
  // Only whether the file exists matters to resolution, not its content.
  void Touch(const char* File) { std::ofstream(Root / File) << "font"; }
  std::string In(const char* Folder, const char* File) const { return (Root / Folder / File).string(); }

  std::vector<std::string> Saved;
  std::filesystem::path Root;
};

// A bare name gets ".ttf", so "plain" becomes plain.ttf and "missing" becomes missing.ttf. A name
// that already has an extension, such as shipped.otf, keeps it.
TEST_F(FontFolderTree, NamesResolveThroughTheFolders) {
  const struct {
    std::string Written, Resolved;
  } cases[] = {
      {"plain", In("system", "plain.ttf")},
      {"shipped.otf", In("shipped", "shipped.otf")},
      // The later folder wins when a name is in more than one.
      {"both", In("extra", "both.ttf")},
      {In("shipped", "both.ttf"), In("shipped", "both.ttf")},
      // A missing folder part is looked up by the bare name.
      {"/nowhere/shipped.otf", In("shipped", "shipped.otf")},
      // Found nowhere: the last folder tried, the first.
      {"missing", In("system", "missing.ttf")},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(testCase.Written);
    // ResolveFontFile and SetName must agree. SetName keeps the name exactly as written, even when
    // it is a path, and notifies exactly once.
    EXPECT_EQ(ResolveFontFile(testCase.Written), testCase.Resolved);
    TQuickFont font;
    TChangeCounter counter(font);
    font.SetName(testCase.Written);
    EXPECT_EQ(Utf16ToUtf8(font.FilePath()), testCase.Resolved);
    EXPECT_EQ(font.Name(), testCase.Written);
    EXPECT_EQ(counter.Calls, 1);
    // The same name again changes nothing.
    font.SetName(testCase.Written);
    EXPECT_EQ(counter.Calls, 1);
  }
}

}  // namespace
