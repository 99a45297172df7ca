// What a level makes of its items before the layout: the optional columns, the records, the
// items left out below the top level and the item that is hot when it opens.

#include <gtest/gtest.h>

#include <vector>

#include "menus/MenuLevelItems.h"

namespace {

// Each field is passed to the item's matching setter, and WithChild gives the item one child so
// that it has a sub-menu.
struct TItemSetup {
  const char16_t* Caption;
  TQuickMenuItemFlags Flags = 0;
  // A hidden item still gets a record, but it is never selectable and never measured.
  bool Visible = true, Enabled = true, Default = false, Radio = false, Checked = false, AutoCheck = false;
  int32_t ImageIndex = -1;
  bool WithChild = false;
};

TEST(MenuLevelItems, ColumnsRecordsAndTheHotItem) {
  struct TCase {
    const char* Name;
    std::vector<TItemSetup> Items;
    int32_t Level = 0;
    TQuickPopupOptions Options = 0;
    TMenuColumns Shown;
    std::vector<bool> Visible, Selectable;
    int32_t Hot = -1;
    int32_t IconWidth = 0;
  };
  // Captions "-" and "-Section" give rows that are not selectable, and a disabled item is not
  // selectable either. Among items marked as default the first one becomes hot. A checked radio
  // item becomes hot only when every visible item is a radio item.
  const TCase cases[] = {
      {.Name = "plain items keep the columns the options show",
       .Items = {{u"Open"}, {u"-"}, {u"-Section"}, {.Caption = u"Off", .Enabled = false}},
       .Shown = {true, true},
       .Visible = {true, true, true, true},
       .Selectable = {true, false, false, false}},
      {.Name = "hidden columns stay hidden without marks or sub-menus",
       .Items = {{u"Open"}, {u"Save"}},
       .Options = poHideGutter | poHideSubArrows,
       .Shown = {false, false},
       .Visible = {true, true},
       .Selectable = {true, true}},
      {.Name = "an image index shows the gutter, a sub-menu the arrows",
       .Items = {{.Caption = u"Open", .ImageIndex = 5}, {.Caption = u"More", .WithChild = true}},
       .Options = poHideGutter | poHideSubArrows,
       .Shown = {true, true},
       .Visible = {true, true},
       .Selectable = {true, true},
       .IconWidth = 6 + 8},  // the icon slot of a glyph index: character 0 and the icon pad
      {.Name = "an auto-check item shows the gutter",
       .Items = {{.Caption = u"Wrap", .AutoCheck = true}},
       .Options = poHideGutter,
       .Shown = {true, true},
       .Visible = {true},
       .Selectable = {true}},
      {.Name = "the default item is hot",
       .Items = {{u"Open"}, {.Caption = u"Save", .Default = true}, {.Caption = u"Close", .Default = true}},
       .Shown = {true, true},
       .Visible = {true, true, true},
       .Selectable = {true, true, true},
       .Hot = 1},
      {.Name = "a disabled default item is not",
       .Items = {{u"Open"}, {.Caption = u"Save", .Enabled = false, .Default = true}},
       .Shown = {true, true},
       .Visible = {true, true},
       .Selectable = {true, false}},
      {.Name = "all radio items: the checked one is hot",
       .Items = {{.Caption = u"Small", .Radio = true},
                 {.Caption = u"Large", .Radio = true, .Checked = true},
                 {.Caption = u"Hidden", .Visible = false}},
       .Shown = {true, true},
       .Visible = {true, true, false},
       .Selectable = {true, true, false},
       .Hot = 1},
      {.Name = "radio items among others choose nothing",
       .Items = {{.Caption = u"Small", .Radio = true, .Checked = true}, {u"Other"}},
       .Shown = {true, true},
       .Visible = {true, true},
       .Selectable = {true, true}},
      {.Name = "top-level-only items are left out below the top",
       .Items = {{.Caption = u"Only on top", .Flags = qmfHideIfChild}, {u"Always"}},
       .Level = 1,
       .Shown = {true, true},
       .Visible = {false, true},
       .Selectable = {false, true}},
      {.Name = "and kept on top",
       .Items = {{.Caption = u"Only on top", .Flags = qmfHideIfChild}, {u"Always"}},
       .Shown = {true, true},
       .Visible = {true, true},
       .Selectable = {true, true}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TQuickPopupMenu menu(nullptr);
    for (const TItemSetup& setup : test.Items) {
      auto* item = new TQuickMenuItem(nullptr);
      menu.Items()->Add(item);
      item->SetCaption(setup.Caption);
      item->SetFlags(setup.Flags);
      item->SetVisible(setup.Visible);
      item->SetEnabled(setup.Enabled);
      item->SetDefault(setup.Default);
      item->SetRadioItem(setup.Radio);
      item->SetChecked(setup.Checked);
      item->SetAutoCheck(setup.AutoCheck);
      item->SetImageIndex(setup.ImageIndex);
      if (setup.WithChild) item->Add(new TQuickMenuItem(nullptr));
    }
    TQuickMenuProp look;
    look.SetScale(1);
    // Set to a value no case expects, so the check at the end shows that CollectLevelItems resets
    // the icon width instead of keeping it.
    look.IconWidth = 99;
    // Every character measures 6 pixels, whatever the font and the last argument.
    const auto width = [](TQuickFont&, const std::u16string& Text, int32_t) {
      return static_cast<int32_t>(Text.size()) * 6;
    };
    // The level index decides whether qmfHideIfChild items are left out: they are kept at level 0
    // and dropped at level 1.
    const TLevelItems level = CollectLevelItems(*menu.Items(), test.Level, test.Options, look, width, nullptr);
    EXPECT_EQ(level.Shown.Gutter, test.Shown.Gutter);
    EXPECT_EQ(level.Shown.Arrow, test.Shown.Arrow);
    // Records and Items are indexed the same way, one entry for each menu item, hidden ones
    // included.
    ASSERT_EQ(level.Items.size(), test.Items.size());
    for (size_t index = 0; index < test.Items.size(); ++index) {
      SCOPED_TRACE(index);
      EXPECT_EQ(level.Items[index].Visible, test.Visible[index]);
      EXPECT_EQ(level.Records[index].Selectable, test.Selectable[index]);
      // The item's own flags are copied into its record unchanged.
      EXPECT_EQ(level.Records[index].Flags, test.Items[index].Flags);
      EXPECT_EQ(level.Items[index].Size.Height > 0, test.Visible[index]) << "only visible items are measured";
    }
    EXPECT_EQ(level.HotItem, test.Hot);
    EXPECT_EQ(look.IconWidth, test.IconWidth) << "the icon column starts again for every level";
  }
}

}  // namespace
