// Quick menu items and popup menus without their windows: the image index, separators, the
// shortcut test and its order, clicks, hints from captions, form text and the posted command.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/MenuCommands.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Application.h"
#include "platform/toolkit/FormText.h"

namespace {

// Records what fired, in order.
struct TLog {
  std::vector<std::string> Lines;
  // These set what the before and after handlers report as Handled.
  bool BeforeTakes = false, AfterTakes = false;
  void Click(void* Sender) { Lines.push_back("click " + Utf16ToUtf8(static_cast<TMenuItem*>(Sender)->Caption())); }
  void Before(void*, const TMessage&, bool& Handled) {
    Lines.push_back("before");
    Handled = BeforeTakes;
  }
  void After(void*, const TMessage&, bool& Handled) {
    Lines.push_back("after");
    Handled = AfterTakes;
  }
};

// The item gets the log's click handler only when a log is passed; the pointer is returned so the
// test can keep setting properties on it.
TQuickMenuItem* AddItem(TMenuItem& Parent, const char16_t* Caption, TLog* Log = nullptr) {
  auto* item = new TQuickMenuItem(nullptr);
  item->SetCaption(Caption);
  if (Log) item->OnClick = MakeEvent<&TLog::Click>(Log);
  Parent.Add(item);
  return item;
}

// The low word selects the gutter image: 0xFFFF means none, 1 to 11 are stock marks and 12 or more
// are glyphs. The high word is the icon, with 0xFFFF meaning no icon. For example, 0x00420041
// gives glyph 0x41 with icon 0x42, and -1 gives nothing at all.
TEST(MenuImageIndex, GutterAndIconFromTheImageIndex) {
  using G = TMenuImage;
  struct TCase {
    int32_t ImageIndex;
    TMenuImage Expected;
  };
  const TCase cases[] = {
      {-1, {}},
      {0x41, {G::Glyph, 0x41, true, 0}},                               // a glyph; the icon slot is kept
      {0x00420041, {G::Glyph, 0x41, true, 0x42}},                      // and an icon glyph
      {static_cast<int32_t>(0xFFFF0001), {G::Mark, 1, false, 0}},      // the check mark
      {static_cast<int32_t>(0xFFFF000B), {G::Mark, 11, false, 0}},     // the last stock mark
      {static_cast<int32_t>(0xFFFF000C), {G::Glyph, 12, false, 0}},    // 12 and above: glyphs
      {static_cast<int32_t>(0xFFFFFFFE), {G::Glyph, 0xFFFE, false, 0}},
      {static_cast<int32_t>(0x8043FFFF), {G::None, 0, true, 0x8043}},  // an icon and no gutter
      {static_cast<int32_t>(0x80430009), {G::Mark, 9, true, 0x8043}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.ImageIndex);
    EXPECT_EQ(ReadImageIndex(test.ImageIndex), test.Expected);
  }
}

// A lone "-" is a line and "-" followed by text is a header; qmfNormalCaption makes either one a
// normal item. An empty caption is no separator.
TEST(MenuSeparators, TheCaptionAndTheNormalCaptionFlag) {
  struct TCase {
    const char16_t* Caption;
    TQuickMenuItemFlags Flags;
    TSeparatorKind Kind;
  };
  const TCase cases[] = {
      {u"-", 0, skLine},        {u"-Section", 0, skHeader},  {u"Open", 0, skNone},
      {u"", 0, skNone},         {u"-", qmfNormalCaption, skNone}, {u"-x", qmfNormalCaption, skNone},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(Utf16ToUtf8(test.Caption));
    TQuickMenuItem item(nullptr);
    item.SetCaption(test.Caption);
    item.SetFlags(test.Flags);
    EXPECT_EQ(SeparatorKindOf(item), test.Kind);
    EXPECT_EQ(item.IsLine(), test.Kind == skLine);
  }
  // A plain toolkit item is judged by its caption alone.
  TMenuItem plain(nullptr);
  plain.SetCaption(u"-");
  EXPECT_EQ(SeparatorKindOf(plain), skLine) << "a toolkit item has no flags";
}

// The handlers run in order: first before, then the items, then after. Each stage runs only if the
// one before it did not take the key.
TEST(QuickMenuShortCut, BeforeThenTheItemsThenAfter) {
  struct TCase {
    const char* Name;
    bool BeforeTakes, ItemExists, AfterTakes;
    std::vector<std::string> Log;
    bool Handled;
  };
  const TCase cases[] = {
      {"before takes it: nothing else runs", true, true, false, {"before"}, true},
      {"an item takes it: after is not asked", false, true, true, {"before", "click Save"}, true},
      {"no item: after is asked and takes it", false, false, true, {"before", "after"}, true},
      {"nobody takes it", false, false, false, {"before", "after"}, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TLog log;
    log.BeforeTakes = test.BeforeTakes;
    log.AfterTakes = test.AfterTakes;
    TQuickPopupMenu menu(nullptr);
    menu.OnBeforeIsShortCut = MakeEvent<&TLog::Before>(&log);
    menu.OnIsShortCut = MakeEvent<&TLog::After>(&log);
    TQuickMenuItem* save = AddItem(*menu.Items(), u"Save", &log);
    save->SetShortCut(test.ItemExists ? TShortCut{scAlt | 'S'} : TShortCut{scAlt | 'Q'});
    // Bit 29 of the lParam is the Windows context code, meaning Alt is held, so this message is
    // Alt+S and matches only an item whose shortcut is Alt+S.
    const TMessage key{WsWM_SYSKEYDOWN, 'S', WsLPARAM{1} << 29, 0};
    EXPECT_EQ(menu.IsShortCut(key), test.Handled);
    EXPECT_EQ(log.Lines, test.Log);
  }
}

// An item takes its shortcut only when it and every parent are visible and the parents are
// enabled. qmfClickIfInvisible overrides the hidden and disabled checks.
TEST(QuickMenuShortCut, WhichItemsMayTakeTheirShortCut) {
  struct TCase {
    const char* Name;
    bool ParentVisible, ParentEnabled, ItemVisible;
    TQuickMenuItemFlags Flags;
    bool Clicked;
  };
  const TCase cases[] = {
      {"visible under visible, enabled parents", true, true, true, 0, true},
      {"a hidden item", true, true, false, 0, false},
      {"under a hidden parent", false, true, true, 0, false},
      {"under a disabled parent", true, false, true, 0, false},
      {"hidden, clickable anyway", true, true, false, qmfClickIfInvisible, true},
      {"under a disabled, hidden parent, clickable anyway", false, false, true, qmfClickIfInvisible, true},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    TLog log;
    TQuickPopupMenu menu(nullptr);
    TQuickMenuItem* parent = AddItem(*menu.Items(), u"Edit");
    TQuickMenuItem* item = AddItem(*parent, u"Undo", &log);
    parent->SetVisible(test.ParentVisible);
    parent->SetEnabled(test.ParentEnabled);
    item->SetVisible(test.ItemVisible);
    item->SetFlags(test.Flags);
    item->SetShortCut(scAlt | 'Z');
    menu.IsShortCut(TMessage{WsWM_SYSKEYDOWN, 'Z', WsLPARAM{1} << 29, 0});
    EXPECT_EQ(log.Lines.size(), test.Clicked ? 1u : 0u);
  }
}

// Each click on an auto-check item toggles its check. Radio items are checked against the others
// with the same group index; the "Other" item is moved to group 1.
TEST(QuickMenuItemClick, AutoCheckAndRadioItems) {
  TLog log;
  TQuickPopupMenu menu(nullptr);
  TQuickMenuItem* wrap = AddItem(*menu.Items(), u"Wrap", &log);
  wrap->SetAutoCheck(true);
  wrap->Click();
  EXPECT_TRUE(wrap->Checked());
  wrap->Click();
  EXPECT_FALSE(wrap->Checked()) << "an auto-check item toggles on every click";

  TQuickMenuItem* small = AddItem(*menu.Items(), u"Small", &log);
  TQuickMenuItem* large = AddItem(*menu.Items(), u"Large", &log);
  TQuickMenuItem* other = AddItem(*menu.Items(), u"Other", &log);
  for (TQuickMenuItem* radio : {small, large, other}) {
    radio->SetRadioItem(true);
    radio->SetAutoCheck(true);
  }
  other->SetGroupIndex(1);
  other->SetChecked(true);
  small->SetChecked(true);
  // The log is cleared so that only the clicks that follow are counted.
  log.Lines.clear();
  small->Click();
  EXPECT_TRUE(small->Checked());
  // A click on a radio item that is already checked fires no OnClick either.
  EXPECT_TRUE(log.Lines.empty()) << "clicking a checked radio item does nothing";
  large->Click();
  EXPECT_TRUE(large->Checked());
  EXPECT_FALSE(small->Checked()) << "checking a radio item unchecks its group";
  EXPECT_TRUE(other->Checked()) << "another group keeps its check";
  EXPECT_EQ(log.Lines, std::vector<std::string>{"click Large"});
}

// Accelerator marks are dropped and "&&" becomes "&"; an existing hint is kept. A one-character
// caption, separators, and disabled or hidden items get an empty hint.
TEST(MenuHints, CaptionsBecomeHints) {
  struct TCase {
    const char16_t* Caption;
    const char16_t* Hint;
    bool Enabled, Visible;
    const char16_t* Expected;
  };
  const TCase cases[] = {
      {u"&Open && close", u"", true, true, u"Open & close"},
      {u"Save", u"Keeps it", true, true, u"Keeps it"},
      {u"X", u"", true, true, u""},
      {u"-Section", u"", true, true, u""},
      {u"-", u"", true, true, u""},
      {u"Disabled", u"", false, true, u""},
      {u"Hidden", u"", true, false, u""},
  };
  TQuickPopupMenu menu(nullptr);
  TQuickMenuItem* sub = AddItem(*menu.Items(), u"Sub");
  for (const TCase& test : cases) {
    TQuickMenuItem* item = AddItem(*sub, test.Caption);
    item->SetHint(test.Hint);
    item->SetEnabled(test.Enabled);
    item->SetVisible(test.Visible);
  }
  GiveHintsFromCaptions(*menu.Items());
  // The submenu item gets its own caption as its hint as well as giving hints to its children.
  EXPECT_EQ(sub->Hint(), u"Sub");
  // The items were added in table order, so each index matches its case.
  for (int index = 0; index < sub->Count(); ++index) {
    SCOPED_TRACE(Utf16ToUtf8(cases[index].Caption));
    EXPECT_EQ(sub->Items(index)->Hint(), cases[index].Expected);
  }
  // The function was called directly, so the global switch it is named after stays off.
  EXPECT_FALSE(MenuHintsFromCaptions) << "off unless a program turns it on";
}

// This is a minimal component type with its own class info, so the form text's "TMenuForm" names a
// known class.
class TMenuForm : public TComponent {
 public:
  explicit TMenuForm(TComponent* AOwner) : TComponent(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info("TMenuForm", &TComponent::StaticClassInfo(), nullptr, {}, {});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

TEST(QuickMenuFormText, OptionsAndFlags) {
  TMenuForm form(nullptr);
  ReadFormTextFrom(form,
                   "object Form: TMenuForm\n"
                   "  object Menu: TQuickPopupMenu\n"
                   "    Options = [poHideGutter, poSingleColumn, poEatClicks]\n"
                   "    object Drag: TQuickMenuItem\n"
                   "      Caption = 'Drag me'\n"
                   "      Flags = [qmfDraggable, qmfCloseOnAutoCheck]\n"
                   "    end\n"
                   "  end\n"
                   "end\n",
                   "Menu.sfm");
  auto* menu = dynamic_cast<TQuickPopupMenu*>(form.FindComponent(u"Menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Options(), poHideGutter | poSingleColumn | poEatClicks);
  auto* drag = dynamic_cast<TQuickMenuItem*>(menu->Items()->Items(0));
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->Flags(), qmfDraggable | qmfCloseOnAutoCheck);
  // A freshly built menu has only these two options, so the form text replaced them instead of
  // adding to them.
  EXPECT_EQ(TQuickPopupMenu(nullptr).Options(), poMultiAlphaBlend | poScrollOnMouseWheel);
}

// Posting does not run the click. Items freed before the queue is pumped are skipped, and the
// remaining commands run once each, in posting order.
TEST(MenuCommand, ThePostedCommandClicksTheItemWhenTheQueueReachesIt) {
  TLog log;
  TQuickPopupMenu menu(nullptr);
  TQuickMenuItem* open = AddItem(*menu.Items(), u"Open", &log);
  TQuickMenuItem* gone = AddItem(*menu.Items(), u"Gone", &log);
  ASSERT_TRUE(PostMenuCommand(*open));
  ASSERT_TRUE(PostMenuCommand(*gone));
  ASSERT_TRUE(PostMenuCommand(*open));
  EXPECT_TRUE(log.Lines.empty()) << "nothing runs while the poster is still at work";
  // The item is deleted after its command was posted and before the queue is pumped.
  delete gone;
  Application().ProcessMessages();
  EXPECT_EQ(log.Lines, (std::vector<std::string>{"click Open", "click Open"}))
      << "each command once, in order; the freed item's command finds nothing";
  // Commands go through a message-only window.
  EXPECT_EQ(WsGetWindowKind(MenuCommandWindow()), WsKindMessage);
}

}  // namespace
