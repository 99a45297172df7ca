// Touch: injected batches against the WM_TOUCH batches each window reads and the marked mouse
// messages the primary contact makes.
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/win/x11/X11PenPointer.h"
#include "platform/win/x11/X11TouchPass.h"
#include "tests/win/WinSysFixture.h"

namespace {

// Short names for the event flags, so a batch reads as a list of contacts; Hover and Pen are
// combined with | into one input's flags.
constexpr uint32_t Down = WsTOUCHEVENTF_DOWN, Move = WsTOUCHEVENTF_MOVE, Up = WsTOUCHEVENTF_UP,
                   Hover = WsTOUCHEVENTF_INRANGE, Pen = WsTOUCHEVENTF_PEN;

// Builds one input. The contact-area mask is set only when either size is nonzero, so Heard prints
// ":150x90" for In(7, Down, 2000, 3049, 150, 90) and no size for In(7, Up, 2000, 3051).
WsTOUCHINPUT In(uint32_t id, uint32_t kind, int32_t x, int32_t y, uint32_t cx = 0, uint32_t cy = 0) {
  WsTOUCHINPUT input{};
  input.id = id;
  input.flags = kind;
  input.x = x;
  input.y = y;
  if (cx || cy) input.mask = WsTOUCHINPUTMASKF_CONTACTAREA;
  input.cxContact = cx;
  input.cyContact = cy;
  return input;
}

// Turns each touch, gesture and pointer message the hook sees into one text line in Lines, so a
// case compares its whole conversation as a list of strings.
class TouchTest : public TWinSysFixture {
 public:
  // A top-level (0,0)-(300,200) with child A (10,10)-(110,110) and child B (150,10)-(250,110).
  void SetUp() override {
    TWinSysFixture::SetUp();
    Top = Create(WsKindTopLevel, {0, 0, 300, 200});
    A = Create(WsKindChild, {10, 10, 110, 110}, Top);
    B = Create(WsKindChild, {150, 10, 250, 110}, Top);
    // Creation messages are drained before the hook goes in, so Lines starts empty of them.
    Pump();
    // The fixture is passed as the context because the hook is static and finds the fixture only
    // through it.
    Hook = WsSetMessageHook(&TouchTest::Heard, this);
  }
  void TearDown() override {
    // Unhooks before the base TearDown destroys the windows, so destruction traffic is never
    // turned into lines.
    WsUnhookHook(Hook);
    TWinSysFixture::TearDown();
  }
  // Any window other than the three built in SetUp prints as "?".
  std::string Name(WsHWND hwnd) const { return hwnd == Top ? "T" : hwnd == A ? "A" : hwnd == B ? "B" : "?"; }

  // One line per touch message ("A 1:2000,3000:1a …", positions in hundredths, hex flags, a size
  // when there is one) and per left-button or move message with its point and extra information.
  static void Heard(void* context, WsMSG* message) {
    auto& test = *static_cast<TouchTest*>(context);
    char text[96];
    if (message->message == WsWM_TOUCH) {
      std::string line = test.Name(message->hwnd);
      // The low 16 bits of wParam carry the input count. The vector starts zeroed, so a failed
      // read still prints that many all-zero inputs after " unreadable".
      std::vector<WsTOUCHINPUT> inputs(message->wParam & 0xFFFF);
      if (!WsGetTouchInputInfo(reinterpret_cast<WsHTOUCHINPUT>(message->lParam), uint32_t(inputs.size()),
                               inputs.data(), sizeof(WsTOUCHINPUT)))
        line += " unreadable";
      for (const WsTOUCHINPUT& input : inputs) {
        std::snprintf(text, sizeof text, " %u:%d,%d:%x", input.id, input.x, input.y, input.flags);
        line += text;
        if (input.mask & WsTOUCHINPUTMASKF_CONTACTAREA) {
          std::snprintf(text, sizeof text, ":%ux%u", input.cxContact, input.cyContact);
          line += text;
        }
      }
      test.Lines.push_back(line);
      // The handle is kept so a test can try it again after the default procedure has had the
      // message.
      test.Handles.push_back(reinterpret_cast<WsHTOUCHINPUT>(message->lParam));
    } else if (message->message == WsWM_GESTURE) {
      WsGESTUREINFO info;
      // On a failed read the line shows a zeroed gesture instead of whatever was left in info.
      if (!WsGetGestureInfo(reinterpret_cast<WsHGESTUREINFO>(message->lParam), &info)) info = WsGESTUREINFO{};
      std::snprintf(text, sizeof text, " gesture %u:%u @%d,%d d=%d a=%.3f", info.id, info.flags, info.location.x,
                    info.location.y, info.distance, info.angle);
      test.Lines.push_back(test.Name(message->hwnd) + text);
    } else if (message->message == WsWM_MOUSEMOVE || message->message == WsWM_LBUTTONDOWN ||
               message->message == WsWM_LBUTTONUP || message->message == WsWM_LBUTTONDBLCLK ||
               message->message == WsWM_RBUTTONDOWN || message->message == WsWM_RBUTTONUP) {
      // The point is lParam's client coordinates. For example, a finger at screen (20, 30.49) over
      // A, whose client area starts at (10,10), prints "@10,20".
      std::snprintf(text, sizeof text, " %u @%d,%d %lx", message->message, WsGET_X_LPARAM(message->lParam),
                    WsGET_Y_LPARAM(message->lParam), static_cast<unsigned long>(message->extraInfo));
      test.Lines.push_back(test.Name(message->hwnd) + text);
    }
  }
  // The lines holding any of the marks, or (Keep false) none of them.
  std::vector<std::string> Heard(std::initializer_list<const char*> marks, bool keep = true) const {
    std::vector<std::string> heard;
    for (const std::string& line : Lines) {
      bool marked = false;
      // A line counts as marked if any mark occurs in it. An empty list marks nothing, so
      // keep=true returns no lines and keep=false returns them all.
      for (const char* mark : marks) marked |= line.find(mark) != std::string::npos;
      if (marked == keep) heard.push_back(line);
    }
    return heard;
  }
  // Injects one batch and dispatches everything it causes. A failed ASSERT returns only from
  // Inject, so the calling case goes on and fails on its lines.
  void Inject(std::initializer_list<WsTOUCHINPUT> batch) {
    ASSERT_TRUE(WinSysHeadlessTouch(batch.begin(), uint32_t(batch.size())));
    Pump();
  }

  WsHWND Top = nullptr, A = nullptr, B = nullptr;
  WsHHOOK Hook = nullptr;
  // Every heard line, in order of arrival; cases clear it before acting.
  std::vector<std::string> Lines;
  // The touch handle of each WM_TOUCH heard, in arrival order.
  std::vector<WsHTOUCHINPUT> Handles;
};

TEST_F(TouchTest, BatchesRepeatTheHandAndThePrimaryContactDrivesThePointer) {
  struct TCase {
    const char* Name;
    std::function<void(TouchTest&)> Act;
    std::vector<std::string> Expected;
  };
  // Each case states its expected lines in full. The drop case expects none: moves and ups of
  // contacts never put down, and a down at x 900, right of the 300-wide top-level, all vanish. The
  // one-batch case shows two inputs of contact 4 in one WM_TOUCH, with a pointer message for each.
  const TCase cases[] = {
      {"a finger down and up: a touch batch each, the pointer follows with the touch mark",
       [](TouchTest& t) {
         // Positions are hundredths of a screen pixel, rounded. 3049 gives 30, 30 minus A's top of
         // 10 gives y 20; 3051 gives 31, which gives 21.
         t.Inject({In(7, Down, 2000, 3049, 150, 90)});
         t.Inject({In(7, Up, 2000, 3051)});
       },
       {"A 7:2000,3049:1a:150x90", "A 512 @10,20 ff515780", "A 513 @10,20 ff515780", "A 7:2000,3051:14",
        "A 512 @10,21 ff515780", "A 514 @10,21 ff515780"}},
      {"a second finger is not primary, and the resting first is repeated as a move where it is",
       [](TouchTest& t) {
         t.Inject({In(1, Down, 2000, 2000)});
         // The batch for contact 2 repeats the resting contact 1 where it lies, and no pointer
         // message follows, because contact 2 is not primary.
         t.Inject({In(2, Down, 4000, 4000)});
         t.Inject({In(2, Move, 4100, 4000)});
         // Both lifts travel in one WM_TOUCH; only contact 1's up moves and releases the pointer.
         t.Inject({In(1, Up, 2000, 2000), In(2, Up, 4100, 4000)});
       },
       {"A 1:2000,2000:1a", "A 512 @10,10 ff515780", "A 513 @10,10 ff515780", "A 2:4000,4000:a 1:2000,2000:19",
        "A 2:4100,4000:9 1:2000,2000:19", "A 1:2000,2000:14 2:4100,4000:4", "A 512 @10,10 ff515780",
        "A 514 @10,10 ff515780"}},
      {"the primary bit stays with its contact: a new finger beside a lifted primary is not primary",
       [](TouchTest& t) {
         t.Inject({In(1, Down, 2000, 2000), In(2, Down, 3000, 2000)});
         // Contact 2 is repeated beside the lift, and the pointer is released at contact 1's
         // point.
         t.Inject({In(1, Up, 2000, 2000)});
         // Contact 3 gets no pointer messages: the primary role is not handed on once its contact
         // lifts.
         t.Inject({In(3, Down, 5000, 2000)});
       },
       {"A 1:2000,2000:1a 2:3000,2000:a", "A 512 @10,10 ff515780", "A 513 @10,10 ff515780",
        "A 1:2000,2000:14 2:3000,2000:9", "A 512 @10,10 ff515780", "A 514 @10,10 ff515780",
        "A 3:5000,2000:a 2:3000,2000:9"}},
      {"fingers on two windows: one batch each, each window with its own primary; moves only to one",
       [](TouchTest& t) {
         // x 160 falls in B (150–250), so each window gets its own batch holding only its contact.
         // Each contact is primary in its window and drives that window's pointer at client
         // (10,10).
         t.Inject({In(1, Down, 2000, 2000), In(2, Down, 16000, 2000)});
         // Only B hears the move, with no repeat of A's contact. 16100 is screen x 161, which is
         // B's client x 11.
         t.Inject({In(2, Move, 16100, 2000)});
       },
       {"A 1:2000,2000:1a", "B 2:16000,2000:1a", "A 512 @10,10 ff515780", "A 513 @10,10 ff515780",
        "B 512 @10,10 ff515780", "B 513 @10,10 ff515780", "B 2:16100,2000:19", "B 512 @11,10 ff515780"}},
      {"a pen carries the pen mark alone; a hover is in range only and leaves the pointer",
       [](TouchTest& t) {
         // An in-range hover gives a touch line but no pointer message.
         t.Inject({In(5, Hover | Pen, 2000, 2000)});
         // A pen down drives the pointer with an extra-information value unlike the one finger
         // touches give.
         t.Inject({In(5, Down | Pen, 2000, 2000)});
       },
       {"A 5:2000,2000:48", "A 5:2000,2000:5a", "A 512 @10,10 ff515700", "A 513 @10,10 ff515700"}},
      {"moves and ups of contacts never down, and downs outside every window, are dropped",
       [](TouchTest& t) { t.Inject({In(9, Move, 2000, 2000), In(9, Up, 2000, 2000), In(8, Down, 90000, 2000)}); },
       {}},
      {"two inputs of one contact in one batch both arrive, in order",
       [](TouchTest& t) { t.Inject({In(4, Down, 2000, 2000), In(4, Move, 2200, 2000)}); },
       {"A 4:2000,2000:1a 4:2200,2000:19", "A 512 @10,10 ff515780", "A 513 @10,10 ff515780",
        "A 512 @12,10 ff515780"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Lines.clear();
    c.Act(*this);
    // Gesture lines are filtered out, since two-finger cases may also start gestures.
    EXPECT_EQ(Heard({"gesture"}, false), c.Expected);
    // Lift whatever the case left down, so the next starts with a bare screen.
    WsTOUCHINPUT lift[] = {In(1, Up, 0, 0), In(2, Up, 0, 0), In(3, Up, 0, 0), In(4, Up, 0, 0), In(5, Up, 0, 0)};
    // Contacts 1 to 5 cover every contact a case leaves down. Contact 7 is lifted inside its case,
    // and 8 and 9 are never down.
    WinSysHeadlessTouch(lift, 5);
    Pump();
    // The left button is released and pumped as well, so no case starts with a pressed button.
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Pump();
  }
}

// RecorderProc passes WM_TOUCH on to the default procedure, which closes the handle after the hook
// has read it. Reading the handle again then fails with an invalid-handle error, and closing it
// again fails.
TEST_F(TouchTest, TheDefaultProcedureClosesTheHandle) {
  Inject({In(1, Down, 2000, 2000)});
  ASSERT_EQ(Handles.size(), 1u);
  WsTOUCHINPUT input;
  EXPECT_FALSE(WsGetTouchInputInfo(Handles[0], 1, &input, sizeof input));
  EXPECT_EQ(WsGetLastError(), uint32_t(WsERROR_INVALID_HANDLE));
  EXPECT_FALSE(WsCloseTouchInputHandle(Handles[0]));
  // Lifts the contact so it does not stay down after the test.
  Inject({In(1, Up, 2000, 2000)});
}

// An XI2 touch event as the connection hands it over: the header, no button mask, a valuator
// mask and the values of the valuators set in it.
std::vector<uint8_t> XiTouch(uint16_t type, uint32_t id, double x, double y, uint16_t source,
                             std::vector<std::pair<int, double>> valuators) {
  // Holds the event, one 32-bit mask word (valuators_len is 1), and 8 bytes per value. So axis
  // numbers must be below 32.
  std::vector<uint8_t> bytes(sizeof(xcb_input_touch_begin_event_t) + 4 + 8 * valuators.size());
  auto& event = *reinterpret_cast<xcb_input_touch_begin_event_t*>(bytes.data());
  event.response_type = XCB_GE_GENERIC;
  event.event_type = type;
  event.detail = id;
  // Root coordinates are 16.16 fixed point, so 20.5 becomes 20.5 × 65536.
  event.root_x = xcb_input_fp1616_t(x * 65536);
  event.root_y = xcb_input_fp1616_t(y * 65536);
  event.sourceid = source;
  event.valuators_len = 1;
  uint32_t* mask = xcb_input_touch_begin_valuator_mask(&event);
  // Only the mask bits are set in this loop; the values follow in the next.
  for (const auto& [number, value] : valuators) *mask |= 1u << number;
  xcb_input_fp3232_t* values = xcb_input_touch_begin_axisvalues(&event);
  for (const auto& [number, value] : valuators)
    *values++ = xcb_input_fp3232_t{int32_t(value), uint32_t((value - int32_t(value)) * 4294967296.0)};
  return bytes;
}

// Each read pass through the translation and on into the core: fixed point into hundredths, the
// axes of the source device as the size, the resting finger repeated, the pointer marked.
TEST_F(TouchTest, ReadPassesOfXInputTouchBecomeBatches) {
  winsys::TX11TouchPass pass;
  // Going by the expected sizes, device 5 reads width from axis 2 and height from axis 3. Device 6
  // names only axis 2, and its 1.75 shows up as both 175 wide and 175 high.
  pass.SetAxes({{5, 2, 3}, {6, 2, -1}});
  // Each inner list is one read pass and becomes one injected batch.
  const std::vector<std::vector<std::vector<uint8_t>>> passes = {
      {XiTouch(XCB_INPUT_TOUCH_BEGIN, 10, 20.5, 20.25, 5, {{0, 20.5}, {2, 3.0}, {3, 2.5}})},
      {XiTouch(XCB_INPUT_TOUCH_BEGIN, 11, 40.0, 30.0, 6, {{2, 1.75}})},
      {XiTouch(XCB_INPUT_TOUCH_UPDATE, 11, 41.006, 30.0, 6, {}),
       XiTouch(XCB_INPUT_TOUCH_UPDATE, 11, 42.0, 31.0, 6, {})},
      {XiTouch(XCB_INPUT_TOUCH_END, 10, 20.5, 20.25, 5, {}), XiTouch(XCB_INPUT_TOUCH_OWNERSHIP, 11, 0, 0, 6, {})},
  };
  for (const auto& events : passes) {
    // Take collects inputs across a pass; Clear after the injection keeps passes apart.
    for (const auto& bytes : events) pass.Take(*reinterpret_cast<const xcb_input_touch_begin_event_t*>(bytes.data()));
    ASSERT_TRUE(WinSysHeadlessTouch(pass.Inputs().data(), uint32_t(pass.Inputs().size())));
    pass.Clear();
    Pump();
  }
  // Worked through: root (20.5, 20.25) becomes 2050,2025, and the pointer lands at A's (11,10)
  // because 20.5 rounds to 21. Axis values 3.0 and 2.5 become 300x250, while axis 0 plays no part.
  // 41.006 becomes 4101. Both updates in one pass reach one batch in order. The ownership event
  // adds no input.
  const std::vector<std::string> expected = {
      "A 10:2050,2025:1a:300x250", "A 512 @11,10 ff515780", "A 513 @11,10 ff515780",
      "A 11:4000,3000:a:175x175 10:2050,2025:19:300x250",
      "A 11:4101,3000:9 11:4200,3100:9 10:2050,2025:19:300x250",
      "A 10:2050,2025:14 11:4200,3100:9", "A 512 @11,10 ff515780", "A 514 @11,10 ff515780"};
  EXPECT_EQ(Lines, expected);
  // Contact 11 ends no pass, so it is lifted by hand.
  WsTOUCHINPUT lift{};
  lift.id = 11;
  lift.flags = WsTOUCHEVENTF_UP;
  WinSysHeadlessTouch(&lift, 1);
  Pump();
}

// Builds one raw event with device and source set alike, so either one names the driving device.
xcb_input_raw_button_press_event_t Raw(uint16_t type, xcb_input_device_id_t source, uint32_t flags = 0) {
  xcb_input_raw_button_press_event_t event{};
  event.response_type = XCB_GE_GENERIC;
  event.event_type = type;
  event.deviceid = source;
  event.sourceid = source;
  event.flags = flags;
  return event;
}

// Raw pointer events name the device driving the pointer; through the core, a click then carries
// the pen mark alone while a stylus or an eraser drives it, and no mark for a mouse. The server's
// pointer emulation of a touch leaves the kind as it was, and other events are no raw motion.
TEST_F(TouchTest, APenDrivingThePointerMarksItsMessagesWithoutTheTouchBit) {
  // Only Stylus and Eraser are registered as pens; Screen and Mouse are not.
  constexpr xcb_input_device_id_t Mouse = 2, Stylus = 12, Eraser = 13, Screen = 9;
  struct TCase {
    const char* Name;
    std::vector<xcb_input_raw_button_press_event_t> Events;
    const char* Heard;
  };
  const TCase cases[] = {
      {"nothing heard yet", {}, "A 513 @20,20 0"},
      {"the stylus moves", {Raw(XCB_INPUT_RAW_MOTION, Stylus)}, "A 513 @20,20 ff515700"},
      {"then the mouse", {Raw(XCB_INPUT_RAW_MOTION, Stylus), Raw(XCB_INPUT_RAW_MOTION, Mouse)}, "A 513 @20,20 0"},
      {"the eraser presses", {Raw(XCB_INPUT_RAW_MOTION, Mouse), Raw(XCB_INPUT_RAW_BUTTON_PRESS, Eraser)},
       "A 513 @20,20 ff515700"},
      {"the stylus releases", {Raw(XCB_INPUT_RAW_BUTTON_RELEASE, Stylus)}, "A 513 @20,20 ff515700"},
      {"a touch's emulated pointer",
       {Raw(XCB_INPUT_RAW_MOTION, Stylus),
        Raw(XCB_INPUT_RAW_MOTION, Screen, XCB_INPUT_POINTER_EVENT_FLAGS_POINTER_EMULATED)},
       "A 513 @20,20 ff515700"},
      {"a touch event from the pen", {Raw(XCB_INPUT_RAW_MOTION, Mouse), Raw(XCB_INPUT_TOUCH_BEGIN, Stylus)},
       "A 513 @20,20 0"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A fresh reader for each case, so its kind comes only from the case's own events.
    winsys::TX11PenPointer pen;
    pen.SetPens({Stylus, Eraser});
    for (const auto& event : c.Events) pen.Take(event);
    // Whatever the reader settles on becomes the extra information that pointer messages carry.
    WinSysHeadlessSetExtraInfo(pen.ExtraInfo());
    Lines.clear();
    // Screen (30,30) is A's client point (20,20).
    WinSysHeadlessMouseMove(30, 30);
    WinSysHeadlessMouseButton(WsButtonLeft, true);
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Pump();
    // Only the lines holding " 513 " are compared, one per case.
    EXPECT_EQ(Heard({" 513 "}), std::vector<std::string>{c.Heard});
    WinSysHeadlessAdvance(1000);  // the next press is no double-click
  }
  // Clears the extra information so later tests start without it.
  WinSysHeadlessSetExtraInfo(0);
}

// B says no to press-and-hold, as a form's sizing border does, and turns zoom off.
WsLRESULT NoHoldNoZoom(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  if (message == WsWM_TABLET_QUERYSYSTEMGESTURESTATUS) return WsTABLET_DISABLE_PRESSANDHOLD;
  if (message == WsWM_GESTURENOTIFY) return WsGC_ZOOM;
  // Every other message still goes to RecorderProc, so B keeps logging and default handling.
  return TWinSysFixture::RecorderProc(hwnd, message, wParam, lParam);
}

TEST_F(TouchTest, TwoFingersMakeGestures) {
  // B keeps this procedure for every case below.
  WsSetWindowLongPtr(B, WsGWLP_WNDPROC, intptr_t(&NoHoldNoZoom));
  struct TCase {
    const char* Name;
    std::function<void(TouchTest&)> Act;
    std::vector<std::string> Expected;
  };
  // A pair on A at (20,50) and (60,50): spread 40, midpoint (40,50).
  auto pair = [](TouchTest& t) { t.Inject({In(1, Down, 2000, 5000), In(2, Down, 6000, 5000)}); };
  const TCase cases[] = {
      {"spreading is a zoom: it begins past 8 pixels, follows, and ends when a finger lifts",
       [&](TouchTest& t) {
         pair(t);
         // The spread is 46, only 6 past 40, so nothing is sent yet.
         t.Inject({In(1, Move, 1700, 5000), In(2, Move, 6300, 5000)});
         // The spread is 60, past the 8-pixel threshold, so the zoom begins with d=60 at the
         // unchanged midpoint (40,50).
         t.Inject({In(1, Move, 1000, 5000), In(2, Move, 7000, 5000)});
         // Same place, same spread: no message.
         t.Inject({In(1, Move, 1000, 5000)});
         // The spread is 70, so the zoom follows with d=70.
         t.Inject({In(1, Move, 500, 5000), In(2, Move, 7500, 5000)});
         // Lifting one finger ends the zoom with the last spread; the second lift sends nothing
         // more.
         t.Inject({In(1, Up, 500, 5000)});
         t.Inject({In(2, Up, 7500, 5000)});
       },
       {"A gesture 259:1 @40,50 d=60 a=0.000", "A gesture 259:0 @40,50 d=70 a=0.000",
        "A gesture 259:4 @40,50 d=70 a=0.000"}},
      {"turning is a rotate, counter-clockwise positive",
       [&](TouchTest& t) {
         pair(t);
         // Finger 2 moves to (60,40). The midpoint becomes (40,45), the distance √(40²+10²) ≈ 41,
         // and the angle atan2(10,40) ≈ 0.245. It is positive because the turn is
         // counter-clockwise on screen.
         t.Inject({In(2, Move, 6000, 4000)});
         t.Inject({In(1, Up, 2000, 5000), In(2, Up, 6000, 4000)});
       },
       {"A gesture 261:1 @40,45 d=41 a=0.245", "A gesture 261:4 @40,45 d=41 a=0.245"}},
      {"moving together is a pan",
       [&](TouchTest& t) {
         pair(t);
         // Both move 10 right: the spread stays 40 and the midpoint goes to (50,50).
         t.Inject({In(1, Move, 3000, 5000), In(2, Move, 7000, 5000)});
         t.Inject({In(1, Up, 3000, 5000), In(2, Up, 7000, 5000)});
       },
       {"A gesture 260:1 @50,50 d=40 a=0.000", "A gesture 260:4 @50,50 d=40 a=0.000"}},
      {"a pair lifted at once is a two-finger tap",
       [&](TouchTest& t) {
         pair(t);
         // After 100 the pair counts as a tap even though the lifts come in separate batches.
         WinSysHeadlessAdvance(100);
         t.Inject({In(1, Up, 2000, 5000)});
         t.Inject({In(2, Up, 6000, 5000)});
       },
       {"A gesture 262:5 @40,50 d=40 a=0.000"}},
      {"a pair held too long is nothing",
       [&](TouchTest& t) {
         pair(t);
         // After 400 no tap is reported.
         WinSysHeadlessAdvance(400);
         t.Inject({In(1, Up, 2000, 5000), In(2, Up, 6000, 5000)});
       },
       {}},
      {"a finger held and another tapping beside it is a press-and-tap",
       [&](TouchTest& t) {
         t.Inject({In(1, Down, 3000, 5000)});
         // The tap lands at (70,50), beside the held finger. The gesture is placed at the held
         // finger, with d the distance to the tap.
         WinSysHeadlessAdvance(200);
         t.Inject({In(2, Down, 7000, 5000)});
         WinSysHeadlessAdvance(100);
         t.Inject({In(2, Up, 7000, 5000)});
         t.Inject({In(1, Up, 3000, 5000)});
       },
       {"A gesture 263:5 @30,50 d=40 a=0.000"}},
      {"a finger held a second and lifted is a right click where it was",
       [&](TouchTest& t) {
         t.Inject({In(1, Down, 3000, 5000)});
         // The right-click pair is reported at A's client (20,40) for screen (30,50), unlike
         // gesture locations, which stay in screen coordinates.
         WinSysHeadlessAdvance(1000);
         t.Inject({In(1, Up, 3000, 5000)});
       },
       {"A 516 @20,40 ff515780", "A 517 @20,40 ff515780"}},
      {"unless the window says no to press-and-hold",
       [&](TouchTest& t) {
         // Screen x 200 is over B, whose procedure disables press-and-hold.
         t.Inject({In(1, Down, 20000, 5000)});
         WinSysHeadlessAdvance(1000);
         t.Inject({In(1, Up, 20000, 5000)});
       },
       {}},
      {"a window that turns zoom off hears none",
       [&](TouchTest& t) {
         // The spread grows from 40 to 60 over B, past the threshold, yet B hears no zoom.
         t.Inject({In(1, Down, 16000, 5000), In(2, Down, 20000, 5000)});
         t.Inject({In(1, Move, 15000, 5000), In(2, Move, 21000, 5000)});
         t.Inject({In(1, Up, 15000, 5000), In(2, Up, 21000, 5000)});
       },
       {}},
      {"but still a pan",
       [&](TouchTest& t) {
         // Over B the midpoint moves from 180 to 190, and the location is reported in screen
         // coordinates.
         t.Inject({In(1, Down, 16000, 5000), In(2, Down, 20000, 5000)});
         t.Inject({In(1, Move, 17000, 5000), In(2, Move, 21000, 5000)});
         t.Inject({In(1, Up, 17000, 5000), In(2, Up, 21000, 5000)});
       },
       {"B gesture 260:1 @190,50 d=40 a=0.000", "B gesture 260:4 @190,50 d=40 a=0.000"}},
      {"an injected gesture goes to the window under it",
       [&](TouchTest& t) {
         // Screen (200,50) is over B, so the injected zoom goes there.
         WsGESTUREINFO info{WsGID_ZOOM, WsGF_BEGIN, {200, 50}, 90, 0};
         ASSERT_TRUE(WinSysHeadlessGesture(&info));
         t.Pump();
       },
       {"B gesture 259:1 @200,50 d=90 a=0.000"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Lines.clear();
    c.Act(*this);
    EXPECT_EQ(Heard({"gesture", " 516 ", " 517 "}), c.Expected);
    // Advancing between cases keeps one case's timing from turning the next into a tap or a hold.
    WinSysHeadlessAdvance(1000);
  }
}

}  // namespace
