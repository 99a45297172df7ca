// The wallpaper panel and the editor panel: tiling, the window border, display metrics, keys to
// the host window and the wheel to the control under the pointer.

#include "framework/WPControl.h"

#include <algorithm>

#include "framework/DeviceContextAdapter.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/Colors.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Application.h"

namespace {

// One band of the tiling: where it lands and which source rows (or columns) it takes.
struct TBand {
  int32_t Dest, Source, Size;
};

// The bands covering Length along one axis: the leading part once (from -Offset), the middle
// (Near .. BitmapSize - Far) repeated, the trailing Far band once at the end.
std::vector<TBand> TileBands(int32_t Length, int32_t BitmapSize, int32_t Near, int32_t Far, int32_t Offset) {
  std::vector<TBand> bands;
  int32_t at = std::min(Length, BitmapSize + Offset) - Far;
  if (at > 0) bands.push_back({0, -Offset, at});
  at = std::max(at, 0);
  const int32_t middle = BitmapSize - Far - Near;
  if (middle > 0)
    while (at < Length - Far) {
      const int32_t size = std::min(Length - Far - at, middle);
      bands.push_back({at, Near, size});
      at += size;
    }
  if (Far > 0) bands.push_back({at, BitmapSize - Far, Far});
  return bands;
}

// The panels that follow the main metrics, in order of adoption.
std::vector<TWPControl*>& ScaledPanels() {
  static std::vector<TWPControl*> panels;
  return panels;
}

}  // namespace

void TileWallpaper(TDIB& Target, const TWallpaperTiling& Tiling, int32_t Width, int32_t Height) {
  const TDIB& bitmap = *Tiling.Bitmap;
  // The margins count as given; BorderValid only records whether they form a proper rectangle.
  const TBorderWidths& border = Tiling.Border;
  const TRect clip = Target.GetClip();
  const auto rows = TileBands(Height, bitmap.Height(), border.Top, border.Bottom, Tiling.SourceOffset.Y);
  const auto columns = TileBands(Width, bitmap.Width(), border.Left, border.Right, Tiling.SourceOffset.X);
  for (const TBand& row : rows) {
    if (row.Dest >= clip.Bottom) break;
    if (row.Dest + row.Size <= clip.Top) continue;
    for (const TBand& column : columns) {
      if (column.Dest >= clip.Right) break;
      if (column.Dest + column.Size <= clip.Left) continue;
      bitmap.CopyTo(Target, column.Dest, row.Dest,
                    {column.Source, row.Source, column.Source + column.Size, row.Source + row.Size});
    }
  }
}

// ---- TWPControl

TWPControl::TWPControl(TComponent* AOwner)
    : TExtraQuickCustomControl(AOwner), FWallPaper(std::make_unique<TDIB>()) {
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  FTiling.Bitmap = FWallPaper.get();
  FTiling.Owner = this;
  SetParentShowHint(false);
  SetShowHint(true);
}

TWPControl::~TWPControl() { std::erase(ScaledPanels(), this); }

void TWPControl::SetWallPaper(const TDIB* Bitmap) {
  if (Bitmap)
    FWallPaper->Assign(Bitmap);
  else
    FWallPaper->SetDimensions(0, 0, 32);
  WallPaperChanged();
}

void TWPControl::WallPaperChanged() { Invalidate(); }

void TWPControl::SetBorder(const TBorderWidths& Value) {
  FTiling.Border = Value;
  FTiling.BorderValid = Value.Left < Value.Right && Value.Top < Value.Bottom;
  Invalidate();
}

void TWPControl::SetWindowBorder(const TBorderWidths& Value) {
  FWindowBorder = Value;
  FTiling.SourceOffset = {-Value.Left, -Value.Top};
  Invalidate();
}

TRect TWPControl::GetClientRect() const {
  const TRect all{0, 0, Width(), Height()};
  if (FWindowBorder == TBorderWidths{}) return TExtraQuickCustomControl::GetClientRect();
  return {all.Left + FWindowBorder.Left, all.Top + FWindowBorder.Top,
          std::max(all.Left + FWindowBorder.Left, all.Right - FWindowBorder.Right),
          std::max(all.Top + FWindowBorder.Top, all.Bottom - FWindowBorder.Bottom)};
}

void TWPControl::Paint() {
  if (OnPaint) {
    OnPaint(this);
    return;
  }
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  const bool tiled = !FWallPaper->GetEmpty();
  if (TDIB* target = canvas.Target) {
    if (tiled)
      TileWallpaper(*target, FTiling, Width(), Height());
    else if (FillAlpha() >= 1)
      target->FillRect(target->GetClip(), ColorToPixel(Color()) | 0xFF000000u, std::min(FillAlpha(), 256));
    return;
  }
  // Drawn into a context only: the colour with the brush, the wallpaper through a surface.
  WsHDC dc = canvas.Handle();
  if (!dc) return;
  WsRECT box{};
  if (WsGetClipBox(dc, &box) == WsRGN_ERROR) return;
  if (!tiled) {
    WsFillRect(dc, &box, ColorToPixel(Color()) | 0xFF000000u);
    return;
  }
  TDIB scratch(box.right - box.left, box.bottom - box.top);
  scratch.MoveOrigin(-box.left, -box.top);
  TileWallpaper(scratch, FTiling, Width(), Height());
  scratch.MoveOrigin(box.left, box.top);
  TWsDeviceContext context(dc);
  scratch.DrawToDC(context, box.left, box.top, scratch.BoundsRect());
}

void TWPControl::PaintNonClient(TDIB& Surface) {
  if (FWindowBorder == TBorderWidths{}) return;
  PaintWallpaperBorder(Surface, FTiling, Color(), Width(), Height(), GetClientRect());
}

void PaintWallpaperBorder(TDIB& Target, const TWallpaperTiling& Tiling, TColor Colour, int32_t Width, int32_t Height,
                          const TRect& Inner) {
  const TRect all{0, 0, Width, Height};
  const TRect savedClip = Target.GetClip();
  const bool tiled = Tiling.Bitmap && !Tiling.Bitmap->GetEmpty();
  // The four bands around the inner area, each clipped on its own.
  const TRect bands[] = {{all.Left, all.Top, all.Right, Inner.Top},
                         {all.Left, Inner.Bottom, all.Right, all.Bottom},
                         {all.Left, Inner.Top, Inner.Left, Inner.Bottom},
                         {Inner.Right, Inner.Top, all.Right, Inner.Bottom}};
  const uint32_t colour = ColorToPixel(Colour) | 0xFF000000u;
  for (const TRect& band : bands) {
    Target.SetClip(savedClip);
    if (band.IsEmpty() || !Target.IntersectClip(band)) continue;
    if (tiled) {
      TWallpaperTiling fromCorner = Tiling;
      fromCorner.SourceOffset = {};
      TileWallpaper(Target, fromCorner, all.Width(), all.Height());
      continue;
    }
    Target.FillRect(all, colour);
    Target.FrameRect(all, 0xFF000000u, 256, 1);
    const TRect bevel{all.Left + 1, all.Top + 1, all.Right - 1, all.Bottom - 1};
    if (bevel.Left < Inner.Left || bevel.Top < Inner.Top || bevel.Right > Inner.Right || bevel.Bottom > Inner.Bottom) {
      const TContrastPair pair = ContrastPair(Colour, 86);
      Target.BevelFrame(bevel, ColorToPixel(pair.Light) | 0xFF000000u, ColorToPixel(pair.Dark) | 0xFF000000u, 256, 1);
    }
  }
  Target.SetClip(savedClip);
}

void TWPControl::ApplyDisplayMetrics() {
  if (!MainMetrics) return;
  // Every quick canvas below refers to the main metrics from now on.
  if (QuickCanvas()->Metrics != MainMetrics) ShareDisplayMetrics(*this, MainMetrics);
  if (FLayoutPPI == 0) {
    FLayoutPPI = 96;
    ScaledPanels().push_back(this);
  }
  if (MainMetrics->PPI == FLayoutPPI) return;
  // Scaled from the density the layout was made for, so that a panel made for the provisional
  // screen ends up exactly as one made for the real screen.
  const int32_t from = FLayoutPPI;
  FLayoutPPI = MainMetrics->PPI;
  TQuickPaintList* list = QuickCanvas()->PaintList.get();
  if (list) ++list->LockCount;
  DisableAlign();
  ChangeScale(FLayoutPPI, from);
  EnableAlign();
  if (list) --list->LockCount;
  InvalidatePaintList(this);
  Invalidate();
}

void RescaleDisplayPanels() {
  // A copy: a panel's rescaling runs control code, which may free panels.
  const std::vector<TWPControl*> panels = ScaledPanels();
  for (TWPControl* panel : panels)
    if (std::find(ScaledPanels().begin(), ScaledPanels().end(), panel) != ScaledPanels().end())
      panel->ApplyDisplayMetrics();
}

void TWPControl::ChangeScale(int32_t M, int32_t D) {
  TExtraQuickCustomControl::ChangeScale(M, D);
  if (M == D) return;
  const auto scale = [&](const TBorderWidths& B) {
    return TBorderWidths{MulDivRound(B.Left, M, D), MulDivRound(B.Top, M, D), MulDivRound(B.Right, M, D),
                         MulDivRound(B.Bottom, M, D)};
  };
  FTiling.Border = scale(FTiling.Border);
  FTiling.SourceOffset = {MulDivRound(FTiling.SourceOffset.X, M, D), MulDivRound(FTiling.SourceOffset.Y, M, D)};
}

void TWPControl::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  const bool moved = ALeft != Left() || ATop != Top();
  if ((FOptions & wpSnapChildren) && (AWidth != Width() || AHeight != Height()))
    SnapChildren({Width() - FWindowBorder.Left - FWindowBorder.Right, Height() - FWindowBorder.Top - FWindowBorder.Bottom},
                 {AWidth - FWindowBorder.Left - FWindowBorder.Right, AHeight - FWindowBorder.Top - FWindowBorder.Bottom});
  TExtraQuickCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (moved) OnMove(this);
}

namespace {

// One axis of a snapping child: Near and Far are its edges, Old and New the panel's client
// length before and after. Answers whether the far edge stays put (the child hangs on the far
// side), which is the edge a later size correction keeps.
bool SnapAxis(int32_t& Near, int32_t& Far, int32_t Old, int32_t New, bool Stretch) {
  if (Near == 0) {
    if (Stretch) Far += New - Old;
    return false;
  }
  if (Far != Old) return false;
  if (Stretch) {
    Far = New;
  } else {
    Near += New - Old;
    Far += New - Old;
  }
  return true;
}

}  // namespace

void TWPControl::SnapChildren(TPoint OldSize, TPoint NewSize) {
  // Held from the first child that asks for it until all have moved.
  WsHWND held = nullptr;
  const std::vector<TWinControl*> children = WinControls();
  for (auto child = children.rbegin(); child != children.rend(); ++child) {
    auto* form = dynamic_cast<TCustomWPForm*>(*child);
    if (!form || !form->ScreenSnap() || form->Align() != alNone || form->Maximized()) continue;
    const TRect& limits = form->MinMax();
    const bool stretchable = (limits.Left != limits.Right || limits.Top != limits.Bottom) && !form->Captionized();
    const TWPControlOptions options = form->Options();
    TRect r{form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()};
    const bool fromLeft = SnapAxis(r.Left, r.Right, OldSize.X, NewSize.X, stretchable && (options & wpSnapHResize));
    const bool fromTop = SnapAxis(r.Top, r.Bottom, OldSize.Y, NewSize.Y, stretchable && (options & wpSnapVResize));
    if (r == TRect{form->Left(), form->Top(), form->Left() + form->Width(), form->Top() + form->Height()}) continue;
    // The size goes onto the child's grid and into its limits, keeping the edge it hangs on.
    const int32_t edge = fromTop ? (fromLeft ? HT_TopLeft : HT_TopRight) : (fromLeft ? HT_BottomLeft : HT_BottomRight);
    if (!held && (options & wpNoFlickerSizing) && HandleAllocated()) {
      held = Handle();
      WsHoldUpdates(held, true);
    }
    form->ApplySizingRules(edge, r);
    form->SetBounds(r.Left, r.Top, r.Width(), r.Height());
  }
  if (held) WsHoldUpdates(held, false);
}

// ---- the wheel

bool IsKeyMessage(uint32_t Msg) {
  return Msg == WsWM_KEYDOWN || Msg == WsWM_KEYUP || Msg == WsWM_SYSKEYDOWN || Msg == WsWM_SYSKEYUP;
}

void FireKeyEvent(void* Sender, const TMessage& Message, const TKeyEvent& Down, const TKeyEvent& Up) {
  uint16_t key = static_cast<uint16_t>(Message.WParam);
  const bool down = Message.Msg == WsWM_KEYDOWN || Message.Msg == WsWM_SYSKEYDOWN;
  (down ? Down : Up)(Sender, key, 0);
}

void TWheelRouter::Take(TWinControl& Window, TMessage& Message, bool OnCapture) {
  if (!Route(Window, Message, OnCapture)) Message.Result = 0;
}

bool TWheelRouter::Route(TWinControl& Window, TMessage& Message, bool OnCapture) {
  if (FBusy) return false;
  Message.Result = 1;
  if (WsGetCapture() && !OnCapture) return true;
  const TPoint screen{WsGET_X_LPARAM(Message.LParam), WsGET_Y_LPARAM(Message.LParam)};
  // By position, not by focus: a windowed control under the pointer, else a windowless one.
  TControl* under = TWinControl::FindControl(WsWindowFromPoint({screen.X, screen.Y}));
  if (auto* windowed = dynamic_cast<TWinControl*>(under))
    if (TControl* child = windowed->ControlAtPos(windowed->ScreenToClient(screen), false)) under = child;
  if (under && under != &Window) {
    FBusy = true;
    WsLRESULT handled = 0;
    CatchAtDispatch([&] { handled = under->Perform(Message.Msg, Message.WParam, Message.LParam); });
    FBusy = false;
    if (handled) return true;
  }
  // Nobody under the pointer took it: the window's own wheel event, never the host's.
  bool ownHandled = false;
  Window.OnMouseWheel(&Window, static_cast<TShiftState>(Message.WParam & 0xFFFF),
                      WsGET_WHEEL_DELTA(Message.WParam), Window.ScreenToClient(screen), ownHandled);
  return true;
}

// ---- TWPControlForm

TWPControlForm::TWPControlForm(TComponent* AOwner) : TWPControl(AOwner) {
  SetQuickFlags(QuickFlags() | qcPaintRoot | qcNoFlicker);
}

void TWPControlForm::ShowInWindow(WsHWND Window) {
  if (Window) {
    SetParent(nullptr);
    SetParentWindow(Window);
    Show();
    Handle();
    return;
  }
  Hide();
  SetParent(nullptr);
  SetParentWindow(nullptr);
}

void TWPControlForm::PlaceInControl(TWinControl* Control) {
  // The window moves along: it never becomes a top-level of its own on the way.
  SetParent(Control);
  SetParentWindow(nullptr);
  if (HandleAllocated() && Control) WsSetParent(Handle(), Control->Handle());
}

void TWPControlForm::WndProc(TMessage& Message) {
  if (IsKeyMessage(Message.Msg)) {
    FireKeyEvent(this, Message, OnKeyDown, OnKeyUp);
    TWPControl::WndProc(Message);
    // Then on to the host window, unchanged, unless the key has no code. Placed in a control of
    // this program the panel has no host window: its form sends it the focus's keys, and
    // sending them back would never end.
    if (Message.WParam != 0 && HandleAllocated() && ParentWindow() && !Parent())
      if (WsHWND host = WsGetParent(Handle())) WsSendMessage(host, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  if (Message.Msg == WsWM_MOUSEWHEEL)
    FWheel.Take(*this, Message, Options() & wpWheelOnCapture);
  else
    TWPControl::WndProc(Message);
}

bool TWPControlForm::MouseWheelHandler(TMessage& Message) {
  return FWheel.Route(*this, Message, Options() & wpWheelOnCapture);
}

const TClassInfo& TWPControlForm::StaticClassInfo() {
  static const TClassInfo info(
      "TWPControlForm", &TWPControl::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TWPControlForm(Owner); }, {});
  return info;
}
