// The workbench's touch and gesture lines, and the trace of what the touch engine delivers:
//   touch ID:KIND:X:Y[:W:H] …        one batch; KIND down, move, up or hover; X, Y (and the
//                                    contact's size) in hundredths of physical pixels
//   gesture NAME begin|update|end X Y [ARG]
//                                    zoom, pan, rotate, twofingertap, pressandtap; ARG the
//                                    distance (zoom and the taps) or the angle in radians (rotate)
// Each DoTouch prints "t=MS touch Name count=N id:x:y:flags …" (three decimals, hex flags).

#include <fmt/format.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Workbench.h"
#include "framework/TouchTools.h"
#include "platform/toolkit/Control.h"
#include "platform/toolkit/Utf.h"
#include "platform/win/WinSysHeadless.h"

namespace {

// Runs due window-system work for as long as MayPump allows it and WinSysProcessDue returns true,
// so whatever a line injected is delivered before the next line is read.
void Pump() {
  while (MayPump() && WinSysProcessDue(nullptr)) {
  }
}

// std::stoi throws when there are no digits or the value is out of range; the used-length check
// also rejects trailing text, so "12" passes while "12px" and "1.5" throw.
int32_t Whole(const std::string& Text) {
  size_t used = 0;
  const int32_t value = std::stoi(Text, &used);
  if (used != Text.size()) throw std::runtime_error("not a whole number: " + Text);
  return value;
}

// Empty fields are kept: "1:down::4" gives four parts with an empty third, which Whole then
// rejects. A text without the separator gives a single part.
std::vector<std::string> Split(const std::string& Text, char Separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t end; (end = Text.find(Separator, start)) != std::string::npos; start = end + 1)
    parts.push_back(Text.substr(start, end - start));
  parts.push_back(Text.substr(start));
  return parts;
}

uint32_t KindFlags(const std::string& Kind) {
  if (Kind == "down") return WsTOUCHEVENTF_DOWN;
  if (Kind == "move") return WsTOUCHEVENTF_MOVE;
  if (Kind == "up") return WsTOUCHEVENTF_UP;
  if (Kind == "hover") return WsTOUCHEVENTF_INRANGE;
  throw std::runtime_error("a touch is down, move, up or hover, not " + Kind);
}

void TouchLine(TWorkbench&, const std::vector<std::string>& Words) {
  if (Words.empty()) throw std::runtime_error("expected ID:KIND:X:Y[:W:H] …");
  std::vector<WsTOUCHINPUT> inputs;
  for (const std::string& word : Words) {
    const std::vector<std::string> parts = Split(word, ':');
    // For example, "3:move:12000:8000:400:400" is contact 3 at (120, 80) physical pixels with a 4
    // by 4 contact area. A negative ID wraps around in the cast to uint32_t rather than throwing.
    if (parts.size() != 4 && parts.size() != 6) throw std::runtime_error("expected ID:KIND:X:Y[:W:H], not " + word);
    WsTOUCHINPUT input{};
    input.id = static_cast<uint32_t>(Whole(parts[0]));
    input.flags = KindFlags(parts[1]);
    input.x = Whole(parts[2]);
    input.y = Whole(parts[3]);
    // Only the six-part form sets the contact-area mask; otherwise the mask and both size fields
    // keep the zero from value initialisation.
    if (parts.size() == 6) {
      input.mask = WsTOUCHINPUTMASKF_CONTACTAREA;
      input.cxContact = static_cast<uint32_t>(Whole(parts[4]));
      input.cyContact = static_cast<uint32_t>(Whole(parts[5]));
    }
    inputs.push_back(input);
  }
  // The whole line goes over as one batch, so its contacts arrive together in a single touch
  // event. A refusal throws before anything is pumped.
  if (!WinSysHeadlessTouch(inputs.data(), static_cast<uint32_t>(inputs.size())))
    throw std::runtime_error("the window system took no touch batch");
  Pump();
}

uint32_t GestureId(const std::string& Name) {
  if (Name == "zoom") return WsGID_ZOOM;
  if (Name == "pan") return WsGID_PAN;
  if (Name == "rotate") return WsGID_ROTATE;
  if (Name == "twofingertap") return WsGID_TWOFINGERTAP;
  if (Name == "pressandtap") return WsGID_PRESSANDTAP;
  throw std::runtime_error("no gesture " + Name);
}

uint32_t GesturePhase(const std::string& Phase) {
  if (Phase == "begin") return WsGF_BEGIN;
  // An update carries neither the begin flag nor the end flag, so its phase is zero.
  if (Phase == "update") return 0;
  if (Phase == "end") return WsGF_END;
  throw std::runtime_error("a gesture goes begin, update or end, not " + Phase);
}

void GestureLine(TWorkbench&, const std::vector<std::string>& Words) {
  if (Words.size() < 4) throw std::runtime_error("expected NAME begin|update|end X Y [ARG]");
  WsGESTUREINFO gesture{};
  gesture.id = GestureId(Words[0]);
  gesture.flags = GesturePhase(Words[1]);
  gesture.location = WsPOINT{Whole(Words[2]), Whole(Words[3])};
  if (Words.size() > 4) {
    // ARG is optional. Rotate reads it as a real angle and every other gesture reads it as a whole
    // distance; without ARG both fields stay zero.
    if (gesture.id == WsGID_ROTATE)
      gesture.angle = std::stod(Words[4]);
    else
      gesture.distance = Whole(Words[4]);
  }
  if (!WinSysHeadlessGesture(&gesture)) throw std::runtime_error("the window system took no gesture");
  Pump();
}

// This is the observer that TraceTouches installs, and Context is the workbench. A null Control
// prints as "?", and each contact becomes id:x:y:flags, e.g. contact 3 at x 120.5 starts
// "3:120.500:".
void PrintDelivery(void* Context, TControl* Control, const TTouchEngine& Engine) {
  std::string line = fmt::format("touch {} count={}", Control ? Utf16ToUtf8(Control->Name()) : "?", Engine.Count());
  for (int32_t i = 0; i < Engine.Count(); ++i) {
    const TTouchContact& contact = Engine.Contact(i);
    line += fmt::format(" {}:{:.3f}:{:.3f}:{:x}", contact.Id, contact.X, contact.Y, contact.Flags);
  }
  static_cast<const TWorkbench*>(Context)->Print(line);
}

}  // namespace

// emplace leaves an entry that already has the same name in place.
void AddTouchCommands(std::map<std::string, TWorkbench::TCommand>& Commands) {
  Commands.emplace("touch", &TouchLine);
  Commands.emplace("gesture", &GestureLine);
}

// A null Bench removes the observer. The const_cast only fits the observer's void* context, and
// PrintDelivery reads it back as const.
void TraceTouches(const TWorkbench* Bench) { TouchEngine().SetObserver(Bench ? &PrintDelivery : nullptr, const_cast<TWorkbench*>(Bench)); }
