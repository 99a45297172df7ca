/*
 * Gives editor tests two tools. TX11Probe holds the test's own xcb connection to the display named
 * by STERVANE_X11_DISPLAY; it makes host-like windows and reads children, pixels, properties and
 * key events back from the server. TLv2UiUnderTest dlopens the bundle's UI binary once per process
 * and instantiates it with resize, log, urid:map and optional idle and parent features. Its static
 * callbacks get the object back as their handle and record every write, resize and log line, and
 * writes can be sent back as port events after EchoDelay idle calls. ReferencePicture renders the
 * same editor straight from the module, as a snapshot or as the server's pixels of a shown panel,
 * so the two pictures can be compared.
 */
#include "tests/lv2/Lv2UiTestHost.h"

#include <dlfcn.h>
#include <lv2/urid/urid.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/host/PlugModule.h"
#include "platform/host/StandInHost.h"
#include "platform/win/WinSys.h"

// ---- the test's X connection

TX11Probe::TX11Probe() {
  // Without the variable the probe stays unconnected, Connected() is false and no X call is made,
  // so tests can check it to skip.
  const char* display = std::getenv("STERVANE_X11_DISPLAY");
  if (!display) return;
  Connection = xcb_connect(display, nullptr);
  // xcb_connect returns a connection object even when it fails, so the error is checked and the
  // object released, leaving Connection null.
  if (xcb_connection_has_error(Connection)) {
    xcb_disconnect(Connection);
    Connection = nullptr;
    return;
  }
  // Only the display's first screen is used; MakeWindow takes its root, root visual and black
  // pixel.
  ScreenData = xcb_setup_roots_iterator(xcb_get_setup(Connection)).data;
}

TX11Probe::~TX11Probe() {
  if (Connection) xcb_disconnect(Connection);
}

xcb_window_t TX11Probe::MakeWindow(int16_t Left, int16_t Top, uint16_t Width, uint16_t Height) {
  const xcb_window_t window = xcb_generate_id(Connection);
  const uint32_t values[] = {ScreenData->black_pixel, 1};
  // Override-redirect keeps a window manager from decorating or moving the window, so it stays at
  // Left, Top with the given size.
  xcb_create_window(Connection, XCB_COPY_FROM_PARENT, window, ScreenData->root, Left, Top, Width, Height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, ScreenData->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(Connection, window);
  // Waiting for the input-focus reply is a round trip: when it returns, the server has processed
  // the create and map requests, so another connection can find the window at once. The reply
  // itself is only freed.
  std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  return window;
}

std::vector<xcb_window_t> TX11Probe::Children(xcb_window_t Window) {
  // With a null error pointer, a failed query just yields a null reply, which becomes an empty
  // list.
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(Connection, xcb_query_tree(Connection, Window), nullptr);
  if (!tree) return {};
  const xcb_window_t* first = xcb_query_tree_children(tree);
  // The children are copied out in the reply's order before the reply is freed.
  std::vector<xcb_window_t> children(first, first + xcb_query_tree_children_length(tree));
  std::free(tree);
  return children;
}

std::vector<uint32_t> TX11Probe::Pixels(xcb_window_t Window, int32_t Width, int32_t Height) {
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      Connection,
      xcb_get_image(Connection, XCB_IMAGE_FORMAT_Z_PIXMAP, Window, 0, 0, uint16_t(Width), uint16_t(Height), ~0u),
      nullptr);
  if (!image) return {};
  std::vector<uint32_t> pixels;
  // Depth 24 in 32-bit pixels: blue, green, red and a pad byte.
  if (xcb_get_image_data_length(image) == Width * Height * 4) {
    // For a 2x2 window the reply must hold 16 bytes; any other length leaves the vector empty,
    // which callers read as failure.
    pixels.resize(size_t(Width) * size_t(Height));
    std::memcpy(pixels.data(), xcb_get_image_data(image), pixels.size() * 4);
    // Dropping the top byte leaves 0x00RRGGBB, the form ReferencePicture builds, so the two
    // compare with ==.
    for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
  }
  std::free(image);
  return pixels;
}

std::string TX11Probe::Property(xcb_window_t Window, xcb_atom_t Property) {
  // Offset 0 and length 1024 in 32-bit units read up to 4096 bytes of any type; a property that is
  // not set gives an empty string.
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      Connection, xcb_get_property(Connection, 0, Window, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
  if (!reply) return {};
  std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                    size_t(xcb_get_property_value_length(reply)));
  std::free(reply);
  return value;
}

void TX11Probe::ListenForKeys(xcb_window_t Window) {
  const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
  // Replaces this connection's event mask on Window with key press and release only.
  xcb_change_window_attributes(Connection, Window, XCB_CW_EVENT_MASK, &mask);
  // The round trip puts the new mask in force before the caller makes keys happen.
  std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
}

std::vector<xcb_key_press_event_t> TX11Probe::TakeKeys() {
  // A round trip: everything sent before it has arrived.
  std::free(xcb_get_input_focus_reply(Connection, xcb_get_input_focus(Connection), nullptr));
  std::vector<xcb_key_press_event_t> keys;
  while (xcb_generic_event_t* event = xcb_poll_for_event(Connection)) {
    // The top bit marks events sent with SendEvent; masking it keeps those along with real key
    // events.
    const uint8_t type = event->response_type & 0x7F;
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
      keys.push_back(*reinterpret_cast<const xcb_key_press_event_t*>(event));
    // Every polled event is freed, and events other than keys are dropped.
    std::free(event);
  }
  return keys;
}

bool XDoTool(const std::string& Arguments) {
  // xdotool's output is thrown away; only its exit status, through std::system returning 0, tells
  // success.
  const std::string command =
      "DISPLAY=" + std::string(std::getenv("STERVANE_X11_DISPLAY")) + " xdotool " + Arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// ---- the UI

namespace {

const LV2UI_Descriptor* LoadDescriptor() {
  // The lambda runs once per process and later calls get the same descriptor; if the first call
  // throws, the next call tries again.
  static const LV2UI_Descriptor* descriptor = [] {
    // Kept for the whole process, as hosts keep a UI's binary while it may run.
    void* binary = dlopen((BundleFolder + "stervane_ui.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!binary) throw std::runtime_error(dlerror());
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(binary, "lv2ui_descriptor"));
    if (!entry) throw std::runtime_error("no lv2ui_descriptor");
    // Only the binary's first UI, index 0, is loaded.
    return entry(0);
  }();
  return descriptor;
}

}  // namespace

TLv2UiUnderTest::TLv2UiUnderTest(TUridMap& Map, xcb_window_t Parent, const TParamValues& Initial,
                                 bool OfferIdleCalls)
    : Urids(Map) {
  Descriptor = LoadDescriptor();
  // The feature structs are members so they outlive instantiate while the UI keeps their pointers;
  // their handle is this, which the static callbacks cast back.
  ResizeFeature = {this, Resize};
  LogFeature = {this, LogPrintf, LogVPrintf};
  // ui:parent carries the X window id itself, widened to a pointer.
  const LV2_Feature parent{LV2_UI__parent, reinterpret_cast<void*>(uintptr_t(Parent))};
  // The idle feature has null data; offering the URI is what counts, and the idle function is
  // fetched later from extension_data.
  const LV2_Feature idle{LV2_UI__idleInterface, nullptr};
  const LV2_Feature resize{LV2_UI__resize, &ResizeFeature};
  const LV2_Feature log{LV2_LOG__log, &LogFeature};
  const LV2_Feature map{LV2_URID__map, Urids.MapFeature()};
  // Resize, log and urid:map are always offered; idle and parent are added only when asked for,
  // and the list ends with the null pointer LV2 requires.
  std::vector<const LV2_Feature*> features{&resize, &log, &map};
  if (OfferIdleCalls) features.push_back(&idle);
  if (Parent) features.push_back(&parent);
  features.push_back(nullptr);
  LV2UI_Widget widget = nullptr;
  // Write and this go in as the write function and controller, so each port write lands in Write
  // with this object; widget receives the UI's X window.
  Handle = Descriptor->instantiate(Descriptor, StervaneUri, BundleFolder.c_str(), Write, this, &widget,
                                   features.data());
  // On failure Made() is false, no widget, idle interface or initial values are set, and the
  // destructor skips cleanup.
  if (!Handle) return;
  WidgetId = xcb_window_t(reinterpret_cast<uintptr_t>(widget));
  // Idle() calls through IdleInterface without a check, so it needs a made UI that provides the
  // interface.
  IdleInterface = static_cast<const LV2UI_Idle_Interface*>(Descriptor->extension_data(LV2_UI__idleInterface));
  // Values go to ports 4 onward in order; six values fill ports 4 to 9.
  for (uint32_t i = 0; i < Initial.size(); ++i) PortEvent(4 + i, float(Initial[i]));
}

TLv2UiUnderTest::~TLv2UiUnderTest() {
  if (Handle) Descriptor->cleanup(Handle);
}

void TLv2UiUnderTest::PortEvent(uint32_t Port, float Value) {
  // Format 0 with a 4-byte buffer is the plain float control update.
  Descriptor->port_event(Handle, Port, sizeof Value, 0, &Value);
}

int TLv2UiUnderTest::Idle() {
  const int answer = IdleInterface->idle(Handle);
  // Echoes are counted down after the UI's idle: a write made during call N with EchoDelay 2 drops
  // to 1 at once and is sent in call N+1; delays 0 and 1 are both sent in call N itself.
  for (TEcho& echo : Echoes) --echo.DueIn;
  // Only due echoes at the front leave, so one still waiting holds back later ones and writes come
  // back in the order they were made.
  while (!Echoes.empty() && Echoes.front().DueIn <= 0) {
    const TUiWrite write = Echoes.front().Write;
    Echoes.pop_front();
    PortEvent(write.Port, write.Value);
  }
  return answer;
}

void TLv2UiUnderTest::IdleFor(int Ms) {
  // Ms is rounded up to 5 ms steps: IdleFor(12) makes three idle calls, and Ms of zero or less
  // makes none; time spent in idle adds to the sleeps.
  for (int waited = 0; waited < Ms; waited += 5) {
    Idle();
    usleep(5000);
  }
}

void TLv2UiUnderTest::Write(LV2UI_Controller Controller, uint32_t Port, uint32_t Size, uint32_t Format,
                            const void* Buffer) {
  auto* self = static_cast<TLv2UiUnderTest*>(Controller);
  // Only float control writes are recorded; other formats or sizes are dropped.
  if (Format != 0 || Size != sizeof(float)) return;
  TUiWrite write{Port, 0};
  // memcpy reads the float without relying on the buffer's alignment.
  std::memcpy(&write.Value, Buffer, sizeof write.Value);
  self->Writes.push_back(write);
  // Every write goes into Writes, but it is queued as an echo only when EchoDelay is zero or more.
  if (self->EchoDelay >= 0) self->Echoes.push_back({self->EchoDelay, write});
}

int TLv2UiUnderTest::Resize(LV2UI_Feature_Handle Handle, int Width, int Height) {
  static_cast<TLv2UiUnderTest*>(Handle)->Resizes.emplace_back(Width, Height);
  // Returning 0 accepts the resize; the window itself is left as it is.
  return 0;
}

int TLv2UiUnderTest::LogPrintf(LV2_Log_Handle Handle, LV2_URID Type, const char* Format, ...) {
  va_list arguments;
  va_start(arguments, Format);
  // Both log entry points end in LogVPrintf, so printf-style and vprintf-style messages are
  // recorded alike.
  const int written = LogVPrintf(Handle, Type, Format, arguments);
  va_end(arguments);
  return written;
}

int TLv2UiUnderTest::LogVPrintf(LV2_Log_Handle Handle, LV2_URID Type, const char* Format, va_list Arguments) {
  auto* self = static_cast<TLv2UiUnderTest*>(Handle);
  char text[4096];
  // Text beyond 4095 characters is cut, while the returned count is still the full length
  // vsnprintf computed.
  const int written = std::vsnprintf(text, sizeof text, Format, Arguments);
  // The type URID is turned back into its URI through the unmap side of the map the UI was given.
  self->LogEntries.emplace_back(self->Urids.UnmapFeature()->unmap(self->Urids.UnmapFeature()->handle, Type), text);
  return written;
}

// ---- the reference picture

std::unique_ptr<TPlugModule> LoadBundleModule() {
  // The caller owns the module and must keep it alive for every instance made from it.
  return std::make_unique<TPlugModule>(BundleFolder + "Plugins/PeltoPlug_x64.so");
}

std::vector<uint32_t> ReferencePicture(const TPlugModule& Module, const TParamValues& Values, int32_t& Width,
                                       int32_t& Height, xcb_window_t ShowIn) {
  TStandInHost host{TStandInHost::TOptions{}};
  TPlugInstance plug(Module, host, 1000);
  // Each value is set and pushed to its control before the editor request, so the editor opens
  // showing them.
  for (int32_t i = 0; i < int32_t(Values.size()); ++i) plug.ParamOp(i, Values[size_t(i)], PO_Set | PO_UpdateControl);
  plug.Request(PR_Editor, 0, intptr_t(ShowIn));
  // The window system is pumped only when there is a window: 120 rounds 5 ms apart, about 600 ms,
  // so the panel can draw before its pixels are read.
  for (int waited = 0; ShowIn && waited < 600; waited += 5) {
    WinSysProcessDue(nullptr);
    usleep(5000);
  }
  // The first two size entries are taken as width and height.
  int32_t size[4] = {}, ratio[2] = {};
  plug.Request(PR_EditorSize, intptr_t(size), intptr_t(ratio));
  Width = size[0];
  Height = size[1];
  // The snapshot comes at 3 bytes per pixel with rows bottom-up, so the buffer is sized for that
  // before asking.
  std::vector<uint8_t> bottomUp(size_t(Width) * size_t(Height) * 3);
  TSnapshotRecord record{bottomUp.data(), Width, Height, 0, 0, 0};
  plug.Request(PR_Snapshot, 0, intptr_t(&record));
  if (ShowIn) {
    // A fresh probe connection reads the first child of ShowIn as the panel; when there is no
    // child, the picture is empty.
    TX11Probe probe;
    const std::vector<xcb_window_t> panel = probe.Children(ShowIn);
    std::vector<uint32_t> live = panel.empty() ? std::vector<uint32_t>{} : probe.Pixels(panel[0], Width, Height);
    plug.Request(PR_Editor, 0, 0);
    return live;
  }
  std::vector<uint32_t> pixels(size_t(Width) * size_t(Height));
  for (int32_t y = 0; y < Height; ++y)
    for (int32_t x = 0; x < Width; ++x) {
      // Row y from the top is row Height-1-y of the snapshot: with Height 100, top row 0 reads
      // stored row 99. The bytes are blue, green, red.
      const uint8_t* bgr = &bottomUp[(size_t(Height - 1 - y) * size_t(Width) + size_t(x)) * 3];
      // The pixel is packed as 0x00RRGGBB, the form Pixels returns, so the two pictures compare
      // directly.
      pixels[size_t(y) * size_t(Width) + size_t(x)] = uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
    }
  return pixels;
}
