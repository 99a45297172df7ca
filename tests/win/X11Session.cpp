/*
 * Gives each X11 test a fixture that points the window system at the display named by
 * STERVANE_X11_DISPLAY. It opens a second xcb connection, Probe, for looking at the server
 * directly, and registers a window class whose procedure logs every message into Log and paints a
 * fixed pattern. SetUp must run before any helper, because it sets Current, the debug sink and the
 * class; TearDown undoes all three after destroying the windows in Created. Tests drive the
 * backend with PumpUntil and Settle, and drive the server through Probe or external commands. They
 * then compare what the backend stores (ReadBack) with what the server shows (Xwd).
 */
#include "tests/win/X11Session.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tests/support/XwdPicture.h"
#include "tests/win/WindowOptions.h"

// PainterProc is a plain function with no context, so it reaches the running fixture through this
// pointer. It is null outside SetUp and TearDown, and messages arriving then are not logged.
TX11Session* TX11Session::Current = nullptr;

// Four blocks and a stripe: enough that a shifted, swapped or half-put picture differs.
WsLRESULT TX11Session::PainterProc(WsHWND hwnd, uint32_t message, WsWPARAM wParam, WsLPARAM lParam) {
  // Logging comes before any handling, so sent messages are recorded as well as posted ones.
  if (Current) Current->Log.push_back(TLogged{hwnd, message, wParam, lParam, WsGetMessageTime()});
  if (message == WsWM_PAINT) {
    WsPAINTSTRUCT paint{};
    const WsHDC hdc = WsBeginPaint(hwnd, &paint);
    WsRECT client{};
    WsGetClientRect(hwnd, &client);
    // The midpoints split the client area into quadrants. For a 203 x 117 client, midX is 101 and
    // midY is 58, so the first block covers 0..101 by 0..58.
    const int32_t midX = client.right / 2, midY = client.bottom / 2;
    const WsRECT blocks[] = {{0, 0, midX, midY}, {midX, 0, client.right, midY}, {0, midY, midX, client.bottom},
                             {midX, midY, client.right, client.bottom}, {3, 5, client.right - 7, 9}};
    // Each colour pairs by index with a block. The stripe is filled last, over the top two blocks.
    const uint32_t colours[] = {0xFFD02010, 0xFF10A040, 0xFF2040E0, 0xFFF0F0F0, 0xFF808000};
    for (size_t index = 0; index < std::size(blocks); ++index) WsFillRect(hdc, &blocks[index], colours[index]);
    WsEndPaint(hwnd, &paint);
    return 0;
  }
  return WsDefWindowProc(hwnd, message, wParam, lParam);
}

void TX11Session::SetUp() {
  // An empty value skips the test just as an unset one does.
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no X display for tests: set STERVANE_X11_DISPLAY (scripts/test.sh starts Xvfb)";
  // DISPLAY is overwritten so that the commands run through std::system and popen, which inherit
  // the environment, use the same server.
  setenv("DISPLAY", display, 1);
  // Each test runs in its own process under ctest; run together, the first one chose.
  if (!WinSysSelectBackend(WsBackendX11)) {
    ASSERT_EQ(WinSysGetBackend(), WsBackendX11);
  }
  Probe = xcb_connect(display, nullptr);
  ASSERT_EQ(xcb_connection_has_error(Probe), 0);
  // Current is set before the class exists, so the first messages of every window are logged.
  Current = this;
  // The sink copies each debug line into DebugLines, where XErrorLines counts them. It captures
  // this, so TearDown must clear it.
  WsSetDebugSink([](void* context, const char* line) { static_cast<TX11Session*>(context)->DebugLines.push_back(line); },
                 this);
  WsWNDCLASS windowClass{0, PainterProc, nullptr, PainterClass, nullptr};
  ASSERT_TRUE(WsRegisterClass(&windowClass));
}

void TX11Session::TearDown() {
  // A test may already have destroyed a window, so only live handles are destroyed here.
  for (WsHWND hwnd : Created)
    if (WsIsWindow(hwnd)) WsDestroyWindow(hwnd);
  WsUnregisterClass(PainterClass, WsGetModuleInstance(reinterpret_cast<const void*>(&PainterProc)));
  WsSetDebugSink(nullptr, nullptr);
  Current = nullptr;
  if (Probe) xcb_disconnect(Probe);
}

WsHWND TX11Session::Create(WsWindowKind kind, WsRECT rect, WsHWND parent, uint32_t exStyle) {
  // The window is created visible so that it gets painted without a separate show. The fixed title
  // is what the title tests read back.
  WsCREATEWINDOW options = WindowOptions(PainterClass, kind, rect, parent, WsWS_VISIBLE);
  options.exStyle = exStyle;
  options.title = "Stervane test";
  const WsHWND hwnd = WsCreateWindow(&options);
  // Only EXPECT is used here, so a null handle is still recorded and returned, and the caller's
  // next check fails.
  EXPECT_NE(hwnd, nullptr);
  Created.push_back(hwnd);
  return hwnd;
}

bool TX11Session::PumpUntil(const std::function<bool()>& done) {
  // Each round processes due work, checks the condition, then sleeps 5 ms, for at most two
  // seconds.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    WinSysProcessDue(nullptr);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

void TX11Session::Settle() {
  SyncProbe();
  // The condition is never true, so Settle always pumps for the full two seconds.
  PumpUntil([] { return false; });
}

// A GetInputFocus reply comes back only after the server has handled every earlier request on
// Probe. The reply itself is discarded.
void TX11Session::SyncProbe() const { std::free(xcb_get_input_focus_reply(Probe, xcb_get_input_focus(Probe), nullptr)); }

xcb_window_t TX11Session::HostWindow(uint32_t eventMask) const {
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(Probe)).data;
  const xcb_window_t host = xcb_generate_id(Probe);
  xcb_create_window(Probe, XCB_COPY_FROM_PARENT, host, screen->root, 10, 10, 500, 400, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &eventMask);
  xcb_map_window(Probe, host);
  // The sync makes sure the window exists and is mapped before its id is handed to the backend.
  SyncProbe();
  return host;
}

xcb_generic_event_t* TX11Session::ProbeEvent(uint8_t type) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < end) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(Probe)) {
      // The 0x7F mask matches both sent and server-generated events. Events of other types are
      // freed and lost. The caller frees the event that is returned.
      if ((event->response_type & 0x7F) == type) return event;
      std::free(event);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return nullptr;
}

size_t TX11Session::XErrorLines() const {
  size_t count = 0;
  // Each line containing "X request" adds one, because the bool converts to 0 or 1.
  for (const std::string& line : DebugLines) count += line.find("X request") != std::string::npos;
  return count;
}

uint32_t TX11Session::Count(WsHWND hwnd, uint32_t message) const {
  uint32_t count = 0;
  for (const TLogged& entry : Log) count += entry.Window == hwnd && entry.Message == message;
  return count;
}

int TX11Session::Run(const std::string& command) const { return std::system(command.c_str()); }

std::string TX11Session::Output(const std::string& command) const {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[256];
  while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
  pclose(pipe);
  return output;
}

std::vector<uint32_t> TX11Session::ReadBack(WsHWND hwnd, int32_t& width, int32_t& height) const {
  std::vector<uint32_t> pixels;
  // The size comes first so the buffer can be allocated. The stride is width * 4 bytes.
  if (!WinSysHeadlessPictureSize(hwnd, &width, &height)) return pixels;
  pixels.resize(size_t(width) * size_t(height));
  const WsBUFFER buffer{pixels.data(), width, height, width * 4};
  // A failed read returns an empty vector rather than a zero-filled one.
  if (!WinSysHeadlessReadPixels(hwnd, &buffer)) return {};
  // The top byte is dropped so that values compare directly with Xwd's, which carry none. For
  // example, 0xFFD02010 becomes 0xD02010.
  for (uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

std::vector<uint32_t> TX11Session::Xwd(xcb_window_t window, int32_t& width, int32_t& height) const {
  const TRgbPicture picture = GrabWindow("", window);
  width = int32_t(picture.Width);
  height = int32_t(picture.Height);
  std::vector<uint32_t> pixels(size_t(picture.Width) * picture.Height);
  // Rgb holds three bytes per pixel, row by row, packed here as R << 16 | G << 8 | B.
  for (size_t index = 0; index < pixels.size(); ++index)
    pixels[index] = uint32_t(picture.Rgb[index * 3]) << 16 | uint32_t(picture.Rgb[index * 3 + 1]) << 8 | picture.Rgb[index * 3 + 2];
  return pixels;
}
