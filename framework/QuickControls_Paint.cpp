// Painting and invalidation of quick controls: paint roots, invalidation in the root (through
// the paint list when it can be used), a windowless control painting itself (on the context or
// through a surface), a window painting its background and windowless children, and painting
// into a given surface.

#include <vector>

#include "framework/DeviceContextAdapter.h"
#include "framework/QuickControls.h"
#include "framework/QuickControls_p.h"
#include "framework/QuickPaintList.h"
#include "graphics/DIBmp.h"

namespace {

TRect FromWs(const WsRECT& R) { return {R.left, R.top, R.right, R.bottom}; }

TRect Offset(TRect R, int32_t Dx, int32_t Dy) {
  OffsetRect(R, Dx, Dy);
  return R;
}

void InvalidatePlainInRoot(TWinControl* Window, const TRect& R) {
  TPoint offset;
  TWinControl* root = FindPaintRoot(Window, offset);
  if (!root->HandleAllocated() || !WsIsWindowVisible(root->Handle())) return;
  const WsRECT rect{R.Left + offset.X, R.Top + offset.Y, R.Right + offset.X, R.Bottom + offset.Y};
  // The root draws its quick child windows itself: they need no update region of their own.
  WsRedrawWindow(root->Handle(), &rect, nullptr, WsRDW_INVALIDATE | WsRDW_NOCHILDREN);
}

// A quick child window is drawn by its root when there is one above it.
bool ComposedByRoot(TQuickWinControl& Window) {
  if (!Window.Parent() || (Window.QuickFlags() & qcPaintRoot)) return false;
  auto* custom = dynamic_cast<TQuickCustomControl*>(&Window);
  if (!custom) return false;
  TPoint offset;
  return FindPaintRoot(&Window, offset) != &Window;
}

// Copies P of the scratch surface to DC at P's top-left and gives it back.
void PresentScratch(TDIB* Scratch, WsHDC DC, const TRect& P) {
  TWsDeviceContext device(DC);
  Scratch->DrawToDC(device, P.Left, P.Top, P);
  ReleaseScratchSurface(Scratch);
}

// Plain rectangles: a paint list may be out of date while bounds and visibility change.
void InvalidateOldAndNew(TControl& Control, const TRect& OldBounds, bool WasVisible) {
  InvalidatePaintList(Control.Parent());
  const TRect outside = Control.GetRect_Outside();
  if (WasVisible) InvalidatePlainInRoot(Control.Parent(), Offset(outside, OldBounds.Left, OldBounds.Top));
  if (Control.Visible()) InvalidatePlainInRoot(Control.Parent(), Offset(outside, Control.Left(), Control.Top()));
}

}  // namespace

// The rectangles of Region within Bounds.
std::vector<TRect> RegionRects(WsHRGN Region, const TRect& Bounds) {
  WsHRGN bounds = WsCreateRectRgn(Bounds.Left, Bounds.Top, Bounds.Right, Bounds.Bottom);
  WsCombineRgn(Region, Region, bounds, WsRGN_AND);
  WsDeleteRgn(bounds);
  std::vector<WsRECT> rects(WsGetRegionRects(Region, nullptr, 0));
  WsGetRegionRects(Region, rects.data(), static_cast<uint32_t>(rects.size()));
  std::vector<TRect> result;
  for (const WsRECT& rect : rects) result.push_back(FromWs(rect));
  return result;
}

TRect ClipBox(WsHDC DC) {
  WsRECT box{};
  WsGetClipBox(DC, &box);
  return FromWs(box);
}

// A pooled section of P's size whose origin maps P's coordinates onto it.
TDIB* AcquireScratchFor(const TRect& P) {
  TDIB* scratch = AcquireScratchSurface(P.Width(), P.Height(), false);
  scratch->MoveOrigin(-P.Left, -P.Top);
  scratch->SetClip(P);
  return scratch;
}

TQuickComposer* AsComposer(TControl* Control) {
  // The quick custom controls first: that down-cast is much cheaper than the cross-cast to the
  // mixed-in base, and it answers for nearly every window a paint walks through.
  if (auto* quick = dynamic_cast<TQuickCustomControl*>(Control)) return quick;
  return dynamic_cast<TQuickComposer*>(Control);
}

TWinControl* FindPaintRoot(TWinControl* Window, TPoint& Offset) {
  TPoint passed;
  for (TWinControl* window = Window; window; window = window->Parent()) {
    TQuickComposer* quick = AsComposer(window);
    if (quick && (quick->QuickCanvas()->Flags & qcPaintRoot)) {
      Offset.X += passed.X;
      Offset.Y += passed.Y;
      return window;
    }
    passed.X += window->Left();
    passed.Y += window->Top();
  }
  return Window;
}

void InvalidateInRoot(TWinControl* Window, TControl* Control, const TRect& R) {
  TPoint offset;
  TWinControl* root = FindPaintRoot(Window, offset);
  if (!root->HandleAllocated() || !WsIsWindowVisible(root->Handle())) return;
  // Without a usable list there is no entry to narrow R to: the whole rectangle goes.
  if (!InvalidateThroughList(*root, offset, Window, Control, R)) InvalidatePlainInRoot(Window, R);
}

void InvalidatePaintList(TWinControl* Window) {
  if (TQuickPaintList* list = RootPaintList(Window)) list->Valid = 0;
}

bool ChangesWhoHidesWhat(uint32_t Msg) {
  return Msg == CM_BOUNDSCHANGED || Msg == CM_VISIBLECHANGED || Msg == CM_CONTROLCHANGE;
}

void ChildRestackedInRoot(TWinControl& Window, TControl& Child) {
  // Who hides whom has changed: all of the child may show, or uncover what now lies in front.
  InvalidatePaintList(&Window);
  if (Child.Visible()) InvalidatePlainInRoot(&Window, Offset(Child.GetRect_Outside(), Child.Left(), Child.Top()));
}

void TQuickWinControl::ChildRestacked(TControl* Child) { ChildRestackedInRoot(*this, *Child); }

void TQuickWinControl::ChildBoundsOrVisibilityChanged(TControl*) { InvalidatePaintList(this); }

// ---- Windowless

void TQuickGraphicControl::InvalidateRect(const TRect& R) {
  if (!Parent() || !Visible()) return;
  TRect area;
  if (!IntersectRect(area, R, GetRect_Outside())) return;
  InvalidateInRoot(Parent(), this, Offset(area, Left(), Top()));
}

void TQuickGraphicControl::InvalidateChange(const TRect& OldBounds, bool WasVisible) {
  if (Parent()) InvalidateOldAndNew(*this, OldBounds, WasVisible);
}

void TQuickGraphicControl::PaintMessage(WsHDC DC, TDIB* Surface) {
  if (!DC) return;
  TQuickControlCanvasEx& canvas = *QuickCanvas();
  if (!(FQuickFlags & qcNoFlicker)) {
    canvas.SetHandle(DC);
    Paint();
    canvas.SetHandle(nullptr);
    return;
  }
  TRect P = GetRect_Outside();
  TDIB* scratch = nullptr;
  if (!Surface) {
    if (!IntersectRect(P, ClipBox(DC), P)) return;
    scratch = AcquireScratchFor(P);
  }
  TDIB& target = Surface ? *Surface : *scratch;
  {
    // The context the canvas draws on: the given one, or one on the scratch surface.
    std::unique_ptr<TSurfaceDC> scratchDC = scratch ? std::make_unique<TSurfaceDC>(*scratch) : nullptr;
    WsHDC drawDC = scratch ? scratchDC->Handle() : DC;
    if (scratch && (FQuickFlags & qcTransparent) && Parent()) {
      // The parent's background first, so this control draws over it.
      TShiftedOrigin parentOrigin(drawDC, scratch, -Left(), -Top());
      if (AsComposer(Parent()))
        PaintQuickBackground(*Parent(), drawDC, scratch);
      else
        scratch->FillRect(scratch->GetClip(), ColorToPixel(Parent()->Color()));
    }
    const TRect savedClip = target.GetClip();
    target.IntersectClip(P);
    if (!target.ClipIsEmpty()) {
      canvas.Target = &target;
      if (!(FQuickFlags & qcNoCanvasHandle)) canvas.SetHandle(drawDC);
      if (FQuickFlags & qcClipRects) {
        // Once per rectangle: of the context's clip into a given surface, of what the system
        // shows of the parent window on the screen.
        WsHRGN region = WsCreateRectRgn(0, 0, 0, 0);
        const TRect clip = target.GetClip();
        if (Surface) {
          // The context keeps its clip in device coordinates; without one the surface's clip counts.
          WsPOINT origin{};
          if (WsGetClipRgn(DC, region) != WsRGN_ERROR && WsGetViewportOrgEx(DC, &origin))
            WsOffsetRgn(region, -origin.x, -origin.y);
          else
            WsSetRectRgn(region, clip.Left, clip.Top, clip.Right, clip.Bottom);
        } else if (Parent()->HandleAllocated() && WsGetSystemVisibleRgn(Parent()->Handle(), region) != WsRGN_ERROR)
          WsOffsetRgn(region, -Left(), -Top());
        for (const TRect& rect : RegionRects(region, clip)) {
          target.SetClip(rect);
          Paint();
        }
        target.SetClip(clip);
        WsDeleteRgn(region);
      } else {
        Paint();
      }
      canvas.SetHandle(nullptr);
      canvas.Target = nullptr;
    }
    target.SetClip(savedClip);
  }
  if (scratch) PresentScratch(scratch, DC, P);
}

// ---- Windowed

void TQuickWinControl::InvalidateRect(const TRect& R) {
  TRect area;
  if (!IntersectRect(area, R, GetRect_Outside())) return;
  if (ComposedByRoot(*this))
    InvalidateInRoot(Parent(), this, Offset(area, Left(), Top()));
  else
    TWinControl::InvalidateRect(area);
}

void TQuickWinControl::InvalidateChange(const TRect& OldBounds, bool WasVisible) {
  TWinControl::InvalidateChange(OldBounds, WasVisible);
  // The window system moves no pixels of a window the root draws: the root repaints both places.
  if (ComposedByRoot(*this)) InvalidateOldAndNew(*this, OldBounds, WasVisible);
}

namespace {

TQuickControlCanvasEx& CanvasOf(TWinControl& Window) { return *AsComposer(&Window)->QuickCanvas(); }

// Own background, then the windowless children meeting P, on DC and into Surface.
void PaintContents(TWinControl& Window, WsHDC DC, TDIB* Surface, const TRect& P) {
  if (Surface && CanvasOf(Window).PaintList && !(Window.ControlState() & csPaintCopy)) {
    PaintListEntries(Window, DC, *Surface, P);
    return;
  }
  // A child paints its outside rectangle, which may reach beyond its bounds (a knob's pause dots).
  auto outside = [](const TControl& Child) { return Offset(Child.GetRect_Outside(), Child.Left(), Child.Top()); };
  std::vector<TControl*> children;
  for (TControl* child : Window.GraphicControls())
    if (child->Visible() && RectsIntersect(outside(*child), P)) children.push_back(child);
  // Opaque children cover their part of the background; straight on the screen, transparent
  // quick children draw the background under them themselves.
  const int32_t saved = WsSaveDC(DC);
  for (TControl* child : children) {
    const bool excluded =
        (child->ControlStyle() & csOpaque) || (!Surface && (child->ControlStyle() & csQuickTransparent));
    if (excluded) {
      const TRect bounds = child->BoundsRect();
      WsExcludeClipRect(DC, bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
    }
  }
  WsRECT box{};
  if (WsGetClipBox(DC, &box) != WsNULLREGION) PaintQuickBackground(Window, DC, Surface);
  WsRestoreDC(DC, saved);
  const TControlState copying = Window.ControlState() & csPaintCopy;
  for (TControl* child : children) {
    const int32_t before = WsSaveDC(DC);
    {
      TShiftedOrigin origin(DC, Surface, child->Left(), child->Top());
      const TRect area = child->GetRect_Outside();
      if (WsIntersectClipRect(DC, area.Left, area.Top, area.Right, area.Bottom) != WsNULLREGION) {
        child->SetControlState(child->ControlState() | copying);
        child->Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(DC), reinterpret_cast<WsLPARAM>(Surface));
        child->SetControlState(child->ControlState() & ~copying);
      }
    }
    WsRestoreDC(DC, before);
  }
}

}  // namespace

void PaintQuickBackground(TWinControl& Window, WsHDC DC, TDIB* Surface) {
  TQuickControlCanvasEx& canvas = CanvasOf(Window);
  if (canvas.Flags & qcSkipPaintList) return;
  canvas.SetHandle(DC);
  canvas.Target = Surface;
  Window.Paint();
  canvas.Target = nullptr;
  canvas.SetHandle(nullptr);
}

void PaintQuickWindow(TWinControl& Window, WsHDC DC, TDIB* Surface) {
  if (!DC && !Surface) {
    if (!Window.HandleAllocated()) return;
    TPoint offset;
    if (FindPaintRoot(&Window, offset) != &Window) {
      // The root draws this window.
      WsValidateRect(Window.Handle(), nullptr);
      return;
    }
    WsPAINTSTRUCT paint{};
    WsHDC dc = WsBeginPaint(Window.Handle(), &paint);
    if (dc) PaintQuickWindow(Window, dc, nullptr);
    WsEndPaint(Window.Handle(), &paint);
    return;
  }
  if (Window.InState(csDestroying)) return;
  if (Surface) {
    std::unique_ptr<TSurfaceDC> surfaceDC = DC ? nullptr : std::make_unique<TSurfaceDC>(*Surface);
    PaintContents(Window, DC ? DC : surfaceDC->Handle(), Surface, Surface->GetClip());
    return;
  }
  TRect P = ClipBox(DC);
  if (P.IsEmpty()) return;
  TQuickControlCanvasEx& canvas = CanvasOf(Window);
  TQuickPaintList* list = canvas.PaintList.get();
  if (!(canvas.Flags & qcNoFlicker) && !list) {
    PaintContents(Window, DC, nullptr, P);
    return;
  }
  if (!list || !list->Valid) RebuildPaintList(Window);
  list = canvas.PaintList.get();
  // The list's own regions and context are reused from paint to paint.
  const bool clipped = WsGetClipRgn(DC, list->PaintClip) != WsRGN_ERROR;
  WsHRGN compose = list->PaintClip;
  if (clipped && list->BaseClip) {
    // Ordinary child windows are cut out: the root never paints over them.
    compose = list->ComposeClip;
    WsCombineRgn(compose, list->PaintClip, list->BaseClip, WsRGN_AND);
    WsSelectClipRgn(DC, compose);
    P = ClipBox(DC);
  }
  if (!P.IsEmpty()) {
    TDIB* scratch = AcquireScratchFor(P);
    WsHDC scratchDC = list->SurfaceContext(*scratch);
    // Only what the update region asks for is drawn; the scratch surface starts at P.
    if (clipped) {
      WsOffsetRgn(compose, -P.Left, -P.Top);
      WsSelectClipRgn(scratchDC, compose);
      WsOffsetRgn(compose, P.Left, P.Top);
    }
    PaintContents(Window, scratchDC, scratch, P);
    PresentScratch(scratch, DC, P);
  }
  if (compose != list->PaintClip) WsSelectClipRgn(DC, list->PaintClip);
}

// ---- Into a given surface

void PaintControlTo(TControl& Control, TDIB& Surface, int32_t X, int32_t Y) {
  Surface.MoveOrigin(X, Y);
  const TRect savedClip = Surface.GetClip();
  Control.SetControlState(Control.ControlState() | csPaintCopy);
  if (AsComposer(&Control)) {
    Surface.IntersectClip(Control.GetRect_Outside());
    TSurfaceDC dc(Surface);
    Control.Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(dc.Handle()), reinterpret_cast<WsLPARAM>(&Surface));
  } else if (auto* windowless = dynamic_cast<TQuickGraphicControl*>(&Control)) {
    Surface.SetClip(windowless->GetRect_Outside());
    TSurfaceDC dc(Surface);
    TQuickControlCanvasEx& canvas = *windowless->QuickCanvas();
    canvas.Target = &Surface;
    if (!(windowless->QuickFlags() & qcNoCanvasHandle)) canvas.SetHandle(dc.Handle());
    windowless->Paint();
    canvas.SetHandle(nullptr);
    canvas.Target = nullptr;
  }
  Control.SetControlState(Control.ControlState() & ~csPaintCopy);
  Surface.SetClip(savedClip);
  Surface.MoveOrigin(-X, -Y);
}

// ---- Scrolling an area

namespace {

// Window's client rectangle cut by every window up to its paint root, in Window's coordinates.
TRect ShownInRoot(TWinControl& Window) {
  TRect shown{0, 0, Window.Width(), Window.Height()};
  TPoint offset;
  TWinControl* root = FindPaintRoot(&Window, offset);
  int32_t dx = 0, dy = 0;
  for (TWinControl* window = &Window; window != root && window->Parent(); window = window->Parent()) {
    dx += window->Left();
    dy += window->Top();
    const TWinControl& parent = *window->Parent();
    IntersectRect(shown, shown, TRect{-dx, -dy, parent.Width() - dx, parent.Height() - dy});
  }
  return shown;
}

}  // namespace

void ScrollWindowArea(TWinControl& Window, int32_t Dx, int32_t Dy, const TRect& Area, uint32_t Options) {
  if (!Window.HandleAllocated() || !WsIsWindowVisible(Window.Handle()) || (Dx == 0 && Dy == 0)) return;
  if (Options & saInvalidate) {
    // Through the quick invalidation when the window is a quick one.
    Window.InvalidateRect(Area);
    return;
  }
  TRect clip = Area;
  if (!(Options & saUnclipped) && !IntersectRect(clip, Area, ShownInRoot(Window))) return;
  const WsRECT scroll{Area.Left, Area.Top, Area.Right, Area.Bottom};
  const WsRECT within{clip.Left, clip.Top, clip.Right, clip.Bottom};
  WsHRGN uncovered = WsCreateRectRgn(0, 0, 0, 0);
  if (Options & saKeepUpdate) {
    WsScrollWindowEx(Window.Handle(), Dx, Dy, &scroll, &within, uncovered, nullptr, 0);
  } else {
    WsHDC dc = WsGetDC(Window.Handle());
    WsScrollDC(dc, Dx, Dy, &scroll, &within, uncovered, nullptr);
    WsReleaseDC(Window.Handle(), dc);
  }
  std::vector<WsRECT> rects(WsGetRegionRects(uncovered, nullptr, 0));
  WsGetRegionRects(uncovered, rects.data(), static_cast<uint32_t>(rects.size()));
  WsDeleteRgn(uncovered);
  for (const WsRECT& rect : rects) Window.InvalidateRect(FromWs(rect));
}
