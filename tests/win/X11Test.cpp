// The X11 backend against a real server: pictures, input and its times, embedding (keys sent on,
// a dead foreign window), exposure, the pointer and cursors, and the screen facts.
#include <poll.h>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win/x11/WinSysX11.h"
#include "tests/win/WindowOptions.h"
#include "tests/win/X11Session.h"

namespace {

using TX11Test = TX11Session;

// This is the readiness condition the tests wait on after creating a window: at least one paint
// has been logged for it.
bool Painted(TX11Test& test, WsHWND hwnd) { return test.Count(hwnd, WsWM_PAINT) > 0; }

// The handle of another program's window, and our 320 x 240 child in it once painted (else null).
struct TEmbedded {
  WsHWND Foreign = nullptr, Window = nullptr;
};
// EmbedInto wraps the host and creates a 320 x 240 child at its origin, then waits up to two
// seconds for the child's first paint. If the paint never comes, Window is null while Foreign may
// still be set. Only the child goes into Created.
TEmbedded EmbedInto(TX11Test& test, xcb_window_t host) {
  TEmbedded embedded;
  embedded.Foreign = WsWrapForeignWindow(host);
  if (!embedded.Foreign) return embedded;
  embedded.Window = test.Create(WsKindChild, WsRECT{0, 0, 320, 240}, embedded.Foreign);
  if (!test.PumpUntil([&] { return Painted(test, embedded.Window); })) embedded.Window = nullptr;
  return embedded;
}

TEST_F(TX11Test, WindowShowsTheHeadlessPicturePixelForPixel) {
  // The odd 203 x 117 size makes a shifted row stride or a wrong half-size show up as differing
  // pixels.
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{40, 30, 40 + 203, 30 + 117});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  // Settling after the first paint gives the picture time to reach the server before xwd grabs it.
  Settle();
  int32_t storeWidth = 0, storeHeight = 0, shownWidth = 0, shownHeight = 0;
  const std::vector<uint32_t> store = ReadBack(hwnd, storeWidth, storeHeight);
  const std::vector<uint32_t> shown = Xwd(WinSysX11WindowId(hwnd), shownWidth, shownHeight);
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shownWidth, 203);
  EXPECT_EQ(shownHeight, 117);
  // The sizes are asserted equal first, so the index-by-index comparison below stays inside both
  // vectors.
  ASSERT_EQ(storeWidth, shownWidth);
  ASSERT_EQ(storeHeight, shownHeight);
  size_t differing = 0;
  for (size_t index = 0; index < store.size(); ++index) differing += store[index] != shown[index];
  EXPECT_EQ(differing, 0u);
  // Pixel (0, 0) lies in the top-left block, because the stripe starts at x 3, y 5. The expected
  // value is that block's colour with its top byte removed.
  EXPECT_EQ(shown[0], 0xD02010u);  // the picture is really there, not two blank pictures
}

TEST_F(TX11Test, ClickAndDragArriveAsOurMessages) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  // The window's client origin is at screen (100, 100), so a click at (150, 160) should arrive at
  // client (50, 60).
  ASSERT_EQ(Run("xdotool mousemove 150 160 click 1"), 0);
  // The test waits for the release, which means the press has already been dispatched and logged.
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_LBUTTONUP) == 1; }));
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_LBUTTONDOWN) {
      EXPECT_EQ(WsGET_X_LPARAM(entry.LParam), 50);
      EXPECT_EQ(WsGET_Y_LPARAM(entry.LParam), 60);
    }
  EXPECT_EQ(Count(hwnd, WsWM_LBUTTONDOWN), 1u);

  // The log is cleared so the counts below see only the drag.
  Log.clear();
  // Button 3 is pressed at client (20, 20) and released after moving to client (100, 120).
  ASSERT_EQ(Run("xdotool mousemove 120 120 mousedown 3 mousemove 200 220 mouseup 3"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_RBUTTONUP) == 1; }));
  bool draggedWithButton = false;
  // The loop keeps the flag of the last move at the drag's end point, and that move must carry the
  // held right button.
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_MOUSEMOVE && WsGET_X_LPARAM(entry.LParam) == 100 && WsGET_Y_LPARAM(entry.LParam) == 120)
      draggedWithButton = (entry.WParam & WsMK_RBUTTON) != 0;
  EXPECT_TRUE(draggedWithButton);
  EXPECT_EQ(Count(hwnd, WsWM_RBUTTONDOWN), 1u);
}

TEST_F(TX11Test, WheelNotchesArriveAsWheelMessages) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  // In X, button 4 is one notch up and button 5 one notch down, so one up and two downs net one
  // notch down, which is -WsWHEEL_DELTA.
  ASSERT_EQ(Run("xdotool mousemove 200 200 click 4 click 5 click 5"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEWHEEL) == 3; }));
  int32_t total = 0;
  for (const TLogged& entry : Log)
    if (entry.Message == WsWM_MOUSEWHEEL) total += WsGET_WHEEL_DELTA(entry.WParam);
  EXPECT_EQ(total, -WsWHEEL_DELTA);
}

TEST_F(TX11Test, KeysArriveThroughTheKeymap) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  WsSetFocus(hwnd);
  // xdotool aims the keys at our window's X id. shift+q followed by Left releases three keys,
  // which is why the wait is for at least three key-ups.
  ASSERT_EQ(Run("xdotool mousemove 200 200 key --window " + std::to_string(WinSysX11WindowId(hwnd)) + " shift+q Left"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_KEYUP) >= 3; }));
  std::vector<WsWPARAM> downs, characters;
  for (const TLogged& entry : Log) {
    if (entry.Message == WsWM_KEYDOWN) downs.push_back(entry.WParam);
    if (entry.Message == WsWM_CHAR) characters.push_back(entry.WParam);
  }
  // The keymap translates q into the letter's virtual key, WsVK_A plus 16, after Shift's own
  // key-down.
  EXPECT_EQ(downs, (std::vector<WsWPARAM>{WsVK_SHIFT, WsVK_A + ('Q' - 'A'), WsVK_LEFT}));
  // Only the letter makes a character, and with Shift held that character is 'Q'. Shift and Left
  // make none.
  EXPECT_EQ(characters, std::vector<WsWPARAM>{'Q'});
}

// Right Ctrl arrives as Ctrl, and each side's key keeps its own state for as long as it is held.
TEST_F(TX11Test, EachSideOfAModifierKeepsItsOwnState) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  WsSetFocus(hwnd);
  const std::string window = " --window " + std::to_string(WinSysX11WindowId(hwnd));
  // Only the right Control key goes down, and it is not released until later.
  ASSERT_EQ(Run("xdotool mousemove 200 200 keydown" + window + " Control_R"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_KEYDOWN) >= 1; }));
  // The message carries the generic Control key. Which side was pressed shows only in the key
  // states, where a negative value means held.
  EXPECT_EQ(Log.back().WParam, WsWPARAM(WsVK_CONTROL));
  EXPECT_LT(WsGetKeyState(WsVK_CONTROL), 0);
  EXPECT_LT(WsGetKeyState(WsVK_RCONTROL), 0);
  EXPECT_GE(WsGetKeyState(WsVK_LCONTROL), 0);
  ASSERT_EQ(Run("xdotool keydown" + window + " Shift_L"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_KEYDOWN) >= 2; }));
  EXPECT_LT(WsGetKeyState(WsVK_LSHIFT), 0);
  // Pressing left Shift must not mark the right one as held.
  EXPECT_GE(WsGetKeyState(WsVK_RSHIFT), 0);
  EXPECT_LT(WsGetKeyState(WsVK_RCONTROL), 0) << "still held";
  // Both keys are released in one command, so the test waits for two key-ups.
  ASSERT_EQ(Run("xdotool keyup" + window + " Shift_L keyup" + window + " Control_R"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_KEYUP) >= 2; }));
  EXPECT_GE(WsGetKeyState(WsVK_RCONTROL), 0);
  EXPECT_GE(WsGetKeyState(WsVK_LSHIFT), 0);
  EXPECT_GE(WsGetKeyState(WsVK_CONTROL), 0);
}

TEST_F(TX11Test, EmbeddedWindowIsTheOnlyChildOfTheForeignWindow) {
  // With the default mask of 0, the host asks for no events.
  const xcb_window_t host = HostWindow();
  const TEmbedded embedded = EmbedInto(*this, host);
  ASSERT_NE(embedded.Window, nullptr);
  const xcb_window_t ours = WinSysX11WindowId(embedded.Window);
  ASSERT_NE(ours, 0u);

  // The tree is asked of the server through Probe, not of the backend's records.
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Probe, xcb_query_tree(Probe, host), nullptr);
  ASSERT_NE(tree, nullptr);
  // Exactly one child means our window sits directly in the host, with no window in between.
  ASSERT_EQ(xcb_query_tree_children_length(tree), 1);
  EXPECT_EQ(xcb_query_tree_children(tree)[0], ours);
  std::free(tree);
  xcb_get_geometry_reply_t* geometry = xcb_get_geometry_reply(Probe, xcb_get_geometry(Probe, ours), nullptr);
  ASSERT_NE(geometry, nullptr);
  EXPECT_EQ(geometry->width, 320);
  EXPECT_EQ(geometry->height, 240);
  std::free(geometry);
  // The host is Probe's window, not in Created, so the test destroys it itself.
  xcb_destroy_window(Probe, host);
}

// The server may have our window elsewhere than the books think: the program we are embedded in
// moved, or a window manager moved our top-level. A click lands where the person sees it.
TEST_F(TX11Test, ClicksLandWhereTheServerHasTheWindow) {
  const xcb_window_t host = HostWindow();
  const TEmbedded embedded = EmbedInto(*this, host);
  ASSERT_NE(embedded.Window, nullptr);
  // This top-level is placed away from the host so that neither case can catch the other's click.
  const WsHWND topLevel = Create(WsKindTopLevel, WsRECT{600, 500, 800, 650});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, topLevel); }));
  struct TCase {
    WsHWND Window;
    xcb_window_t Moved;
    int32_t X, Y;
  };
  // In the first case the host moves to (300, 200), which carries the embedded child along. In the
  // second, the top-level itself moves to (700, 40).
  const TCase cases[] = {{embedded.Window, host, 300, 200}, {topLevel, WinSysX11WindowId(topLevel), 700, 40}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.X);
    const uint32_t place[] = {uint32_t(c.X), uint32_t(c.Y)};
    // The move goes through Probe, so the backend is not told of it and its stored position is
    // stale.
    xcb_configure_window(Probe, c.Moved, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
    SyncProbe();
    Log.clear();
    // For example, the host case clicks at (350, 260), which is 50 and 60 into the moved window.
    ASSERT_EQ(Run("xdotool mousemove " + std::to_string(c.X + 50) + " " + std::to_string(c.Y + 60) + " click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(c.Window, WsWM_LBUTTONUP) == 1; }));
    for (const TLogged& entry : Log)
      if (entry.Message == WsWM_LBUTTONDOWN) {
        EXPECT_EQ(entry.Window, c.Window);
        EXPECT_EQ(WsGET_X_LPARAM(entry.LParam), 50);
        EXPECT_EQ(WsGET_Y_LPARAM(entry.LParam), 60);
      }
    WsPOINT origin{0, 0};
    // The client origin must follow where the server now has the window, for example (300, 200) in
    // the host case.
    WsClientToScreen(c.Window, &origin);
    EXPECT_EQ(origin.x, c.X);
    EXPECT_EQ(origin.y, c.Y);
  }
  xcb_destroy_window(Probe, host);
}

TEST_F(TX11Test, LeavingForAnotherProgramsWindowMovesThePointerThere) {
  const xcb_window_t host = HostWindow();
  const TEmbedded embedded = EmbedInto(*this, host);
  ASSERT_NE(embedded.Window, nullptr);
  // The host is at (10, 10) and the child is 320 x 240 at its origin, so (60, 70) lies over our
  // child.
  ASSERT_EQ(Run("xdotool mousemove 60 70"), 0);
  ASSERT_TRUE(PumpUntil([] {
    WsPOINT pointer{};
    return WsGetCursorPos(&pointer) && pointer.x == 60 && pointer.y == 70;
  }));
  // Over another program's window we hear no motion: only leaving ours says where it went, and
  // the control last under the pointer stops being hovered.
  ASSERT_EQ(Run("xdotool mousemove 5 5"), 0);
  // (5, 5) is outside both the host and the child. EXPECT rather than ASSERT lets the host still
  // be destroyed below.
  EXPECT_TRUE(PumpUntil([] {
    WsPOINT pointer{};
    return WsGetCursorPos(&pointer) && pointer.x == 5 && pointer.y == 5;
  }));
  xcb_destroy_window(Probe, host);
}

TEST_F(TX11Test, ADeadForeignWindowTakesOurHandlesWithItCleanly) {
  const xcb_window_t host = HostWindow();
  const TEmbedded embedded = EmbedInto(*this, host);
  // Both handles are kept, because the host's destruction takes them both.
  const WsHWND foreign = embedded.Foreign, hwnd = embedded.Window;
  ASSERT_NE(hwnd, nullptr);
  // The first picture is put before the host goes: a put still in flight when the window dies
  // would fail on the server, and no client can rule that out.
  Settle();

  // X destroys subwindows along with their parent, so our child window goes on the server too.
  xcb_destroy_window(Probe, host);
  SyncProbe();
  // The destruction is taken in, but the handles die only when their queue is pumped: what the
  // program does meanwhile (keys to the host, a resize, a repaint) must name no dead window.
  for (int wait = 0; wait < 400 && WinSysX11WindowId(hwnd) != 0; ++wait) WsWaitMessage(5);
  // An id of 0 means the backend has dropped its X window.
  ASSERT_EQ(WinSysX11WindowId(hwnd), 0u);
  // The foreign handle itself stays alive until its queue is pumped.
  EXPECT_TRUE(WsIsWindow(foreign));
  // These three calls reach the handles while they are stale. XErrorLines below confirms that none
  // of them produced a failed X request.
  WsSendMessage(foreign, WsWM_KEYDOWN, WsVK_SPACE, 1);
  WsSetWindowPos(hwnd, nullptr, 0, 0, 300, 200, WsSWP_NOZORDER | WsSWP_NOMOVE);
  WsInvalidateRect(hwnd, nullptr, false);
  // Pumping destroys the foreign handle, and our child with it.
  ASSERT_TRUE(PumpUntil([&] { return !WsIsWindow(foreign); }));
  EXPECT_FALSE(WsIsWindow(hwnd));
  // Exactly one WM_DESTROY shows the child was torn down once.
  EXPECT_EQ(Count(hwnd, WsWM_DESTROY), 1u);
  // Destroying an already dead handle must fail.
  EXPECT_FALSE(WsDestroyWindow(hwnd));
  Settle();
  // The settle before this count gives any late server errors time to arrive as debug lines.
  EXPECT_EQ(XErrorLines(), 0u);
}

TEST_F(TX11Test, KeysSentToAForeignHandleReachItsWindowAsKeyEvents) {
  // The host listens for key presses and releases, so sent key events are delivered to Probe.
  const xcb_window_t host = HostWindow(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
  const WsHWND foreign = WsWrapForeignWindow(host);
  ASSERT_NE(foreign, nullptr);
  // The server's own answer for the key that types each symbol.
  const xcb_setup_t* setup = xcb_get_setup(Probe);
  // The map covers every keycode from min to max. The count is max - min + 1, which fits in a byte
  // because X keycodes do.
  xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
      Probe, xcb_get_keyboard_mapping(Probe, setup->min_keycode, uint8_t(setup->max_keycode - setup->min_keycode + 1)),
      nullptr);
  ASSERT_NE(mapping, nullptr);
  // keycodeOf scans only the first keysym of each keycode and returns min_keycode plus the row
  // index, or 0 if no row matches.
  auto keycodeOf = [&](xcb_keysym_t symbol) {
    const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    // The number of rows is the total keysym count divided by keysyms_per_keycode.
    const int count = xcb_get_keyboard_mapping_keysyms_length(mapping) / mapping->keysyms_per_keycode;
    for (int index = 0; index < count; ++index)
      if (symbols[index * mapping->keysyms_per_keycode] == symbol) return xcb_keycode_t(setup->min_keycode + index);
    return xcb_keycode_t(0);
  };
  struct TCase {
    const char* Name;
    uint32_t Message;
    WsWPARAM Key;
    xcb_keysym_t Symbol;
    uint8_t Type;
    uint16_t State;
  } cases[] = {
      {"a letter goes down", WsWM_KEYDOWN, WsVK_A + ('Q' - 'A'), 'q', XCB_KEY_PRESS, 0},
      {"and up", WsWM_KEYUP, WsVK_A + ('Q' - 'A'), 'q', XCB_KEY_RELEASE, 0},
      {"an arrow", WsWM_KEYDOWN, WsVK_LEFT, 0xFF51, XCB_KEY_PRESS, 0},
      {"a system key carries Alt", WsWM_SYSKEYDOWN, WsVK_F1 + 4, 0xFFC2, XCB_KEY_PRESS, XCB_MOD_MASK_1},
      {"a system key's release", WsWM_SYSKEYUP, WsVK_F1 + 4, 0xFFC2, XCB_KEY_RELEASE, XCB_MOD_MASK_1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A key no key code types goes nowhere: the next event is the case's own.
    WsSendMessage(foreign, c.Message, 0, 1);
    WsSendMessage(foreign, c.Message, c.Key, 1);
    // ProbeEvent matches on the type alone, so a release case skips any leftover presses.
    xcb_generic_event_t* event = ProbeEvent(c.Type);
    ASSERT_NE(event, nullptr);
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    EXPECT_NE(key->detail, 0);
    EXPECT_EQ(key->detail, keycodeOf(c.Symbol));
    EXPECT_EQ(key->event, host);
    // The system-key cases expect Mod1 in the state, and every other case expects none.
    EXPECT_EQ(key->state, c.State);
    EXPECT_TRUE(event->response_type & 0x80) << "sent, not typed";
    std::free(event);
  }
  std::free(mapping);
  xcb_destroy_window(Probe, host);
}

// Keys typed over an embedded window reach the host's own window, as typed and not sent, until
// our focus is in the embedded window; then they are ours, and the host's again once it leaves.
// A press there still knows which side's modifier keys are held.
TEST_F(TX11Test, KeysOverAnEmbeddedWindowAreTheHostsUntilOurFocusIsInIt) {
  const xcb_window_t host = HostWindow(XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE);
  const TEmbedded embedded = EmbedInto(*this, host);
  ASSERT_NE(embedded.Window, nullptr);
  // typedToTheHost clears the log, types q over the embedded child, and takes the next key press
  // on Probe. It is true only if that press names the host and lacks the sent bit. Its checks use
  // EXPECT, so a failure does not leave the lambda early.
  const auto typedToTheHost = [&] {
    Log.clear();
    EXPECT_EQ(Run("xdotool mousemove 60 70 key q"), 0);
    xcb_generic_event_t* event = ProbeEvent(XCB_KEY_PRESS);
    const bool typed = event && reinterpret_cast<const xcb_key_press_event_t*>(event)->event == host &&
                       !(event->response_type & 0x80);
    std::free(event);
    return typed;
  };
  EXPECT_TRUE(typedToTheHost()) << "no focus of ours: the host's key";
  // With no focus of ours, the embedded window must have logged no key-down.
  EXPECT_EQ(Count(embedded.Window, WsWM_KEYDOWN), 0u);

  // Focusing our embedded window makes the same typed q ours.
  WsSetFocus(embedded.Window);
  Log.clear();
  ASSERT_EQ(Run("xdotool mousemove 60 70 key q"), 0);
  EXPECT_TRUE(PumpUntil([&] { return Count(embedded.Window, WsWM_KEYUP) == 1; })) << "our focus: our key";

  // Clearing our focus must hand typed keys back to the host.
  WsSetFocus(nullptr);
  EXPECT_TRUE(typedToTheHost()) << "the focus left: the host's key again";

  // A press still knows which side's Ctrl is held, read off the keyboard (xdotool holds the left
  // one beside the right one).
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    Log.clear();
    ASSERT_EQ(Run(std::string("xdotool mousemove 60 70 ") + (held ? "keydown" : "keyup") + " Control_R click 1"), 0);
    ASSERT_TRUE(PumpUntil([&] { return Count(embedded.Window, WsWM_LBUTTONUP) == 1; }));
    // A negative state means held, so the comparison must match the round's held value.
    EXPECT_EQ(WsGetKeyState(WsVK_RCONTROL) < 0, held);
    // Right Shift is never pressed, so it must read as not held in both rounds.
    EXPECT_FALSE(WsGetKeyState(WsVK_RSHIFT) < 0);
  }
  xcb_destroy_window(Probe, host);
}

TEST_F(TX11Test, EmbeddingIntoAMissingWindowFailsCleanly) {
  // An id from xcb_generate_id has no window on the server until a create request uses it.
  const xcb_window_t missing = xcb_generate_id(Probe);  // never created
  EXPECT_EQ(WsWrapForeignWindow(missing), nullptr);
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_WINDOW_HANDLE));
  // X window ids are 32-bit, so a value at bit 40 cannot name any window and must be refused.
  EXPECT_EQ(WsWrapForeignWindow(uint64_t(1) << 40), nullptr);
}

TEST_F(TX11Test, RealWindowsCarryTheirTitleAndPopupsBypassTheWindowManager) {
  const WsHWND top = Create(WsKindTopLevel, WsRECT{0, 0, 100, 100});
  // The popup is owned by the top-level.
  const WsHWND popup = Create(WsKindPopup, WsRECT{120, 0, 220, 100}, top);
  const WsHWND ownFrame = Create(WsKindTopLevel, WsRECT{0, 120, 100, 220}, nullptr, WsWS_EX_OWNFRAME);
  // The wait is on the popup's first paint before any attributes are read.
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, popup); }));
  // overrides reads override_redirect through Probe, and reads false when there is no reply.
  auto overrides = [&](WsHWND hwnd) {
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(Probe, xcb_get_window_attributes(Probe, WinSysX11WindowId(hwnd)), nullptr);
    const bool value = reply && reply->override_redirect;
    std::free(reply);
    return value;
  };
  EXPECT_FALSE(overrides(top));
  EXPECT_TRUE(overrides(popup));
  // Only a window that draws its own frame asks the window manager for no decorations.
  const auto hints = [&](WsHWND hwnd) { return Output("xprop -id " + std::to_string(WinSysX11WindowId(hwnd)) + " _MOTIF_WM_HINTS"); };
  // These expectations compare the exact text xprop prints for each window.
  EXPECT_EQ(hints(top), "_MOTIF_WM_HINTS:  not found.\n");
  EXPECT_EQ(hints(ownFrame), "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0\n");
  // 12 is the length of "_NET_WM_NAME".
  xcb_intern_atom_reply_t* name = xcb_intern_atom_reply(Probe, xcb_intern_atom(Probe, 0, 12, "_NET_WM_NAME"), nullptr);
  ASSERT_NE(name, nullptr);
  // The request takes up to 64 32-bit units of any type, which is ample for the test title.
  xcb_get_property_reply_t* title = xcb_get_property_reply(
      Probe, xcb_get_property(Probe, 0, WinSysX11WindowId(top), name->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr);
  std::free(name);
  ASSERT_NE(title, nullptr);
  // The value is compared using the byte length the reply reports.
  EXPECT_EQ(std::string(static_cast<const char*>(xcb_get_property_value(title)), size_t(xcb_get_property_value_length(title))),
            "Stervane test");
  std::free(title);

  // The names tools find windows by; they follow the title.
  const std::string names = "xprop -id " + std::to_string(WinSysX11WindowId(top)) + " WM_NAME WM_CLASS";
  // WM_CLASS stays the same pair whatever the title.
  EXPECT_EQ(Output(names), "WM_NAME(STRING) = \"Stervane test\"\nWM_CLASS(STRING) = \"stervane\", \"Stervane\"\n");
  ASSERT_TRUE(WsSetWindowText(top, "volume=272 (85%)"));
  WinSysX11WindowId(top);  // a round trip: the server has taken the new title
  EXPECT_EQ(Output(names), "WM_NAME(STRING) = \"volume=272 (85%)\"\nWM_CLASS(STRING) = \"stervane\", \"Stervane\"\n");
  // Beyond ASCII the name is UTF-8 (how xprop prints its text depends on the locale).
  ASSERT_TRUE(WsSetWindowText(top, "Gr\u00FC\u00DFe"));
  WinSysX11WindowId(top);
  // rfind at position 0 checks only that the output starts with the UTF8_STRING form.
  EXPECT_EQ(Output(names).rfind("WM_NAME(UTF8_STRING) = ", 0), 0u);
}

TEST_F(TX11Test, CoverAndUncoverPresentsAgainWithoutPainting) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{50, 50, 250, 200});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  Settle();
  // The paint count is taken after settling, so any paint the cover causes shows as a difference.
  const uint32_t paints = Count(hwnd, WsWM_PAINT);

  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
  const xcb_window_t cover = xcb_generate_id(Probe);
  // Values are listed in mask-bit order, back pixel then override_redirect set to 1, so the cover
  // is mapped without a window manager's say.
  const uint32_t values[] = {screen->black_pixel, 1};
  // The 400 x 400 cover at the origin fully hides the window at 50..250 by 50..200.
  xcb_create_window(Probe, XCB_COPY_FROM_PARENT, cover, screen->root, 0, 0, 400, 400, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(Probe, cover);
  SyncProbe();
  // Destroying the cover exposes our window again.
  xcb_destroy_window(Probe, cover);
  SyncProbe();
  Settle();

  // An unchanged count means the exposed area was presented again from the store, without a
  // WM_PAINT.
  EXPECT_EQ(Count(hwnd, WsWM_PAINT), paints);
  int32_t storeWidth = 0, storeHeight = 0, shownWidth = 0, shownHeight = 0;
  const std::vector<uint32_t> store = ReadBack(hwnd, storeWidth, storeHeight);
  // Whole vectors are compared, so a size mismatch also fails.
  EXPECT_EQ(Xwd(WinSysX11WindowId(hwnd), shownWidth, shownHeight), store);
}

TEST_F(TX11Test, WarpReadsBackAtOnceAndMakesNoUserMotion) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 300, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  // Moving the pointer into the window first ensures the backend is already receiving motion when
  // the warp happens.
  ASSERT_EQ(Run("xdotool mousemove 10 10"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEMOVE) > 0; }));
  // The log is cleared so only messages after the warp are checked.
  Log.clear();
  ASSERT_TRUE(WsSetCursorPos(123, 77));
  WsPOINT at{};
  // The position is read straight after the warp, with no pumping in between.
  ASSERT_TRUE(WsGetCursorPos(&at));
  EXPECT_EQ(at.x, 123);
  EXPECT_EQ(at.y, 77);
  // Settling gives any motion event caused by the warp time to arrive and be logged.
  Settle();
  for (const TLogged& entry : Log)
    EXPECT_NE(entry.Message, uint32_t(WsWM_MOUSEMOVE)) << "the warp came back as a move";
  // The server has the pointer there too.
  xcb_query_pointer_reply_t* pointer =
      xcb_query_pointer_reply(Probe, xcb_query_pointer(Probe, xcb_setup_roots_iterator(xcb_get_setup(Probe)).data->root), nullptr);
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(pointer->root_x, 123);
  EXPECT_EQ(pointer->root_y, 77);
  std::free(pointer);
}

TEST_F(TX11Test, RoleCursorsReachTheServer) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 300, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 100 100"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEMOVE) > 0; }));
  // XFixes requires its version to be negotiated before its other requests are used.
  std::free(xcb_xfixes_query_version_reply(Probe, xcb_xfixes_query_version(Probe, 4, 0), nullptr));
  // shownCursor syncs Probe, then returns the serial of the cursor the server currently shows, or
  // 0 if there is no reply.
  auto shownCursor = [&] {
    SyncProbe();
    xcb_xfixes_get_cursor_image_reply_t* image =
        xcb_xfixes_get_cursor_image_reply(Probe, xcb_xfixes_get_cursor_image(Probe), nullptr);
    const uint32_t serial = image ? image->cursor_serial : 0;
    std::free(image);
    return serial;
  };
  WsSetCursor(WsLoadCursor(WsIDC_ARROW));
  Settle();
  const uint32_t arrow = shownCursor();
  WsSetCursor(WsLoadCursor(WsIDC_HAND));
  Settle();
  const uint32_t hand = shownCursor();
  EXPECT_NE(arrow, 0u);
  EXPECT_NE(hand, arrow);
  WsSetCursor(WsLoadCursor(WsIDC_ARROW));
  Settle();
  // A serial equal to the first arrow's means the same cursor object is shown again.
  EXPECT_EQ(shownCursor(), arrow) << "a role's cursor is made once and reused";
}

TEST_F(TX11Test, ImageCursorsReachTheServerWithTheirPixelsAndHotSpot) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 300, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  ASSERT_EQ(Run("xdotool mousemove 100 100"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_MOUSEMOVE) > 0; }));
  // Opaque colours by position, a half-covered band, and a masked column that must not show.
  constexpr int32_t width = 24, height = 20;
  std::vector<uint32_t> pixels(width * height);
  std::vector<uint8_t> mask(width * height, 1);
  std::vector<uint32_t> expected(width * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const size_t at = size_t(y * width + x);
      // Rows 0 to 4 carry alpha 0x80 with x in the low byte. The other rows are opaque with red
      // x*10, green y*12 and blue 0x33; for example, x 2, y 6 gives 0xFF144833.
      pixels[at] = y < 5 ? 0x80400000u | uint32_t(x) : 0xFF000000u | uint32_t(x * 10) << 16 | uint32_t(y * 12) << 8 | 0x33;
      // Column 3 is masked out, so the server must show 0 there.
      if (x == 3) mask[at] = 0;
      expected[at] = mask[at] ? pixels[at] : 0;
    }
  // The hot spot is (5, 7).
  const WsCURSORIMAGE image{width, height, pixels.data(), mask.data(), 5, 7};
  const WsHCURSOR cursor = WsCreateCursorFromImage(&image);
  ASSERT_NE(cursor, nullptr);
  std::free(xcb_xfixes_query_version_reply(Probe, xcb_xfixes_query_version(Probe, 4, 0), nullptr));
  WsSetCursor(cursor);
  Settle();
  xcb_xfixes_get_cursor_image_reply_t* shown =
      xcb_xfixes_get_cursor_image_reply(Probe, xcb_xfixes_get_cursor_image(Probe), nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, width);
  EXPECT_EQ(shown->height, height);
  EXPECT_EQ(shown->xhot, 5);
  EXPECT_EQ(shown->yhot, 7);
  const uint32_t* got = xcb_xfixes_get_cursor_image_cursor_image(shown);
  // Pixels are compared only when the sizes match, so the copy never reads past the returned
  // image.
  if (shown->width == width && shown->height == height) {
    EXPECT_EQ(std::vector<uint32_t>(got, got + width * height), expected);
  }
  std::free(shown);
  // The cursor is set to none before destroying it, so it is no longer in use when it goes.
  WsSetCursor(nullptr);
  EXPECT_TRUE(WsDestroyCursor(cursor));
  Settle();
  EXPECT_EQ(XErrorLines(), 0u);
}

TEST_F(TX11Test, InputCarriesItsServerTimeOnOurClock) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{100, 100, 400, 300});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  // Both events wait unread while the command sleeps between them: only their server times can
  // tell them apart.
  const uint32_t before = WsGetTickCount();
  ASSERT_EQ(Run("xdotool mousemove 150 150 mousedown 1 sleep 0.3 mouseup 1"), 0);
  ASSERT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_LBUTTONUP) == 1; }));
  uint32_t down = 0, up = 0;
  for (const TLogged& entry : Log) {
    if (entry.Message == WsWM_LBUTTONDOWN) down = entry.Time;
    if (entry.Message == WsWM_LBUTTONUP) up = entry.Time;
  }
  EXPECT_GE(down, before);
  // The sleep is 0.3 s. Comparing with 290 leaves 10 ms of slack, and the unsigned difference
  // stays correct as long as up is not before down.
  EXPECT_GE(up - down, 290u);
  EXPECT_LE(up, WsGetTickCount()) << "never stamped in the future";
}

TEST_F(TX11Test, CloseButtonOfTheWindowManagerBecomesAClose) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 100, 100});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  const xcb_window_t window = WinSysX11WindowId(hwnd);
  // The atom helper interns the name and returns its atom.
  auto atom = [&](const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(Probe, xcb_intern_atom(Probe, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t value = reply->atom;
    std::free(reply);
    return value;
  };
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = atom("WM_PROTOCOLS");
  message.data.data32[0] = atom("WM_DELETE_WINDOW");
  // A sent event with an empty event mask goes to the client that created the window, which is the
  // backend.
  xcb_send_event(Probe, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
  // The flush pushes the request to the server before pumping begins.
  xcb_flush(Probe);
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_CLOSE) == 1; }));
}

TEST_F(TX11Test, ScreenPpiComesFromXftDpi) {
  WsSCREEN before{};
  WsGetScreen(&before);
  // A provisional screen means this process has not yet connected to the display.
  if (!before.provisional) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
  // The resource is merged before WinSysOpenDisplay, so the backend finds 144 when it opens.
  ASSERT_EQ(Run("echo 'Xft.dpi: 144' | xrdb -merge -"), 0);
  ASSERT_TRUE(WinSysOpenDisplay());
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  // The resources are removed straight after reading, so the merged value does not outlive this
  // test.
  Run("xrdb -remove");
  EXPECT_EQ(screen.ppi, 144);
  EXPECT_FALSE(screen.provisional);
  // The desktop width must equal the root window's width as Probe sees it.
  EXPECT_EQ(screen.desktopWidth, xcb_setup_roots_iterator(xcb_get_setup(Probe)).data->width_in_pixels);
  // Xvfb: one monitor over the whole screen, no window manager to shrink its work area, and no
  // compositor.
  ASSERT_GE(screen.monitorCount, 1u);
  EXPECT_EQ(screen.monitors[0].bounds.right - screen.monitors[0].bounds.left, screen.desktopWidth);
  EXPECT_EQ(screen.monitors[0].workArea.bottom, screen.monitors[0].bounds.bottom);
  EXPECT_GT(screen.monitors[0].rawDpiX, 0.f);
  EXPECT_EQ(screen.monitors[0].effectiveDpiX, 144.f);
  EXPECT_FALSE(screen.compositor.active);
  EXPECT_FALSE(screen.compositor.hasTiming);
}

TEST_F(TX11Test, NothingConnectsBeforeARealWindow) {
  WsSCREEN before{};
  WsGetScreen(&before);
  if (!before.provisional) GTEST_SKIP() << "needs a process of its own, as ctest runs it";
  // Windows that are never shown on the screen, and the screen facts, open no connection.
  WsCREATEWINDOW options{};
  options.className = PainterClass;
  options.kind = WsKindMessage;
  const WsHWND hwnd = WsCreateWindow(&options);
  ASSERT_NE(hwnd, nullptr);
  Created.push_back(hwnd);
  // A top-level stays ours until it is first shown.
  options = WindowOptions(PainterClass, WsKindTopLevel, WsRECT{0, 0, 120, 80}, nullptr, 0);
  const WsHWND hidden = WsCreateWindow(&options);
  ASSERT_NE(hidden, nullptr);
  Created.push_back(hidden);
  // The title is set while the window is hidden and must still reach the server once it is shown.
  ASSERT_TRUE(WsSetWindowText(hidden, "Hidden"));
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  // Still provisional: none of the calls above opened a connection.
  EXPECT_TRUE(screen.provisional);
  EXPECT_EQ(WinSysGetBackend(), WsBackendX11);

  // The first show opens the connection, which is why the screen is no longer provisional
  // afterwards.
  WsShowWindow(hidden, WsSW_SHOWNA);
  ASSERT_TRUE(WsGetScreen(&screen));
  EXPECT_FALSE(screen.provisional);
  const xcb_window_t id = WinSysX11WindowId(hidden);
  ASSERT_NE(id, 0u);
  // The title given while hidden must appear as the window's WM_NAME.
  EXPECT_EQ(Output("xprop -id " + std::to_string(id) + " WM_NAME"), "WM_NAME(STRING) = \"Hidden\"\n");
}

TEST_F(TX11Test, EventFdWakesForTheDisplayAndAKilledConnectionIsSurvived) {
  const WsHWND hwnd = Create(WsKindTopLevel, WsRECT{0, 0, 200, 200});
  ASSERT_TRUE(PumpUntil([&] { return Painted(*this, hwnd); }));
  Settle();
  // A click waiting on the connection makes the descriptor a host polls readable.
  ASSERT_EQ(Run("xdotool mousemove 20 20 click 1"), 0);
  // The click has not yet been pumped, so the descriptor should become readable within the 2000 ms
  // timeout.
  pollfd ready{WinSysEventFd(), POLLIN, 0};
  EXPECT_EQ(poll(&ready, 1, 2000), 1);
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_LBUTTONUP) == 1; }));

  // Killing the client that owns our window's id closes the backend's own connection.
  xcb_kill_client(Probe, WinSysX11WindowId(hwnd));
  SyncProbe();
  Settle();
  // An id of 0 shows the backend noticed the loss and dropped its X window.
  EXPECT_EQ(WinSysX11WindowId(hwnd), 0u);
  // Nothing keeps the descriptor readable once the queue is empty: no busy wait on a dead socket.
  WinSysProcessDue(nullptr);
  // A zero-timeout poll returning 0 means the descriptor is no longer readable.
  EXPECT_EQ(poll(&ready, 1, 0), 0);
  WsInvalidateRect(hwnd, nullptr, false);
  // The handle still repaints without a server, taking the paint count from at least 1 to at least
  // 2.
  EXPECT_TRUE(PumpUntil([&] { return Count(hwnd, WsWM_PAINT) >= 2; }));
  EXPECT_TRUE(WsDestroyWindow(hwnd));
}

}  // namespace

// The pointing devices the window system finds are those xinput lists: a slave pointer named
// stylus, pen or eraser is a pen, a direct-touch class a touch screen (and a slate), the most
// touches of one the maximum.
TEST_F(TX11Test, PointingDevicesAgreeWithXinput) {
  // The listing is parsed into the same flags the backend reports, following the rules in the
  // comment above.
  const std::string listing = Output("xinput list --long");
  ASSERT_NE(listing.find("Virtual core pointer"), std::string::npos) << "xinput did not run";
  WsINPUTDEVICES expected{};
  bool slavePointer = false;
  size_t start = 0;
  while (start < listing.size()) {
    size_t end = listing.find('\n', start);
    if (end == std::string::npos) end = listing.size();
    std::string line = listing.substr(start, end - start);
    start = end + 1;
    // Lines with "id=" start a device. The class lines that follow keep that device's slavePointer
    // value.
    if (const size_t id = line.find("id="); id != std::string::npos) {
      // Both patterns are matched as xinput prints them, including the two spaces.
      slavePointer = line.find("slave  pointer") != std::string::npos || line.find("floating slave") != std::string::npos;
      std::string name = line.substr(0, id);
      // The name is lowercased so the match ignores case.
      for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (slavePointer && (name.find("stylus") != std::string::npos || name.find("pen") != std::string::npos ||
                           name.find("eraser") != std::string::npos))
        expected.pen = true;
    } else if (slavePointer && line.find("Touch mode: direct") != std::string::npos) {
      expected.integratedTouch = expected.slate = true;
    } else if (slavePointer && expected.integratedTouch && line.find("Max number of touches: ") != std::string::npos) {
      // The count is the number after ": ".
      const uint32_t touches = uint32_t(std::stoul(line.substr(line.find(": ") + 2)));
      if (touches > expected.maxTouches) expected.maxTouches = touches;
    }
  }
  // The display is opened so the screen facts below come from the server.
  ASSERT_TRUE(WinSysOpenDisplay());
  WsSCREEN screen{};
  ASSERT_TRUE(WsGetScreen(&screen));
  EXPECT_EQ(screen.input.integratedTouch, expected.integratedTouch);
  EXPECT_EQ(screen.input.slate, expected.slate);
  EXPECT_EQ(screen.input.pen, expected.pen);
  EXPECT_EQ(screen.input.maxTouches, expected.maxTouches);
  EXPECT_FALSE(screen.input.tabletPC);
  EXPECT_FALSE(screen.input.docked);
  EXPECT_EQ(screen.wheelLines, 3);
}
