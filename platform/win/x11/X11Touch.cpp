// XInput 2.2 touch: the version check, the devices' axes, the selection and the read pass.
#include "platform/win/x11/X11Touch.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/win/Input_p.h"
#include "platform/win/Touch_p.h"

namespace winsys {
namespace {

// Owns an xcb reply, which libxcb allocates with malloc, and frees it with std::free on scope
// exit.
template <typename T>
using TReply = std::unique_ptr<T, decltype(&std::free)>;

// Interns with only_if_exists set, so a name the server has never seen comes back as XCB_ATOM_NONE
// and is not created. A failed request also gives XCB_ATOM_NONE.
xcb_atom_t ExistingAtom(xcb_connection_t* connection, const char* name) {
  TReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(std::strlen(name)), name), nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

bool NamesAPen(std::string name) {
  // Lower-cases the name first, so the test ignores case: "Tablet ERASER" matches and "Mouse" does
  // not.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return name.find("stylus") != std::string::npos || name.find("pen") != std::string::npos ||
         name.find("eraser") != std::string::npos;
}

// The physical pointing devices: what kinds there are, which are pens, and which valuators of
// each touch device carry the contact's axes.
void ReadDevices(xcb_connection_t* connection, WsINPUTDEVICES& found, std::vector<xcb_input_device_id_t>& pens,
                 std::vector<TTouchAxes>& axes) {
  // Without these atoms a device's Major and Minor stay -1, because the label tests below skip
  // XCB_ATOM_NONE.
  const xcb_atom_t major = ExistingAtom(connection, "Abs MT Touch Major");
  const xcb_atom_t minor = ExistingAtom(connection, "Abs MT Touch Minor");
  TReply<xcb_input_xi_query_device_reply_t> reply(
      xcb_input_xi_query_device_reply(connection, xcb_input_xi_query_device(connection, XCB_INPUT_DEVICE_ALL), nullptr),
      &std::free);
  if (!reply) return;
  for (auto devices = xcb_input_xi_query_device_infos_iterator(reply.get()); devices.rem;
       xcb_input_xi_device_info_next(&devices)) {
    const xcb_input_xi_device_info_t& device = *devices.data;
    // Only slave and floating pointers are physical pointing devices; master devices and keyboards
    // are passed over.
    if (device.type != XCB_INPUT_DEVICE_TYPE_SLAVE_POINTER && device.type != XCB_INPUT_DEVICE_TYPE_FLOATING_SLAVE)
      continue;
    if (NamesAPen(std::string(xcb_input_xi_device_info_name(&device), device.name_len))) {
      found.pen = true;
      pens.push_back(device.deviceid);
    }
    TTouchAxes touchAxes{device.deviceid};
    bool touch = false;
    for (auto classes = xcb_input_xi_device_info_classes_iterator(&device); classes.rem;
         xcb_input_device_class_next(&classes)) {
      if (classes.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_TOUCH) {
        const auto& touchClass = *reinterpret_cast<const xcb_input_touch_class_t*>(classes.data);
        touch = true;
        // Only direct-mode touch marks a touch screen and a slate and raises maxTouches. A
        // dependent-mode touch class still records the device's axes.
        if (touchClass.mode == XCB_INPUT_TOUCH_MODE_DIRECT) {
          found.integratedTouch = found.slate = true;
          found.maxTouches = std::max<uint32_t>(found.maxTouches, touchClass.num_touches);
        }
      } else if (classes.data->type == XCB_INPUT_DEVICE_CLASS_TYPE_VALUATOR) {
        const auto& valuator = *reinterpret_cast<const xcb_input_valuator_class_t*>(classes.data);
        if (major != XCB_ATOM_NONE && valuator.label == major) touchAxes.Major = valuator.number;
        if (minor != XCB_ATOM_NONE && valuator.label == minor) touchAxes.Minor = valuator.number;
      }
    }
    // A device with a touch class is listed even when neither axis label was found, and then keeps
    // -1 for both.
    if (touch) axes.push_back(touchAxes);
  }
}

}  // namespace

void TX11Touch::Connect(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
  if (!extension || !extension->present) return;
  TReply<xcb_input_xi_query_version_reply_t> version(
      xcb_input_xi_query_version_reply(connection, xcb_input_xi_query_version(connection, 2, 2), nullptr), &std::free);
  // Devices are read for any XInput 2.x, so Devices() still reports pens and touch screens.
  if (!version || version->major_version < 2) return;
  std::vector<xcb_input_device_id_t> pens;
  std::vector<TTouchAxes> axes;
  ReadDevices(connection, Found, pens, axes);
  // Below 2.2 Opcode stays 0, which leaves Available false and makes Select and Take do nothing.
  if (version->major_version == 2 && version->minor_version < 2) return;
  Opcode = extension->major_opcode;
  Pass.SetAxes(std::move(axes));
  Pen.SetPens(std::move(pens));
  // Raw events arrive for every device wherever the pointer is, so without a pen they are not
  // asked for.
  if (!Pen.HasPens()) return;
  // Raw events come for every device, wherever the pointer is: asked for only with a pen.
  struct {
    xcb_input_event_mask_t Head;
    uint32_t Bits;
  } mask{{XCB_INPUT_DEVICE_ALL, 1},
         XCB_INPUT_XI_EVENT_MASK_RAW_MOTION | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS |
             XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE};
  xcb_input_xi_select_events(connection, root, 1, &mask.Head);
}

// Does nothing until Connect has found XInput 2.2. Master devices are selected, so touches arrive
// through the pointer they drive.
void TX11Touch::Select(xcb_connection_t* connection, xcb_window_t window) const {
  if (!Opcode) return;
  struct {
    xcb_input_event_mask_t Head;
    uint32_t Bits;
  } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
         XCB_INPUT_XI_EVENT_MASK_TOUCH_BEGIN | XCB_INPUT_XI_EVENT_MASK_TOUCH_UPDATE | XCB_INPUT_XI_EVENT_MASK_TOUCH_END};
  xcb_input_xi_select_events(connection, window, 1, &mask.Head);
}

bool TX11Touch::Take(const xcb_generic_event_t& event) {
  // The 0x7F mask drops the sent-event bit. Only generic events carrying this extension's opcode
  // are taken.
  if (!Opcode || (event.response_type & 0x7F) != XCB_GE_GENERIC) return false;
  const auto& touch = reinterpret_cast<const xcb_input_touch_begin_event_t&>(event);
  if (touch.extension != Opcode) return false;
  switch (touch.event_type) {
    case XCB_INPUT_RAW_MOTION:
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE:
      // A raw event only updates the pen pointer's mark. It returns false because its time must
      // not stamp the pass.
      Pen.Take(reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event));
      DeliverExtraInfo(Pen.ExtraInfo());
      return false;
    default:
      // Any other event of the extension goes to the pass, which drops types other than touch
      // begin, update and end; it still returns true.
      Pass.Take(touch);
      return true;
  }
}

void TX11Touch::EndPass(uint64_t time) {
  // An empty pass delivers nothing. After delivery the pass is cleared, so the next read pass
  // starts empty.
  if (Pass.Inputs().empty()) return;
  DeliverTouch(Pass.Inputs().data(), uint32_t(Pass.Inputs().size()), time);
  Pass.Clear();
}

}  // namespace winsys
