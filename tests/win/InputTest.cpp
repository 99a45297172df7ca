// Input: injected sequences against the messages windows receive; the pointer through the record.
#include <functional>

#include "tests/win/WinSysFixture.h"

namespace {

// Each case builds the three-window scene anew, acts through the headless input calls and compares
// the fixture's log, turned into "window:message" strings.
class InputTest : public TWinSysFixture {
 public:
  // A top-level (0,0)-(200,200) with child A (10,10)-(110,110) of the double-click class and
  // child B (60,60)-(160,160) above it.
  void SetUpScene(uint32_t aStyle = WsWS_VISIBLE, uint32_t bExStyle = 0) {
    // At (20,20) only A lies under the point, at (150,150) only B, and at (80,80) both, where B,
    // created later, is above.
    Top = Create(WsKindTopLevel, {0, 0, 200, 200});
    A = Create(WsKindChild, {10, 10, 110, 110}, Top, aStyle, 0, DoubleClickClass);
    B = Create(WsKindChild, {60, 60, 160, 160}, Top, WsWS_VISIBLE, bExStyle);
    // Pumps the messages of creation and clears the log, so expectations start with the input
    // itself.
    Pump();
    Log.clear();
  }
  // Move, press and release at one point, without pumping: the messages wait until the caller
  // pumps.
  void Click(int32_t x, int32_t y, WsButton button = WsButtonLeft) {
    WinSysHeadlessMouseMove(x, y);
    WinSysHeadlessMouseButton(button, true);
    WinSysHeadlessMouseButton(button, false);
  }
  // Windows outside the scene show as "?".
  std::string Name(WsHWND hwnd) const { return hwnd == Top ? "T" : hwnd == A ? "A" : hwnd == B ? "B" : "?"; }
  // "A:513" entries for the mouse-related messages, in order.
  std::vector<std::string> Seen() const {
    std::vector<std::string> out;
    // Key, set-cursor and activation messages are left out, so the expectations list mouse traffic
    // only.
    for (const TLogged& entry : Logged({WsWM_LBUTTONDOWN, WsWM_LBUTTONUP, WsWM_LBUTTONDBLCLK, WsWM_RBUTTONDOWN,
                                        WsWM_RBUTTONUP, WsWM_MOUSEWHEEL, WsWM_MOUSEHWHEEL, WsWM_CONTEXTMENU,
                                        WsWM_CAPTURECHANGED, WsWM_MOUSELEAVE, WsWM_MOUSEMOVE}))
      out.push_back(Name(entry.Window) + ":" + std::to_string(entry.Message));
    return out;
  }
  WsHWND Top = nullptr, A = nullptr, B = nullptr;
};

// Builds one expected entry in the same form Seen produces.
std::string M(const char* window, uint32_t message) { return std::string(window) + ":" + std::to_string(message); }

TEST_F(InputTest, InjectedSequencesReachTheRightWindows) {
  struct TCase {
    const char* Name;
    uint32_t AStyle, BExStyle;
    std::function<void(InputTest&)> Act;
    std::vector<std::string> Expected;
  };
  // A second press 1 pixel away right after the first becomes WM_LBUTTONDBLCLK for A's class; 501
  // ms later or 3 pixels away it stays a press, and B, created without that class, gets plain
  // presses.
  const TCase cases[] = {
      {"a click goes to the window under the pointer", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(20, 20); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP)}},
      {"the upper sibling wins where they overlap", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(80, 80); },
       {M("B", WsWM_MOUSEMOVE), M("B", WsWM_LBUTTONDOWN), M("B", WsWM_LBUTTONUP)}},
      {"a double-click class gets a double-click", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(20, 20); t.Click(21, 21); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP), M("A", WsWM_MOUSEMOVE),
        M("A", WsWM_LBUTTONDBLCLK), M("A", WsWM_LBUTTONUP)}},
      {"others get two presses", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(150, 150); t.Click(150, 150); },
       {M("B", WsWM_MOUSEMOVE), M("B", WsWM_LBUTTONDOWN), M("B", WsWM_LBUTTONUP), M("B", WsWM_MOUSEMOVE),
        M("B", WsWM_LBUTTONDOWN), M("B", WsWM_LBUTTONUP)}},
      {"too slow for a double-click", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(20, 20); WinSysHeadlessAdvance(501); t.Click(20, 20); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP), M("A", WsWM_MOUSEMOVE),
        M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP)}},
      {"too far for a double-click", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(20, 20); t.Click(23, 20); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP), M("A", WsWM_MOUSEMOVE),
        M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP)}},
      {"capture keeps the pointer outside, and its loss is told", WsWS_VISIBLE, 0,
       [](InputTest& t) {
         // With CaptureOnPress set to A, A keeps the move to (190,190) and the release although
         // both lie outside it; WsReleaseCapture then tells A of the loss.
         t.CaptureOnPress = t.A;
         WinSysHeadlessMouseMove(20, 20);
         WinSysHeadlessMouseButton(WsButtonLeft, true);
         // Pumps before moving, so the press is handled while the pointer is still over A.
         t.Pump();
         WinSysHeadlessMouseMove(190, 190);
         WinSysHeadlessMouseButton(WsButtonLeft, false);
         t.Pump();
         WsReleaseCapture();
       },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONUP),
        M("A", WsWM_CAPTURECHANGED)}},
      {"a transparent hit passes to the window beneath", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.HitAnswers[t.B] = WsHT_TRANSPARENT; t.Click(80, 80); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP)}},
      {"a click-through window is skipped", WsWS_VISIBLE, WsWS_EX_TRANSPARENT,
       [](InputTest& t) { t.Click(80, 80); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONDOWN), M("A", WsWM_LBUTTONUP)}},
      {"a hidden window is skipped", 0, 0, [](InputTest& t) { t.Click(20, 20); },
       {M("T", WsWM_MOUSEMOVE), M("T", WsWM_LBUTTONDOWN), M("T", WsWM_LBUTTONUP)}},
      {"a disabled window gets nothing", WsWS_VISIBLE | WsWS_DISABLED, 0, [](InputTest& t) { t.Click(20, 20); }, {}},
      {"an unhandled wheel goes to the parent", WsWS_VISIBLE, 0,
       [](InputTest&) { WinSysHeadlessMouseMove(20, 20); WinSysHeadlessWheel(-120, false); WinSysHeadlessWheel(60, true); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_MOUSEWHEEL), M("T", WsWM_MOUSEWHEEL), M("A", WsWM_MOUSEHWHEEL),
        M("T", WsWM_MOUSEHWHEEL)}},
      {"a right release asks for a context menu, which goes to the parent", WsWS_VISIBLE, 0,
       [](InputTest& t) { t.Click(20, 20, WsButtonRight); },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_RBUTTONDOWN), M("A", WsWM_RBUTTONUP), M("A", WsWM_CONTEXTMENU),
        M("T", WsWM_CONTEXTMENU)}},
      {"mouse-leave comes once, on request", WsWS_VISIBLE, 0,
       [](InputTest& t) {
         // The first move is pumped before tracking is asked for, so A is under the pointer when
         // the request is made.
         WinSysHeadlessMouseMove(20, 20);
         t.Pump();
         WsTrackMouseEvent(t.A, WsTME_LEAVE);
         // Leaving A after the request brings one WM_MOUSELEAVE, ahead of Top's move; returning
         // and leaving again brings none, as tracking is not asked for anew.
         WinSysHeadlessMouseMove(190, 20);
         WinSysHeadlessMouseMove(20, 20);
         WinSysHeadlessMouseMove(190, 20);
       },
       {M("A", WsWM_MOUSEMOVE), M("A", WsWM_MOUSELEAVE), M("T", WsWM_MOUSEMOVE), M("A", WsWM_MOUSEMOVE),
        M("T", WsWM_MOUSEMOVE)}},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    // Each case sets its own styles: a hidden or disabled A, or a click-through B.
    SetUpScene(test.AStyle, test.BExStyle);
    test.Act(*this);
    // Pumps what Act left queued, so Seen sees every message.
    Pump();
    EXPECT_EQ(Seen(), test.Expected);
    // Hit answers and capture-on-press are reset after the scene goes, so they do not reach the
    // next case.
    WsDestroyWindow(Top);
    HitAnswers.clear();
    CaptureOnPress = nullptr;
    WinSysHeadlessAdvance(1000);  // no double-click across cases
  }
}

TEST_F(InputTest, MouseMessagesCarryClientPointsFlagsAndExtraInformation) {
  SetUpScene();
  // Extra information and the shift state are set before the input, so both travel with the move
  // and the press.
  WinSysHeadlessSetExtraInfo(0xFF515700);
  WinSysHeadlessSetModifiers(WsMK_SHIFT);
  WinSysHeadlessMouseMove(25, 30);
  WinSysHeadlessMouseButton(WsButtonLeft, true);
  WsMSG message;
  // Only the move is taken here; the press stays in the queue.
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, WsWM_MOUSEMOVE, WsWM_MOUSEMOVE, WsPM_REMOVE));
  EXPECT_EQ(message.hwnd, A);
  // (25,30) on screen is (15,20) in A, which starts at (10,10).
  EXPECT_EQ(WsGET_X_LPARAM(message.lParam), 15);
  EXPECT_EQ(WsGET_Y_LPARAM(message.lParam), 20);
  EXPECT_EQ(message.wParam, WsWPARAM(WsMK_SHIFT));
  EXPECT_EQ(WsGetMessageExtraInfo(), 0xFF515700u);
  // GetKeyState follows the messages taken so far, async state the device: the press is queued but
  // not taken, so the first reads 0 and the second negative.
  EXPECT_EQ(WsGetKeyState(WsVK_LBUTTON), 0);  // the press is not taken yet
  EXPECT_LT(WsGetAsyncKeyState(WsVK_LBUTTON), 0);
  // Taking the next message, the press, makes GetKeyState show the button and shift down, and the
  // press's wParam carries both flags.
  ASSERT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_REMOVE));
  EXPECT_EQ(message.wParam, WsWPARAM(WsMK_SHIFT | WsMK_LBUTTON));
  EXPECT_LT(WsGetKeyState(WsVK_LBUTTON), 0);
  EXPECT_LT(WsGetKeyState(WsVK_SHIFT), 0);
  // Releases the button and clears the extra information so later tests start from rest.
  WinSysHeadlessMouseButton(WsButtonLeft, false);
  WinSysHeadlessSetExtraInfo(0);
}

TEST_F(InputTest, KeysGoToTheFocusWithCharactersAndSystemKeysWithAlt) {
  SetUpScene();
  WinSysHeadlessMouseMove(1000, 1000);
  // (1000,1000) lies outside every window, and with no focus the key has nowhere to go, so the
  // call reports false.
  EXPECT_FALSE(WinSysHeadlessKey(WsVK_A, true, 'a')) << "nobody has the focus, nothing is under the pointer";
  WsSetFocus(A);
  // The low bit of the key state is its toggle; it must flip once for the single press that
  // follows.
  const int toggledBefore = WsGetKeyState(WsVK_A) & 1;
  ASSERT_TRUE(WinSysHeadlessKey(WsVK_A, true, 'a'));
  ASSERT_TRUE(WinSysHeadlessKey(WsVK_A, false, 0));
  // With the Alt modifier set, F1 arrives as WM_SYSKEYDOWN.
  WinSysHeadlessSetModifiers(WsMK_ALT);
  WinSysHeadlessKey(WsVK_F1, true, 0);
  WinSysHeadlessSetModifiers(0);
  Pump();
  // The character message comes between key-down and key-up.
  EXPECT_EQ(LoggedNumbers(A, {WsWM_KEYDOWN, WsWM_KEYUP, WsWM_CHAR, WsWM_SYSKEYDOWN}),
            (std::vector<uint32_t>{WsWM_KEYDOWN, WsWM_CHAR, WsWM_KEYUP, WsWM_SYSKEYDOWN}));
  const auto chars = Logged({WsWM_CHAR});
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].WParam, WsWPARAM('a'));
  EXPECT_EQ(WsGetKeyState(WsVK_A) & 1, toggledBefore ^ 1);  // toggled once
  EXPECT_EQ(WsGetFocus(), A);
  // Destroying the focused window leaves no focus.
  WsDestroyWindow(A);
  EXPECT_EQ(WsGetFocus(), nullptr);
}

// An editor inside a host's window holds no focus: keys pressed over it come to the window
// under the pointer, or to the capture during a drag.
TEST_F(InputTest, WithoutAFocusKeysGoToTheWindowUnderThePointerOrTheCapture) {
  SetUpScene();
  ASSERT_EQ(WsGetFocus(), nullptr);
  // (150,150) is over B only, so with no focus the space key and its character go to B.
  WinSysHeadlessMouseMove(150, 150);
  ASSERT_TRUE(WinSysHeadlessKey(WsVK_SPACE, true, ' '));
  ASSERT_TRUE(WinSysHeadlessKey(WsVK_SPACE, false, 0));
  // Under capture the F1 press goes to A, though the pointer is still over B.
  WsSetCapture(A);
  ASSERT_TRUE(WinSysHeadlessKey(WsVK_F1, true, 0));
  WsReleaseCapture();
  Pump();
  std::vector<std::string> keys;
  for (const TLogged& entry : Logged({WsWM_KEYDOWN, WsWM_KEYUP, WsWM_CHAR}))
    keys.push_back(Name(entry.Window) + ":" + std::to_string(entry.Message) + ":" + std::to_string(entry.WParam));
  EXPECT_EQ(keys, (std::vector<std::string>{"B:256:32", "B:258:32", "B:257:32", "A:256:112"}));
  EXPECT_EQ(WsGetFocus(), nullptr) << "a key gives no focus";
}

TEST_F(InputTest, AMouseHookMaySwallow) {
  SetUpScene();
  int seen = 0;
  // The hook sees each mouse message before its window, and returning true swallows it; only the
  // press is swallowed, so A gets the move and the release.
  const WsHHOOK hook = WsSetMouseHook(
      [](void* context, const WsMSG* message) {
        ++*static_cast<int*>(context);
        return message->message == WsWM_LBUTTONDOWN;
      },
      &seen);
  Click(20, 20);
  Pump();
  EXPECT_EQ(Seen(), (std::vector<std::string>{M("A", WsWM_MOUSEMOVE), M("A", WsWM_LBUTTONUP)}));
  // The hook ran three times, for move, press and release, the swallowed press included.
  EXPECT_EQ(seen, 3);
  EXPECT_TRUE(WsUnhookHook(hook));
  // A second unhook of the same handle fails.
  EXPECT_FALSE(WsUnhookHook(hook));
}

TEST_F(InputTest, CursorsFollowTheClassAndTheRecordSeesThem) {
  std::vector<uint32_t> pixels(32 * 32, 0xFFFFFFFFu);
  // A 32 x 32 image with its hot spot at (5,6).
  const WsCURSORIMAGE image{32, 32, pixels.data(), nullptr, 5, 6};
  const WsHCURSOR cursor = WsCreateCursorFromImage(&image);
  ASSERT_NE(cursor, nullptr);
  WsRECORD entry{};
  // The newest record entry is the cursor's creation, with the hot spot in c and d.
  ASSERT_TRUE(WinSysHeadlessRecordAt(WinSysHeadlessRecordCount() - 1, &entry));
  EXPECT_EQ(entry.kind, WsRecordCursorCreated);
  EXPECT_EQ(entry.cursor, cursor);
  EXPECT_EQ(entry.c, 5);
  EXPECT_EQ(entry.d, 6);
  // A hot spot x of 32 lies outside a 32-wide image, whose columns run 0 to 31, so creation fails.
  const WsCURSORIMAGE outside{32, 32, pixels.data(), nullptr, 32, 0};
  EXPECT_EQ(WsCreateCursorFromImage(&outside), nullptr);

  SetUpScene();
  // The cursor is set on A's class; moving over A makes it current.
  WsSetClassCursor(A, cursor);
  WinSysHeadlessMouseMove(20, 20);
  EXPECT_EQ(WinSysHeadlessCursorOf(A), cursor);
  EXPECT_EQ(WsGetCursor(), cursor);
  // B's class has no cursor: moving over it changes nothing.
  WsSetClassCursor(B, nullptr);
  WinSysHeadlessMouseMove(150, 150);
  EXPECT_EQ(WsGetCursor(), cursor);
  EXPECT_EQ(WinSysHeadlessCursorOf(B), nullptr);
  // Over a disabled window its top-level hears WM_SETCURSOR with HT_ERROR.
  WsEnableWindow(A, false);
  // Cleared after disabling A so only the next move's WM_SETCURSOR is counted.
  Log.clear();
  WinSysHeadlessMouseMove(20, 20);
  const auto setCursor = Logged({WsWM_SETCURSOR});
  ASSERT_EQ(setCursor.size(), 1u);
  EXPECT_EQ(setCursor[0].Window, Top);
  EXPECT_EQ(int16_t(setCursor[0].LParam & 0xFFFF), WsHT_ERROR);
  WsSetClassCursor(A, nullptr);
  // The class lets go of the cursor before it is destroyed; afterwards WinSysHeadlessCursorInfo no
  // longer finds it.
  EXPECT_TRUE(WsDestroyCursor(cursor));
  WsCURSORINFO info{};
  EXPECT_FALSE(WinSysHeadlessCursorInfo(cursor, &info));
  EXPECT_FALSE(WsDestroyCursor(WsLoadCursor(WsIDC_ARROW)));  // system cursors stay
}

// A drawn cursor's draw: counts its calls, and hands over a 16 x 16 image unless told not to.
struct TDrawing {
  int Calls = 0;
  bool HandOver = true;
};

// The draw callback: a 16 x 16 image with hot spot (2,3), handed over through WsSetCursorImage
// only when HandOver is set.
void DrawSquare(void* context, WsHCURSOR cursor) {
  auto& drawing = *static_cast<TDrawing*>(context);
  ++drawing.Calls;
  std::vector<uint32_t> pixels(16 * 16, 0xFF000000u);
  const WsCURSORIMAGE image{16, 16, pixels.data(), nullptr, 2, 3};
  // Succeeds because it is called from inside the draw; the same call from outside fails below.
  if (drawing.HandOver) {
    EXPECT_TRUE(WsSetCursorImage(cursor, &image));
  }
}

TEST_F(InputTest, DrawnCursorsDrawOnFirstUseOnly) {
  struct TCase {
    const char* Name;
    std::function<void(WsHCURSOR)> FirstUse;
  };
  // Either setting the cursor or asking its facts counts as its first use.
  const TCase cases[] = {
      {"set", [](WsHCURSOR cursor) { WsSetCursor(cursor); }},
      {"facts asked", [](WsHCURSOR cursor) { WsCURSORINFO info{}; WinSysHeadlessCursorInfo(cursor, &info); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TDrawing drawing;
    const WsHCURSOR cursor = WsCreateDrawnCursor(&DrawSquare, &drawing);
    ASSERT_NE(cursor, nullptr);
    WsRECORD entry{};
    ASSERT_TRUE(WinSysHeadlessRecordAt(WinSysHeadlessRecordCount() - 1, &entry));
    EXPECT_EQ(entry.kind, WsRecordCursorCreated);
    EXPECT_EQ(entry.a, 0) << "made without its size: nothing drawn yet";
    EXPECT_EQ(drawing.Calls, 0);
    std::vector<uint32_t> pixels(16 * 16);
    const WsCURSORIMAGE image{16, 16, pixels.data(), nullptr, 0, 0};
    EXPECT_FALSE(WsSetCursorImage(cursor, &image)) << "only its draw hands over the image";
    // Called twice: the draw runs on the first call only.
    c.FirstUse(cursor);
    c.FirstUse(cursor);
    EXPECT_EQ(drawing.Calls, 1);
    WsCURSORINFO info{};
    ASSERT_TRUE(WinSysHeadlessCursorInfo(cursor, &info));
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.hotX, 2);
    EXPECT_EQ(info.hotY, 3);
    // Clears the current cursor, which the "set" case made this one, before destroying it.
    WsSetCursor(nullptr);
    EXPECT_TRUE(WsDestroyCursor(cursor));
  }
  // A draw that hands nothing leaves a live, empty cursor.
  TDrawing empty;
  empty.HandOver = false;
  const WsHCURSOR cursor = WsCreateDrawnCursor(&DrawSquare, &empty);
  WsCURSORINFO info{};
  // Asking the facts makes the draw run, even a draw that hands over no image.
  ASSERT_TRUE(WinSysHeadlessCursorInfo(cursor, &info));
  EXPECT_EQ(empty.Calls, 1);
  EXPECT_TRUE(info.alive);
  EXPECT_EQ(info.width, 0);
  EXPECT_TRUE(WsDestroyCursor(cursor));
  // Without a draw function no cursor is made.
  EXPECT_EQ(WsCreateDrawnCursor(nullptr, nullptr), nullptr);
}

TEST_F(InputTest, WarpsHidesAndClipsGoToTheRecord) {
  WsPOINTERSTATE before{}, after{};
  WinSysHeadlessPointerState(&before);
  // A warp moves the pointer at once and queues no WM_MOUSEMOVE.
  ASSERT_TRUE(WsSetCursorPos(300, 400));
  WsPOINT point{};
  WsGetCursorPos(&point);
  EXPECT_EQ(point.x, 300);  // at once
  EXPECT_EQ(point.y, 400);
  WsMSG message;
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, WsWM_MOUSEMOVE, WsWM_MOUSEMOVE, WsPM_NOREMOVE));
  const WsRECT clip{0, 0, 100, 100};
  WsClipCursor(&clip);
  // Under the clip (0,0)-(100,100) the x of 500 lands on 99: the right edge lies outside.
  WsSetCursorPos(500, 50);
  WsGetCursorPos(&point);
  EXPECT_EQ(point.x, 99);
  // WsShowCursor returns the new show count, one below the count before.
  EXPECT_EQ(WsShowCursor(false), before.showCount - 1);
  WinSysHeadlessPointerState(&after);
  // Both warps count, the clamped one included, and neither is a user move; the headless move
  // below is one.
  EXPECT_EQ(after.warps, before.warps + 2);
  EXPECT_EQ(after.userMoves, before.userMoves);  // warps are never user motion
  EXPECT_TRUE(after.clipped);
  EXPECT_EQ(after.showCount, before.showCount - 1);
  WinSysHeadlessMouseMove(5, 5);
  WinSysHeadlessPointerState(&after);
  EXPECT_EQ(after.userMoves, before.userMoves + 1);
  // Show count and clip are restored so later tests start with a free pointer.
  WsShowCursor(true);
  WsClipCursor(nullptr);
  WinSysHeadlessPointerState(&after);
  EXPECT_FALSE(after.clipped);
}

TEST_F(InputTest, DropsReachTheAcceptingWindow) {
  SetUpScene();
  // (20,30) lies over A, yet the drop goes to Top, the window that accepts files.
  WsDragAcceptFiles(Top, true);
  const char* paths[] = {"/tmp/a.wav", "/tmp/b.wav"};
  ASSERT_TRUE(WinSysHeadlessDropFiles(20, 30, paths, 2));
  Pump();
  const auto drops = Logged({WsWM_DROPFILES});
  ASSERT_EQ(drops.size(), 1u);
  EXPECT_EQ(drops[0].Window, Top);
  const WsHDROP drop = reinterpret_cast<WsHDROP>(drops[0].WParam);
  // Index 0xFFFFFFFF asks for the number of files rather than a path.
  EXPECT_EQ(WsDragQueryFile(drop, 0xFFFFFFFFu, nullptr, 0), 2u);
  char path[64];
  // The return is the path's length without its NUL: "/tmp/b.wav" has 10 characters.
  EXPECT_EQ(WsDragQueryFile(drop, 1, path, sizeof path), 10u);
  EXPECT_STREQ(path, "/tmp/b.wav");
  WsPOINT point{};
  WsDragQueryPoint(drop, &point);
  EXPECT_EQ(point.x, 20);
  WsDragFinish(drop);
  WsRECORD entry{};
  // WsDragFinish leaves a record entry with the file count in a.
  WinSysHeadlessRecordAt(WinSysHeadlessRecordCount() - 1, &entry);
  EXPECT_EQ(entry.kind, WsRecordDropFinished);
  EXPECT_EQ(entry.a, 2);
  WsDragAcceptFiles(Top, false);
  // Once Top refuses files, no window takes the drop.
  EXPECT_FALSE(WinSysHeadlessDropFiles(20, 30, paths, 2));
}

TEST_F(InputTest, ApplicationActivationReachesTheTopLevels) {
  SetUpScene();
  WinSysHeadlessActivateApp(true);
  EXPECT_TRUE(WsIsApplicationActive());
  WinSysHeadlessActivateApp(false);
  // Top hears both the activation and the deactivation; child A hears neither.
  EXPECT_EQ(LoggedNumbers(Top, {WsWM_ACTIVATEAPP}), (std::vector<uint32_t>{WsWM_ACTIVATEAPP, WsWM_ACTIVATEAPP}));
  EXPECT_TRUE(LoggedNumbers(A, {WsWM_ACTIVATEAPP}).empty());
}

// A press where the window answers a frame code is a non-client press with that code and the
// screen point; the client area, the client answer and a capture keep client presses.
TEST_F(InputTest, PressesOnAFrameTheWindowAnswersAreNonClient) {
  SetUpScene();
  // B answers a frame code; (150,140) lies over B only.
  HitAnswers[B] = WsHT_BOTTOMRIGHT;
  struct TCase {
    const char* Title;
    WsButton Button;
    uint32_t Message;
  };
  const TCase cases[] = {
      {"left", WsButtonLeft, WsWM_NCLBUTTONDOWN},
      {"right", WsButtonRight, WsWM_NCRBUTTONDOWN},
      {"middle", WsButtonMiddle, WsWM_NCMBUTTONDOWN},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Title);
    Log.clear();
    // Each button in turn: the press must arrive as the non-client message alone, with no client
    // press beside it.
    Click(150, 140, c.Button);
    Pump();
    const std::vector<TLogged> presses = Logged({c.Message, WsWM_LBUTTONDOWN, WsWM_RBUTTONDOWN, WsWM_MBUTTONDOWN});
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_EQ(presses[0].Window, B);
    EXPECT_EQ(presses[0].Message, c.Message);
    EXPECT_EQ(presses[0].WParam, WsWPARAM(WsHT_BOTTOMRIGHT));
    // (150,140) is the screen point; in B's client area, which starts at (60,60), it would be
    // (90,80).
    EXPECT_EQ(WsGET_X_LPARAM(presses[0].LParam), 150) << "the screen point";
    EXPECT_EQ(WsGET_Y_LPARAM(presses[0].LParam), 140);
  }
  Log.clear();
  // With the client answer the same click is a plain client click again.
  HitAnswers[B] = WsHT_CLIENT;
  Click(150, 140);
  Pump();
  EXPECT_EQ(Seen(), (std::vector<std::string>{M("B", WsWM_MOUSEMOVE), M("B", WsWM_LBUTTONDOWN), M("B", WsWM_LBUTTONUP)}));
}

// Each window looks active or inactive on its own: WM_NCACTIVATE before WM_ACTIVATE, and the
// active window looks inactive while the program is.
TEST_F(InputTest, ActivationChangesTheLookOfEachWindow) {
  // Two top-levels side by side; the first is active when the log starts.
  const WsHWND first = Create(WsKindTopLevel, {0, 0, 100, 100});
  const WsHWND second = Create(WsKindTopLevel, {200, 0, 300, 100});
  WinSysHeadlessActivateApp(true);
  WsSetActiveWindow(first);
  Pump();
  Log.clear();
  WsSetActiveWindow(second);
  // Leaves and re-enters the program while the second window is active.
  WinSysHeadlessActivateApp(false);
  WinSysHeadlessActivateApp(true);
  Pump();
  std::vector<std::string> seen;
  for (const TLogged& entry : Logged({WsWM_NCACTIVATE, WsWM_ACTIVATE}))
    seen.push_back((entry.Window == first ? "1:" : "2:") + std::to_string(entry.Message) + "=" +
                   std::to_string(entry.WParam));
  // Switching sends the first window both messages with 0 before the second gets them with 1;
  // leaving and re-entering the program sends the second window only one message, with 0 and then
  // with 1.
  EXPECT_EQ(seen, (std::vector<std::string>{"1:134=0", "1:6=0", "2:134=1", "2:6=1", "2:134=0", "2:134=1"}));
}

}  // namespace
