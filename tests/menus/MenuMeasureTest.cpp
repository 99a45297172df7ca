// Measuring menu items: separators, headers (indented or not, cut with an ellipsis), normal items
// with their caption, default font, shortcut and icon, and the owner's last word.

#include <gtest/gtest.h>

#include <algorithm>

#include "menus/MenuMeasure.h"
#include "menus/QuickPopupMenu.h"

namespace {

// Each font has its own character width, so the test sees which font measured what; "&" counts
// only when the text is measured without prefix processing.
struct TFakeText {
  // The fake tells fonts apart by address, so only the look's own font members get a known width.
  TQuickMenuProp* Look;
  int32_t operator()(TQuickFont& Font, const std::u16string& Text, int32_t Flags) const {
    auto chars = static_cast<int32_t>(Text.size());
    // Without QTF_NoPrefix each "&" is removed from the count; "&Open" is 4 characters, or 24 with
    // the item font.
    if (!(Flags & QTF_NoPrefix)) chars -= static_cast<int32_t>(std::count(Text.begin(), Text.end(), u'&'));
    if (&Font == &Look->ItemFont) return chars * 6;
    if (&Font == &Look->DefaultItemFont) return chars * 7;
    if (&Font == &Look->HeaderFont) return chars * 5;
    if (&Font == &Look->ShortCutFont) return chars * 4;
    if (&Font == &Look->GlyphFont) return chars * 10;
    // Any other font gives a large negative width, so measuring with the wrong font shows up in
    // the sums.
    return -1000;
  }
};

struct TMeasureItemOwner {
  // The owner gets the width and height already measured; it adds 100 to the width and replaces
  // the height.
  void Measure(void*, TCanvas*, int32_t& Width, int32_t& Height) {
    Width += 100;
    Height = 40;
  }
};

// Widths are built from the fake's widths: "Tools" in the header font is 25, "&Open" in the item
// font is 24, and "Open" in the default font is 28. The shortcut adds its 24-pixel text plus the
// 22 gap. A line is 7 high: a thickness of 1 plus 3 of margin on each side. A header subtracts the
// gutter and arrow widths (16 and 16 when the columns are shown, 8 and 3 when hidden) and adds
// twice the indent (6). With no indent it adds TextPad (2) and subtracts only the gutter. Ellipsis
// headers measure 0 wide.
TEST(MenuMeasure, ItemSizes) {
  struct TCase {
    const char* Name;
    const char16_t* Caption;
    TQuickMenuItemFlags Flags = 0;
    bool Default = false;
    TShortCut ShortCut = 0;
    int32_t ImageIndex = -1;
    TMenuColumns Columns{};
    int32_t HeaderIndent = 3, IconWidthBefore = 0;
    TMenuItemSize Expected;
    int32_t IconWidthAfter = 0;
  };
  const TCase cases[] = {
      {.Name = "a line: margins around its thickness", .Caption = u"-", .Expected = {0, 7}},
      {.Name = "a header over the shown columns", .Caption = u"-Tools", .Expected = {4 + 25 + 1 - 16 + 6 - 16, 17}},
      {.Name = "a header over hidden columns", .Caption = u"-Tools", .Columns = {false, false}, .Expected = {4 + 25 + 1 - 8 + 6 - 3, 17}},
      {.Name = "a header without indent pads by TextPad", .Caption = u"-Tools", .HeaderIndent = 0, .Expected = {4 + 25 + 1 - 16 + 2, 17}},
      {.Name = "a header cut with an ellipsis", .Caption = u"-Tools", .Flags = qmfEndEllipsis, .Expected = {0, 17}},
      {.Name = "a header cut at its start", .Caption = u"-Tools", .Flags = qmfStartEllipsis, .Expected = {0, 17}},
      {.Name = "a caption without its accelerator mark", .Caption = u"&Open", .Expected = {4 + 24 + 1, 21}},
      {.Name = "a plain caption keeps the mark", .Caption = u"&Open", .Flags = qmfNormalCaption, .Expected = {4 + 30 + 1, 21}},
      {.Name = "a plain dash is a normal item", .Caption = u"-", .Flags = qmfNormalCaption, .Expected = {4 + 6 + 1, 21}},
      {.Name = "the default item in its own font", .Caption = u"Open", .Default = true, .Expected = {4 + 28 + 1, 21}},
      {.Name = "a shortcut after its gap", .Caption = u"Copy", .ShortCut = scCtrl | 'C', .Expected = {4 + 24 + 24 + 22 + 1, 21}},
      {.Name = "an icon widens the icon column", .Caption = u"Open", .ImageIndex = 0x00420041, .Expected = {4 + 24 + 1, 21},
       .IconWidthAfter = 18},
      {.Name = "a wider icon column stays", .Caption = u"Open", .ImageIndex = 0x00420041, .IconWidthBefore = 30,
       .Expected = {4 + 24 + 1, 21}, .IconWidthAfter = 30},
      {.Name = "a gutter glyph alone keeps no icon width", .Caption = u"Open", .ImageIndex = static_cast<int32_t>(0xFFFF0041),
       .Expected = {4 + 24 + 1, 21}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TQuickMenuProp look;
    // Scale 1 is set first; the fields set afterwards then override what SetScale produced.
    look.SetScale(1);
    look.TextPad = 2;
    look.ItemHeight = 21;
    look.HeaderHeight = 17;
    look.HeaderIndent = test.HeaderIndent;
    look.IconWidth = test.IconWidthBefore;
    TQuickMenuItem item(nullptr);
    item.SetCaption(test.Caption);
    item.SetFlags(test.Flags);
    item.SetDefault(test.Default);
    item.SetShortCut(test.ShortCut);
    item.SetImageIndex(test.ImageIndex);
    EXPECT_EQ(MeasureMenuItem(item, look, test.Columns, TFakeText{&look}, nullptr), test.Expected);
    // An icon can only widen IconWidth to 18; a column that is already 30 keeps 30.
    EXPECT_EQ(look.IconWidth, test.IconWidthAfter);
  }
}

// "Wide" measures 24 at 6 per character, giving 25 before the owner runs. The owner's 100 extra
// and its height of 40 come back unchanged, so the owner's values override the measured ones.
TEST(MenuMeasure, TheOwnerHasTheLastWord) {
  TQuickMenuProp look;
  look.SetScale(1);
  look.ItemHeight = 21;
  TMeasureItemOwner owner;
  TQuickMenuItem item(nullptr);
  item.SetCaption(u"Wide");
  item.OnMeasureItem = MakeEvent<&TMeasureItemOwner::Measure>(&owner);
  EXPECT_EQ(MeasureMenuItem(item, look, {}, TFakeText{&look}, nullptr), (TMenuItemSize{24 + 1 + 100, 40}));
}

// This uses the real font measure instead of the fake; it checks only that the width is positive,
// grows with the text and ignores the accelerator mark.
TEST(MenuMeasure, TheFontsOwnMeasureGrowsWithTheText) {
  TQuickMenuProp look;
  const int32_t one = MeasureMenuText(look.ItemFont, u"Open", 0);
  EXPECT_GT(one, 0);
  EXPECT_GT(MeasureMenuText(look.ItemFont, u"Open the file", 0), one);
  EXPECT_EQ(MeasureMenuText(look.ItemFont, u"&Open", 0), one) << "the accelerator mark takes no room";
}

}  // namespace
