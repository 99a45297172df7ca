/*
 * Fills a WsSCREEN from an X screen: it starts from the headless defaults, then sets the desktop
 * size, the density from the Xft.dpi resource, the monitors from RandR 1.5 or the whole screen as
 * one, work areas from _NET_WORKAREA, the refresh of the first active CRTC and the compositor
 * facts. ReadMonitors must run before ReadWorkAreas, which clips each monitor it finds. Each
 * server query waits for its reply, and each reply is freed through TReply.
 */
#include "platform/win/x11/X11Screen.h"

#include <xcb/composite.h>
#include <xcb/randr.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win/WinSysHeadless.h"

namespace winsys {
namespace {

// xcb replies are released with free; TReply ties that to scope, so early returns lose nothing.
struct TFree {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using TReply = std::unique_ptr<T, TFree>;

// With only_if_exists 0 the server creates a missing atom; a failed request gives XCB_ATOM_NONE.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
  TReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()), nullptr));
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads up to `words` 32-bit units from offset 0 without deleting the property; null means the
// request failed.
TReply<xcb_get_property_reply_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                          xcb_atom_t type, uint32_t words) {
  return TReply<xcb_get_property_reply_t>(
      xcb_get_property_reply(connection, xcb_get_property(connection, 0, window, property, type, 0, words), nullptr));
}

int32_t ResourcePpi(xcb_connection_t* connection, xcb_window_t root) {
  // Up to 2^16 words, 256 KiB, of the resource database are read; with no reply the density is 96.
  auto reply = Property(connection, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 1 << 16);
  if (!reply) return 96;
  const std::string text(static_cast<const char*>(xcb_get_property_value(reply.get())),
                         size_t(xcb_get_property_value_length(reply.get())));
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (text.compare(start, 8, "Xft.dpi:") == 0) {
      const double value = std::atof(text.c_str() + start + 8);
      if (value > 0) return int32_t(value + 0.5);
    }
    // On the last line find gives npos, clipped to the size, so start passes the end and the loop
    // stops.
    start = end + 1;
  }
  return 96;
}

// The refresh of the first active CRTC's mode, in hertz; 0 when unknown.
uint32_t RefreshHz(xcb_connection_t* connection, xcb_window_t root) {
  TReply<xcb_randr_get_screen_resources_current_reply_t> resources(xcb_randr_get_screen_resources_current_reply(
      connection, xcb_randr_get_screen_resources_current(connection, root), nullptr));
  if (!resources) return 0;
  const xcb_randr_crtc_t* crtcs = xcb_randr_get_screen_resources_current_crtcs(resources.get());
  const xcb_randr_mode_info_t* modes = xcb_randr_get_screen_resources_current_modes(resources.get());
  const int modeCount = xcb_randr_get_screen_resources_current_modes_length(resources.get());
  // CRTCs are asked in order and the first with a mode wins, primary or not.
  for (int index = 0; index < xcb_randr_get_screen_resources_current_crtcs_length(resources.get()); ++index) {
    TReply<xcb_randr_get_crtc_info_reply_t> crtc(xcb_randr_get_crtc_info_reply(
        connection, xcb_randr_get_crtc_info(connection, crtcs[index], resources->config_timestamp), nullptr));
    if (!crtc || !crtc->mode) continue;
    for (int mode = 0; mode < modeCount; ++mode)
      if (modes[mode].id == crtc->mode && modes[mode].htotal && modes[mode].vtotal)
        return uint32_t((uint64_t(modes[mode].dot_clock) + modes[mode].htotal * modes[mode].vtotal / 2) /
                        (uint64_t(modes[mode].htotal) * modes[mode].vtotal));
  }
  return 0;
}

void ReadMonitors(xcb_connection_t* connection, const xcb_screen_t& screen, bool hasRandr, WsSCREEN& facts) {
  facts.monitorCount = 0;
  // The 1 asks for active monitors only; without RandR no request is sent.
  TReply<xcb_randr_get_monitors_reply_t> monitors(
      hasRandr ? xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, screen.root, 1), nullptr)
               : nullptr);
  if (monitors)
    for (auto it = xcb_randr_get_monitors_monitors_iterator(monitors.get()); it.rem && facts.monitorCount < WsMAX_MONITORS;
         xcb_randr_monitor_info_next(&it)) {
      const xcb_randr_monitor_info_t& info = *it.data;
      WsMONITOR& monitor = facts.monitors[facts.monitorCount++];
      // Right and bottom lie one past the last pixel.
      monitor.bounds = WsRECT{info.x, info.y, info.x + info.width, info.y + info.height};
      monitor.primary = info.primary;
      // A size of 0 mm leaves rawDpi as it was; 1920 pixels over 508 mm gives 96.
      if (info.width_in_millimeters && info.height_in_millimeters) {
        monitor.rawDpiX = float(info.width) * 25.4f / float(info.width_in_millimeters);
        monitor.rawDpiY = float(info.height) * 25.4f / float(info.height_in_millimeters);
      }
    }
  // Also taken when RandR answers with no monitors.
  if (facts.monitorCount == 0) {
    // No RandR 1.5: the whole screen is one monitor.
    WsMONITOR& monitor = facts.monitors[facts.monitorCount++];
    monitor.bounds = WsRECT{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    monitor.primary = true;
    if (screen.width_in_millimeters && screen.height_in_millimeters) {
      monitor.rawDpiX = float(screen.width_in_pixels) * 25.4f / float(screen.width_in_millimeters);
      monitor.rawDpiY = float(screen.height_in_pixels) * 25.4f / float(screen.height_in_millimeters);
    }
  }
}

// The first desktop's work area, cut by each monitor; the monitor itself without one.
void ReadWorkAreas(xcb_connection_t* connection, const xcb_screen_t& screen, WsSCREEN& facts) {
  WsRECT work{0, 0, screen.width_in_pixels, screen.height_in_pixels};
  // Four words are asked for, the first desktop's x, y, width and height; 16 bytes means all four
  // arrived.
  if (auto reply = Property(connection, screen.root, Atom(connection, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 4);
      reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 16) {
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    work = WsRECT{int32_t(values[0]), int32_t(values[1]), int32_t(values[0] + values[2]), int32_t(values[1] + values[3])};
  }
  for (uint32_t index = 0; index < facts.monitorCount; ++index) {
    WsMONITOR& monitor = facts.monitors[index];
    // The work area is intersected with each monitor; an empty result, such as a work area lying
    // on another monitor, gives the whole monitor.
    monitor.workArea = WsRECT{std::max(monitor.bounds.left, work.left), std::max(monitor.bounds.top, work.top),
                              std::min(monitor.bounds.right, work.right), std::min(monitor.bounds.bottom, work.bottom)};
    if (monitor.workArea.left >= monitor.workArea.right || monitor.workArea.top >= monitor.workArea.bottom)
      monitor.workArea = monitor.bounds;
  }
}

bool CompositorRuns(xcb_connection_t* connection, int screenNumber) {
  // For screen 0 the selection is _NET_WM_CM_S0; an owner there means a compositing manager runs.
  const xcb_atom_t selection = Atom(connection, "_NET_WM_CM_S" + std::to_string(screenNumber));
  TReply<xcb_get_selection_owner_reply_t> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
  return owner && owner->owner != XCB_NONE;
}

}  // namespace

void ReadX11Screen(xcb_connection_t* connection, const xcb_screen_t& screen, int screenNumber, WsSCREEN& facts) {
  // Defaults first, so fields not read from the server still hold values.
  WinSysHeadlessDefaultScreen(&facts);
  facts.desktopWidth = screen.width_in_pixels;
  facts.desktopHeight = screen.height_in_pixels;
  facts.ppi = ResourcePpi(connection, screen.root);
  const xcb_query_extension_reply_t* randr = xcb_get_extension_data(connection, &xcb_randr_id);
  const bool hasRandr = randr && randr->present;
  ReadMonitors(connection, screen, hasRandr, facts);
  ReadWorkAreas(connection, screen, facts);
  for (uint32_t index = 0; index < facts.monitorCount; ++index)
    facts.monitors[index].effectiveDpiX = facts.monitors[index].effectiveDpiY = float(facts.ppi);
  facts.monitorDensities = true;
  // Without RandR the refresh is 0, unknown.
  facts.refreshHz = hasRandr ? RefreshHz(connection, screen.root) : 0;
  // The Composite extension makes compositing possible; a manager owning the screen's
  // selection does it.
  const xcb_query_extension_reply_t* composite = xcb_get_extension_data(connection, &xcb_composite_id);
  facts.compositor = WsCOMPOSITOR{CompositorRuns(connection, screenNumber), false, 0, 0, composite && composite->present};
  facts.provisional = false;
}

}  // namespace winsys
