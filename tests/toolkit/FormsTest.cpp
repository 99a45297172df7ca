// Forms and modules from compiled-in form text: creation and destruction events, scaling to the
// screen, cross-module references, closing and release; the screen's cursor rule.

#include <gtest/gtest.h>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Screen.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Publishes ModuleCreate so form text can bind it by name. When it runs, it records whether the
// KnobMenu component already exists.
class TTestMenus : public TDataModule {
 public:
  explicit TTestMenus(TComponent* AOwner) : TDataModule(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info(
        "TTestMenus", &TDataModule::StaticClassInfo(), nullptr, {},
        {PublishedMethod<&TTestMenus::ModuleCreate, TTestMenus>("ModuleCreate")});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void ModuleCreate(void*) { Created = FindComponent(u"KnobMenu") != nullptr; }
  bool Created = false;
};

// Publishes four handlers that the compiled-in form text binds by name. Each one either records
// what it sees or hands back a value the test has set beforehand.
class TTestMainForm : public TForm {
 public:
  explicit TTestMainForm(TComponent* AOwner) : TForm(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info(
        "TTestMainForm", &TForm::StaticClassInfo(), nullptr, {},
        {PublishedMethod<&TTestMainForm::FormCreate, TTestMainForm>("FormCreate"),
         PublishedMethod<&TTestMainForm::FormDestroy, TTestMainForm>("FormDestroy"),
         PublishedMethod<&TTestMainForm::FormClose, TTestMainForm>("FormClose"),
         PublishedMethod<&TTestMainForm::FormCloseQuery, TTestMainForm>("FormCloseQuery")});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void FormCreate(void*) { CaptionAtCreate = Caption(); }
  void FormDestroy(void*) {
    // Records how many controls the form still has when OnDestroy runs; with a null log nothing is
    // recorded.
    if (DestroyLog) *DestroyLog = ControlCount();
  }
  // Close uses the action stored here; it starts as caHide, and tests set it to caFree to have the
  // form released.
  void FormClose(void*, TCloseAction& Action) { Action = CloseAction; }
  void FormCloseQuery(void*, bool& CanClose) { CanClose = MayClose; }

  std::u16string CaptionAtCreate;
  int* DestroyLog = nullptr;
  TCloseAction CloseAction = caHide;
  bool MayClose = true;
};

class FormsTest : public ::testing::Test {
 protected:
  // Requires the headless window system and registers the classes the compiled-in texts create.
  // The module is created before the form, so the menu the form's text refers to already exists
  // when the form is read.
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    RegisterClass(TWinControl::StaticClassInfo());
    RegisterClass(TPopupMenu::StaticClassInfo());
    RegisterClass(TMenuItem::StaticClassInfo());
    Menus = CreateForm<TTestMenus>(nullptr);
    Form = CreateForm<TTestMainForm>(nullptr);
  }
  // Form is null when a test has already freed it. ProcessMessages carries out the pending
  // releases. The cursor is reset because Screen is shared by every test.
  void TearDown() override {
    if (Form) Form->Free();
    Menus->Free();
    Application().ProcessMessages();
    Screen().SetCursor(crDefault);
  }
  TTestMenus* Menus = nullptr;
  TTestMainForm* Form = nullptr;
};

// The form's pixels per inch go from the 144 it was designed at to the screen's 96, so lengths
// scale by 96/144. A width of 200 here matches 300 at design size.
TEST_F(FormsTest, ReadsItsFormTextScalesItAndFiresOnCreateAfterwards) {
  EXPECT_TRUE(Menus->Created) << "the module's components exist when OnCreate runs";
  EXPECT_EQ(Form->CaptionAtCreate, u"Stereo image");
  auto* panel = static_cast<TWinControl*>(Form->FindComponent(u"Panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(Form->PixelsPerInch(), 96) << "designed at 144, scaled to the screen's 96";
  EXPECT_EQ(Form->Width(), 200);
  EXPECT_EQ(panel->BoundsRect(), Rect(10, 20, 110, 60));
  EXPECT_EQ(panel->PopupMenu(), Menus->FindComponent(u"KnobMenu")) << "a reference to a module";
  EXPECT_FALSE(Form->Visible()) << "a form appears when shown";
  EXPECT_EQ(Screen().FormCount(), 1);
  EXPECT_EQ(Screen().Forms(0), Form);
}

// Show centres the form horizontally: with a 1920-pixel desktop, Left is (1920 - 200) / 2 = 860.
// The window title takes the caption, and the extended style carries the topmost flag.
TEST_F(FormsTest, ShowPlacesTheFormAndTakesItsStyle) {
  Form->Show();
  WsSCREEN screen{};
  WsGetScreen(&screen);
  EXPECT_EQ(Form->Left(), (screen.desktopWidth - 200) / 2);
  EXPECT_TRUE(WsIsWindowVisible(Form->Handle()));
  char title[64];
  WsGetWindowText(Form->Handle(), title, sizeof title);
  EXPECT_STREQ(title, "Stereo image");
  EXPECT_TRUE(WsGetWindowLongPtr(Form->Handle(), WsGWL_EXSTYLE) & WsWS_EX_TOPMOST);
}

// A top-level form shown is the active window, the newest one shown taking it from the one
// before; a form shown inside another changes nothing.
TEST_F(FormsTest, ShowingATopLevelFormMakesItTheActiveWindow) {
  // Clears the active window first, so the checks below depend only on what Show does.
  WsSetActiveWindow(nullptr);
  Form->Show();
  EXPECT_EQ(WsGetActiveWindow(), Form->Handle());
  TForm second(nullptr);
  second.SetBounds(0, 0, 100, 80);
  second.Show();
  EXPECT_EQ(WsGetActiveWindow(), second.Handle());
  // Once given a parent, the form shows inside Form. Showing it leaves second as the active
  // window, but the embedded form still becomes visible.
  TForm embedded(nullptr);
  embedded.SetBounds(0, 0, 50, 40);
  embedded.SetParent(Form);
  embedded.Show();
  EXPECT_EQ(WsGetActiveWindow(), second.Handle());
  EXPECT_TRUE(WsIsWindowVisible(embedded.Handle()));
}

// OnDestroy still sees the form's one control, and the screen no longer lists the form once Free
// returns.
TEST_F(FormsTest, OnDestroyRunsWhileEverythingStillExists) {
  int controlsAtDestroy = -1;
  Form->DestroyLog = &controlsAtDestroy;
  // Form is cleared so that TearDown does not free it a second time.
  Form->Free();
  Form = nullptr;
  EXPECT_EQ(controlsAtDestroy, 1);
  EXPECT_EQ(Screen().FormCount(), 0);
}

// Close asks OnCloseQuery first, and a false answer leaves the form shown. Otherwise it follows
// OnClose's action. With caFree, the form stays listed until the message loop runs, and it is
// freed there; Form is then cleared for TearDown.
TEST_F(FormsTest, CloseAsksTheQueryThenFollowsTheAction) {
  Form->Show();
  Form->MayClose = false;
  Form->Close();
  EXPECT_TRUE(Form->Visible()) << "the query said no";
  Form->MayClose = true;
  Form->Close();
  EXPECT_FALSE(Form->Visible()) << "hidden by default";
  Form->Show();
  Form->CloseAction = caFree;
  Form->Close();
  EXPECT_EQ(Screen().FormCount(), 1) << "released from the loop, not at once";
  Application().ProcessMessages();
  EXPECT_EQ(Screen().FormCount(), 0);
  Form = nullptr;
}

// The pointer's cursor comes from the screen when the screen's is not crDefault. Otherwise it
// comes from the control under the pointer, even a disabled one. A crDefault slot defers to the
// parent. Point (155, 85) falls inside the child at 150..170 and (105, 85) inside the disabled
// control at 100..120. Point (20, 25) falls inside Panel at 10..110 by 20..60, whose default
// cursor defers through it to the form's crCross.
TEST_F(FormsTest, TheCursorComesFromTheScreenElseTheControlUnderThePointer) {
  auto* child = new TGraphicControl(Form);
  child->SetBounds(150, 80, 20, 20);
  child->SetParent(Form);
  child->SetCursor(crHandPoint);
  auto* disabled = new TGraphicControl(Form);
  disabled->SetBounds(100, 80, 20, 20);
  disabled->SetParent(Form);
  disabled->SetCursor(crIBeam);
  disabled->SetEnabled(false);
  auto* panel = static_cast<TWinControl*>(Form->FindComponent(u"Panel"));
  // poDesigned keeps the form where SetBounds puts it, at the origin, instead of being centred by
  // Show as in the test above.
  Form->SetPosition(poDesigned);
  Form->SetBounds(0, 0, 200, 100);
  Form->Show();
  Form->SetCursor(crCross);
  struct TCase {
    const char* Title;
    int32_t X, Y;
    TCursor ScreenCursor;
    TCursor Expected;
  };
  const TCase cases[] = {
      {"the control's own slot", 155, 85, crDefault, crHandPoint},
      {"a disabled control shows its own too", 105, 85, crDefault, crIBeam},
      {"a default slot walks up to the form", 5, 5, crDefault, crCross},
      {"inside a child window, up through it", 20, 25, crDefault, crCross},
      {"the screen's cursor wins", 155, 85, crHourGlass, crHourGlass},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Title);
    Screen().SetCursor(test.ScreenCursor);
    WinSysHeadlessMouseMove(test.X, test.Y);
    Application().ProcessMessages();
    // Compares the window system's current cursor with the handle the screen maps the expected
    // cursor slot to.
    EXPECT_EQ(WsGetCursor(), Screen().Cursors(test.Expected));
  }
  // Makes sure the Panel the fourth case points into was really found.
  EXPECT_NE(panel, nullptr);
}

TEST_F(FormsTest, ScreenAnswersTheWindowSystemsFacts) {
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  // The screen passes on the window system's pixels per inch and monitor count. A cursor slot that
  // holds nothing, such as 12345, falls back to the arrow cursor.
  EXPECT_EQ(Screen().PixelsPerInch(), screen.ppi);
  EXPECT_EQ(Screen().MonitorCount(), static_cast<int>(screen.monitorCount));
  EXPECT_EQ(Screen().Cursors(12345), WsLoadCursor(WsIDC_ARROW)) << "an empty slot";
}

}  // namespace
