// Texts, files and values nobody should pass: nothing may crash or write outside the clip area.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "FontCacheLibrary.h"

namespace {

// Resolved once when the file's statics are set up, and shared by every test below.
const std::string Sans = ShippedFont("LiberationSans-Regular.ttf");

// Builds 100,000 UTF-16 units. Each index divisible by 13 becomes a space, and every other index
// becomes 'a' plus the index mod 26. Index 1 gives 'b' and index 14 gives 'o', so runs of at most
// 12 letters give the wrapping flags a break point every 13 units.
std::u16string LongText() {
  std::u16string Text;
  for (int Index = 0; Index < 100000; ++Index) Text.push_back(Index % 13 == 0 ? u' ' : char16_t(u'a' + Index % 26));
  return Text;
}

TEST(HostileInputTest, StrangeTextsUnderEveryLayoutStayInside) {
  struct TCase {
    const char* Name;
    std::u16string Text;
  };
  // The surrogate case holds a lone high unit, a lone low unit, and a high unit with nothing after
  // it at the end of the string. The markers case holds only ampersands, with no letter for any of
  // them to mark.
  const TCase Cases[] = {
      {"empty", u""},
      {"100,000 characters", LongText()},
      {"unpaired surrogates", std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00) + char16_t(0xD83D)},
      {"markers only", u"&&&&&"},
      {"control characters", u"\x01\x02\r\r\n\n\t\x7F"},
      {"combining marks", u"e\u0301\u0301\u0301\u0301 \u0915\u094D\u0937"},
  };
  // Every text meets every layout, so the loop runs 6 × 7 = 42 renders.
  const int32_t Layouts[] = {0, QTF_EndEllipsis, QTF_StartEllipsis | QTF_EndEllipsis, QTF_MidEllipsis,
                             QTF_WordWrap | QTF_EndEllipsis, QTF_WordWrap | QTF_Center | QTF_VCenter,
                             QTF_FillWidth | QTF_KeepInside | QTF_Right | QTF_VCenterGlyph};
  // The strong shadow reaches past the glyphs, so the guard check also covers the ink the filter
  // spreads out.
  TFont Font(Sans, Descriptor(16, QFF_StrongShadow));
  for (const TCase& Case : Cases)
    for (int32_t Flags : Layouts) {
      SCOPED_TRACE(std::string(Case.Name) + " flags " + std::to_string(Flags));
      // The rectangle runs 5 pixels past every side of the 90×40 surface, so only clipping keeps
      // writes inside. QTF_ReportBox makes the call write the box back, and that box is then
      // checked to be finite.
      TGuardedSurface Surface(90, 40, 0xFF101010);
      TTextOperation Operation =
          Surface.Operation(Case.Text, {-5, -5, 95, 45}, Flags | QTF_ReportBox, 0xFFFFFFFF);
      Font->RenderText(&Operation);
      EXPECT_TRUE(Surface.GuardIntact());
      EXPECT_TRUE(std::isfinite(Operation.Left) && std::isfinite(Operation.Right) &&
                  std::isfinite(Operation.Top) && std::isfinite(Operation.Bottom));
    }
}

TEST(HostileInputTest, NullTextAndNullRecordDoNothing) {
  TFont Font(Sans, Descriptor(16));
  // A null record must be ignored before any field of it is read.
  Font->RenderText(nullptr);
  TGuardedSurface Surface(20, 20);
  TTextOperation Operation = Surface.Operation(u"", {0, 0, 20, 20}, QTF_ReportBox, 0xFFFFFFFF);
  // The record is otherwise valid, so only the null text can stop the drawing.
  Operation.Text = nullptr;
  Font->RenderText(&Operation);
  EXPECT_EQ(Surface.CountDifferentFrom(0), 0);
  // The reported box must also have zero width, not just leave the pixels alone.
  EXPECT_EQ(Operation.Right - Operation.Left, 0);
}

TEST(HostileInputTest, MissingOrCorruptFilesFallBackToADefaultFace) {
  const std::filesystem::path Corrupt = std::filesystem::temp_directory_path() / "stervane-corrupt-font.ttf";
  {
    std::ofstream Stream(Corrupt, std::ios::binary);
    // The length 40 covers the 8 leading escape bytes plus the 32-character tail. Passing a bare
    // literal would stop at the first NUL byte. The enclosing block closes the stream, so the
    // bytes are on disk before any font opens the file.
    Stream << std::string("\0\1\0\0\0\x0C\0\x80garbage that claims to be a font", 40);
  }
  // A corrupt file, a path that does not exist, and an empty name. Each must still give a non-null
  // font that puts ink on the surface.
  for (const std::string& File : {Corrupt.string(), std::string("/no/such/folder/arial.ttf"), std::string()}) {
    SCOPED_TRACE(File);
    TFont Font(File, Descriptor(16));
    ASSERT_NE(Font.Get(), nullptr);
    TGuardedSurface Surface(80, 24);
    TTextOperation Operation = Surface.Operation(u"Fallback", {0, 0, 80, 24}, 0, 0xFFFFFFFF);
    Font->RenderText(&Operation);
    EXPECT_GT(Surface.CountDifferentFrom(0), 0);
  }
  std::filesystem::remove(Corrupt);
}

TEST(HostileInputTest, AMissingGlyphFontDrawsNothing) {
  // With the glyph-font flag, a missing file gives no substitute face: nothing is drawn and the
  // reported width is zero.
  TFont Font("/no/such/folder/VEVororiz.zrfont", Descriptor(16, QFF_Sharper, FontFlag_GlyphFont));
  TGuardedSurface Surface(40, 40);
  TTextOperation Operation = Surface.Operation(u"Z", {0, 0, 40, 40}, QTF_ReportBox, 0xFFFFFFFF);
  Font->RenderText(&Operation);
  EXPECT_EQ(Surface.CountDifferentFrom(0), 0);
  EXPECT_EQ(Operation.Right - Operation.Left, 0);
}

TEST(HostileInputTest, ExtremeShapesAndCoordinates) {
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  // 1e300 is far beyond the range of a float, so any narrowing of it overflows.
  const double Huge = 1e300;
  struct TCase {
    const char* Name;
    TFontDescriptor Shape;
    TBox Rect;
  };
  // Each shape and rectangle is run under three flag sets. Only the guard band is checked, not
  // what gets drawn.
  const TCase Cases[] = {
      {"height 1000", Descriptor(1000, QFF_Glow), {-300, -300, 60, 60}},
      {"not-a-number shape", {0, NaN, NaN, NaN, NaN, NaN, NaN, 77, 99, 0}, {0, 0, 60, 60}},
      {"extreme shape", {7, -1e30f, 1e30f, -1e30f, 1e30f, 1e30f, 0, QFF_Blur, QFH_LCD, 0xFFFFFFFF}, {0, 0, 60, 60}},
      {"huge rectangle", Descriptor(12), {-Huge, -Huge, Huge, Huge}},
      {"inverted rectangle", Descriptor(12), {60, 60, -60, -60}},
      {"not-a-number rectangle", Descriptor(12), {std::nan(""), 0, std::nan(""), 60}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    TFont Font(Sans, Case.Shape);
    for (int32_t Flags : {0, QTF_Center | QTF_VCenter | QTF_WordWrap | QTF_EndEllipsis, QTF_Right | QTF_FillWidth}) {
      TGuardedSurface Surface(60, 60);
      TTextOperation Operation = Surface.Operation(u"W&M", {Case.Rect.Left, Case.Rect.Top, Case.Rect.Right,
                                                           Case.Rect.Bottom}, Flags | QTF_ReportBox, 0xFFFFFFFF);
      // A huge letter spacing combined with a hugely negative maximum spacing is a contradictory
      // pair that layout must survive.
      Operation.XSpacing = Huge;
      Operation.MaxXSpacing = -Huge;
      Font->RenderText(&Operation);
      EXPECT_TRUE(Surface.GuardIntact());
    }
  }
}

TEST(HostileInputTest, AFontFileCutShortWhileInUseKeepsDrawing) {
  // An update copied over the install tree while a host runs truncates the file in place.
  const std::filesystem::path Copy = std::filesystem::temp_directory_path() / "stervane-truncated-font.ttf";
  // A temporary copy is used so the shipped font itself is never truncated.
  std::filesystem::copy_file(Sans, Copy, std::filesystem::copy_options::overwrite_existing);
  TFont Font(Copy.string(), Descriptor(20));
  TGuardedSurface First(60, 30);
  TTextOperation Operation = First.Operation(u"Ab", {0, 0, 60, 30}, 0, 0xFFFFFFFF);
  // Only 'A' and 'b' have been drawn through this font before the cut.
  Font->RenderText(&Operation);
  // The file shrinks to 100 bytes while the font object still refers to it.
  std::filesystem::resize_file(Copy, 100);
  // Glyphs not drawn yet are read from the font now.
  TGuardedSurface Later(200, 30);
  Operation = Later.Operation(u"WXYZ 0123456789 qjkv", {0, 0, 200, 30}, 0, 0xFFFFFFFF);
  Font->RenderText(&Operation);
  // Most characters of the later text were not drawn before the cut, yet more than 100 pixels must
  // still change.
  EXPECT_GT(Later.CountDifferentFrom(0), 100);
  EXPECT_TRUE(Later.GuardIntact());
  std::filesystem::remove(Copy);
}

}  // namespace
