/*
 * Registers TQuickBorderedControl with the framework classes and gives it a border inside its
 * window. GetClientRect shrinks the window by the style's BorderWidth. WndProc reports non-client
 * hits as client and paints the border on WM_NCPAINT through an offscreen bitmap. FColours is
 * rebuilt from the background when the control is created, when its depth or parent changes, and
 * when the parent's colour changes. Each border step is skipped while ComposedByPaintRoot is true,
 * so the client rect is then the whole window.
 */
#include "controls/CommonQuickControls_Bordered.h"

#include <algorithm>

#include "framework/DeviceContextAdapter.h"
#include "framework/QuickFramework.h"
#include "platform/toolkit/WinControl.h"
#include "platform/win/WinSysNonClient.h"

namespace {

void RegisterBorderedControl() { RegisterClass(TQuickBorderedControl::StaticClassInfo()); }
// During static initialisation the comma expression hands RegisterBorderedControl to
// AddFrameworkClasses; the bool only gives that expression somewhere to live.
[[maybe_unused]] const bool Registered = (AddFrameworkClasses(&RegisterBorderedControl), true);

}  // namespace

const TClassInfo& TQuickBorderedControl::StaticClassInfo() {
  using C = TQuickBorderedControl;
  // Built once, on the first call: the parent's class info, a factory that makes the control for
  // an owner, and the two streamed properties; BevelDepth's default of 86 matches FBevelDepth's
  // initial value.
  static const TClassInfo info(
      "TQuickBorderedControl", &TExtraQuickCustomControl::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new C(Owner); },
      {EnumProperty<TQuickBorderStyle, C>(
           "BorderStyle", &C::BorderStyle, &C::SetBorderStyle,
           {"bsNone", "bsUnknown", "bsRaised", "bsRounded", "bsBlack", "bsSingle", "bsFlatSingle", "bsOpaqueSingle",
            "bsMiterSingle", "bsOpaqueMiterSingle", "bsColorSingle", "bsColorMiterSingle", "bsRoomSingle", "bsDouble",
            "bsFlatDouble", "bsOpaqueDouble", "bsMiterDouble", "bsColorDouble", "bsOutlineDouble", "bsOpaqueDoubleAlt"},
           TQuickBorderStyle::bsNone),
       ValueProperty<int32_t, C>("BevelDepth", &C::BevelDepth, &C::SetBevelDepth, int64_t{86})});
  return info;
}

TQuickBorderedControl::TQuickBorderedControl(TComponent* AOwner) : TExtraQuickCustomControl(AOwner) {
  UpdateColours();
}

void TQuickBorderedControl::SetBorderStyle(TQuickBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  // A composed control has no border, so only the stored style changes; otherwise the client area
  // is realigned and the window repaints.
  if (ComposedByPaintRoot()) return;
  Realign();
  Invalidate();
}

void TQuickBorderedControl::SetBevelDepth(int32_t Value) {
  // There is no equality check: every call rebuilds the colours and repaints, even for an
  // unchanged depth.
  FBevelDepth = Value;
  UpdateColours();
  Invalidate();
}

void TQuickBorderedControl::UpdateColours() {
  // The colours follow the parent's background when there is a parent, and the control's own
  // colour otherwise; the depth is the contrast strength handed to ContrastPair.
  const TColor back = Parent() ? Parent()->GetBackColor() : Color();
  FColours = FrameColours(back, ContrastPair(back, static_cast<float>(FBevelDepth)));
}

void TQuickBorderedControl::SetParent(TWinControl* AParent) {
  TExtraQuickCustomControl::SetParent(AParent);
  UpdateColours();
}

// A control whose own canvas lacks qcPaintRoot is drawn by some paint root.
bool TQuickBorderedControl::ComposedByPaintRoot() const { return !(QuickCanvas()->Flags & qcPaintRoot); }

TRect TQuickBorderedControl::GetClientRect() const {
  const TRect all = TExtraQuickCustomControl::GetClientRect();
  if (ComposedByPaintRoot()) return all;
  const int32_t w = BorderWidth(FBorderStyle);
  // The max calls keep Right ≥ Left and Bottom ≥ Top. For example, a window 6 pixels wide with a
  // 4-pixel border gets Left 4 and Right max(4, 2) = 4: an empty rect, but a well-formed one.
  return {all.Left + w, all.Top + w, std::max(all.Left + w, all.Right - w), std::max(all.Top + w, all.Bottom - w)};
}

void TQuickBorderedControl::PaintBorder(WsHRGN Painted) {
  if (FBorderStyle == TQuickBorderStyle::bsNone || !HandleAllocated()) return;
  const TRect client = GetClientRect();
  // The paint region starts as the whole window. It is cut to WM_NCPAINT's region when that region
  // is non-null, and then the client rect is removed, leaving only border pixels.
  const WsHRGN area = WsCreateRectRgn(0, 0, Width(), Height());
  if (Painted) WsCombineRgn(area, area, Painted, WsRGN_AND);
  const WsHRGN inside = WsCreateRectRgn(client.Left, client.Top, client.Right, client.Bottom);
  // If no border pixel lies in the region, no DC is fetched and nothing is drawn.
  const bool empty = WsCombineRgn(area, area, inside, WsRGN_DIFF) == WsNULLREGION;
  WsDeleteRgn(inside);
  if (!empty) {
    const WsHDC dc = WsGetDC(Handle());
    WsSelectClipRgn(dc, area);
    // The border is drawn into a bitmap the size of the window and copied to the window DC; the
    // clip region limits the copy to the border strip.
    TDIB frame(Width(), Height());
    DrawClassicBorder(frame, frame.BoundsRect(), FBorderStyle, FColours);
    TWsDeviceContext target(dc);
    frame.DrawToDC(target, 0, 0, frame.BoundsRect());
    WsReleaseDC(Handle(), dc);
  }
  // area is freed on both paths; inside was freed right after the difference was taken.
  WsDeleteRgn(area);
}

void TQuickBorderedControl::WndProc(TMessage& Message) {
  if (!ComposedByPaintRoot()) switch (Message.Msg) {
      case WsWM_NCHITTEST:
        // The border neither sizes nor moves the window; clicks on it reach the control.
        Message.Result = WsHT_CLIENT;
        return;
      case WsWM_NCPAINT:
        PaintBorder(reinterpret_cast<WsHRGN>(Message.WParam));
        return;
      default: break;
    }
  TExtraQuickCustomControl::WndProc(Message);
  // The base class handles the message first; a parent colour change then rebuilds the border
  // colours from the new background and repaints.
  if (Message.Msg == CM_PARENTCOLORCHANGED) {
    UpdateColours();
    Invalidate();
  }
}
