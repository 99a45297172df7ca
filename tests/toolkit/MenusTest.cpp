// Menu items and popup menus: the published properties read from form text, the command
// numbers a posted menu command finds its item by, and the shortcut search.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Menus.h"

namespace {

// A root component that publishes three owner-draw handlers. Measure always answers 77 by 33,
// while Draw and AdvancedDraw record the Selected flag and the draw state they were given.
class TMenuHolder : public TComponent {
 public:
  explicit TMenuHolder(TComponent* AOwner) : TComponent(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info(
        "TMenuHolder", &TComponent::StaticClassInfo(), nullptr, {},
        {PublishedMethod<&TMenuHolder::Measure, TMenuHolder>("Measure"),
         PublishedMethod<&TMenuHolder::Draw, TMenuHolder>("Draw"),
         PublishedMethod<&TMenuHolder::AdvancedDraw, TMenuHolder>("AdvancedDraw")});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void Measure(void*, TCanvas*, int32_t& Width, int32_t& Height) {
    Width = 77;
    Height = 33;
  }
  void Draw(void*, TCanvas*, TRect, bool Selected) { DrawnSelected = Selected; }
  void AdvancedDraw(void*, TCanvas*, TRect, TOwnerDrawState State) { DrawnState = State; }
  bool DrawnSelected = false;
  TOwnerDrawState DrawnState = 0;
};

class MenusTest : public ::testing::Test {
 protected:
  // Registers the menu classes so the reader can create them by name. Read fills a new holder, and
  // its errors would name "Menus.sfm".
  void SetUp() override {
    RegisterClass(TPopupMenu::StaticClassInfo());
    RegisterClass(TMenuItem::StaticClassInfo());
  }
  std::unique_ptr<TMenuHolder> Read(const std::string& Text) {
    auto holder = std::make_unique<TMenuHolder>(nullptr);
    ReadFormTextFrom(*holder, Text, "Menus.sfm");
    return holder;
  }
};

// Each property set in the text must reach the menu or the first item. The three owner-draw events
// must be bound to the holder's methods, and only non-default values must be written back.
TEST_F(MenusTest, FormTextSetsTheItemAndMenuProperties) {
  auto holder = Read(
      "object Holder: TMenuHolder\n"
      "  object Menu: TPopupMenu\n"
      "    Alignment = paCenter\n"
      "    AutoHotkeys = maManual\n"
      "    AutoLineReduction = maManual\n"
      "    AutoPopup = False\n"
      "    HelpContext = 34\n"
      "    object Copy: TMenuItem\n"
      "      Caption = 'Copy'\n"
      "      ShortCut = 16451\n"
      "      Default = True\n"
      "      RadioItem = True\n"
      "      AutoCheck = True\n"
      "      Break = mbBarBreak\n"
      "      ImageIndex = -65536\n"
      "      HelpContext = 12\n"
      "      OnMeasureItem = Measure\n"
      "      OnDrawItem = Draw\n"
      "      OnAdvancedDrawItem = AdvancedDraw\n"
      "    end\n"
      "    object Plain: TMenuItem\n"
      "      Caption = 'Plain'\n"
      "    end\n"
      "  end\n"
      "end\n");
  auto* menu = dynamic_cast<TPopupMenu*>(holder->FindComponent(u"Menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Alignment(), paCenter);
  EXPECT_EQ(menu->AutoHotkeys(), maManual);
  EXPECT_EQ(menu->AutoLineReduction(), maManual);
  EXPECT_FALSE(menu->AutoPopup());
  EXPECT_EQ(menu->HelpContext(), 34);
  ASSERT_EQ(menu->Items()->Count(), 2);
  TMenuItem* copy = menu->Items()->Items(0);
  // The integer 16451 in the text is the packed form of Ctrl together with the key code of C.
  EXPECT_EQ(copy->ShortCut(), scCtrl | 'C');
  EXPECT_TRUE(copy->Default());
  EXPECT_TRUE(copy->RadioItem());
  EXPECT_TRUE(copy->AutoCheck());
  EXPECT_EQ(copy->Break(), mbBarBreak);
  // The index is kept exactly, even below the 16-bit range. An item that sets none reads -1, as
  // the end of this test checks.
  EXPECT_EQ(copy->ImageIndex(), -65536);
  EXPECT_EQ(copy->HelpContext(), 12);
  int32_t width = 0, height = 0;
  // Calling the bound events directly proves the names in the text reached the holder's methods,
  // through the values they set or record.
  copy->OnMeasureItem(copy, nullptr, width, height);
  EXPECT_EQ(width, 77);
  EXPECT_EQ(height, 33);
  copy->OnDrawItem(copy, nullptr, TRect{}, true);
  EXPECT_TRUE(holder->DrawnSelected);
  copy->OnAdvancedDrawItem(copy, nullptr, TRect{}, odSelected | odDisabled);
  EXPECT_EQ(holder->DrawnState, odSelected | odDisabled);

  // Defaults are not written back, and what was set comes back as it was read.
  const std::string written = WriteFormText(*holder);
  EXPECT_NE(written.find("Break = mbBarBreak"), std::string::npos);
  EXPECT_NE(written.find("ShortCut = 16451"), std::string::npos);
  EXPECT_NE(written.find("AutoPopup = False"), std::string::npos);
  // The four-space indent matches the menu's HelpContext of 34; the item's HelpContext of 12 sits
  // at six spaces.
  EXPECT_NE(written.find("    HelpContext = 34\n"), std::string::npos);
  const size_t plain = written.find("object Plain");
  ASSERT_NE(plain, std::string::npos);
  // The Plain item writes only its caption, so none of its defaults appear. The tail also shows
  // the menu and the root closing.
  EXPECT_EQ(written.substr(plain), "object Plain: TMenuItem\n      Caption = 'Plain'\n    end\n  end\nend\n");
  EXPECT_EQ(menu->Items()->Items(1)->ImageIndex(), -1);
}

// Each new item gets a nonzero command number that no other living item has. FindByCommand maps
// that number back to the item until the item is deleted. The next item made does not take the
// freed number at once, so a command posted for the deleted item cannot reach a new one.
TEST_F(MenusTest, CommandNumbersFindTheLivingItemAndAreNotReusedAtOnce) {
  std::set<uint16_t> seen;
  TMenuItem* items[3];
  for (TMenuItem*& item : items) {
    item = new TMenuItem(nullptr);
    EXPECT_NE(item->Command(), 0);
    EXPECT_TRUE(seen.insert(item->Command()).second) << "each living item has its own number";
    EXPECT_EQ(TMenuItem::FindByCommand(item->Command()), item);
  }
  const uint16_t freed = items[1]->Command();
  delete items[1];
  EXPECT_EQ(TMenuItem::FindByCommand(freed), nullptr) << "a command posted for a freed item finds nothing";
  TMenuItem next(nullptr);
  EXPECT_NE(next.Command(), freed);
  delete items[0];
  delete items[2];
}

// Both children share Alt+K. The search takes the first item in tree order that is enabled, skips
// a disabled one, and skips every child of a disabled or invisible parent.
TEST_F(MenusTest, ShortCutClicksTheFirstItemThatMayTakeIt) {
  struct TCase {
    const char* Name;
    bool ParentEnabled, ParentVisible, FirstEnabled;
    const char* Clicked;  // nullptr: none
  };
  const TCase cases[] = {
      {"first in tree order", true, true, true, "first"},
      {"a disabled item is passed over", true, true, false, "second"},
      {"a disabled parent hides its children", false, true, false, nullptr},
      {"an invisible parent hides its children", true, false, true, nullptr},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // The menu and all its items are rebuilt for each case, so the Enabled and Visible settings of
    // one case cannot carry into the next.
    TPopupMenu menu(nullptr);
    auto* parent = new TMenuItem(nullptr);
    auto* first = new TMenuItem(nullptr);
    auto* second = new TMenuItem(nullptr);
    menu.Items()->Add(parent);
    parent->Add(first);
    parent->Add(second);
    parent->SetEnabled(test.ParentEnabled);
    parent->SetVisible(test.ParentVisible);
    first->SetEnabled(test.FirstEnabled);
    first->SetShortCut(scAlt | 'K');
    second->SetShortCut(scAlt | 'K');
    const char* clicked = nullptr;
    struct TRecorder {
      const char** Clicked;
      const char* Name;
      void Click(void*) { *Clicked = Name; }
    } firstRecorder{&clicked, "first"}, secondRecorder{&clicked, "second"};
    first->OnClick = MakeEvent<&TRecorder::Click>(&firstRecorder);
    second->OnClick = MakeEvent<&TRecorder::Click>(&secondRecorder);

    // A system key-down for K with bit 29 of the lParam set, the flag for Alt being held. That
    // makes the key Alt+K.
    TMessage key{WsWM_SYSKEYDOWN, 'K', WsLPARAM{1} << 29, 0};
    EXPECT_EQ(menu.IsShortCut(key), test.Clicked != nullptr);
    if (test.Clicked)
      EXPECT_STREQ(clicked, test.Clicked);
    else
      EXPECT_EQ(clicked, nullptr);
    // The same key without Alt matches no item, since both items need the Alt modifier.
    TMessage withoutAlt{WsWM_KEYDOWN, 'K', 0, 0};
    clicked = nullptr;
    EXPECT_FALSE(menu.IsShortCut(withoutAlt)) << "the modifiers are part of the shortcut";
  }
}

// Modifier names come before the key, with Shift before Ctrl. Key codes 0x74, 0x7B, 46 and 0x60 +
// 7 read F5, F12, Del and Num 7. A modifier alone, or with a key that has no name, gives an empty
// text.
TEST_F(MenusTest, ShortCutTexts) {
  struct TCase {
    TShortCut ShortCut;
    const char16_t* Text;
  };
  const TCase cases[] = {
      {scCtrl | 'C', u"Ctrl+C"},       {scShift | scCtrl | 0x74, u"Shift+Ctrl+F5"},
      {scAlt | 0x7B, u"Alt+F12"},      {46, u"Del"},
      {0x60 + 7, u"Num 7"},            {'5', u"5"},
      {scCtrl, u""},                   {scCtrl | 0xBA, u""},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.ShortCut);
    EXPECT_EQ(ShortCutToText(test.ShortCut), test.Text);
  }
}

}  // namespace
