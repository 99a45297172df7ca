/*
 * Turns the window system's touch batches into contacts held by touch controls and calls each
 * control's DoTouch. ProcessTouch reads a batch into a reused buffer. TakeInput merges each input
 * into FContacts by id, keeping each control's contacts side by side. Deliver calls DoTouch once
 * per group with FFirstIndex and FCount set, then CleanUp keeps live contacts and drops the rest.
 * Free notifications on the window and on touched controls null their pointers when they are
 * destroyed.
 */
#include "framework/TouchTools.h"

#include <algorithm>
#include <cmath>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "platform/toolkit/WinControl.h"

namespace {

// Only these bits count when deciding whether an input repeats the previous one.
constexpr uint32_t KindBits = tfMove | tfDown | tfUp | tfInRange | tfPrimary;
// Bits 0 to 28; masking with this keeps input flags from setting tfFirst, tfDelivered or
// tfRepeated.
constexpr uint32_t SystemBits = 0x1FFFFFFF;  // what the window system may set; ours lie above
// Room made at the first batch, so that later ones allocate nothing.
constexpr size_t Room = 32;

TDetectedDevice Detected;

// A hover: flags 8 give true, while 9 (in range and moving) give false.
bool OnlyInRange(uint32_t Flags) { return (Flags & (tfMove | tfDown | tfUp | tfInRange)) == tfInRange; }

}  // namespace

TDetectedDevice DetectDevice(const TScreenFacts& Facts) {
  TDetectedDevice device;
  device.IntegratedTouch = Facts.IntegratedTouch;
  device.Pen = Facts.Pen;
  device.TabletPC = Facts.TabletPC;
  device.Slate = Facts.Slate;
  device.Docked = Facts.Docked;
  // Touch needs both integrated touch and a slate: integrated touch without a slate and without a
  // pen counts as a mouse.
  device.Type = device.IntegratedTouch && device.Slate ? idtTouch : device.Pen || device.TabletPC ? idtPen : idtMouse;
  device.MaxTouches = Facts.MaxTouches;
  // A touch machine that reports no count is assumed to take 2 contacts.
  if (device.Type == idtTouch && device.MaxTouches == 0) device.MaxTouches = 2;
  return device;
}

const TDetectedDevice& DetectedDevice() { return Detected; }

void SetDetectedDevice(const TDetectedDevice& Device) { Detected = Device; }

void TTouchContact::StartFromCurrent() {
  if (!IsDown()) return;
  StartX = X;
  StartY = Y;
  StartTime = MarkTime = Time;
}

bool TTouchContact::Displacement(float& Dx, float& Dy) const {
  if (!(Flags & (tfMove | tfDown | tfUp))) return false;
  // Without main metrics the scale is 1; at 1.5, a travel of 30 pixels gives 20.
  const float scale = MainMetrics ? MainMetrics->TrueScale : 1.0f;
  Dx = (X - StartX) / scale;
  Dy = (Y - StartY) / scale;
  return true;
}

TTouchEngine::TTouchEngine() : TComponent(nullptr) {}

namespace {

TTouchEngine* Engine = nullptr;

void FreeTouchEngine() {
  delete Engine;
  Engine = nullptr;
}

}  // namespace

TTouchEngine& TouchEngine() {
  // Made at the first touch and gone when the framework stops: a module that is unloaded leaves
  // nothing behind.
  if (!Engine) {
    Engine = new TTouchEngine;
    AtFrameworkStop(&FreeTouchEngine);
  }
  return *Engine;
}

void TTouchEngine::SetObserver(TObserver Observer, void* Context) {
  FObserver = Observer;
  FObserverContext = Context;
}

// Except is an index to skip; SIZE_MAX skips none.
bool TTouchEngine::Owns(const TControl* Control, size_t Except) const {
  for (size_t index = 0; index < FContacts.size(); ++index)
    if (index != Except && FContacts[index].Control == Control) return true;
  return false;
}

void TTouchEngine::SetWindow(TWinControl* Window) {
  if (Window == FWindow) return;
  // The old window keeps its notification while a finger still rests on it.
  if (FWindow && !Owns(FWindow, SIZE_MAX)) RemoveFreeNotification(FWindow);
  FWindow = Window;
  FreeNotification(FWindow);
}

void TTouchEngine::ProcessTouch(TWinControl* Window, WsWPARAM WParam, WsLPARAM LParam) {
  const auto handle = reinterpret_cast<WsHTOUCHINPUT>(LParam);
  // The handle is closed at the end on every path, including a zero count or a failed read.
  const uint32_t count = uint32_t(WParam & 0xFFFF);
  SetWindow(Window);
  try {
    if (FContacts.capacity() < Room) FContacts.reserve(Room);
    // The buffer only grows, to at least 32 inputs: 5 inputs give 32 slots, 40 give 40.
    if (FInputs.size() < count) FInputs.resize(std::max<size_t>(count, Room));
    if (count && WsGetTouchInputInfo(handle, count, FInputs.data(), sizeof(WsTOUCHINPUT))) {
      // A delivery inside TakeInput may free the window, which ends the batch.
      for (uint32_t index = 0; index < count && FWindow; ++index) {
        const WsTOUCHINPUT& input = FInputs[index];
        // Coordinates arrive in hundredths of a pixel. For 12360, x is 123.6; TakeInput rounds the
        // point to 124 and keeps the fraction -0.4.
        const float x = float(input.x) * 0.01f, y = float(input.y) * 0.01f;
        // Our screen pixels are physical: the rounded point needs no conversion.
        TakeInput(input, x - std::round(x), y - std::round(y));
      }
      Deliver();
    }
  } catch (...) {
    // A failing control must not take the window's touch down with it.
  }
  WsCloseTouchInputHandle(handle);
}

void TTouchEngine::TakeInput(const WsTOUCHINPUT& Input, float FractionX, float FractionY) {
  const TPoint point{int32_t(std::lround(Input.x * 0.01)), int32_t(std::lround(Input.y * 0.01))};
  const int32_t id = int32_t(Input.id);
  auto find = [&] {
    return std::find_if(FContacts.begin(), FContacts.end(), [&](const TTouchContact& c) { return c.Id == id; });
  };
  auto contact = find();
  // One input per delivery: an undelivered contact is delivered before it takes another.
  if (contact != FContacts.end() && !(contact->Flags & tfDelivered)) {
    Deliver();
    if (!FWindow) return;
    contact = find();
  }
  const uint32_t flags = Input.flags & SystemBits;
  // The control is chosen only on a down or a hover; a move or an up keeps the control chosen
  // earlier.
  if ((flags & tfDown) || OnlyInRange(flags)) {
    TControl& under = FWindow->TouchedControl(point);
    // A disabled control or one without csTouch gives no target; the contact is still followed but
    // never delivered.
    TControl* target = under.Enabled() && (under.ControlStyle() & csTouch) ? &under : nullptr;
    const bool hadContacts = target && Owns(target, SIZE_MAX);
    // A notification is added only for a target's first contact, and never for the window, which
    // already has one.
    if ((flags & tfDown) && target && !hadContacts && target != FWindow) FreeNotification(target);
    if (contact == FContacts.end()) {
      // Beside the target's other contacts, or at the front.
      auto at = FContacts.begin();
      // Placed after the target's last contact, so that Deliver finds all of a control's contacts
      // in one run; with no match, at the front.
      for (auto it = FContacts.begin(); it != FContacts.end(); ++it)
        if (target && it->Control == target) at = it + 1;
      TTouchContact fresh;
      fresh.Id = id;
      fresh.Flags = hadContacts ? 0u : uint32_t(tfFirst);
      contact = FContacts.insert(at, fresh);
    }
    contact->Control = target;
  }
  // A move or up for an unknown id is dropped.
  if (contact == FContacts.end()) return;
  const TPoint client = contact->Control ? contact->Control->ScreenToClient(point) : point;
  const float x = float(client.X) + FractionX, y = float(client.Y) + FractionY;
  const bool sized = Input.mask & WsTOUCHINPUTMASKF_CONTACTAREA;
  const float width = sized ? float(Input.cxContact) * 0.01f : -1.0f;
  const float height = sized ? float(Input.cyContact) * 0.01f : -1.0f;
  // After a delivered down has become a move, a move at the same position and size is marked
  // repeated.
  const bool repeated = (flags & KindBits) == (contact->Flags & KindBits) && x == contact->X && y == contact->Y &&
                        width == contact->Width && height == contact->Height;
  contact->Time = int32_t(Input.time);
  contact->X = x;
  contact->Y = y;
  contact->Width = width;
  contact->Height = height;
  // tfDelivered is dropped here, so a second input for this id in the same batch delivers first.
  contact->Flags = flags | (contact->Flags & tfFirst) | (repeated ? uint32_t(tfRepeated) : 0u);
}

void TTouchEngine::Deliver() {
  // A control may free itself or another in DoTouch: freed controls leave their contacts without
  // a control, a freed window empties the list, so the walk reads the list afresh every step.
  size_t index = 0;
  while (index < FContacts.size()) {
    TControl* control = FContacts[index].Control;
    size_t end = index + 1;
    // A group is delivered when any of its contacts is not a repeat.
    bool changed = !(FContacts[index].Flags & tfRepeated);
    for (; end < FContacts.size() && FContacts[end].Control == control; ++end)
      changed |= !(FContacts[end].Flags & tfRepeated);
    if (control && changed) {
      FFirstIndex = int32_t(index);
      FCount = int32_t(end - index);
      if (FObserver) FObserver(FObserverContext, control, *this);
      control->DoTouch();
    }
    index = end;
  }
  // Outside a delivery, Count is 0.
  FFirstIndex = FCount = 0;
  CleanUp();
}

void TTouchEngine::CleanUp() {
  // The walk runs backwards, so erasing an entry moves none that are still to be visited.
  for (size_t index = FContacts.size(); index-- > 0;) {
    TTouchContact& contact = FContacts[index];
    if (contact.Control && !contact.IsUp() && !OnlyInRange(contact.Flags)) {
      contact.Flags |= tfDelivered;
      // A down is reported once; later deliveries see the contact as a move.
      if (contact.Flags & tfDown) contact.Flags = (contact.Flags & ~uint32_t(tfDown)) | tfMove;
      continue;
    }
    TControl* control = contact.Control;
    const bool lifted = contact.IsUp();
    FContacts.erase(FContacts.begin() + ptrdiff_t(index));
    // The notification ends when a control's last contact lifts.
    if (control && lifted && control != FWindow && !Owns(control, SIZE_MAX)) RemoveFreeNotification(control);
  }
}

void TTouchEngine::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == TOperation::opRemove) {
    // A freed window ends every contact; contacts of other freed controls lose their control and
    // are erased by the next CleanUp.
    if (AComponent == FWindow) {
      FWindow = nullptr;
      FContacts.clear();
    }
    for (TTouchContact& contact : FContacts)
      if (contact.Control == AComponent) contact.Control = nullptr;
  }
  TComponent::Notification(AComponent, Operation);
}
