// The installed-font list: parsing the system's font records, choosing the nearest style, and
// the records the registry answers from fontconfig.

#include <gtest/gtest.h>

#include <algorithm>

#include "QuickFontTestSupport.h"
#include "platform/toolkit/Registry.h"
#include "platform/toolkit/Utf.h"
#include "tests/platform/TemporarySettings.h"

namespace {

// Short aliases for the two style bits that FindInstalledFont weighs.
constexpr uint8_t Bold = InstalledFontBold, Italic = InstalledFontItalic;

TEST(InstalledFonts, ParsesFontRecords) {
  const struct {
    const char16_t *Name, *File;
    std::vector<TInstalledFont> Records;
  } cases[] = {
      {u"Cambria & Cambria Math (TrueType)", u"cambria.ttc",
       {{u"Cambria", u"cambria.ttc", 0}, {u"Cambria Math", u"cambria.ttc", 0}}},
      {u"Arial Bold Italic (TrueType)", u"arialbi.ttf", {{u"Arial", u"arialbi.ttf", Bold | Italic}}},
      {u"Arial Italic Bold (TrueType)", u"ARIALBI.TTF", {{u"Arial", u"ARIALBI.TTF", Bold | Italic}}},
      {u"Old Face Underline Strikeout (TrueType)", u"/fonts/old.ttf",
       {{u"Old Face", u"/fonts/old.ttf", InstalledFontUnderline | InstalledFontStrikeout}}},
      {u"Source Sans Bold (OpenType)", u"source.otf", {{u"Source Sans", u"source.otf", Bold}}},
      {u"& Lone (TrueType)", u"lone.ttf", {{u"Lone", u"lone.ttf", 0}}},
      {u" A &  & B Italic &(TrueType)", u"ab.ttf", {{u"A", u"ab.ttf", 0}, {u"B", u"ab.ttf", Italic}}},
      // Only the first of each style word is taken out.
      {u"Bold Bold Bold (TrueType)", u"b.ttf", {{u"Bold Bold", u"b.ttf", Bold}}},
      {u"Courier 10,12,15", u"coure.fon", {}},
      {u"Modern (TrueType)", u"modern.fon", {}},
      {u"Script (OpenType)", u"script", {}},
      {u"No Marker", u"nomarker.ttf", {}},
      {u"(TrueType)", u"empty.ttf", {}},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.Name));
    EXPECT_EQ(ParseInstalledFontValue(testCase.Name, testCase.File), testCase.Records);
  }
}

// The scanned list is saved here and put back at the end, so the table below sees only the fonts
// set here.
TEST(InstalledFonts, FindsTheExactOrTheNearestStyle) {
  UsePresets();
  const std::vector<TInstalledFont> saved = InstalledFonts();
  SetInstalledFonts({
      {u"Serif", u"serif-b.ttf", Bold},
      {u"Serif", u"serif.ttf", 0},
      {u"Serif", u"serif-bi.ttf", Bold | Italic},
      {u"Serif", u"serif-r2.ttf", 0},
      {u"Slanted", u"slanted-i.ttf", Italic},
      {u"Slanted", u"slanted-bi.ttf", Bold | Italic},
      {u"Underlined", u"under-u.ttf", InstalledFontUnderline},
      {u"Sans", u"sans-bi.ttf", Bold | Italic},
      {u"Sans", u"sans.ttf", 0},
  });
  const struct {
    const char16_t* Family;
    uint8_t Style;
    int32_t Result;
    const char16_t* File;
    uint8_t Found;
  } cases[] = {
      {u"Serif", 0, 1, u"serif.ttf", 0},
      {u"Serif", Bold, 1, u"serif-b.ttf", Bold},
      {u"Serif", Bold | Italic, 1, u"serif-bi.ttf", Bold | Italic},
      // Bold and italic count alike: the bold face is as near to italic as it gets.
      {u"Serif", Italic, 2, u"serif-b.ttf", Bold},
      // Nothing at distance 0: the last plain face stands in.
      {u"Sans", Bold, 2, u"sans.ttf", 0},
      // No plain face: the nearest count of bold and italic bits, the first on ties.
      {u"Slanted", 0, 2, u"slanted-i.ttf", Italic},
      {u"Slanted", Bold, 2, u"slanted-i.ttf", Italic},
      {u"Slanted", Bold | Italic, 1, u"slanted-bi.ttf", Bold | Italic},
      // Underline counts for neither: distance 0, so the nearest is kept.
      {u"Underlined", 0, 2, u"under-u.ttf", InstalledFontUnderline},
      {u"serif", 0, 0, u"", 0},
      {u"Nothing", 0, 0, u"", 0},
  };
  for (const auto& testCase : cases) {
    SCOPED_TRACE(Utf16ToUtf8(testCase.Family) + " " + std::to_string(testCase.Style));
    std::u16string file;
    uint8_t found = 0;
    EXPECT_EQ(FindInstalledFont(testCase.Family, testCase.Style, file, found), testCase.Result);
    EXPECT_EQ(file, testCase.File);
    EXPECT_EQ(found, testCase.Found);
  }
  // EXPECT failures do not end the test, so the saved list is always restored.
  SetInstalledFonts(saved);
}

TEST(InstalledFonts, TheRegistryListsFontconfigFacesUnderProgramNames) {
  // The registry answers the Windows fonts key from fontconfig: Arial is reported with the
  // Liberation Sans file, and every name carries a TrueType or OpenType marker.
  TRegistry registry(TRegistryRoot::HKEY_LOCAL_MACHINE);
  ASSERT_TRUE(registry.OpenKeyReadOnly("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"));
  const std::vector<std::string> names = registry.GetValueNames();
  ASSERT_FALSE(names.empty());
  const auto arial = registry.ReadString("Arial (TrueType)");
  ASSERT_TRUE(arial.has_value());
  EXPECT_TRUE(arial->ends_with("/LiberationSans-Regular.ttf")) << *arial;
  EXPECT_NE(std::find(names.begin(), names.end(), "Arial Bold (TrueType)"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "Open Sans (TrueType)"), names.end());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(name.ends_with(" (TrueType)") || name.ends_with(" (OpenType)"));
    EXPECT_TRUE(registry.ValueExists(name));
  }
  // Nothing else is made up.
  TRegistry other(TRegistryRoot::HKEY_LOCAL_MACHINE);
  // Only that exact key exists: a similar key name and the same path under HKEY_CURRENT_USER both
  // fail to open.
  EXPECT_FALSE(other.OpenKeyReadOnly("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontsX"));
  TRegistry user(TRegistryRoot::HKEY_CURRENT_USER);
  EXPECT_FALSE(user.OpenKeyReadOnly("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts"));
}

TEST(InstalledFonts, ASettingsFileThatListsTheKeyPinsTheList) {
  UsePresets();
  const std::vector<TInstalledFont> saved = InstalledFonts();
  {
    TTemporarySettings settings;
    // Once the settings file lists the key, the scan reads only its values. The .fon record and
    // the dword "Size" value give no fonts.
    settings.WriteFile(
        "REGEDIT4\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n"
        "\"MS Gothic & MS PGothic (TrueType)\"=\"msgothic.ttc\"\n"
        "\"Courier 10,12,15\"=\"coure.fon\"\n"
        "\"Arial Bold (TrueType)\"=\"arialbd.ttf\"\n"
        "\"Size\"=dword:00000010\n");
    ScanInstalledFonts();
    const std::vector<TInstalledFont> expected = {
        {u"Arial", u"arialbd.ttf", Bold},
        {u"MS Gothic", u"msgothic.ttc", 0},
        {u"MS PGothic", u"msgothic.ttc", 0},
    };
    // The list comes back ordered by family, not in file order: Arial first although it was
    // written after MS Gothic.
    EXPECT_EQ(InstalledFonts(), expected);
  }
  SetInstalledFonts(saved);
}

TEST(InstalledFonts, AFamilyNameResolvesToItsFile) {
  UsePresets();
  ScanInstalledFonts();
  std::u16string file;
  uint8_t style = 0;
  // The name-to-file lookup and TQuickFont::SetName must agree on the file behind the family.
  ASSERT_EQ(FindInstalledFont(u"Arial", 0, file, style), 1);
  TQuickFont font;
  font.SetName("Arial");
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.FilePath(), file);
  EXPECT_TRUE(font.FilePath().ends_with(u"/LiberationSans-Regular.ttf"));
  // "Arial Bold" is a face, not a family.
  EXPECT_EQ(FindInstalledFont(u"Arial", Bold, file, style), 1);
  EXPECT_EQ(style, Bold);
}

}  // namespace
