// The workbench's JSON reports: components with their published properties and run-time state
// and the live animation registrations; the windows with the pointer, capture and focus.

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "Workbench.h"
#include "WorkbenchMenus.h"
#include "WorkbenchScrollers.h"
#include "controls/CommonQuickControls_Wheel.h"
#include "controls/MyTransBtn.h"
#include "controls/QuickScroller.h"
#include "framework/AnimRegistrations.h"
#include "framework/GlassForm.h"
#include "menus/NewMenu.h"
#include "menus/QuickPopupMenu.h"
#include "menus/QuickPopupWindow.h"
#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Screen.h"
#include "platform/toolkit/Utf.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSysHeadless.h"

std::string Quoted(const std::string& Text) {
  std::string out = "\"";
  for (const char c : Text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

namespace {

// A null component becomes the JSON literal null, not a string.
std::string NameOf(const TComponent* Component) {
  return Component ? Quoted(Utf16ToUtf8(Component->Name())) : "null";
}

// Prints the four numbers in the order given. Callers pass either left, top, width, height or
// left, top, right, bottom.
std::string Rect(int32_t A, int32_t B, int32_t C, int32_t D) { return fmt::format("[{},{},{},{}]", A, B, C, D); }


std::string ValueJson(const TPropertyValue& Value) {
  struct TVisit {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(int64_t V) const { return std::to_string(V); }
    // The default stream precision keeps six significant digits, so 0.1234567 prints as 0.123457.
    std::string operator()(double V) const {
      std::ostringstream out;
      out << V;
      return out.str();
    }
    std::string operator()(bool V) const { return V ? "true" : "false"; }
    std::string operator()(const std::u16string& V) const { return Quoted(Utf16ToUtf8(V)); }
    std::string operator()(const std::string& V) const { return Quoted(V); }
    std::string operator()(const TSetValue& V) const {
      std::string items;
      for (const std::string& name : V) AddItem(items, Quoted(name));
      return fmt::format("[{}]", items);
    }
    std::string operator()(const TStringsValue& V) const {
      std::string items;
      for (const std::u16string& line : V) AddItem(items, Quoted(Utf16ToUtf8(line)));
      return fmt::format("[{}]", items);
    }
    // Binary data shows only its byte count, nested objects show as {}, and method values show as
    // null.
    std::string operator()(const TBinaryValue& V) const { return std::to_string(V.size()); }
    std::string operator()(TPersistent*) const { return "{}"; }
    std::string operator()(TComponent* V) const { return NameOf(V); }
    std::string operator()(const TMethodValue&) const { return "null"; }
  };
  return std::visit(TVisit{}, Value);
}

// The state a component keeps besides its published properties.
std::string StateJson(TComponent& Component) {
  // Only the first matching class adds state, so the order of the casts decides what a component
  // reports. A component of none of these classes gives {}.
  std::string out;
  if (auto* button = dynamic_cast<TCustomQuickBtn*>(&Component)) {
    out += "\"Down\":" + std::string(button->Down() ? "true" : "false");
    out += ",\"PressState\":" + std::to_string(button->PressState());
    out += ",\"Hover\":" + std::string(button->Hover() ? "true" : "false");
    out += ",\"FxLevel\":" + std::to_string(button->FxLevel());
  } else if (auto* knob = dynamic_cast<TCustomWheel*>(&Component)) {
    out += "\"DragState\":" + std::to_string(knob->DragState());
  } else if (auto* scroller = dynamic_cast<TQuickScroller*>(&Component)) {
    out += ScrollerStateJson(*scroller);
  } else if (auto* form = dynamic_cast<TUnpaintedWPForm*>(&Component)) {
    out += FormStateJson(*form);
  } else if (auto* menu = dynamic_cast<TQuickPopupMenu*>(&Component)) {
    out += MenuStateJson(*menu);
  } else if (auto* bar = dynamic_cast<TNewMenu*>(&Component)) {
    out += MenuBarStateJson(*bar);
  }
  return "{" + out + "}";
}

std::string ComponentJson(TComponent& Component) {
  std::string out = "{\"name\":" + NameOf(&Component) + ",\"class\":" + Quoted(Component.ClassInfo().ClassName());
  if (auto* control = dynamic_cast<TControl*>(&Component)) {
    const TRect client = control->GetClientRect();
    // bounds are left, top, width and height, while client is left, top, right and bottom.
    out += ",\"bounds\":" + Rect(control->Left(), control->Top(), control->Width(), control->Height());
    out += ",\"client\":" + Rect(client.Left, client.Top, client.Right, client.Bottom);
    out += ",\"visible\":" + std::string(control->Visible() ? "true" : "false");
    out += ",\"enabled\":" + std::string(control->Enabled() ? "true" : "false");
  }
  std::string properties;
  Component.ClassInfo().ForEachProperty([&](const TPropertyInfo& Property) {
    // Events are the workbench's own watchers or the form's handlers: no state.
    if (Property.Kind == TPropertyKind::Object || Property.Kind == TPropertyKind::Event || !Property.Get) return;
    // Each readable property becomes "Name":value, in the order the class info lists them.
    AddItem(properties, fmt::format("{}:{}", Quoted(Property.Name), ValueJson(Property.Get(Component))));
  });
  return out + ",\"properties\":{" + properties + "},\"state\":" + StateJson(Component) + "}";
}

std::string WindowJson(WsHWND Window) {
  // A handle that belongs to no control is still reported, with class and name null.
  const TWinControl* control = TWinControl::FindControl(Window);
  WsRECT r{};
  WsGetWindowRect(Window, &r);
  // Alpha stays 255 unless the window is layered.
  uint8_t alpha = 255;
  const intptr_t ex = WsGetWindowLongPtr(Window, WsGWL_EXSTYLE);
  if (ex & WsWS_EX_LAYERED) WsGetLayeredWindowAttributes(Window, &alpha);
  std::string out = "{\"class\":" + (control ? Quoted(control->ClassInfo().ClassName()) : std::string("null"));
  out += ",\"name\":" + NameOf(control);
  out += ",\"kind\":" + std::string(WsGetWindowKind(Window) == WsKindPopup ? "\"popup\"" : "\"top-level\"");
  out += ",\"bounds\":" + Rect(r.left, r.top, r.right - r.left, r.bottom - r.top);
  out += ",\"visible\":" + std::string(WsIsWindowVisible(Window) ? "true" : "false");
  out += ",\"alpha\":" + std::to_string(alpha);
  out += ",\"stayOnTop\":" + std::string(ex & WsWS_EX_TOPMOST ? "true" : "false");
  out += ",\"clickThrough\":" + std::string(ex & WsWS_EX_TRANSPARENT ? "true" : "false");
  WsRECT shape{};
  // A window without a region reports null; a shaped window reports its region box as x, y, width
  // and height.
  const bool shaped = WsGetWindowRgnBox(Window, &shape) != WsRGN_ERROR;
  out += ",\"region\":" + (shaped ? Rect(shape.left, shape.top, shape.right - shape.left, shape.bottom - shape.top) : "null");
  // A menu level that lives on as the chosen item's flash counts the ticks it has faded.
  if (const auto* level = dynamic_cast<const TQuickPopupMenuWindow*>(control); level && level->Flashing())
    out += ",\"flashTicks\":" + std::to_string(level->FlashTicks());
  return out + "}";
}

// The Screen cursor slot holding Cursor, or null: the default slot first (unknown slots answer
// its cursor), then the system slots and the glyph slots.
std::string CursorSlot(WsHCURSOR Cursor) {
  // A null cursor and a cursor found in no slot both give null.
  if (!Cursor) return "null";
  // Checked first, so a cursor shared by the default slot and another slot reports 0.
  if (Screen().Cursors(crDefault) == Cursor) return "0";
  for (TCursor slot = -22; slot < 0; ++slot)
    if (Screen().Cursors(slot) == Cursor) return std::to_string(slot);
  for (TCursor slot = 200; slot <= 213; ++slot)
    if (Screen().Cursors(slot) == Cursor) return std::to_string(slot);
  return "null";
}

// The window's control, or the windowless one that holds its capture.
std::string CaptureHolder(WsHWND Window) {
  // Falls back to the window's own control when no windowless child holds the capture. A null
  // handle, or one with no control, gives null.
  const TWinControl* control = Window ? TWinControl::FindControl(Window) : nullptr;
  if (!control) return "null";
  const TControl* inner = control->CaptureControl();
  return inner ? NameOf(inner) : NameOf(control);
}

}  // namespace

// For example, "" plus "1" gives "1", and adding "2" then gives "1,2".
void AddItem(std::string& Items, const std::string& Item) {
  // Appended in place: GCC 12's -Wrestrict misreads a separator prepended to a temporary string
  // at -O3.
  if (!Items.empty()) Items += ',';
  Items += Item;
}

std::string DumpJson(const TWorkbench& Bench, const std::string& Name) {
  std::string components;
  for (TComponent* root : Bench.Roots())
    ForEachComponent(*root, [&](TComponent& C) {
      // An empty Name lists every component under every root; otherwise only components whose name
      // matches exactly are listed.
      if (!Name.empty() && Utf16ToUtf8(C.Name()) != Name) return;
      AddItem(components, ComponentJson(C));
    });
  std::string animations;
  // Writes one entry per live registration. The owner is the component under a root whose address
  // equals the method's object, or null when none matches.
  for (const TAnimMethod& method : AnimRegistrations()) {
    std::string owner = "null";
    for (TComponent* root : Bench.Roots())
      ForEachComponent(*root, [&](TComponent& C) {
        if (&C == method.Object) owner = NameOf(&C);
      });
    AddItem(animations, owner);
  }
  return "{\"components\":[" + components + "],\"animations\":[" + animations + "]}";
}

std::string WindowsJson(const TWorkbench& Bench) {
  std::string windows;
  std::vector<WsHWND> seen;
  for (TComponent* root : Bench.Roots()) {
    auto* window = dynamic_cast<TWinControl*>(root);
    // Roots that are not windowed controls, or that have no handle yet, add nothing.
    if (!window || !window->HandleAllocated()) continue;
    // Every top-level and popup stacked with the root's own, top first.
    for (WsHWND w = WsGetWindow(WsGetRootWindow(window->Handle()), WsGW_HWNDFIRST); w; w = WsGetWindow(w, WsGW_HWNDNEXT)) {
      // seen drops windows already listed through an earlier root in the same stack, and message
      // windows are never listed.
      if (std::find(seen.begin(), seen.end(), w) != seen.end() || WsGetWindowKind(w) == WsKindMessage) continue;
      seen.push_back(w);
      AddItem(windows, WindowJson(w));
    }
  }
  WsPOINT pointer{};
  WsGetCursorPos(&pointer);
  WsHCURSOR cursor = nullptr;
  // The cursor comes from the first visible listed window, top first, that contains the pointer.
  // Right and bottom edges lie outside, so a window spanning 0 to 100 does not hold x 100.
  for (const WsHWND w : seen) {
    WsRECT r{};
    WsGetWindowRect(w, &r);
    if (pointer.x >= r.left && pointer.x < r.right && pointer.y >= r.top && pointer.y < r.bottom && WsIsWindowVisible(w)) {
      cursor = WinSysHeadlessCursorOf(w);
      break;
    }
  }
  // capture names the holder of the mouse capture and focus names the control of the focused
  // window; each is null when no control is found.
  return "{\"windows\":[" + windows + "],\"pointer\":[" + std::to_string(pointer.x) + "," + std::to_string(pointer.y) +
         "],\"cursor\":" + CursorSlot(cursor) + ",\"capture\":" + CaptureHolder(WsGetCapture()) +
         ",\"focus\":" + NameOf(TWinControl::FindControl(WsGetFocus())) + "}";
}
