// The context menu of the editor's knobs and selectors, in-process on the headless backend: a
// right-click opens "Reset" and the host's entries for the control's parameter; the choice
// resets the control or goes back to the host of the instance that owns the control. The menu's
// loop runs the input of a script, one step each time it would wait.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/CommonQuickControls_Selector.h"
#include "editor/SynthForm.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/host/PlugModule.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"
#include "tests/support/FeederScript.h"
#include "plugin/TestPlug_Params.h"
#include "tests/plugin/EffectFixture.h"
#include "tests/plugin/HostWindow.h"

namespace {

constexpr int32_t Defaults[ParamCount] = {0, 256, 0, 0, 1, 0};
constexpr int32_t OffDefault[ParamCount] = {64, 300, 64, 40, 0, 2};

void ClickAt(TPoint Screen, WsButton Button = WsButtonLeft) {
  WinSysHeadlessMouseMove(Screen.X, Screen.Y);
  WinSysHeadlessMouseButton(Button, true);
  WinSysHeadlessMouseButton(Button, false);
}

// An item of the open menu as its top level shows it.
struct TShownItem {
  std::string Caption;
  bool Enabled, Checked;
  bool operator==(const TShownItem&) const = default;
};

std::vector<TShownItem> ShownItems() {
  std::vector<TShownItem> shown;
  TQuickPopupMenu* menu = OpenQuickPopupMenu();
  if (!menu || menu->LevelCount() == 0) return shown;
  TQuickPopupMenuWindow& level = *menu->LevelWindow(0);
  for (int32_t i = 0; i < level.ItemCount(); ++i)
    if (const TMenuItem* item = level.Item(i); item->Visible())
      shown.push_back({Utf16ToUtf8(item->Caption()), item->Enabled(), item->Checked()});
  return shown;
}

// The screen point of the middle of the open menu's top-level item with this caption.
TPoint ItemPoint(const std::string& Caption) {
  TQuickPopupMenuWindow& level = *OpenQuickPopupMenu()->LevelWindow(0);
  for (int32_t i = 0; i < level.ItemCount(); ++i)
    if (Utf16ToUtf8(level.Item(i)->Caption()) == Caption) {
      const TRect r = level.ItemRect(i);
      return level.ClientToScreen({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    }
  ADD_FAILURE() << "no item " << Caption;
  return {};
}

// Entries a host lists for every parameter.
struct THostEntries {
  std::vector<TParamMenuItemRecord> Records;
  int64_t Answer(const TStandInHost::TCallRecord& Call) const {
    if (Call.Op != HO_GetParamMenuItem || Call.Value < 0 || Call.Value >= int64_t(Records.size())) return 0;
    return reinterpret_cast<int64_t>(&Records[size_t(Call.Value)]);
  }
};

// An instance with its editor shown in a host window.
struct TEditor {
  TEditor(TStandInHost& Host, int64_t Tag, int32_t Y)
      : Window(20, Y), Made(CreateTestPlug(Host, Tag).release()), Instance(Made->PlugObject(), Host, Tag) {
    Plug().HandleRequest(PR_Editor, 0, Window.Id());
    Pump();
  }
  TTestPlug& Plug() const { return *Made; }
  TSynthEditorForm& Form() const { return *static_cast<TSynthEditorForm*>(Plug().EditorForm()); }
  TPoint ControlPoint(int32_t Param) const {
    const TCustomSelector& control = *Form().ParamControl(Param);
    return control.ClientToScreen({control.Width() / 2, control.Height() / 2});
  }
  THostWindow Window;
  TTestPlug* Made;  // released by Instance
  TPlugInstance Instance;
};

class EditorContextMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TValueMenu::ForgetCopied();
    Host.OnParamEdited = [this](int32_t Index, int32_t Value) { Edits.emplace_back(Index, Value); };
  }
  void TearDown() override {
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    Editors.clear();
    Pump();
  }
  TEditor& AddEditor(int64_t Tag) {
    Editors.push_back(std::make_unique<TEditor>(Host, Tag, 20 + 200 * int32_t(Editors.size())));
    return *Editors.back();
  }
  // Right-clicks the control of Param and plays the steps in the menu it opens; the queue is
  // pumped afterwards, so that the chosen item's click runs.
  void RightClick(const TEditor& Editor, int32_t Param, std::vector<std::function<void()>> Steps) {
    Script = {std::move(Steps), 0};
    ASSERT_TRUE(WinSysHeadlessSetFeeder(&TFeederScript::Feed, &Script));
    const TPoint point = Editor.ControlPoint(Param);
    WinSysHeadlessMouseMove(point.X, point.Y);
    // The control under the pointer is looked for once a frame; the wait also keeps this click
    // from making a double-click with the last one.
    for (int frame = 0; frame < 3; ++frame) {
      WinSysHeadlessAdvance(200);
      Pump();
    }
    WinSysHeadlessMouseButton(WsButtonRight, true);
    WinSysHeadlessMouseButton(WsButtonRight, false);
    Pump();
    WinSysHeadlessSetFeeder(nullptr, nullptr);
    Pump();
    EXPECT_EQ(OpenQuickPopupMenu(), nullptr);
  }
  // The host answers with Entries and keeps every call it is asked (its own record keeps only
  // the latest).
  void AnswerWith(const THostEntries& Entries) {
    Host.AnswerHostCall = [this, &Entries](const TStandInHost::TCallRecord& Call) {
      Calls.push_back(Call);
      return Entries.Answer(Call);
    };
  }
  std::vector<TStandInHost::TCallRecord> CallsOf(int32_t Op, size_t From = 0) const {
    std::vector<TStandInHost::TCallRecord> calls;
    for (size_t i = From; i < Calls.size(); ++i)
      if (Calls[i].Op == Op) calls.push_back(Calls[i]);
    return calls;
  }

  TStandInHost Host{TStandInHost::TOptions{}};
  std::vector<std::unique_ptr<TEditor>> Editors;
  TFeederScript Script;
  std::vector<TStandInHost::TCallRecord> Calls;
  std::vector<std::pair<int32_t, int32_t>> Edits;  // what the editor told the host
};

TEST_F(EditorContextMenuTest, ResetAndTheHostsEntriesOnEveryControl) {
  TEditor& editor = AddEditor(3);
  const THostEntries none{}, four{{{"Automate", 0}, {"Linked", 2}, {"Unavailable", 1}, {"Learn", 0}}};
  struct TChoice {
    std::string Name;
    bool OffDefault;           // the control starts away from its default
    std::string Entry;         // the item clicked; empty: a key
    int32_t Key = 0;
  };
  for (const THostEntries* entries : {&none, &four}) {
    AnswerWith(*entries);
    std::vector<TChoice> choices{{"R from off the default", true, "", 'R'},
                                 {"R at the default", false, "", 'R'},
                                 {"a click on Reset from off the default", true, "&Reset"},
                                 {"Escape", true, "", WsVK_ESCAPE}};
    for (const auto& record : entries->Records) choices.push_back({record.Caption, true, record.Caption});
    for (int32_t param = 0; param < ParamCount; ++param)
      for (const TChoice& choice : choices) {
        SCOPED_TRACE("parameter " + std::to_string(param) + ", " + std::to_string(entries->Records.size()) +
                     " host entries, " + choice.Name);
        editor.Instance.Set(param, choice.OffDefault ? OffDefault[param] : Defaults[param]);
        ASSERT_EQ(editor.Instance.Get(param), choice.OffDefault ? OffDefault[param] : Defaults[param]);
        const size_t callsBefore = Calls.size(), editsBefore = Edits.size();
        std::vector<TShownItem> shown;
        const TChoice& c = choice;
        RightClick(editor, param,
                   {[&] { shown = ShownItems(); },
                    [&] { c.Entry.empty() ? PressKey(c.Key) : ClickAt(ItemPoint(c.Entry)); },
                    // A disabled entry leaves the menu open.
                    [] { PressKey(WsVK_ESCAPE); }});

        std::vector<TShownItem> expectedShown{{"&Reset", true, false}};
        for (const auto& record : entries->Records)
          expectedShown.push_back({record.Caption, !(record.Flags & 1), (record.Flags & 2) != 0});
        EXPECT_EQ(shown, expectedShown);

        const auto asks = CallsOf(HO_GetParamMenuItem, callsBefore);
        ASSERT_EQ(asks.size(), entries->Records.size() + 1);
        for (size_t n = 0; n < asks.size(); ++n) {
          EXPECT_EQ(asks[n].Index, param);
          EXPECT_EQ(asks[n].Value, int64_t(n));
          EXPECT_EQ(asks[n].Tag, 3);
        }

        const bool resets = c.Key == 'R' || c.Entry == "&Reset";
        const std::vector<std::pair<int32_t, int32_t>> newEdits(Edits.begin() + long(editsBefore), Edits.end());
        if (resets && c.OffDefault)
          EXPECT_EQ(newEdits, (std::vector<std::pair<int32_t, int32_t>>{{param, Defaults[param]}}));
        else
          EXPECT_TRUE(newEdits.empty());
        EXPECT_EQ(editor.Instance.Get(param), resets || !c.OffDefault ? Defaults[param] : OffDefault[param]);

        std::vector<int64_t> clicked;
        for (const auto& call : CallsOf(HO_ParamMenuClick, callsBefore)) {
          EXPECT_EQ(call.Tag, 3);
          EXPECT_EQ(call.Index, param);
          clicked.push_back(call.Value);
        }
        std::vector<int64_t> expectedClicks;
        for (size_t n = 0; n < entries->Records.size(); ++n)
          if (c.Entry == entries->Records[n].Caption && !(entries->Records[n].Flags & 1))
            expectedClicks.push_back(int64_t(n));
        EXPECT_EQ(clicked, expectedClicks);
      }
  }
}

TEST_F(EditorContextMenuTest, EntriesAndChoicesBelongToTheInstanceOfTheClickedEditor) {
  AddEditor(1);
  TEditor& second = AddEditor(2);
  const THostEntries entries{{{"Automate", 0}, {"Learn", 0}}};
  AnswerWith(entries);
  second.Instance.Set(ParamVolume, 300);
  RightClick(second, ParamPan, {[] {}, [] { ClickAt(ItemPoint("Learn")); }});
  RightClick(second, ParamVolume, {[] {}, [] { PressKey('R'); }});
  const auto asks = CallsOf(HO_GetParamMenuItem);
  EXPECT_EQ(asks.size(), 6u);
  for (const auto& call : asks) EXPECT_EQ(call.Tag, 2);
  const auto clicks = CallsOf(HO_ParamMenuClick);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].Tag, 2);
  EXPECT_EQ(clicks[0].Index, ParamPan);
  EXPECT_EQ(clicks[0].Value, 1);
  EXPECT_EQ(second.Instance.Get(ParamVolume), 256);
  EXPECT_EQ(Editors[0]->Instance.Get(ParamVolume), 256);
}

// A host that steps through the open menu with its own navigation codes from its idle time.
TEST_F(EditorContextMenuTest, TheHostNavigatesTheOpenMenuFromItsIdleTime) {
  TEditor& editor = AddEditor(4);
  editor.Instance.Set(ParamPhase, 40);
  std::vector<std::pair<int32_t, int32_t>> codes{{11, 0}, {14, 1}, {10, 1}};
  std::vector<size_t> levelsSeen;
  Host.AnswerHostCall = [&](const TStandInHost::TCallRecord& Call) -> int64_t {
    if (Call.Op == HO_Idle && OpenQuickPopupMenu() && !codes.empty()) {
      editor.Plug().HandleRequest(PR_MenuNavigation, codes.front().first, codes.front().second);
      codes.erase(codes.begin());
      levelsSeen.push_back(size_t(OpenQuickPopupMenu() ? OpenQuickPopupMenu()->LevelCount() : 0));
    }
    return 0;
  };
  // Each step brings the loop a message, after which the queue's emptying is idle time again.
  const auto nudge = [&] { WsPostMessage(editor.Window.Window, WsWM_NULL, 0, 0); };
  RightClick(editor, ParamPhase, std::vector<std::function<void()>>(6, nudge));
  EXPECT_TRUE(codes.empty());
  // Code 11 with no step leaves the menu open.
  ASSERT_FALSE(levelsSeen.empty());
  EXPECT_EQ(levelsSeen.front(), 1u);
  EXPECT_EQ(editor.Instance.Get(ParamPhase), 0);
  EXPECT_EQ(Edits, (std::vector<std::pair<int32_t, int32_t>>{{ParamPhase, 0}}));
}

// The menu's loop calls the host, and the host may hide the editor or release the instance
// right there: the menu closes first, choosing nothing.
TEST_F(EditorContextMenuTest, AHostHidingOrReleasingTheEditorFromItsIdleTimeClosesTheMenu) {
  for (const bool release : {false, true}) {
    SCOPED_TRACE(release ? "released" : "hidden");
    TEditor& editor = AddEditor(5);
    editor.Instance.Set(ParamPan, 64);
    bool acted = false;
    Host.AnswerHostCall = [&](const TStandInHost::TCallRecord& Call) -> int64_t {
      if (Call.Op != HO_Idle || acted || !OpenQuickPopupMenu()) return 0;
      acted = true;
      // The pointer rests on Reset: a choice would reset pan.
      WinSysHeadlessMouseMove(ItemPoint("&Reset").X, ItemPoint("&Reset").Y);
      if (release)
        Editors.clear();
      else
        editor.Plug().HandleRequest(PR_Editor, 0, 0);
      return 0;
    };
    RightClick(editor, ParamPan, {[] {}, [] {}, [] { PressKey(WsVK_RETURN); }});
    EXPECT_TRUE(acted);
    EXPECT_TRUE(Edits.empty());
    if (!release) {
      EXPECT_EQ(editor.Instance.Get(ParamPan), 64);
    }
    Host.AnswerHostCall = nullptr;
    Editors.clear();
    Pump();
  }
}

TEST_F(EditorContextMenuTest, CopyAndPasteMoveAValueBetweenParametersAndEditors) {
  TEditor& first = AddEditor(1);
  TEditor& second = AddEditor(2);
  std::vector<std::pair<int32_t, int32_t>> told;
  Host.OnParamEdited = [&](int32_t Index, int32_t Value) { told.emplace_back(Index, Value); };
  const auto choose = [&](TEditor& Editor, int32_t Param, int32_t Entry) {
    Host.AnswerParamMenu({Editor.Instance.Object() == first.Instance.Object() ? 1 : 2, HO_ParamMenuClick, Param, Entry});
  };

  // Nothing to paste yet: the menu shows Paste disabled, and choosing it changes nothing.
  std::vector<TShownItem> shown;
  RightClick(first, ParamPan, {[&] { shown = ShownItems(); }, [] { PressKey(WsVK_ESCAPE); }});
  EXPECT_EQ(shown, (std::vector<TShownItem>{{"&Reset", true, false}, {"Copy value", true, false}, {"Paste value", false, false}}));
  choose(first, ParamPan, 1);
  EXPECT_TRUE(told.empty());

  struct TCase {
    const char* Name;
    TEditor* From;
    int32_t FromParam, Value;
    TEditor* To;
    int32_t ToParam;
    std::string Shows;  // the target's value text afterwards
    bool Told;
  };
  const TCase cases[] = {
      {"the same parameter", &first, ParamPan, 64, &first, ParamPan, "50% right", true},
      {"the same parameter of another editor", &first, ParamVolume, 300, &second, ParamVolume, "94%", true},
      {"another parameter reads the text", &first, ParamPan, 64, &second, ParamSeparation, "50% merged", true},
      {"a text the other parameter refuses", &first, ParamVolume, 300, &second, ParamInversion, "NONE", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    c.From->Instance.Set(c.FromParam, c.Value);
    choose(*c.From, c.FromParam, 0);
    c.From->Instance.Set(c.FromParam, Defaults[c.FromParam]);
    c.To->Instance.Set(c.ToParam, Defaults[c.ToParam]);
    told.clear();
    choose(*c.To, c.ToParam, 1);
    const int32_t now = c.To->Instance.Get(c.ToParam);
    EXPECT_EQ(c.To->Instance.ValueText(c.ToParam, now), c.Shows);
    using TEdits = std::vector<std::pair<int32_t, int32_t>>;
    const TEdits expected = c.Told ? TEdits{{c.ToParam, now}} : TEdits{};
    EXPECT_EQ(told, expected);
  }

  // Through the menu: copy pan, reset it, paste it back.
  first.Instance.Set(ParamPan, 64);
  RightClick(first, ParamPan, {[] {}, [] { ClickAt(ItemPoint("Copy value")); }});
  RightClick(first, ParamPan, {[] {}, [] { PressKey('R'); }});
  EXPECT_EQ(first.Instance.Get(ParamPan), 0);
  RightClick(first, ParamPan, {[&] { shown = ShownItems(); }, [] { ClickAt(ItemPoint("Paste value")); }});
  EXPECT_TRUE(shown.at(2).Enabled);
  EXPECT_EQ(first.Instance.Get(ParamPan), 64);
}

}  // namespace
