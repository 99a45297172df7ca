// The button's state model: presses, moves, releases, hover, the accelerator, the popup menu and
// the highlight on the animation timer.

#include "controls/MyTransBtn.h"

#include <algorithm>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "framework/QuickTimers.h"
#include "graphics/DIBmp.h"
#include "graphics/HighVisibility.h"
#include "platform/toolkit/DialogKeys.h"
#include "platform/toolkit/WinControl.h"

namespace {

// Flash levels below this are gone.
constexpr float FlashSnap = 1.0f / 4096;

}  // namespace

// The value range ends at 1, the down value, and the default value is 0, the button up.
TCustomQuickBtn::TCustomQuickBtn(TComponent* AOwner) : TCustomSelector(AOwner) {
  FMax = 1;
  FDefaultValue = 0;
  SetQuickFlags(QuickFlags() | qcNoFlicker);
  // The button makes its clicks itself.
  SetControlStyle(ControlStyle() & ~(csClickEvents | csDoubleClicks));
  // A new button keeps its position and starts 32 by 32 pixels.
  SetBounds(Left(), Top(), 32, 32);
  UpdateClientRect();
  QuickFont();
}

// The highlight tick that StartFx registers for this button is dropped with the button.
TCustomQuickBtn::~TCustomQuickBtn() { UnregisterAnimObject(this); }

// ---- Properties

void TCustomQuickBtn::SetStyle(TBtnFrameStyle Value) {
  FStyle = Value;
  // Vector styles draw without the canvas's context; the two transparent styles let the parent
  // show through.
  uint32_t flags = QuickFlags() & ~qcNoCanvasHandle;
  if (IsVectorFrameStyle(Value)) flags |= qcNoCanvasHandle;
  SetQuickFlags(flags);
  // Transparency is worked out again on every style change because it also depends on
  // tbTransparent; SetOptions relies on this.
  SetTransparent(Value == FS_Transparent || Value == FS_VectorTransparent || (FOptions & tbTransparent));
  Invalidate();
}

void TCustomQuickBtn::SetCorner(int32_t Index, TBtnCornerStyle Value) {
  FCorners[Index] = Value;
  Invalidate();
}

void TCustomQuickBtn::SetAllCorners(TBtnCornerStyle Value) {
  // The four corners run top-left, top-right, bottom-right, bottom-left, as the named corner
  // accessors show.
  for (int32_t i = 0; i < 4; ++i) FCorners[i] = Value;
  Invalidate();
}

void TCustomQuickBtn::SetOptions(TTransBtnOptions Value) {
  FOptions = Value;
  SetStyle(FStyle);
}

void TCustomQuickBtn::SetSpacing(int32_t Value) {
  FSpacing = Value;
  Invalidate();
}

void TCustomQuickBtn::SetTextAlign(TTextAlign Value) {
  FTextAlign = Value;
  Invalidate();
}

void TCustomQuickBtn::SetBorderStyle(TQuickBorderStyle Value) {
  FBorderStyle = Value;
  Invalidate();
}

// FxTick adds elapsed milliseconds times attack to the level. The default 85 reaches FxFull
// (12288) in about 145 ms; the lowest allowed value, 1, takes 12288 ms. The default release of 64
// falls from full in 192 ms.
void TCustomQuickBtn::SetFXAttack(int32_t Value) { FFXAttack = std::clamp(Value, 1, FxFull); }
void TCustomQuickBtn::SetFXRelease(int32_t Value) { FFXRelease = std::clamp(Value, 1, FxFull); }

void TCustomQuickBtn::SetExtraColor(TColor Value) {
  FExtraColor = Value;
  Invalidate();
}

void TCustomQuickBtn::SetCaption(const std::u16string& Value) {
  // An equal caption returns early, so no repaint is done.
  if (FCaption == Value) return;
  FCaption = Value;
  Invalidate();
}

TDIBmp& TCustomQuickBtn::Glyph() {
  if (!FGlyph) FGlyph = std::make_unique<TDIBmp>();
  return *FGlyph;
}

bool TCustomQuickBtn::HasGlyph() const {
  int32_t first = 0;
  // Only whether a strip exists matters here, so the frame index is thrown away.
  return GlyphStrip(first) != nullptr;
}

const TDIBmp* TCustomQuickBtn::GlyphStrip(int32_t& FirstFrame) const {
  FirstFrame = 0;
  // The button's own glyph wins whenever it has content, and it always starts at frame 0.
  if (FGlyph && !FGlyph->GetEmpty()) return FGlyph.get();
  // The shared strip counts only when StripIndex is a frame it has. With 5 frames, index 5 or -1
  // gives null.
  if (!FBmpList || FBmpList->Glyph().GetEmpty() || FStripIndex < 0 || FStripIndex >= FBmpList->Glyph().FrameCount())
    return nullptr;
  FirstFrame = FStripIndex;
  return &FBmpList->Glyph();
}

void TCustomQuickBtn::SetBmpList(TDIBmpList* Value) {
  FBmpList = Value;
  Invalidate();
}

void TCustomQuickBtn::SetStripIndex(int32_t Value) {
  FStripIndex = Value;
  Invalidate();
}

void TCustomQuickBtn::GlyphChanged() {
  // Only the own glyph is split into NumGlyphs frames; a shared strip keeps its own framing.
  if (FGlyph) FGlyph->SetStripCount(FNumGlyphs);
  Invalidate();
}

void TCustomQuickBtn::SetNumGlyphs(int32_t Value) {
  // Values below 1 become 1, so the strip always has at least one frame.
  FNumGlyphs = std::max(1, Value);
  GlyphChanged();
}

void TCustomQuickBtn::SetSourceButton(TCustomQuickBtn* Value) {
  // The free notification moves from the old source to the new one, so Notification can clear
  // FSourceButton when that source is destroyed.
  if (FSourceButton) RemoveFreeNotification(FSourceButton);
  FSourceButton = Value;
  if (FSourceButton) FreeNotification(FSourceButton);
}

void TCustomQuickBtn::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomSelector::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && AComponent == FSourceButton) FSourceButton = nullptr;
}

void TCustomQuickBtn::Loaded() {
  TCustomSelector::Loaded();
  // The glyph comes from the last button of the chain; a chain that loops back stops where it
  // would meet a button a second time.
  std::vector<const TCustomQuickBtn*> seen{this};
  const TCustomQuickBtn* source = nullptr;
  // For A→B→C→B the walk collects B and C, stops at the second B, and copies from C. A button that
  // is its own source copies nothing.
  for (const TCustomQuickBtn* next = FSourceButton; next && std::find(seen.begin(), seen.end(), next) == seen.end();
       next = next->FSourceButton) {
    seen.push_back(next);
    source = next;
  }
  if (source && source->HasGlyph()) {
    // An own glyph is copied only when it has content. The shared list, index and frame count are
    // taken in any case, and GlyphChanged applies the count.
    if (source->FGlyph && !source->FGlyph->GetEmpty()) Glyph().Assign(source->FGlyph.get());
    FBmpList = source->FBmpList;
    FStripIndex = source->FStripIndex;
    FNumGlyphs = source->FNumGlyphs;
    GlyphChanged();
  }
  int32_t first = 0;
  const TDIBmp* strip = GlyphStrip(first);
  // The glyph's place is worked out in the old client rect, and the bounds move by that offset.
  // The glyph stays where it was drawn while the button shrinks to its size.
  if ((FOptions & tbTransparent) && FCaption.empty() && strip) {
    const TRect frame = strip->FrameRect(first);
    const TPoint place = GlyphPlace(ClientRect(), {frame.Width(), frame.Height()});
    SetBounds(Left() + place.X, Top() + place.Y, frame.Width(), frame.Height());
  }
}

void TCustomQuickBtn::ChangeScale(int32_t M, int32_t D) {
  TCustomSelector::ChangeScale(M, D);
  // Integer scaling truncates: spacing 2 at 5/4 stays 2, and at 3/2 it becomes 3.
  FSpacing = FSpacing * M / D;
}

void TCustomQuickBtn::ShowState(bool Hover, int32_t Level) {
  FHover = Hover;
  FFxLevel = std::clamp(Level, 0, FxFull);
  // Any level above 0 sets the target on, so a tick already running would raise the level instead
  // of lowering it.
  FFxTarget = FFxLevel > 0;
  Invalidate();
}

// ---- Value and down state

void TCustomQuickBtn::SetValueEx(int32_t Value, bool Notify) {
  // Any positive value counts as down (2 acts like 1). No change means no SetDown and no Click.
  const bool down = Value > 0;
  if (down == FDown) return;
  SetDown(down);
  if (Notify) Click();
}

void TCustomQuickBtn::SetDown(bool Value) {
  if (Value == FDown) return;
  FDown = Value;
  // The down-arrow flash starts at 1 and decays in FxTick. It only appears when the button goes
  // down and the animation level is at least 2.
  if ((FOptions & tbDownArrow) && Value && AnimationLevel >= 2) {
    FPressFlash = 1;
    StartFx();
  }
  const bool highVisibility = ::HighVisibility() && HighVisibility() != HV_Off;
  // The highlight follows the press for FX_OnPress, or under High Visibility. Otherwise only a
  // repaint is needed.
  if (FFXType != FX_None && (FFXWhen == FX_OnPress || highVisibility)) {
    // Going up, the highlight falls from full.
    if (!Value) FFxLevel = FxFull;
    RequestFx(Value);
  } else {
    Invalidate();
  }
}

void TQuickBtn::SetDown(bool Value) {
  if (Value == Down()) return;
  TCustomQuickBtn::SetDown(Value);
  // The value is set after the base has changed the state, so OnGetText sees the new state as 0 or
  // 1.
  FValue = Down() ? 1 : 0;
  if (OnGetText) {
    std::u16string text = Caption();
    OnGetText(this, FValue, text);
    SetCaption(text);
  }
}

void TQuickBtn::Loaded() {
  TCustomQuickBtn::Loaded();
  // The streamed Value decides the down state through the base setter, and OnGetText then runs
  // exactly once with the loaded value.
  if (Value() != (Down() ? 1 : 0)) TCustomQuickBtn::SetDown(Value() > 0);
  if (OnGetText) {
    std::u16string text = Caption();
    OnGetText(this, Value(), text);
    SetCaption(text);
  }
}

// ---- Highlight

void TCustomQuickBtn::SetHighVisibility(THighVisibilityMode Value) {
  TCustomSelector::SetHighVisibility(Value);
  // With the system's High Visibility on, HV_Always lights the button at once instead of waiting
  // for a press or hover.
  if (Value == HV_Always && ::HighVisibility()) RequestFx(true);
}

void TCustomQuickBtn::RequestFx(bool On) {
  // Under High Visibility an off request still stays on for HV_Always, or for HV_OnDown while the
  // button is down.
  if (::HighVisibility())
    On = On || HighVisibility() == HV_Always || (FDown && HighVisibility() == HV_OnDown);
  FFxTarget = On;
  // Without animation the level jumps straight to its end, the flashes clear, and the tick stops.
  if (AnimationLevel <= 0 || !MayAnimate()) {
    FFxLevel = On ? FxFull : 0;
    FPressFlash = FSecondFlash = 0;
    UnregisterAnim(MakeEvent<&TCustomQuickBtn::FxTick>(this));
    Invalidate();
    return;
  }
  StartFx();
}

void TCustomQuickBtn::StartFx() { RegisterAnim(MakeEvent<&TCustomQuickBtn::FxTick>(this), false); }

void TCustomQuickBtn::FxTick() {
  ISharedAnimTimer* timer = AnimTimer();
  // When there is no shared timer, one AnimInterval is taken as the elapsed time.
  const int32_t elapsed = timer ? timer->ElapsedMs() : AnimInterval;
  bool blinkTurns = false;
  if (FFxTarget) {
    // With attack 85 and 16 ms ticks the level gains 1360 per tick. It clamps at 12288 on the
    // tenth tick.
    FFxLevel = std::min(FxFull, FFxLevel + elapsed * FFXAttack);
    // When blinking applies and the level reaches its end, the target flips. The highlight
    // therefore keeps pulsing while the button is pressed or hovered.
    blinkTurns = FFxLevel == FxFull && ((FFXBlink == FX_BlinkOnPress && FDown) || (FFXBlink == FX_BlinkOnOver && FHover));
  } else {
    FFxLevel = std::max(0, FFxLevel - elapsed * FFXRelease);
    blinkTurns = FFxLevel == 0 && ((FFXBlink == FX_BlinkOnPress && FDown) || (FFXBlink == FX_BlinkOnOver && FHover));
  }
  // A pending toggle turns the highlight round once it has arrived.
  if (blinkTurns) FFxTarget = !FFxTarget;
  const double d650 = TickDecay(650), d450 = TickDecay(450);
  FPressFlash = FPressFlash * static_cast<float>(d650);
  // Tiny flash levels snap to 0, or the decay would never let the tick stop.
  if (FPressFlash < FlashSnap) FPressFlash = 0;
  FSecondFlash = FSecondFlash * static_cast<float>(d450);
  if (FSecondFlash < FlashSnap) FSecondFlash = 0;
  const bool arrived = FFxLevel == (FFxTarget ? FxFull : 0) && !blinkTurns;
  // The tick unregisters only when the level rests at its target and both flashes are gone.
  if (arrived && FPressFlash == 0 && FSecondFlash == 0) UnregisterAnim(MakeEvent<&TCustomQuickBtn::FxTick>(this));
  Invalidate();
}

// ---- Pointer

bool TCustomQuickBtn::HandlesTouchItself() const { return (ControlStyle() & csTouch) != 0; }

bool TCustomQuickBtn::PointInside(int32_t X, int32_t Y) const { return PtInRect(GetClientRect(), {X, Y}); }

void TCustomQuickBtn::SetHover(bool Value) {
  if (Value == FHover) return;
  FHover = Value;
  if (FFXWhen == FX_OnOver) RequestFx(Value);
  // Hover only changes the picture for tbOnOver buttons, so only they repaint.
  if (FOptions & tbOnOver) Invalidate();
}

void TCustomQuickBtn::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  // The middle button stands in for the menu button when the menu button is the left one.
  const bool menuButton = Button == FPopupButton || (FPopupButton == mbLeft && Button == mbMiddle);
  if (menuButton && (PopupMenu() || BeforePopup)) {
    // With Popup_Normal the press does nothing here and the context-menu message opens the menu.
    // Either way a menu button is never pressed.
    if (FPopupAlign != Popup_Normal) {
      SetMouseCapture(false);
      Popup();
    }
    return;
  }
  if (Button != mbLeft || !Enabled()) return;
  if ((FOptions & tbFocusParent) && Parent() && Parent()->CanFocus()) Parent()->SetFocus();
  // PressState 2 means no press is in progress. A new press records the down state it began with,
  // 1 or 0.
  if (FPressState == 2) FPressState = FDown ? 1 : 0;
  // With tbNoRelease a down button cannot be pressed up. The press is marked over at once.
  if ((FOptions & tbNoRelease) && FDown) {
    FPressState = 2;
    SetMouseCapture(false);
    return;
  }
  // A button that was up goes down; a stay-down button that was down goes up.
  SetDown(FPressState == 0);
  SetHover(Enabled() && PointInside(X, Y));
  if (FOptions & tbDirectClick) {
    // A direct click on a stay-down button ends press tracking at once, so move and release leave
    // the new state alone.
    if (FOptions2 & tbStayDown) FPressState = 2;
    if ((Shift & ssTouch) && FFXWhen == FX_OnOver) RequestFx(true);
    Click();
  }
}

void TCustomQuickBtn::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomSelector::MouseMove(Shift, X, Y);
  // From up (0) the button shows down inside and up outside. From down (1) it shows up inside and
  // down outside, the state it had.
  if ((FOptions & tbNoLostFocus) || FPressState == 2) return;
  const bool inside = PointInside(X, Y);
  SetDown((FPressState == 1) != inside);
  SetHover(inside);
}

void TCustomQuickBtn::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The click comes only when the release is over the button (hover) during a press, and before
  // the base's MouseUp.
  if (Button == mbLeft && !(FOptions & tbDirectClick) && FPressState != 2 && FHover) {
    if ((Shift & ssTouch) && FFXWhen == FX_OnOver) RequestFx(true);
    Click();
  }
  TCustomSelector::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !Enabled() || FPressState == 2) return;
  FPressState = 2;
  // Stay-down buttons keep the state the press gave them, and tbOnOver buttons also stay as they
  // are.
  if (!(FOptions2 & tbStayDown) && !(FOptions & tbOnOver)) SetDown(false);
  // After a touch release no finger remains over the button, so hover is cleared.
  if (Shift & ssTouch) SetHover(false);
  SetMouseCapture(false);
}

void TCustomQuickBtn::EnabledChanged() {
  if (Enabled()) return;
  // Disabled, the button is up at once and forgets its press.
  FPressState = 2;
  SetHover(false);
  if (FDown) {
    FDown = false;
    FValue = 0;
  }
  FFxTarget = false;
  FFxLevel = 0;
  FPressFlash = FSecondFlash = 0;
  UnregisterAnim(MakeEvent<&TCustomQuickBtn::FxTick>(this));
  SetMouseCapture(false);
  Invalidate();
}

bool TCustomQuickBtn::TakeAccelerator(uint16_t Key) {
  // 255 means no key is set. While any window holds the capture, keys are not taken.
  if (FAccelKey == 255 || !Enabled() || WsGetCapture()) return false;
  bool matches = Key == FAccelKey;
  // The caption's accelerator: the letter after an ampersand.
  for (size_t i = 0; !matches && i + 1 < FCaption.size(); ++i)
    if (FCaption[i] == u'&' && FCaption[i + 1] != u'&') {
      // The first ampersand not followed by another decides the match. A lowercase letter is
      // raised to the uppercase key code, so "&save" matches 'S'.
      const char16_t c = FCaption[i + 1];
      matches = Key == (c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c);
      break;
    }
  if (!matches) return false;
  // A stay-down button toggles and notifies; any other button just clicks.
  if (FOptions2 & tbStayDown)
    SetValueEx(FDown ? 0 : 1, true);
  else
    Click();
  return true;
}

int32_t TCustomQuickBtn::HitTestAt(TPoint Point) const {
  // A non-solid button reports nowhere, so the click goes to what lies beneath it.
  if (!(QuickFlags() & qcSolid)) return WsHT_NOWHERE;
  if (!PreciseHitTest() || !IsVectorFrameStyle(FStyle)) return WsHT_CLIENT;
  TDIB probe(1, 1);
  // Only vector styles test the frame's real shape, probed on a one-pixel surface, so rounded
  // corners let clicks through.
  const TCornerShape shape = VectorFrameShape(FrameRecord({0, 0, Width(), Height()}));
  return probe.HitTestShape(shape, Point.X, Point.Y) ? WsHT_CLIENT : WsHT_NOWHERE;
}

void TCustomQuickBtn::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WsWM_LBUTTONDOWN:
    case WsWM_LBUTTONDBLCLK:
    case WsWM_LBUTTONUP:
      // Left-button messages made from touch belong to the touch engine of a csTouch button.
      if (HandlesTouchItself() && IsTouchSignature(WsGetMessageExtraInfo())) return;
      break;
    case CM_MOUSEENTER:
      if (reinterpret_cast<TControl*>(Message.LParam) == this) {
        const WsHWND capture = WsGetCapture();
        // Hover starts only when no window holds the capture, or when the parent holds it.
        const bool parentHolds = Parent() && Parent()->HandleAllocated() && capture == Parent()->Handle();
        if (!capture || parentHolds) SetHover(Enabled());
      }
      break;
    case CM_MOUSELEAVE:
      if (reinterpret_cast<TControl*>(Message.LParam) == this) SetHover(false);
      break;
    case CM_ENABLEDCHANGED:
      EnabledChanged();
      break;
    case CM_CAPTURELOST:
      // When capture is lost, the press ends as it would on release, but without a click.
      if (FPressState != 2) {
        FPressState = 2;
        if (!(FOptions2 & tbStayDown)) SetDown(false);
      }
      break;
    case CM_HITTEST:
      // These two messages return without the base so that the result set here stands.
      Message.Result = HitTestAt({WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)});
      return;
    case CM_DIALOGKEY:
      Message.Result = TakeAccelerator(static_cast<uint16_t>(Message.WParam)) ? 1 : 0;
      return;
    case WsWM_CONTEXTMENU:
      // A button that opens its menu at the press has done so already.
      if (FPopupAlign != Popup_Normal && (PopupMenu() || BeforePopup)) {
        Message.Result = 1;
        return;
      }
      break;
    default: break;
  }
  TCustomSelector::WndProc(Message);
}

// ---- Popup

TPoint TCustomQuickBtn::PopupAnchor() const {
  // For an 80×24 client with a bsDouble border (2) and paLeft, Popup_Bottom anchors at (0, 22) and
  // Popup_Right at (78, 0).
  const TRect r = GetClientRect();
  const int32_t border = (FOptions & tbBorder) ? BorderWidth(FBorderStyle) : 0;
  const TPopupAlignment alignment = PopupMenu() ? PopupMenu()->Alignment() : paLeft;
  const int32_t alongX = alignment == paRight ? r.Right : alignment == paCenter ? (r.Left + r.Right) / 2 : r.Left;
  switch (FPopupAlign) {
    case Popup_Right: return {r.Right - border, r.Top};
    case Popup_Left: return {r.Left + border, r.Top};
    case Popup_Top: return {alongX, r.Top + border};
    default: return {alongX, r.Bottom - border};
  }
}

void TCustomQuickBtn::Popup() {
  // FPopupOpen stops a second menu from opening while this one is still open.
  if (FPopupOpen) return;
  FPopupOpen = true;
  // The corners are saved here and restored after the menu closes.
  const TBtnCornerStyle corners[4] = {FCorners[0], FCorners[1], FCorners[2], FCorners[3]};
  if ((FOptions & tbFlatCornersOnPopup) && (FPopupAlign == Popup_Right || FPopupAlign == Popup_Bottom)) {
    // The corners facing the menu go square while it is open.
    const int32_t facing[2][2] = {{1, 2}, {2, 3}};
    // Popup_Right squares corners 1 and 2, top-right and bottom-right; Popup_Bottom squares 2 and
    // 3, bottom-right and bottom-left.
    for (int32_t i : facing[FPopupAlign == Popup_Right ? 0 : 1]) FCorners[i] = BC_Square;
  }
  const bool wasDown = FDown;
  if (!(FOptions2 & tbKeepStateOnPopup)) SetDown(true);
  const bool holdsFx = FFXWhen == FX_OnOver;
  if (holdsFx) RequestFx(true);
  TPoint point = PopupAnchor();
  // BeforePopup gets the point in client coordinates; it is turned into a screen point only
  // afterwards.
  BeforePopup(this, point);
  point = ClientToScreen(point);
  if (TPopupMenu* menu = PopupMenu()) {
    menu->SetPopupComponent(this);
    menu->SetOpenRequest(FPopupAlign, Width(), (FOptions & tbOwnPopupProp) ? this : nullptr);
    menu->Popup(point.X, point.Y);
    // The open request is cleared once Popup returns, so a later open of the menu starts without
    // it.
    menu->SetOpenRequest(Popup_Normal, 0, nullptr);
  }
  std::copy(corners, corners + 4, FCorners);
  // Once the menu closes, the hover highlight follows the real hover again.
  if (holdsFx) RequestFx(FHover);
  SetDown(wasDown);
  FPopupOpen = false;
  Invalidate();
}
