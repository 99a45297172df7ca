// What windowless and windowed quick controls share: the canvas, the QuickFont slot, the fade
// arithmetic, and the process-wide capture and context-menu slots.

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/QuickControls.h"
#include "framework/QuickControls_p.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Screen.h"

namespace {

// This holds a raw pointer, set by CaptureMouse and cleared by ReleaseMouse or ForgetControl.
TControl* RememberedCapture = nullptr;
// This holds a raw pointer, set by RememberRightPress and cleared only by ForgetControl.
TControl* RememberedContextMenu = nullptr;

// Pen and touch input carry this in the upper 24 bits of the extra information.
constexpr uintptr_t TouchSignature = 0xFF515700;
// Only the upper 24 bits are compared with TouchSignature; the low byte is tested separately
// through TouchBit.
constexpr uintptr_t TouchSignatureMask = 0xFFFFFF00;
constexpr uintptr_t TouchBit = 0x80;

// A windowed control holds capture when the system capture is its own handle and no child has
// taken capture inside it. A windowless control holds it when its parent names it as
// CaptureControl.
bool HoldsCapture(TControl& Control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(&Control))
    return windowed->HandleAllocated() && WsGetCapture() == windowed->Handle() &&
           windowed->CaptureControl() == nullptr;
  return Control.Parent() && Control.Parent()->CaptureControl() == &Control;
}

}  // namespace

// Metrics starts as DefaultMetrics until a parent's metrics are adopted or shared down.
TQuickControlCanvasEx::TQuickControlCanvasEx(TControl* AOwner)
    : Metrics(DefaultMetrics), FOwner(AOwner) {}

// ---- QuickFont

TQuickFontSlot::TQuickFontSlot(TControl& AOwner) : FOwner(AOwner) {}

TQuickFontSlot::~TQuickFontSlot() = default;

// The font is created lazily on first use, and its OnChange is routed to Changed.
TQuickFont& TQuickFontSlot::Get() {
  if (!FFont) {
    FFont = std::make_unique<TQuickFont>(TQuickFont::TUnnamed{});
    FFont->OnChange = MakeEvent<&TQuickFontSlot::Changed>(this);
  }
  return *FFont;
}

// The owner is invalidated here even if CopyFrom also raised OnChange.
void TQuickFontSlot::Set(const TQuickFont& Font) {
  Get().CopyFrom(Font);
  FOwner.Invalidate();
}

void TQuickFontSlot::Changed(void*) {
  // A change the user makes switches ParentFont off. A copy made by TakeParent does not, because
  // FTakingParent is set, and neither does one made during loading. CM_FONTCHANGED is sent in
  // every case.
  if (!FTakingParent && !FOwner.InState(csLoading)) FOwner.SetParentFont(false);
  FOwner.Perform(CM_FONTCHANGED);
}

static TQuickWinControl* QuickParentWithFont(const TControl& Control) {
  auto* parent = dynamic_cast<TQuickWinControl*>(Control.Parent());
  return parent && parent->HasQuickFont() ? parent : nullptr;
}

// This does nothing without a font, without ParentFont, or while loading; Loaded calls it again
// once loading is over.
void TQuickFontSlot::TakeParent() {
  if (!FFont || !FOwner.ParentFont() || FOwner.InState(csLoading)) return;
  TQuickWinControl* parent = QuickParentWithFont(FOwner);
  if (!parent) return;
  FTakingParent = true;
  FFont->CopyFrom(parent->QuickFont());
  FTakingParent = false;
}

// A font of its own, not taken from the parent, first adopts the size, style and colour of the
// control's ordinary Font.
void TQuickFontSlot::Loaded() {
  if (FFont && !FOwner.ParentFont()) {
    const TFont& font = *FOwner.Font();
    TPlatformFont facts{font.Name(), font.Size(), font.Height(), (font.Style() & fsBold) != 0,
                        (font.Style() & fsItalic) != 0, font.Color()};
    FFont->AdoptFont(&facts);
  }
  TakeParent();
}

// This is false exactly when the font is taken from a quick parent that has one.
bool TQuickFontSlot::Stored() const { return !(FOwner.ParentFont() && QuickParentWithFont(FOwner)); }

void TQuickFontSlot::ChangeScale(int32_t M, int32_t D) {
  if (!FFont || FOwner.ParentFont() || D == 0) return;
  // For example, with Height 16, M 3 and D 2, the new height is 24. A negative height comes out
  // positive, and M 0 gives 0, which is clamped to 1.
  const float height =
      std::clamp(std::fabs(FFont->Height() * static_cast<float>(M) / static_cast<float>(D)), 1.0f, 1000.0f);
  if (height != FFont->Height()) FFont->SetHeight(height);
}

// ---- Fade

int32_t TFadeState::Alpha() const { return 256 - static_cast<int32_t>(std::nearbyint(S * 156.0f)); }

// This returns true once the fade reaches its end. S rises towards 1 while On and decays towards 0
// while off. Alpha runs from 256 at S 0 to 100 at S 1.
bool TFadeState::Step() {
  if (On) {
    // For example, if TickDecay returned 0.9, S 0.5 would become (−0.5 × 0.9) + 1 = 0.55.
    S = static_cast<float>((S - 1) * TickDecay(600) + 1);
    // S is snapped to 1 once S × 156 reaches 155, that is, within one alpha step of the end.
    if (S >= 155.0f / 156.0f) {
      S = 1;
      return true;
    }
  } else {
    S = static_cast<float>(S * TickDecay(300));
    if (S <= 1.0f / 156.0f) {
      S = 0;
      return true;
    }
  }
  return false;
}

bool CanAnimate(const TControl& Control) {
  TWinControl* parent = Control.Parent();
  return !Control.InState(csLoading) && parent && Control.Visible() && parent->HandleAllocated() &&
         WsIsWindowVisible(parent->Handle());
}

// The control is repainted on every change, whatever the old and new values.
void StorePaintAlpha(TControl& Control, int32_t& Field, int32_t Value) {
  if (Field == Value) return;
  const int32_t old = Field;
  Field = Value;
  Control.InvalidateRect(Control.GetRect_Outside());
  // The value crosses when it moves across 256 or across 0. For example, 256 to 200 crosses, but
  // 200 to 150 does not.
  const bool crosses = (old >= 256) != (Value >= 256) || (old <= 0) != (Value <= 0);
  // Only then does what the control hides behind it change.
  if (crosses && (Control.ControlStyle() & (csOpaque | csAcceptsControls))) {
    auto* window = dynamic_cast<TWinControl*>(&Control);
    // A windowed control drops its own paint list; a windowless one drops its parent's.
    InvalidatePaintList(window ? window : Control.Parent());
  }
}

uint32_t StyleForFlags(uint32_t Style, uint32_t Flags) {
  // Exactly one of csQuickTransparent and csOpaque is left set.
  if (Flags & qcTransparent) return (Style | csQuickTransparent) & ~static_cast<uint32_t>(csOpaque);
  return (Style | csOpaque) & ~static_cast<uint32_t>(csQuickTransparent);
}

uint32_t WithFlag(uint32_t Flags, uint32_t Bit, bool Value) { return Value ? Flags | Bit : Flags & ~Bit; }

// A control that is not Solid gets csNoStdEvents set.
uint32_t StyleForSolid(uint32_t Style, bool Solid) { return WithFlag(Style, csNoStdEvents, !Solid); }

// The slots hold raw pointers, so a control they name has to be forgotten before it is destroyed.
void ForgetControl(TControl* Control) {
  if (RememberedCapture == Control) RememberedCapture = nullptr;
  if (RememberedContextMenu == Control) RememberedContextMenu = nullptr;
}

void AdoptParentMetrics(TQuickControlCanvasEx& Canvas, TWinControl* Parent) {
  TQuickComposer* parent = AsComposer(Parent);
  // The canvas keeps its own metrics when the parent is not a composer or has none.
  if (parent && parent->QuickCanvas()->Metrics) Canvas.Metrics = parent->QuickCanvas()->Metrics;
}

void ShareDisplayMetrics(TControl& Root, TDispMetrics* Metrics) {
  // The tree is walked with an explicit stack rather than recursion. Every quick graphic or quick
  // custom control in it, Root included, gets Metrics; other controls are only walked through.
  std::vector<TControl*> pending{&Root};
  while (!pending.empty()) {
    TControl* control = pending.back();
    pending.pop_back();
    if (auto* graphic = dynamic_cast<TQuickGraphicControl*>(control)) graphic->QuickCanvas()->Metrics = Metrics;
    if (auto* custom = dynamic_cast<TQuickCustomControl*>(control)) custom->QuickCanvas()->Metrics = Metrics;
    if (auto* windowed = dynamic_cast<TWinControl*>(control))
      for (int i = 0; i < windowed->ControlCount(); ++i) pending.push_back(windowed->Controls(i));
  }
}

void ShowNewCursor(TControl& Control) {
  TWinControl* parent = Control.Parent();
  // The cursor is only changed for the control under the mouse, and only while the screen cursor
  // is crDefault.
  if (!parent || parent->MouseControl() != &Control || Screen().Cursor() != crDefault) return;
  const WsHWND capture = WsGetCapture();
  const bool ownCapture = parent->HandleAllocated() && capture == parent->Handle() && parent->CaptureControl() == &Control;
  // Another window's capture, or the parent's capture held for a different control, leaves the
  // cursor alone.
  if (capture && !ownCapture) return;
  Screen().ShowCursorOf(&Control);
}

void RememberRightPress(TControl& Control) {
  // A right press from pen or touch on a csTouch control is not remembered.
  if ((Control.ControlStyle() & csTouch) && IsTouchSignature(WsGetMessageExtraInfo())) return;
  RememberedContextMenu = &Control;
}

void DropGesturesForFlickKeys(TControl& Control) {
  TTouchManager& touch = Control.Touch();
  if (!(touch.TabletOptions & toFlickFallbackKeys)) return;
  // All interactive gestures are dropped, so flicks fall back to keys, and parent passthrough is
  // cleared along with them.
  touch.InteractiveGestures = 0;
  touch.InteractiveGestureOptions &= ~uint32_t{igoParentPassthrough};
}

// ---- Capture and context menu

bool IsTouchSignature(uintptr_t ExtraInfo) {
  // For example, TouchSignature | 0x80 passes, but TouchSignature alone fails the bit test.
  return (ExtraInfo & TouchSignatureMask) == TouchSignature && (ExtraInfo & TouchBit) != 0;
}

void CaptureMouse(TControl* Control) {
  if (!Control) return;
  // SetMouseCapture is only called when the control does not hold capture already. The control is
  // remembered either way.
  if (!HoldsCapture(*Control)) Control->SetMouseCapture(true);
  RememberedCapture = Control;
}

void ReleaseMouse(TControl* Control) {
  if (!Control || Control != RememberedCapture) return;
  // The slot is cleared before SetMouseCapture(false), so code run by that call already finds no
  // remembered capture. Releasing any control other than the remembered one does nothing.
  RememberedCapture = nullptr;
  Control->SetMouseCapture(false);
}

TControl* MouseCaptureControl() { return RememberedCapture; }

TControl* ContextMenuControl() { return RememberedContextMenu; }
