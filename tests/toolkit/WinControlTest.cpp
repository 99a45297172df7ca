// A control tree in a headless window, driven by injected input: routing to windowless
// children, capture, clicks and double-clicks, enter and leave, the wheel, exceptions at
// dispatch, and the application's idle, hint and mouse-control search.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/toolkit/Application.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSysHeadless.h"

namespace {

using TLog = std::vector<std::string>;

// Logs what reaches it as "Name event x,y".
template <typename TBase>
class TLogging : public TBase {
 public:
  // Hooks every mouse event to a logging method; the key events are hooked only when TBase derives
  // from TWinControl, and if constexpr discards that branch otherwise so it need not compile
  // against other bases.
  TLogging(TComponent* AOwner, const std::u16string& AName, TLog& ALog) : TBase(AOwner), Log(ALog) {
    this->SetName(AName);
    this->OnClick = MakeEvent<&TLogging::Clicked>(this);
    this->OnDblClick = MakeEvent<&TLogging::DoubleClicked>(this);
    this->OnMouseDown = MakeEvent<&TLogging::Down>(this);
    this->OnMouseUp = MakeEvent<&TLogging::Up>(this);
    this->OnMouseEnter = MakeEvent<&TLogging::Entered>(this);
    this->OnMouseLeave = MakeEvent<&TLogging::Left>(this);
    this->OnMouseWheel = MakeEvent<&TLogging::Wheel>(this);
    if constexpr (std::is_base_of_v<TWinControl, TBase>) {
      this->OnKeyDown = MakeEvent<&TLogging::KeyDownLogged>(this);
      this->OnKeyUp = MakeEvent<&TLogging::KeyUpLogged>(this);
      this->OnKeyPress = MakeEvent<&TLogging::CharLogged>(this);
    }
  }
  bool Solid = true;           // answers client to hit tests
  bool HandlesWheel = false;
  bool ThrowOnClick = false;
  bool TransparentWindow = false;  // a windowed control the mouse passes through
  uint16_t HandledKey = 0;         // key downs and ups of this key end here
  char16_t HandledChar = 0;

  // Both answers return before the base WndProc: a windowless child that is not solid answers
  // nowhere so the press goes to its parent, and a transparent window lets it through to the
  // window beneath.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_HITTEST && !Solid) {
      Message.Result = WsHT_NOWHERE;
      return;
    }
    if (Message.Msg == WsWM_NCHITTEST && TransparentWindow) {
      Message.Result = WsHT_TRANSPARENT;
      return;
    }
    TBase::WndProc(Message);
  }

 private:
  // Each char16_t is narrowed to char, which keeps the ASCII names used here intact.
  std::string Who() const { return std::string(this->Name().begin(), this->Name().end()); }
  void Add(const std::string& What) { Log.push_back(Who() + " " + What); }
  void Clicked(void*) {
    Add("click");
    // Logged before throwing, so the click shows in the log even when it throws.
    if (ThrowOnClick) throw std::runtime_error("boom");
  }
  void DoubleClicked(void*) { Add("dblclick"); }
  void Down(void*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    // Only the right button is logged differently; any button's release logs as up.
    Add((Button == mbRight ? "rdown " : "down ") + std::to_string(X) + "," + std::to_string(Y));
  }
  void Up(void*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
    Add("up " + std::to_string(X) + "," + std::to_string(Y));
  }
  void KeyDownLogged(void*, uint16_t& Key, TShiftState Shift) { LogKey("keydown", Key, Shift); }
  void KeyUpLogged(void*, uint16_t& Key, TShiftState Shift) { LogKey("keyup", Key, Shift); }
  void LogKey(const std::string& What, uint16_t& Key, TShiftState Shift) {
    Add(What + " " + std::to_string(Key) + " shift " + std::to_string(Shift));
    // Zeroing the key marks it handled, which keeps it from going up to the parents; with Return
    // unhandled it goes on to Form.
    if (Key == HandledKey) Key = 0;
  }
  void CharLogged(void*, char16_t& Key) {
    Add("char " + std::to_string(Key));
    if (Key == HandledChar) Key = 0;
  }
  void Entered(void*) { Add("enter"); }
  void Left(void*) { Add("leave"); }
  void Wheel(void*, TShiftState, int32_t Delta, TPoint, bool& Handled) {
    Add("wheel " + std::to_string(Delta));
    // Unhandled, the wheel goes to the parent: A and then Form log the same delta.
    Handled = HandlesWheel;
  }
  // Held by reference, so the fixture's log must outlive the control.
  TLog& Log;
};

using TLoggingGraphic = TLogging<TGraphicControl>;
using TLoggingWindowed = TLogging<TWinControl>;

// A form at (100, 100), 200 x 100, with windowless children A (10, 10, 40 x 30) and B
// (60, 10, 40 x 30) and a windowed child W (120, 10, 40 x 30).
class WinControlInput : public ::testing::Test {
 public:
  // Moving to the form's corner and pumping settles the pointer, and the clear drops what creation
  // and that move logged.
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless) << "tests run without a display";
    // Form, with no owner, is the only control TearDown deletes; A, B and W are owned by it.
    Form = new TLoggingWindowed(nullptr, u"Form", Log);
    Form->SetBounds(100, 100, 200, 100);
    A = Child(u"A", 10);
    B = Child(u"B", 60);
    W = new TLoggingWindowed(Form, u"W", Log);
    W->SetBounds(120, 10, 40, 30);
    W->SetParent(Form);
    Form->Handle();
    Move(0, 0);
    Pump();
    Log.clear();
  }
  // The application events are reset so handlers bound to a finished test's locals, like the
  // probes, never fire in the next one, and the capture is released so no control keeps the mouse.
  void TearDown() override {
    delete Form;
    Pump();
    WsReleaseCapture();
    Application().OnException = {};
    Application().OnIdle = {};
    Application().OnHint = {};
    Application().OnMessage = {};
  }
  // Each windowless child is 40 x 30 at top 10, owned and parented by the form.
  TLoggingGraphic* Child(const std::u16string& Name, int32_t Left) {
    auto* child = new TLoggingGraphic(Form, Name, Log);
    child->SetBounds(Left, 10, 40, 30);
    child->SetParent(Form);
    return child;
  }
  // Client coordinates of the form.
  void Move(int32_t X, int32_t Y) { WinSysHeadlessMouseMove(100 + X, 100 + Y); }
  void Press(WsButton Button, bool Down) { WinSysHeadlessMouseButton(Button, Down); }
  void ClickAt(int32_t X, int32_t Y) {
    Move(X, Y);
    Press(WsButtonLeft, true);
    Press(WsButtonLeft, false);
  }
  void Pump() { Application().ProcessMessages(); }
  // Pumps first so queued input is logged, then takes the log and leaves it empty.
  TLog Taken() {
    Pump();
    TLog taken;
    taken.swap(Log);
    return taken;
  }

  TLog Log;
  TLoggingWindowed* Form = nullptr;
  TLoggingGraphic* A = nullptr;
  TLoggingGraphic* B = nullptr;
  TLoggingWindowed* W = nullptr;
};

TEST_F(WinControlInput, RoutesTheMouseToTheRightControl) {
  struct TCase {
    const char* Title;
    void (*Prepare)(WinControlInput& Test);
    void (*Act)(WinControlInput& Test);
    TLog Expected;
  };
  // Form coordinates become each child's own: (15, 12) is A-local (5, 2) since A starts at (10,
  // 10), (125, 15) is W-local (5, 5), and (65, 20) is B-local (5, 10); B moved to (30, 10)
  // overlaps A, and (35, 12), in both, goes to B, added after A.
  const TCase cases[] = {
      {"the child under the pointer, in its coordinates", [](WinControlInput&) {},
       [](WinControlInput& T) { T.ClickAt(15, 12); }, {"A down 5,2", "A click", "A up 5,2"}},
      {"the topmost of overlapping children",
       [](WinControlInput& T) { T.B->SetBounds(30, 10, 40, 30); },
       [](WinControlInput& T) { T.ClickAt(35, 12); }, {"B down 5,2", "B click", "B up 5,2"}},
      {"the capture control keeps the mouse, and no click outside it", [](WinControlInput&) {},
       [](WinControlInput& T) {
         T.Move(15, 12);
         T.Press(WsButtonLeft, true);
         // Moving off A with the button held keeps the mouse on A, which logs the release at
         // A-local (60, 2); with the release outside, no click follows.
         T.Move(70, 12);
         T.Press(WsButtonLeft, false);
       },
       {"A down 5,2", "A up 60,2"}},
      {"a disabled child leaves the press to its parent",
       [](WinControlInput& T) { T.A->SetEnabled(false); },
       [](WinControlInput& T) { T.ClickAt(15, 12); },
       {"Form down 15,12", "Form click", "Form up 15,12"}},
      {"a child that is not solid lets the click through to its parent",
       [](WinControlInput& T) { T.A->Solid = false; },
       [](WinControlInput& T) { T.ClickAt(15, 12); },
       {"Form down 15,12", "Form click", "Form up 15,12"}},
      {"a windowed child gets its own input", [](WinControlInput&) {},
       [](WinControlInput& T) { T.ClickAt(125, 15); }, {"W down 5,5", "W click", "W up 5,5"}},
      {"a transparent windowed child lets it reach the window beneath",
       [](WinControlInput& T) { T.W->TransparentWindow = true; },
       [](WinControlInput& T) { T.ClickAt(125, 15); },
       {"Form down 125,15", "Form click", "Form up 125,15"}},
      {"the right button", [](WinControlInput&) {},
       [](WinControlInput& T) {
         T.Move(65, 20);
         T.Press(WsButtonRight, true);
         // A right press and release gives no click.
         T.Press(WsButtonRight, false);
       },
       {"B rdown 5,10", "B up 5,10"}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Title);
    // TearDown and SetUp rebuild the form for each case, since Prepare changes it; enter and leave
    // entries are dropped so only the button events are compared.
    TearDown();
    SetUp();
    test.Prepare(*this);
    test.Act(*this);
    TLog taken = Taken();
    TLog buttons;
    for (const std::string& entry : taken)
      if (entry.find("enter") == std::string::npos && entry.find("leave") == std::string::npos)
        buttons.push_back(entry);
    EXPECT_EQ(buttons, test.Expected);
  }
}

TEST_F(WinControlInput, SynthesisesClicksAndDoubleClicks) {
  ClickAt(15, 12);
  ClickAt(15, 12);
  TLog withDouble = Taken();
  // The click is logged between down and up, and the double-click comes before the second press's
  // down.
  EXPECT_EQ(withDouble, (TLog{"A enter", "A down 5,2", "A click", "A up 5,2", "A dblclick",
                              "A down 5,2", "A click", "A up 5,2"}));
  // Advancing the headless clock keeps the next click from pairing with the last one.
  WinSysHeadlessAdvance(1000);
  A->SetControlStyle(A->ControlStyle() & ~csDoubleClicks);
  ClickAt(15, 12);
  ClickAt(15, 12);
  EXPECT_EQ(Taken(), (TLog{"A down 5,2", "A click", "A up 5,2", "A down 5,2", "A click",
                           "A up 5,2"}))
      << "without csDoubleClicks the second press is a press";
  WinSysHeadlessAdvance(1000);
  A->SetControlStyle(A->ControlStyle() | csNoStdEvents);
  ClickAt(15, 12);
  EXPECT_EQ(Taken(), (TLog{"A click"})) << "csNoStdEvents silences the standard mouse events";
}

TEST_F(WinControlInput, TellsEnterAndLeaveInOrder) {
  // Each move is dispatched before the next: leave tracking starts at the first one taken.
  Move(-50, -50);
  // Starting outside the form means the first move in the loop enters it.
  Taken();
  // (15, 12) enters Form then A, (20, 12) stays in A, (65, 12) leaves A for B, (5, 5) leaves B for
  // Form alone, and (-50, -50) leaves Form.
  for (TPoint point : {TPoint{15, 12}, TPoint{20, 12}, TPoint{65, 12}, TPoint{5, 5},
                       TPoint{-50, -50}}) {
    Move(point.X, point.Y);
    Pump();
  }
  EXPECT_EQ(Taken(), (TLog{"Form enter", "A enter", "A leave", "B enter", "B leave",
                           "Form leave"}));
}

TEST_F(WinControlInput, TheWheelGoesToTheParentWhenUnhandled) {
  Move(15, 12);
  Taken();
  WinSysHeadlessWheel(120, false);
  EXPECT_EQ(Taken(), (TLog{"A wheel 120", "Form wheel 120"}));
  // With the handler setting Handled, the wheel stops at A.
  A->HandlesWheel = true;
  WinSysHeadlessWheel(-240, false);
  EXPECT_EQ(Taken(), (TLog{"A wheel -240"}));
}

TEST_F(WinControlInput, KeysGoToTheFocusedWindowThenUpItsParents) {
  // W handles A and 'a', so those stay in W; Return is unhandled and each of its messages goes on
  // to Form right after W.
  W->HandledKey = WsVK_A;
  W->HandledChar = u'a';
  W->SetFocus();
  Taken();
  WinSysHeadlessSetModifiers(WsMK_SHIFT);
  WinSysHeadlessKey(WsVK_A, true, 'a');
  WinSysHeadlessKey(WsVK_A, false, 0);
  WinSysHeadlessSetModifiers(0);
  EXPECT_EQ(Taken(), (TLog{"W keydown 65 shift 4", "W char 97", "W keyup 65 shift 4"}));
  WinSysHeadlessKey(WsVK_RETURN, true, '\r');
  WinSysHeadlessKey(WsVK_RETURN, false, 0);
  EXPECT_EQ(Taken(), (TLog{"W keydown 13 shift 0", "Form keydown 13 shift 0", "W char 13", "Form char 13",
                           "W keyup 13 shift 0", "Form keyup 13 shift 0"}));
}

TEST_F(WinControlInput, AHandlersExceptionReachesOnExceptionAndTheLoopGoesOn) {
  struct TCatcher {
    std::vector<std::string> Messages;
    // The handler takes a std::exception, so the runtime_error thrown in A's click arrives with
    // its what() text, boom.
    void Caught(void*, const std::exception& Error) { Messages.push_back(Error.what()); }
  } catcher;
  Application().OnException = MakeEvent<&TCatcher::Caught>(&catcher);
  A->ThrowOnClick = true;
  ClickAt(15, 12);
  // The second click, on B at B-local (5, 2), shows the loop continued after the exception.
  ClickAt(65, 12);
  TLog taken = Taken();
  EXPECT_EQ(catcher.Messages, std::vector<std::string>{"boom"});
  EXPECT_NE(std::find(taken.begin(), taken.end(), "B click"), taken.end())
      << "the next message is dispatched";
}

// Messages counts only WsWM_APP + 1; MessagesAtFirstIdle keeps that count from the first idle
// pass; Idle asks for another pass each time and ends Run on the fourth.
struct TApplicationProbe {
  int Messages = 0;
  int Idles = 0;
  int MessagesAtFirstIdle = -1;
  int Hints = 0;
  void Message(WsMSG& Message, bool&) {
    if (Message.message == WsWM_APP + 1) ++Messages;
  }
  void Idle(void*, bool& Done) {
    // Idles++ == 0 is true on the first call only.
    if (Idles++ == 0) MessagesAtFirstIdle = Messages;
    Done = false;  // asks for another pass at once
    if (Idles == 4) Application().Terminate();
  }
  void Hint(void*) { ++Hints; }
};

TEST_F(WinControlInput, IdleRunsWhenTheQueueIsEmptyUntilDone) {
  TApplicationProbe probe;
  Application().OnMessage = MakeEvent<&TApplicationProbe::Message>(&probe);
  Application().OnIdle = MakeEvent<&TApplicationProbe::Idle>(&probe);
  // Three messages are posted before Run, and all three are dispatched before the first idle.
  for (int index = 0; index < 3; ++index) WsPostMessage(nullptr, WsWM_APP + 1, 0, 0);
  Application().Run();
  EXPECT_EQ(probe.MessagesAtFirstIdle, 3) << "idle waits for an empty queue";
  EXPECT_EQ(probe.Idles, 4) << "not done: the next pass comes without a message";
  EXPECT_TRUE(Application().Terminated());
}

TEST_F(WinControlInput, HintFollowsTheMouseControlAndFiresOnChangeOnly) {
  TApplicationProbe probe;
  Application().OnHint = MakeEvent<&TApplicationProbe::Hint>(&probe);
  A->SetHint(u"Pan");
  B->SetHint(u"Volume");
  // UpdateMouseControl is called directly after the pump; twice at the same point fires OnHint
  // once.
  Application().SetIdleMouseSearch(true);
  Move(15, 12);
  Pump();
  Application().UpdateMouseControl();
  Application().UpdateMouseControl();
  EXPECT_EQ(Application().MouseControl(), A);
  EXPECT_EQ(Application().HintControl(), A) << "the hint is shown for the control under the pointer";
  EXPECT_EQ(Application().Hint(), u"Pan");
  EXPECT_EQ(probe.Hints, 1) << "the same hint twice fires once";
  Move(65, 12);
  Pump();
  Application().UpdateMouseControl();
  EXPECT_EQ(Application().Hint(), u"Volume");
  EXPECT_EQ(probe.Hints, 2);
  // A disabled control is still found as the mouse control and keeps its hint.
  A->SetEnabled(false);
  Move(15, 12);
  Pump();
  Application().UpdateMouseControl();
  EXPECT_EQ(Application().MouseControl(), A) << "a disabled control still shows its hint";
  // Cleared after delete so the fixture holds no pointer to the freed control.
  delete A;
  A = nullptr;
  EXPECT_EQ(Application().MouseControl(), nullptr) << "forgotten when freed";
  EXPECT_EQ(Application().HintControl(), nullptr) << "forgotten when freed";
}

// A child asked for its window first makes its parent's, which makes the windows of all its
// children: the child must not make a second one of its own.
TEST(WinControlWindows, AChildMadeBeforeItsParentHasOneWindow) {
  // Asking the child for its window first makes the parent's too; the parent's first child window
  // must then be the child's, with no sibling after it.
  TWinControl parent(nullptr);
  parent.SetBounds(0, 0, 200, 100);
  auto* child = new TWinControl(&parent);
  child->SetBounds(10, 10, 50, 50);
  child->SetParent(&parent);
  const WsHWND window = child->Handle();
  ASSERT_TRUE(parent.HandleAllocated());
  EXPECT_EQ(WsGetWindow(parent.Handle(), WsGW_CHILD), window);
  EXPECT_EQ(WsGetWindow(window, WsGW_HWNDNEXT), nullptr) << "no orphaned second window";
}

}  // namespace
