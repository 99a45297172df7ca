// The scene's controls: what each one draws, how cards are dragged and raised, and the root's
// overlay pass (entry outlines, the tint of the last repainted region).

#include "SceneControls.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "graphics/Geometry.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Types.h"
#include "platform/toolkit/Utf.h"

namespace {

// Shared by all the captions drawn here; the call number adds QTF_Right so that its text sits at
// the right of its box.
constexpr uint32_t White = 0xFFFFFFFF;
constexpr int32_t TextFlags = QTF_VCenterUpper | QTF_EndEllipsis;

// Each plain paint message that reaches any TSceneRoot increments this. It is unsigned, so it
// wraps to 0 after 2^32 paints. PaintCallNumber only compares it for equality, so the wrap does no
// harm.
uint32_t PaintNumberCounter = 0;

// A null canvas or null Metrics counts as scale 1, so a control without metrics paints at design
// size.
float ScaleOf(const TQuickControlCanvasEx* Canvas) { return Canvas && Canvas->Metrics ? Canvas->Metrics->Scale : 1.0f; }

// Rounds design pixels times scale to the nearest whole pixel. At scale 1.5, 18 becomes 27 and 6
// becomes 9.
int32_t ScaledBy(const TQuickControlCanvasEx* Canvas, double Design) {
  return static_cast<int32_t>(std::nearbyint(Design * ScaleOf(Canvas)));
}

// Dragging with the left button; pressing raises the control first.
void StartDrag(TControl& Control, bool& Dragging, TPoint& Grip, TMouseButton Button, int32_t X, int32_t Y) {
  // Only the left button starts a drag. Other buttons still reach the base MouseDown through the
  // caller.
  if (Button != mbLeft) return;
  // Raising comes first so that the dragged control is painted above its siblings for the whole
  // drag.
  if (Control.Parent()) Control.Parent()->BringToFront(&Control);
  Dragging = true;
  // The grip is in the control's own coordinates. The control follows the pointer, so after each
  // move the pointer sits back on the grip point.
  Grip = {X, Y};
}

void Drag(TControl& Control, bool Dragging, TPoint Grip, int32_t X, int32_t Y) {
  // A move onto the grip point does nothing, which avoids a SetBounds and a repaint. This also
  // covers the move that follows each shift.
  if (!Dragging || (X == Grip.X && Y == Grip.Y)) return;
  // Shifts by the pointer's distance from the grip and keeps the size. For example, grip (10,5)
  // and pointer (14,5) move the control 4 pixels right.
  Control.SetBounds(Control.Left() + X - Grip.X, Control.Top() + Y - Grip.Y, Control.Width(), Control.Height());
}

template <typename TControlClass>
TClassInfo::TCreate CreatorOf() {
  // The class registry calls this to create an instance by class name for form text, with Owner
  // passed through.
  return [](TComponent* Owner) -> TComponent* { return new TControlClass(Owner); };
}

}  // namespace

// ---- TSceneCard

TSceneCard::TSceneCard(TComponent* AOwner) : TQuickGraphicControl(AOwner) {
  // The card keeps its own font rather than following the parent's, so the preset name set next
  // stays in force.
  SetParentFont(false);
  QuickFont().SetName("P_NormalBold");
}

TSceneCard::~TSceneCard() = default;

void TSceneCard::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  Invalidate();
}

void TSceneCard::SetRadius(int32_t Value) {
  // A negative radius is stored as 0.
  FRadius = std::max(0, Value);
  // The radius changes the card's opaque band, so the parent's paint list must be rebuilt as well
  // as the card repainted. A caption change only needs Invalidate.
  InvalidatePaintList(Parent());
  Invalidate();
}

void TSceneCard::SetShadow(int32_t Value) {
  // A negative shadow is stored as 0. The shadow changes GetRect_Outside, hence the paint-list
  // invalidation.
  FShadow = std::max(0, Value);
  InvalidatePaintList(Parent());
  Invalidate();
}

void TSceneCard::SetClipRects(bool Value) { SetQuickFlags(Value ? QuickFlags() | qcClipRects : QuickFlags() & ~qcClipRects); }

int32_t TSceneCard::Scaled(int32_t Design) const { return ScaledBy(QuickCanvas(), Design); }

TRect TSceneCard::GetRect_Outside() const {
  // The shadow reaches `reach` on every side and is pushed down by half of that. Shadow 8 at scale
  // 1.5 gives reach 12 and drop 6, so the rect is {-12, -6, W+12, H+18}, which is the largest
  // layer PaintShadow draws.
  const int32_t reach = Scaled(FShadow), drop = reach / 2;
  return {-reach, drop - reach, Width() + reach, Height() + reach + drop};
}

TRect TSceneCard::GetRect_Opacity() const {
  const TRect whole = TQuickGraphicControl::GetRect_Opacity();
  // If the base reports nothing opaque, the card does not claim an opaque band.
  if (whole.IsEmpty()) return whole;
  // The radius is capped at half the shorter side so the band cannot invert. A 40x20 card with
  // radius 16 gets radius 10, and the band from row 10 to row 10 is empty.
  const int32_t radius = std::min(Scaled(FRadius), std::min(Width(), Height()) / 2);
  return {0, radius, Width(), Height() - radius};
}

void TSceneCard::PaintShadow(TDIB& Target) const {
  const int32_t reach = Scaled(FShadow), drop = reach / 2, radius = Scaled(FRadius);
  // Four widening layers of faint black make a soft edge.
  for (int32_t step = 1; step <= 4; ++step) {
    // Integer steps of the reach: reach 12 gives k = 3, 6, 9, 12. The alpha-20 layers overlap most
    // near the card, so the shadow is darkest close to it.
    const int32_t k = reach * step / 4;
    Target.FillRoundRect({-k, drop - k, Width() + k, Height() + k + drop}, radius + k, 0xFF000000, 20, true, true,
                         true, true);
  }
}

void TSceneCard::Paint() {
  TDIB* target = QuickCanvas()->Target;
  // Nothing is drawn when the canvas has no target surface.
  if (!target) return;
  // The shadow goes first so that the body covers its inner part.
  if (FShadow > 0) PaintShadow(*target);
  const TRect body{0, 0, Width(), Height()};
  const int32_t radius = Scaled(FRadius);
  // A vertical gradient from a mix of white and Color down to Color, fully opaque.
  target->FillRoundRectV(body, radius, ColorToPixel(MixColor(0xFFFFFF, Color(), 56)), ColorToPixel(Color()), 256, true,
                         true, true, true);
  // The frame is at least one pixel wide whatever the scale.
  target->FrameRoundRect(body, radius, std::max(1, Scaled(1)), ColorToPixel(MixColor(0, Color(), 96)), 256, true, true,
                         true, true);
  // The caption box is inset 8 design pixels from the sides and spans design rows 4 to 24.
  TRect text{Scaled(8), Scaled(4), Width() - Scaled(8), Scaled(24)};
  target->DrawTextI(QuickFont(), FCaption, text, TextFlags, White, 256);
  // The call number is drawn after the body and caption so it stays visible.
  if (ClipRects()) PaintCallNumber(*target);
}

void TSceneCard::PaintCallNumber(TDIB& Target) {
  // The first call within a new root paint restarts the count. Three clip rects in paint 7 print
  // calls 1, 2 and 3; paint 8 starts again at 1.
  if (FCallPaint != TSceneRoot::PaintNumber()) {
    FCallPaint = TSceneRoot::PaintNumber();
    FCall = 0;
  }
  ++FCall;
  // The surface clip is this call's rectangle: frame it and say which call it is.
  const TRect clip = Target.GetClip();
  Target.FrameRect(clip, 0xFFFFE080, 256, 1);
  // The font is created on first use and kept for the card's lifetime.
  if (!FCallFont) {
    FCallFont = std::make_unique<TQuickFont>();
    FCallFont->SetName("P_SmallBold");
  }
  TQuickFont& font = *FCallFont;
  const TQuickFont* preset = PresetAt(FindPreset("P_SmallBold"));
  // The preset's height times the scale, with 9 if the preset is missing. A preset of 9 at scale
  // 1.5 gives 13.5.
  const float height = (preset ? preset->Height() : 9.0f) * ScaleOf(QuickCanvas());
  // The height is set only when it differs, so repeated calls leave the font as it is.
  if (font.Height() != height) font.SetHeight(height);
  // Bottom right, clear of the caption at the top left.
  TRect text{clip.Left, clip.Bottom - Scaled(18), clip.Right - Scaled(6), clip.Bottom - Scaled(2)};
  Target.DrawTextI(font, u"call " + Utf8ToUtf16(std::to_string(FCall)), text, TextFlags | QTF_Right, 0xFFFFE080,
                   256);
}

void TSceneCard::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // The drag state is updated before the base handler runs, so the raise happens first.
  StartDrag(*this, FDragging, FGrip, Button, X, Y);
  TQuickGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSceneCard::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  Drag(*this, FDragging, FGrip, X, Y);
  TQuickGraphicControl::MouseMove(Shift, X, Y);
}

void TSceneCard::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  // Any left-button release ends the drag, wherever the pointer is.
  if (Button == mbLeft) FDragging = false;
  TQuickGraphicControl::MouseUp(Button, Shift, X, Y);
}

const TClassInfo& TSceneCard::StaticClassInfo() {
  using C = TSceneCard;
  // Built once on the first call. The defaults listed here (Radius 8, Shadow 0, PaintAlpha 256)
  // match the field initialisers. PaintAlpha is read and written through Alpha and SetAlpha.
  static const TClassInfo info(
      "TSceneCard", &TQuickGraphicControl::StaticClassInfo(), CreatorOf<C>(),
      {ValueProperty<std::u16string, C>("Caption", &C::Caption, &C::SetCaption, std::u16string()),
       ValueProperty<int32_t, C>("Radius", &C::Radius, &C::SetRadius, int64_t{8}),
       ValueProperty<int32_t, C>("Shadow", &C::Shadow, &C::SetShadow, int64_t{0}),
       ValueProperty<bool, C>("ClipRects", &C::ClipRects, &C::SetClipRects, false),
       ValueProperty<int32_t, C>("PaintAlpha", &C::Alpha, &C::SetAlpha, int64_t{256})});
  return info;
}

// ---- TSceneCardWindow

TSceneCardWindow::TSceneCardWindow(TComponent* AOwner) : TQuickCustomControl(AOwner) {
  SetParentFont(false);
  QuickFont().SetName("P_SmallBold");
}

void TSceneCardWindow::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  Invalidate();
}

void TSceneCardWindow::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  // Caption bar height: 18 design pixels, or 27 at scale 1.5.
  const int32_t bar = ScaledBy(QuickCanvas(), 18);
  target->FillRect({0, 0, Width(), Height()}, ColorToPixel(Color()), 256);
  // The bar is painted over the body fill, and the frame then goes over both.
  target->FillRect({0, 0, Width(), bar}, ColorToPixel(MixColor(0, Color(), 64)), 256);
  target->FrameRect({0, 0, Width(), Height()}, ColorToPixel(MixColor(0, Color(), 96)), 256,
                    std::max(1, ScaledBy(QuickCanvas(), 1)));
  TRect text{ScaledBy(QuickCanvas(), 6), 0, Width() - ScaledBy(QuickCanvas(), 6), bar};
  target->DrawTextI(QuickFont(), FCaption, text, TextFlags, White, 256);
}

const TClassInfo& TSceneCardWindow::StaticClassInfo() {
  using C = TSceneCardWindow;
  static const TClassInfo info(
      "TSceneCardWindow", &TQuickCustomControl::StaticClassInfo(), CreatorOf<C>(),
      {ValueProperty<std::u16string, C>("Caption", &C::Caption, &C::SetCaption, std::u16string()),
       ValueProperty<int32_t, C>("PaintAlpha", &C::Alpha, &C::SetAlpha, int64_t{256})});
  return info;
}

// ---- TScenePaintedWindow

TScenePaintedWindow::TScenePaintedWindow(TComponent* AOwner) : TCustomControl(AOwner) {}

void TScenePaintedWindow::Paint() {
  // Straight on its own window through the plain canvas: stripes and a frame.
  TCanvas& canvas = *Canvas();
  // Stripe edges come from i*W/14 in integer arithmetic, so neighbouring stripes meet without
  // gaps. With W=100 the first stripe spans 0 to 7 and the last spans 92 to 100.
  constexpr int32_t Stripes = 14;
  for (int32_t i = 0; i < Stripes; ++i) {
    canvas.SetBrushColor(i % 2 ? 0x2E8BE8 : 0x1C3A5A);
    canvas.FillRect({i * Width() / Stripes, 0, (i + 1) * Width() / Stripes, Height()});
  }
  // The frame uses the brush colour set here.
  canvas.SetBrushColor(0xF0F0F0);
  canvas.FrameRect({0, 0, Width(), Height()});
}

const TClassInfo& TScenePaintedWindow::StaticClassInfo() {
  static const TClassInfo info("TScenePaintedWindow", &TCustomControl::StaticClassInfo(),
                               CreatorOf<TScenePaintedWindow>(), {});
  return info;
}

// ---- TSceneLabel

TSceneLabel::TSceneLabel(TComponent* AOwner) : TQuickGraphicControl(AOwner) {
  SetParentFont(false);
  // Transparent, so whatever lies behind the label shows around its text.
  SetTransparent(true);
}

void TSceneLabel::SetCaption(const std::u16string& Value) {
  FCaption = Value;
  Invalidate();
}

void TSceneLabel::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  TRect text{0, 0, Width(), Height()};
  target->DrawTextI(QuickFont(), FCaption, text, TextFlags, 0xFFE6ECF2, 256);
}

const TClassInfo& TSceneLabel::StaticClassInfo() {
  using C = TSceneLabel;
  static const TClassInfo info(
      "TSceneLabel", &TQuickGraphicControl::StaticClassInfo(), CreatorOf<C>(),
      {ValueProperty<std::u16string, C>("Caption", &C::Caption, &C::SetCaption, std::u16string())});
  return info;
}

// ---- TSceneShapes

TSceneShapes::TSceneShapes(TComponent* AOwner) : TQuickGraphicControl(AOwner) { SetTransparent(true); }

void TSceneShapes::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  const TQuickControlCanvasEx* canvas = QuickCanvas();
  // 32-pixel cells placed 42 apart, leaving 10-pixel gaps. The second row starts 42 down.
  const int32_t size = ScaledBy(canvas, 32), step = ScaledBy(canvas, 42), rowTwo = ScaledBy(canvas, 42);
  // Column 0 starts 2 design pixels in, so cell(1,0) at scale 1 is {44, 0, 76, 32}.
  auto cell = [&](int32_t Column, int32_t Top) {
    const int32_t left = ScaledBy(canvas, 2) + Column * step;
    return TRect{left, Top, left + size, Top + size};
  };
  // Rounded rectangles: small and large radius, shaded, framed, two corners only.
  target->FillRoundRect(cell(0, 0), ScaledBy(canvas, 4), 0xFFE8A33C, 256, true, true, true, true);
  target->FillRoundRectV(cell(1, 0), ScaledBy(canvas, 12), 0xFF8FD3FF, 0xFF2F6FB0, 256, true, true, true, true);
  target->FrameRoundRect(cell(2, 0), ScaledBy(canvas, 10), ScaledBy(canvas, 2), 0xFF9BE07A, 256, true, true, true, true);
  target->FillRoundRect(cell(3, 0), ScaledBy(canvas, 14), 0xFFD05A8C, 256, true, false, false, true);
  // Discs: filled, a thick ring, a thin ring and a half-opaque disc; centres on pixel centres.
  const double radius = size / 2.0;
  auto centre = [&](int32_t Column) {
    const TRect box = cell(Column, rowTwo);
    // At scale 1, column 0's box spans 2 to 34 with radius 16, so its centre is at 17.5, 15.5.
    return std::pair<double, double>{box.Left + radius - 0.5, box.Top + radius - 0.5};
  };
  auto [x0, y0] = centre(0);
  target->DrawDisc(x0, y0, 0, radius, 0xFFF2D14B, 1.0);
  auto [x1, y1] = centre(1);
  // An inner radius of 0.55 of the outer one draws a thick ring. The next call keeps only 2 design
  // pixels.
  target->DrawDisc(x1, y1, radius * 0.55, radius, 0xFF5BC8C0, 1.0);
  auto [x2, y2] = centre(2);
  target->DrawDisc(x2, y2, radius - ScaledBy(canvas, 2), radius, 0xFFF0F0F0, 1.0);
  auto [x3, y3] = centre(3);
  // The last argument 0.5 draws this disc at half opacity.
  target->DrawDisc(x3, y3, 0, radius, 0xFFE05A4B, 0.5);
}

const TClassInfo& TSceneShapes::StaticClassInfo() {
  static const TClassInfo info("TSceneShapes", &TQuickGraphicControl::StaticClassInfo(), CreatorOf<TSceneShapes>(),
                               {});
  return info;
}

// ---- TSceneRoot

TSceneRoot::TSceneRoot(TComponent* AOwner) : TQuickCustomControl(AOwner), FTinted(WsCreateRectRgn(0, 0, 0, 0)) {
  // The qcOverlay flag gives the root the odd OverlayPass in which Paint draws outlines and tint
  // over the children.
  SetQuickFlags(QuickFlags() | qcPaintRoot | qcNoFlicker | qcOverlay);
  QuickCanvas()->Metrics = MainMetrics;
}

TSceneRoot::~TSceneRoot() { WsDeleteRgn(FTinted); }

uint32_t TSceneRoot::PaintNumber() { return PaintNumberCounter; }

void TSceneRoot::SetOutlines(bool Value) {
  if (Value == FOutlines) return;
  FOutlines = Value;
  Invalidate();
}

void TSceneRoot::SetFlashing(bool Value) {
  if (Value == FFlashing) return;
  FFlashing = Value;
  // Repaints the area tinted so far so that the old tint is removed, then empties the region. The
  // handle check avoids creating the window only to do this.
  if (HandleAllocated()) WsInvalidateRgn(Handle(), FTinted, false);
  WsSetRectRgn(FTinted, 0, 0, 0, 0);
}

void TSceneRoot::TakeRepaintedRegion() {
  WsHRGN update = WsCreateRectRgn(0, 0, 0, 0);
  // Copies the pending update region before painting validates it.
  WsGetUpdateRgn(Handle(), update);
  // Adds the old tint area to the paint, so the old tint is painted over. FTinted then gets only
  // the new update region.
  WsInvalidateRgn(Handle(), FTinted, false);
  WsCombineRgn(FTinted, update, nullptr, WsRGN_COPY);
  WsDeleteRgn(update);
}

void TSceneRoot::WndProc(TMessage& Message) {
  // Only a plain paint message with both parameters zero is counted and processed here. Others go
  // straight to the base.
  if (Message.Msg == WsWM_PAINT && Message.WParam == 0 && Message.LParam == 0) {
    // The counter is incremented before the base paints, so cards painting during this message see
    // the new number.
    ++PaintNumberCounter;
    // Outlines follow every entry, so any change repaints them all.
    if (FOutlines) WsInvalidateRect(Handle(), nullptr, false);
    if (FFlashing) TakeRepaintedRegion();
  }
  TQuickCustomControl::WndProc(Message);
}

void TSceneRoot::Paint() {
  TDIB* target = QuickCanvas()->Target;
  if (!target) return;
  // The even pass paints the background gradient under the children. The odd, overlay pass draws
  // on top of them.
  if (!(QuickCanvas()->OverlayPass & 1)) {
    target->FillGradientV({0, 0, Width(), Height()}, 0xFF34404F, 0xFF171C24, 256, 0);
    return;
  }
  if (FOutlines) PaintOutlines(*target, *this, {0, 0});
  if (FFlashing) PaintTint(*target);
}

void TSceneRoot::PaintOutlines(TDIB& Target, const TQuickCustomControl& Window, TPoint Offset) {
  const TQuickPaintList* list = Window.QuickCanvas()->PaintList.get();
  if (!list) return;
  const int32_t width = std::max(1, ScaledBy(QuickCanvas(), 1));
  for (int32_t index = 0; index < list->Count(); ++index) {
    const TQuickPaintEntry& entry = list->Entry(index);
    if (entry.Kind & peSelf) continue;  // the owner's own entries cover everything
    TRect bounds = entry.Bounds;
    OffsetRect(bounds, Offset.X, Offset.Y);
    // Windowed entries and windowless entries are framed in different colours, at least one pixel
    // wide.
    Target.FrameRect(bounds, entry.Kind & peWindowed ? 0xFF40E0FF : 0xFFFFD040, 256, width);
    // Recurses into windowed quick children and adds each entry's Offset, so nested bounds land in
    // root coordinates. A child at offset (100,50) with an entry at (10,10) is framed at (110,60).
    if (const auto* window = dynamic_cast<const TQuickCustomControl*>(entry.Control); window && (entry.Kind & peWindowed))
      PaintOutlines(Target, *window, {Offset.X + entry.Offset.X, Offset.Y + entry.Offset.Y});
  }
}

void TSceneRoot::PaintTint(TDIB& Target) {
  // Asks for the rectangle count first, then fills a buffer of that size. An empty region yields
  // no rectangles and no tint.
  std::vector<WsRECT> rects(WsGetRegionRects(FTinted, nullptr, 0));
  WsGetRegionRects(FTinted, rects.data(), static_cast<uint32_t>(rects.size()));
  for (const WsRECT& r : rects) Target.FillRect({r.left, r.top, r.right, r.bottom}, 0xFFFF30C0, 72);
}

bool TSceneRoot::DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) {
  // Only a wheel the base leaves unhandled reaches this lookup.
  if (TQuickCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  WsPOINT point{MousePos.X, MousePos.Y};
  // The wheel position comes in screen coordinates and is mapped to the root's client area.
  WsScreenToClient(Handle(), &point);
  // The topmost translucent card or card window under the pointer: windows lie above cards.
  TControl* hit = nullptr;
  // Walks the child windows from last to first so the topmost visible one under the pointer wins.
  // Windows lie above windowless cards, so they are checked first.
  for (auto window = WinControls().rbegin(); !hit && window != WinControls().rend(); ++window)
    if ((*window)->Visible() && PtInRect((*window)->BoundsRect(), {point.x, point.y})) hit = *window;
  if (!hit) hit = ControlAtPos({point.x, point.y}, false);
  // Only partly translucent controls (alpha 1 to 255) are changed. Otherwise false leaves the
  // wheel unhandled.
  if (!hit || hit->PaintAlpha() >= 256 || hit->PaintAlpha() <= 0) return false;
  // Each notch moves the alpha by 16, clamped to 16 through 240 so the control stays adjustable.
  // For example, 240 plus 16 stays at 240.
  const int32_t alpha = std::clamp(hit->PaintAlpha() + (WheelDelta > 0 ? 16 : -16), 16, 240);
  // A hit of another class keeps its alpha, but the wheel still counts as handled.
  if (auto* card = dynamic_cast<TSceneCard*>(hit)) card->SetAlpha(alpha);
  else if (auto* window = dynamic_cast<TSceneCardWindow*>(hit)) window->SetAlpha(alpha);
  return true;
}

const TClassInfo& TSceneRoot::StaticClassInfo() {
  static const TClassInfo info("TSceneRoot", &TQuickCustomControl::StaticClassInfo(), CreatorOf<TSceneRoot>(), {});
  return info;
}

void RegisterSceneClasses() {
  for (const TClassInfo* info :
       {&TSceneRoot::StaticClassInfo(), &TSceneCard::StaticClassInfo(), &TSceneCardWindow::StaticClassInfo(),
        &TScenePaintedWindow::StaticClassInfo(), &TSceneLabel::StaticClassInfo(), &TSceneShapes::StaticClassInfo()})
    RegisterClass(*info);
}
