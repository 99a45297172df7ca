#pragma once
// Multi-finger touch for quick controls. The engine (one per process) follows each finger from
// the window's touch messages: the touch control under it when it goes down keeps it until it
// lifts, in the control's own coordinates with the sub-pixel fraction kept, and each control
// hears the contacts that changed, all of its own in one DoTouch call, reading them through
// Count and Contact there. Also: the pointing devices the machine has.
#include <cstdint>
#include <vector>

#include "framework/ScreenFacts.h"
#include "platform/toolkit/Component.h"
#include "platform/win/WinSys.h"

class TControl;
class TWinControl;

// ---- Detected device: set with the display metrics; its type is the default input device.
struct TDetectedDevice {
  bool IntegratedTouch = false, Pen = false, TabletPC = false, Slate = false, Docked = false;
  int32_t Type = 0;  // TInputDeviceType: 2 touch, 1 pen, 0 mouse
  int32_t MaxTouches = 0;
};
TDetectedDevice DetectDevice(const TScreenFacts& Facts);
const TDetectedDevice& DetectedDevice();
void SetDetectedDevice(const TDetectedDevice& Device);

// ---- Contacts
enum TTouchFlag : uint32_t {
  tfMove = 1, tfDown = 2, tfUp = 4, tfInRange = 8, tfPrimary = 16, tfNoCoalesce = 32, tfPen = 64, tfPalm = 128,
  tfFirst = 1u << 29,      // the first contact on its control when it went down
  tfDelivered = 1u << 30,  // delivered at least once
  tfRepeated = 1u << 31,   // this input repeated the previous one
};

struct TTouchContact {
  TControl* Control = nullptr;
  float StartX = 0, StartY = 0;
  int32_t StartTime = 0, MarkTime = 0;
  int32_t Id = 0;
  int32_t Time = 0;  // of the latest input, in ms
  uint32_t Flags = 0;
  float X = 0, Y = 0;  // in the control's client coordinates, logical pixels with the fraction
  float Width = -1, Height = -1;  // -1: the input carries no size
  int32_t User[4] = {-1, -1, -1, -1};  // the receiving control's own

  bool IsFirst() const { return Flags & tfFirst; }
  bool IsDown() const { return Flags & tfDown; }
  bool IsUp() const { return Flags & tfUp; }
  // Only while down: the start becomes the current position and time.
  void StartFromCurrent();
  // For a move, down or up: the travel since the start, in unscaled pixels (divided by the main
  // metrics' true scale).
  bool Displacement(float& Dx, float& Dy) const;
};

class TTouchEngine : public TComponent {
 public:
  TTouchEngine();
  // One touch message of Window: the count of inputs in the low word of WParam, the handle in
  // LParam (closed here).
  void ProcessTouch(TWinControl* Window, WsWPARAM WParam, WsLPARAM LParam);
  // Inside a control's DoTouch: its contacts of this delivery.
  int32_t Count() const { return FCount; }
  TTouchContact& Contact(int32_t Index) { return FContacts[size_t(FFirstIndex + Index)]; }
  // Hears every DoTouch call before the control (the workbench prints them; tests record them).
  using TObserver = void (*)(void* Context, TControl* Control, const TTouchEngine& Engine);
  void SetObserver(TObserver Observer, void* Context);
  const TTouchContact& Contact(int32_t Index) const { return FContacts[size_t(FFirstIndex + Index)]; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SetWindow(TWinControl* Window);
  void TakeInput(const WsTOUCHINPUT& Input, float FractionX, float FractionY);
  void Deliver();
  void CleanUp();
  bool Owns(const TControl* Control, size_t Except) const;

  TWinControl* FWindow = nullptr;
  std::vector<TTouchContact> FContacts;
  int32_t FFirstIndex = 0, FCount = 0;
  std::vector<WsTOUCHINPUT> FInputs;  // kept: no allocation once a batch this large came
  TObserver FObserver = nullptr;
  void* FObserverContext = nullptr;
};

// The process-wide engine, made when first asked for; it lives as long as the process.
TTouchEngine& TouchEngine();
