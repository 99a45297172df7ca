// Tab stops and the active control: the tab order read from form text and set by code, Tab and
// Shift+Tab round a form's tab stops, the active control taking the focus again when the form is
// activated, and a form inside another control that takes the focus when it is entered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/Screen.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Its ClassInfo returns its own TClassInfo, chained to TForm's, with a null factory and no
// published properties of its own.
class TTabTestForm : public TForm {
 public:
  explicit TTabTestForm(TComponent* AOwner) : TForm(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info("TTabTestForm", &TForm::StaticClassInfo(), nullptr, {});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // A name FindComponent does not find gives null; a found component is cast without a check, so
  // it is only asked for windowed controls.
  TWinControl* Named(const char16_t* Name) const { return static_cast<TWinControl*>(FindComponent(Name)); }
};

std::string NameOf(const TComponent* Component) {
  // A null component prints as "(none)", so a failure shows that nothing had the focus.
  return Component ? Utf16ToUtf8(Component->Name()) : std::string("(none)");
}

std::string FocusedName() { return NameOf(Screen().ActiveControl()); }

void Pump() { Application().ProcessMessages(); }

// The modifiers are set before the key goes down and cleared after it comes up, so only this press
// carries them; the pump dispatches it before the focus is checked.
void PressKey(int32_t Key, uint32_t Modifiers) {
  WinSysHeadlessSetModifiers(Modifiers);
  WinSysHeadlessKey(Key, true, 0);
  WinSysHeadlessKey(Key, false, 0);
  WinSysHeadlessSetModifiers(0);
  Pump();
}

class TabOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    RegisterClass(TWinControl::StaticClassInfo());
  }
  // Clears the focus and dispatches what that posts, so the next test starts with no focused
  // window.
  void TearDown() override {
    WsSetFocus(nullptr);
    Pump();
  }
};

TEST_F(TabOrderTest, FormTextSetsTheTabOrderAndTheActiveControl) {
  auto* form = CreateForm<TTabTestForm>(nullptr);
  struct TCase {
    const char16_t* Name;
    int32_t TabOrder;
  };
  // Each group of three holds orders 0 to 2: Second, First and Box among the form's children,
  // Inner, Plain and Off within their own parent, so orders count within a parent rather than
  // across the form.
  for (const TCase& c : {TCase{u"Second", 0}, TCase{u"First", 1}, TCase{u"Box", 2}, TCase{u"Inner", 0},
                         TCase{u"Plain", 1}, TCase{u"Off", 2}}) {
    SCOPED_TRACE(Utf16ToUtf8(c.Name));
    EXPECT_EQ(form->Named(c.Name)->TabOrder(), c.TabOrder);
  }
  EXPECT_EQ(form->ActiveControl(), form->Named(u"Second"));
  EXPECT_EQ(form->TabOrder(), -1) << "a form without a parent has no place in a tab order";
  const std::string written = WriteFormText(*form);
  EXPECT_NE(written.find("ActiveControl = Second"), std::string::npos);
  size_t numbered = 0;
  // Each search starts one past the last match, so every occurrence is counted once.
  for (size_t at = written.find("TabOrder = "); at != std::string::npos; at = written.find("TabOrder = ", at + 1))
    ++numbered;
  EXPECT_EQ(numbered, 3u) << "the form's children are numbered, the box's come in their tab order";
  form->Free();
}

TEST_F(TabOrderTest, SettingATabOrderMovesTheOthersAlong) {
  TForm form(nullptr);
  std::vector<TWinControl*> children;
  for (int i = 0; i < 4; ++i) {
    children.push_back(new TWinControl(&form));
    children.back()->SetName(std::u16string(1, char16_t(u'A' + i)));
    children.back()->SetParent(&form);
  }
  const auto order = [&] {
    std::string names;
    for (const TWinControl* child : form.TabList()) names += NameOf(child);
    return names;
  };
  EXPECT_EQ(order(), "ABCD") << "the order they came in";
  struct TCase {
    int Child, TabOrder;
    const char* Order;
  };
  // Traced from ABCD: D to 0 gives DABC; D to 2 gives ABDC; A to 99 goes last, BDCA; C to -5 goes
  // first, CBDA. After each, the inner loop checks the orders run 0 to 3 with no gap.
  const TCase cases[] = {{3, 0, "DABC"}, {3, 2, "ABDC"}, {0, 99, "BDCA"}, {2, -5, "CBDA"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Order);
    children[static_cast<size_t>(c.Child)]->SetTabOrder(c.TabOrder);
    EXPECT_EQ(order(), c.Order);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(form.TabList()[static_cast<size_t>(i)]->TabOrder(), i);
  }
  // Deleting B from CBDA leaves CDA, and A, last, moves from 3 to 2.
  delete children[1];
  EXPECT_EQ(order(), "CDA");
  EXPECT_EQ(children[0]->TabOrder(), 2) << "the ones after a child that left move up";
}

TEST_F(TabOrderTest, TabAndShiftTabGoRoundTheTabStopsFromTheActiveControl) {
  auto* form = CreateForm<TTabTestForm>(nullptr);
  form->SetVisible(true);
  WsSetActiveWindow(form->Handle());
  Pump();
  EXPECT_EQ(FocusedName(), "Second") << "the active control takes the focus with the form";
  // Not Box or Plain (no tab stop), not Off (disabled); into Box for Inner, and round.
  struct TStep {
    uint32_t Modifiers;
    const char* Focused;
  };
  // Each step presses Tab from the focus the one before left: forward wraps from Inner back to
  // Second, Shift walks back to First, and Control leaves First focused.
  const TStep steps[] = {{0, "First"},          {0, "Inner"},          {0, "Second"},
                         {WsMK_SHIFT, "Inner"}, {WsMK_SHIFT, "First"}, {WsMK_CONTROL, "First"}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(testing::Message() << "modifiers " << step.Modifiers << " to " << step.Focused);
    PressKey(WsVK_TAB, step.Modifiers);
    EXPECT_EQ(FocusedName(), step.Focused);
  }
  EXPECT_EQ(form->ActiveControl(), form->Named(u"First")) << "the active control follows the focus";
  // Elsewhere and back: the form's active control has the focus again.
  WsSetActiveWindow(nullptr);
  // FocusedName is read with no pump after the form is activated again, so the focus must come
  // back during WsSetActiveWindow itself.
  WsSetFocus(nullptr);
  WsSetActiveWindow(form->Handle());
  EXPECT_EQ(FocusedName(), "First");
  form->Named(u"First")->Free();
  EXPECT_EQ(form->ActiveControl(), nullptr) << "a freed control is forgotten";
  form->Free();
}

// A form inside another control is entered like a control: a press on it, or a control inside
// it asking for the focus, focuses the form's own window first.
TEST_F(TabOrderTest, AnEmbeddedFormTakesTheFocusWhenEntered) {
  // On screen, Outer is at (100, 100); Embedded is at (10, 10) in Outer, Inside at (100, 100) in
  // Embedded, and Outside at (300, 10) in Outer, clear of Embedded's 200 x 150.
  TForm outer(nullptr);
  outer.SetName(u"Outer");
  outer.SetBounds(100, 100, 400, 300);
  auto* outside = new TWinControl(&outer);
  outside->SetName(u"Outside");
  outside->SetBounds(300, 10, 40, 20);
  outside->SetParent(&outer);
  auto* embedded = new TForm(&outer);
  embedded->SetName(u"Embedded");
  embedded->SetBounds(10, 10, 200, 150);
  embedded->SetParent(&outer);
  embedded->SetVisible(true);
  auto* inside = new TWinControl(embedded);
  inside->SetName(u"Inside");
  inside->SetBounds(100, 100, 40, 20);
  inside->SetParent(embedded);
  outer.SetVisible(true);
  outer.Handle();
  std::vector<std::string> entered;
  struct TRecorder {
    std::vector<std::string>* Log;
    void Entered(void* Sender) { Log->push_back(NameOf(static_cast<TComponent*>(Sender))); }
  } recorder{&entered};
  // One recorder serves all three and logs the Sender's name, so the log shows the order in which
  // they were entered.
  for (TWinControl* control : {static_cast<TWinControl*>(embedded), inside, outside})
    control->OnEnter = MakeEvent<&TRecorder::Entered>(&recorder);

  // Focusing Outside first makes entering Embedded a change; the clear drops Outside's own enter.
  outside->SetFocus();
  entered.clear();
  // Screen (130, 130) is Embedded-client (20, 20): on Embedded but not on Inside, which starts at
  // (100, 100).
  WinSysHeadlessMouseMove(100 + 10 + 20, 100 + 10 + 20);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Pump();
  EXPECT_EQ(entered, std::vector<std::string>{"Embedded"}) << "a press on the form focuses it";
  EXPECT_EQ(outer.ActiveControl(), embedded);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  Pump();
  EXPECT_EQ(entered.size(), 1u) << "a form that holds the focus keeps it";

  outside->SetFocus();
  entered.clear();
  inside->SetFocus();
  EXPECT_EQ(entered, (std::vector<std::string>{"Embedded", "Inside"})) << "the form first, then the control";
  EXPECT_EQ(embedded->ActiveControl(), inside);
  EXPECT_EQ(outer.ActiveControl(), inside);
}

}  // namespace
