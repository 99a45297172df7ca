/*
 * Drives one editor instance of the plug-in module in a headless window system for tests.
 * EditorModule loads the module once per process in headless mode, and a global test environment
 * deletes it at teardown. Each session makes a plug instance and can create a host window, which
 * it hands to the plug through request 0. Input is synthetic pointer, wheel, key and touch events,
 * with panel coordinates offset by the host origin and scaled by Zoom. Pump drains due
 * window-system work after each input, and Tick advances the headless clock 16 ms a step. Pictures
 * come from the plug's snapshot request or from the host window's pixels, so tests can compare the
 * two.
 */
#include "tests/editor/EditorSession.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/host/HostWindow.h"

namespace {

// The module is loaded at the first use and unloaded before the process ends, while the
// libraries it uses are still there.
TPlugModule* Module = nullptr;

// Registered as a global environment so its TearDown runs after all tests. It deletes the module
// and resets the pointer to null, so a later EditorModule call would load the module again.
class TModuleEnvironment : public ::testing::Environment {
 public:
  void TearDown() override {
    delete Module;
    Module = nullptr;
  }
};
// The handle is kept only so that registration happens during static initialisation; gtest owns
// the environment object.
const auto* const Environment = ::testing::AddGlobalTestEnvironment(new TModuleEnvironment);

}  // namespace

// On the first call it clears DISPLAY and sets the headless flag before constructing the module,
// so the module sees them when it loads. Later calls return the same module without touching the
// environment.
const TPlugModule& EditorModule() {
  if (!Module) {
    unsetenv("DISPLAY");
    setenv("STERVANE_HEADLESS", "1", 1);
    Module = new TPlugModule(std::string(STERVANE_DIST_DIR) + "/Plugins/PeltoPlug_x64.so");
  }
  return *Module;
}

// The plug is built with this session's Host and Tag. Without Shown, no window exists until Show
// is called, which lets Fresh set parameters first.
TEditorSession::TEditorSession(int64_t Tag, bool Shown) {
  Plug = std::make_unique<TPlugInstance>(EditorModule(), Host, Tag);
  if (Shown) Show();
}

// Moves the pointer off the panel first, which also ticks two frames. It destroys the plug before
// the host window it was given, then pumps so that work queued by either is processed inside this
// session.
TEditorSession::~TEditorSession() {
  Move(-50, -50);
  Plug.reset();
  if (Window) WsDestroyWindow(Window);
  Pump();
}

// The window is 420×130 design pixels times Zoom at the host origin, and its handle reaches the
// plug as request 0's pointer-sized argument.
void TEditorSession::Show() {
  Window = CreateHostWindow(HostLeft, HostTop, 420 * Zoom, 130 * Zoom);
  EXPECT_NE(Window, nullptr);
  Plug->Request(0, 0, reinterpret_cast<intptr_t>(Window));
  Pump();
}

// Loops until WinSysProcessDue reports nothing due, so everything triggered by the last input has
// run before returning.
void TEditorSession::Pump() {
  while (WinSysProcessDue(nullptr)) {
  }
}

// Each step is one 16 ms frame of the manual clock followed by a pump, so Tick(200) is 3.2 s of
// animation.
void TEditorSession::Tick(int32_t Count) {
  for (int32_t i = 0; i < Count; ++i) {
    WinSysHeadlessAdvance(16);
    Pump();
  }
}

// Panel point (X, Y) becomes screen point (100 + X*Zoom, 100 + Y*Zoom). With Zoom 2, panel (39,
// 61) goes to (178, 222).
void TEditorSession::Move(int32_t X, int32_t Y) {
  WinSysHeadlessMouseMove(HostLeft + X * Zoom, HostTop + Y * Zoom);
  // The control under the pointer is looked for once a frame.
  Tick(2);
}

void TEditorSession::Button(WsButton Which, bool Down) {
  WinSysHeadlessMouseButton(Which, Down);
  Pump();
}

void TEditorSession::Click(int32_t X, int32_t Y, WsButton Which) {
  Move(X, Y);
  Button(Which, true);
  Button(Which, false);
}

// The local struct holds the keys still to send. The feeder is installed before the right-click,
// so the menu loop running inside Click can pull one press-and-release each time it waits, and
// gets false once the list is empty. The feeder is cleared after Click returns, because keys lives
// only in this stack frame.
void TEditorSession::ContextMenu(int32_t X, int32_t Y, std::vector<int32_t> Keys) {
  struct TKeys {
    std::vector<int32_t> Left;
    static bool Feed(void* Context) {
      auto& keys = *static_cast<TKeys*>(Context);
      if (keys.Left.empty()) return false;
      WinSysHeadlessKey(keys.Left.front(), true, 0);
      WinSysHeadlessKey(keys.Left.front(), false, 0);
      keys.Left.erase(keys.Left.begin());
      return true;
    }
  } keys{std::move(Keys)};
  WinSysHeadlessSetFeeder(&TKeys::Feed, &keys);
  Click(X, Y, WsButtonRight);
  WinSysHeadlessSetFeeder(nullptr, nullptr);
  Pump();
}

void TEditorSession::Wheel(int32_t X, int32_t Y, int32_t Delta) {
  Move(X, Y);
  WinSysHeadlessWheel(Delta, false);
  Pump();
}

// Touch positions are in hundredths of a screen pixel: panel (10, 20) at Zoom 1 becomes (11000,
// 12000). If the injection fails, the ASSERT records a fatal failure and returns from Finger
// before pumping.
void TEditorSession::Finger(uint32_t Kind, int32_t X, int32_t Y) {
  WsTOUCHINPUT input{};
  input.id = 1;
  input.flags = Kind;
  input.x = (HostLeft + X * Zoom) * 100;
  input.y = (HostTop + Y * Zoom) * 100;
  ASSERT_TRUE(WinSysHeadlessTouch(&input, 1));
  Pump();
}

// At Zoom 1, panel (-50, -50) is screen (50, 50), above and to the left of the window at (100,
// 100).
void TEditorSession::Settle() {
  Move(-50, -50);
  Tick(200);
}

// Asks the plug for a snapshot with request 35 into a 1600×440 buffer of three-byte pixels, and
// the plug reports the size it drew in WidthOut and HeightOut. The rows arrive bottom first, so
// they are copied in reverse: with HeightOut 110, buffer row 109 becomes picture row 0.
TPanelPicture TEditorSession::Picture() {
  TSnapshotRecord record{};
  std::vector<uint8_t> bottomUp(size_t(1600) * 440 * 3);
  record = {bottomUp.data(), 1600, 440, 0, 0, 0};
  Plug->Request(35, 0, reinterpret_cast<intptr_t>(&record));
  TPanelPicture picture{record.WidthOut, record.HeightOut, {}};
  const size_t row = size_t(record.WidthOut) * 3;
  picture.Bgr.resize(row * record.HeightOut);
  for (int32_t y = 0; y < record.HeightOut; ++y)
    std::copy_n(bottomUp.begin() + long(row * (record.HeightOut - 1 - y)), row, picture.Bgr.begin() + long(row * y));
  return picture;
}

// Keeps the low three bytes of each 32-bit window pixel as blue, green and red. The result is
// always 400×110 times Zoom, smaller than the 420×130 window, so it is cropped to the panel area;
// pixels beyond the store's size stay zero.
TPanelPicture TEditorSession::Shown() {
  int32_t width = 0, height = 0;
  EXPECT_TRUE(WinSysHeadlessPictureSize(Window, &width, &height));
  std::vector<uint32_t> store(size_t(width) * height);
  const WsBUFFER buffer{store.data(), width, height, width * 4};
  EXPECT_TRUE(WinSysHeadlessReadPixels(Window, &buffer));
  TPanelPicture picture{400 * Zoom, 110 * Zoom, std::vector<uint8_t>(size_t(400 * Zoom) * 110 * Zoom * 3)};
  for (int32_t y = 0; y < picture.Height && y < height; ++y)
    for (int32_t x = 0; x < picture.Width && x < width; ++x)
      for (int c = 0; c < 3; ++c)
        picture.Bgr[(size_t(y) * picture.Width + x) * 3 + c] = uint8_t(store[size_t(y) * width + x] >> (8 * c));
  return picture;
}

std::vector<int32_t> TEditorSession::Values() {
  std::vector<int32_t> values;
  for (int32_t i = 0; i < 6; ++i) values.push_back(Plug->Get(i));
  return values;
}

// Forty steps, each one of four actions chosen by the seeded generator, so a seed always replays
// the same run. The actions are a vertical drag of -20 to +20 on one of four knobs, a ±120 wheel
// step on a knob, a lamp click followed by 14 frames, or a host parameter change. Each step then
// ticks 0 to 3 frames.
void TEditorSession::PlaySeededRun(uint32_t Seed) {
  std::mt19937 random(Seed);
  struct TSpot {
    int32_t X, Y;
  };
  const TSpot knobs[] = {{39, 61}, {173, 46}, {306, 74}, {367, 74}};
  const TSpot lamps[] = {{100, 25}, {100, 41}, {226, 25}, {226, 41}, {226, 57}};
  for (int step = 0; step < 40; ++step) {
    switch (random() % 4) {
      case 0: {
        const TSpot k = knobs[random() % 4];
        Move(k.X, k.Y);
        Button(WsButtonLeft, true);
        Move(k.X, k.Y + int32_t(random() % 41) - 20);
        Button(WsButtonLeft, false);
        break;
      }
      case 1: {
        const TSpot k = knobs[random() % 4];
        Wheel(k.X, k.Y, random() % 2 ? 120 : -120);
        break;
      }
      case 2: {
        const TSpot l = lamps[random() % 5];
        Click(l.X, l.Y);
        Tick(14);
        break;
      }
      default: {
        const int32_t index = int32_t(random() % 4);
        // random() % 200 - 100 spans -100 to 99, and parameter 1 is shifted by 150 to span 50 to
        // 249. Only parameters 0 to 3 are changed from the host side.
        Plug->ParamOp(index, int32_t(random() % 200) - 100 + (index == 1 ? 150 : 0), 0x11);
        break;
      }
    }
    Tick(int32_t(random() % 4));
  }
  Settle();
}

// Parameters are applied before Show, so the window's first paint already reflects them. The
// session is settled before it is returned.
std::unique_ptr<TEditorSession> TEditorSession::Fresh(const std::vector<std::pair<int32_t, int32_t>>& Values,
                                                      int64_t Tag) {
  auto session = std::make_unique<TEditorSession>(Tag, false);
  for (const auto& [index, value] : Values) session->Plug->ParamOp(index, value, 0x11);
  session->Show();
  session->Settle();
  return session;
}

// Copies the run's six values into a fresh instance with tag 9 and compares the two window
// pictures, then compares the run's window with the plug's own full snapshot. The fresh session is
// a temporary and is destroyed right after the first comparison.
void ExpectPartialRepaintsEqualAFullPaint(uint32_t Seed) {
  TEditorSession session;
  session.PlaySeededRun(Seed);
  const std::vector<int32_t> values = session.Values();
  std::vector<std::pair<int32_t, int32_t>> all;
  for (int32_t i = 0; i < 6; ++i) all.emplace_back(i, values[size_t(i)]);
  EXPECT_TRUE(session.Shown() == TEditorSession::Fresh(all)->Shown());
  EXPECT_TRUE(session.Shown() == session.Picture()) << "the window shows what a full paint gives";
}
