// The paint list: rebuilding it front to back with occlusion, invalidating through it, and
// painting a window's entries back to front, translucent ones through a scratch surface mixed
// back with the surface cross-fade.

#include "framework/QuickPaintList.h"

#include <new>
#include <vector>

#include "framework/DeviceContextAdapter.h"
#include "framework/QuickControls.h"
#include "framework/QuickControls_p.h"
#include "graphics/DIBmp.h"
#include "graphics/Geometry.h"

namespace {

WsRECT ToWs(const TRect& R) { return {R.Left, R.Top, R.Right, R.Bottom}; }

TRect Moved(const TRect& R, int32_t Dx, int32_t Dy) { return {R.Left + Dx, R.Top + Dy, R.Right + Dx, R.Bottom + Dy}; }

TQuickControlCanvasEx* QuickCanvasOf(TControl* Control) {
  if (auto* windowless = dynamic_cast<TQuickGraphicControl*>(Control)) return windowless->QuickCanvas();
  if (TQuickComposer* windowed = AsComposer(Control)) return windowed->QuickCanvas();
  return nullptr;
}

TQuickPaintList& EnsureList(TQuickControlCanvasEx& Canvas) {
  std::unique_ptr<TQuickPaintList>& list = Canvas.PaintList;
  if (!list) list = std::make_unique<TQuickPaintList>();
  return *list;
}

}  // namespace

// What is not yet hidden while a list is built front to back: a region, and the opaque
// rectangles cut from it since it was last brought up to date. The cuts are taken out together
// when an entry meets one of them, or when the region itself is needed, so that controls which do
// not overlap cost no region arithmetic. The cuts of every level share one stack of storage.
class TUncovered {
 public:
  explicit TUncovered(WsHRGN Region) : FRegion(Region), FFrom(Cuts().size()) { Refresh(); }
  ~TUncovered() { Cuts().resize(FFrom); }
  TUncovered(const TUncovered&) = delete;
  TUncovered& operator=(const TUncovered&) = delete;

  // The region with every cut taken out.
  WsHRGN Region() {
    Flush();
    return FRegion;
  }
  // Changes made to Region() from outside.
  void Refresh() {
    WsRECT box{};
    FIsBox = WsGetRgnBox(FRegion, &box) != WsCOMPLEXREGION;
    FBox = {box.left, box.top, box.right, box.bottom};
  }
  void Cut(const TRect& R) { Cuts().push_back(R); }
  // R within what is uncovered: its complexity and box, the region in Out when it is complex.
  int32_t Intersect(const TRect& R, WsHRGN Work, WsHRGN Out, TRect& Box) {
    bool meets = false;
    const std::vector<TRect>& cuts = Cuts();
    for (const TRect* cut = cuts.data() + FFrom; cut != cuts.data() + cuts.size(); ++cut) {
      const bool overlaps = cut->Left < R.Right && R.Left < cut->Right && cut->Top < R.Bottom && R.Top < cut->Bottom;
      if (overlaps && cut->Left <= R.Left && cut->Top <= R.Top && cut->Right >= R.Right && cut->Bottom >= R.Bottom)
        return WsNULLREGION;  // hidden behind one opaque control
      meets = meets || overlaps;
    }
    if (meets) Flush();
    if (FIsBox) return IntersectRect(Box, R, FBox) ? WsSIMPLEREGION : WsNULLREGION;
    const WsRECT rect = ToWs(R);
    if (!WsRectInRegion(FRegion, &rect)) return WsNULLREGION;
    WsSetRectRgn(Work, rect.left, rect.top, rect.right, rect.bottom);
    const int32_t complexity = WsCombineRgn(Out, Work, FRegion, WsRGN_AND);
    WsRECT box{};
    WsGetRgnBox(Out, &box);
    Box = {box.left, box.top, box.right, box.bottom};
    return complexity == WsRGN_ERROR ? WsNULLREGION : complexity;
  }

 private:
  static std::vector<TRect>& Cuts() {
    static std::vector<TRect> cuts;
    return cuts;
  }
  void Flush() {
    if (Cuts().size() == FFrom) return;
    std::vector<WsRECT>& rects = FlushRects();
    rects.clear();
    for (size_t i = FFrom; i < Cuts().size(); ++i) rects.push_back(ToWs(Cuts()[i]));
    WsHRGN cuts = WsCreateRgnFromRects(rects.data(), static_cast<uint32_t>(rects.size()));
    WsCombineRgn(FRegion, FRegion, cuts, WsRGN_DIFF);
    WsDeleteRgn(cuts);
    Cuts().resize(FFrom);
    Refresh();
  }
  static std::vector<WsRECT>& FlushRects() {
    static std::vector<WsRECT> rects;
    return rects;
  }

  WsHRGN FRegion;
  size_t FFrom;
  bool FIsBox = true;
  TRect FBox;
};

namespace {

// A quick window whose parent composes it.
TQuickCustomControl* TakingPart(TWinControl* Child) {
  auto* quick = dynamic_cast<TQuickCustomControl*>(Child);
  return quick && !(quick->QuickCanvas()->Flags & qcPaintRoot) ? quick : nullptr;
}

void ClearHiddenLists(TWinControl& Window) {
  for (TWinControl* child : Window.WinControls())
    if (TQuickCustomControl* quick = TakingPart(child)) {
      TQuickPaintList& list = EnsureList(*quick->QuickCanvas());
      list.ClearEntries();
      list.Valid = 1;
    }
}

void Rebuild(TWinControl& W, TUncovered& Remaining, WsHRGN BaseClip, const TRect& Passed, bool IsRoot) {
  if (W.InState(csDestroying)) return;
  TQuickControlCanvasEx& canvas = *QuickCanvasOf(&W);
  TQuickPaintList& list = EnsureList(canvas);
  list.ClearEntries();
  list.Valid = 1;
  if (!W.Visible()) {
    ClearHiddenLists(W);
    return;
  }
  const uint32_t flags = canvas.Flags;
  if (IsRoot && (flags & qcPaintRoot)) BaseClip = list.BaseClip = W.GetRgn_BaseClip();
  TRect clip;
  IntersectRect(clip, TRect{0, 0, W.Width(), W.Height()}, Passed);
  TRect outside;
  IntersectRect(outside, W.GetRect_Outside(), clip);
  if (flags & qcOverlay) list.AddEntry(Remaining, &W, outside, {}, peSelf | peOverlayPass | peNoOcclusion);

  const auto& windows = W.WinControls();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    TWinControl& child = **it;
    TRect r;
    IntersectRect(r, Moved(child.GetRect_Outside(), child.Left(), child.Top()), clip);
    if (TQuickCustomControl* quick = TakingPart(&child)) {
      if (child.HandleAllocated() && child.Visible())
        list.AddEntry(Remaining, &child, r, {child.Left(), child.Top()}, peWindowed);
      const TRect inChild = Moved(r, -child.Left(), -child.Top());
      if (BaseClip) WsOffsetRgn(BaseClip, -child.Left(), -child.Top());
      if (child.PaintAlpha() < 256) {
        // Nothing inside a translucent child hides what lies behind the child.
        WsHRGN copy = WsCreateRectRgn(0, 0, 0, 0);
        WsCombineRgn(copy, Remaining.Region(), nullptr, WsRGN_COPY);
        WsOffsetRgn(copy, -child.Left(), -child.Top());
        {
          TUncovered remaining(copy);
          Rebuild(*quick, remaining, BaseClip, inChild, false);
        }
        WsDeleteRgn(copy);
      } else {
        WsHRGN region = Remaining.Region();
        WsOffsetRgn(region, -child.Left(), -child.Top());
        {
          TUncovered remaining(region);
          Rebuild(*quick, remaining, BaseClip, inChild, false);
          remaining.Region();
        }
        WsOffsetRgn(region, child.Left(), child.Top());
        Remaining.Refresh();
      }
      if (BaseClip) WsOffsetRgn(BaseClip, child.Left(), child.Top());
    } else if (child.Visible() && BaseClip) {
      // The root never paints over an ordinary child window.
      TRect bounds;
      IntersectRect(bounds, child.BoundsRect(), clip);
      WsHRGN cut = WsCreateRectRgn(bounds.Left, bounds.Top, bounds.Right, bounds.Bottom);
      WsCombineRgn(Remaining.Region(), Remaining.Region(), cut, WsRGN_DIFF);
      Remaining.Refresh();
      WsCombineRgn(BaseClip, BaseClip, cut, WsRGN_DIFF);
      WsDeleteRgn(cut);
    }
  }

  const auto& controls = W.GraphicControls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    TControl& child = **it;
    auto* quick = dynamic_cast<TQuickGraphicControl*>(&child);
    if (!child.Visible() || (quick && (quick->QuickFlags() & qcSkipPaintList))) continue;
    TRect r;
    IntersectRect(r, Moved(child.GetRect_Outside(), child.Left(), child.Top()), clip);
    list.AddEntry(Remaining, &child, r, {child.Left(), child.Top()}, 0);
  }

  if (!(flags & qcSkipPaintList)) list.AddEntry(Remaining, &W, outside, {}, peSelf);

  if (IsRoot && list.BaseClip) {
    // Nothing was cut out: the whole rectangle needs no clip.
    WsHRGN whole = WsCreateRectRgn(Passed.Left, Passed.Top, Passed.Right, Passed.Bottom);
    if (WsEqualRgn(whole, list.BaseClip)) {
      WsDeleteRgn(list.BaseClip);
      list.BaseClip = nullptr;
    }
    WsDeleteRgn(whole);
  }
}

// Paints one entry of a list at full opacity: a windowed child composes its own list into the
// same surface, the overlay pass sets the canvas bit around Paint.
void PaintDirect(TControl& Control, TQuickControlCanvasEx& Canvas, int32_t Kind, WsHDC DC, TDIB& Surface) {
  if (Kind & peWindowed) {
    Control.Perform(WsWM_PAINT, reinterpret_cast<WsWPARAM>(DC), reinterpret_cast<WsLPARAM>(&Surface));
    return;
  }
  Canvas.Target = &Surface;
  if (!(Canvas.Flags & qcNoCanvasHandle)) Canvas.SetHandle(DC);
  if (Kind & peOverlayPass) Canvas.OverlayPass = 1;
  Control.Paint();
  Canvas.OverlayPass = 0;
  Canvas.SetHandle(nullptr);
  Canvas.Target = nullptr;
}

// Full opacity paints directly; 0 paints nothing; between, the control paints into a copy of the
// area, which is mixed back as target + (copy − target) × A / 256.
void PaintEntry(TControl& Control, TQuickControlCanvasEx& Canvas, int32_t Kind, WsHDC DC, TDIB& Surface) {
  const int32_t alpha = Control.PaintAlpha();
  if (alpha > 255 || (Kind & peSelf)) return PaintDirect(Control, Canvas, Kind, DC, Surface);
  if (alpha < 1) return;
  const TRect area = Surface.GetClip();
  TDIB* copy = AcquireScratchFor(area);
  Surface.CopyTo(*copy, area.Left, area.Top, area);
  {
    TSurfaceDC copyDC(*copy);
    PaintDirect(Control, Canvas, Kind, copyDC.Handle(), *copy);
  }
  copy->BlendTo(Surface, area.Left, area.Top, area, -alpha);
  ReleaseScratchSurface(copy);
}

}  // namespace

TQuickPaintList::TQuickPaintList()
    : TBufList(sizeof(TQuickPaintEntry), true),
      PaintClip(WsCreateRectRgn(0, 0, 0, 0)),
      ComposeClip(WsCreateRectRgn(0, 0, 0, 0)),
      EntryBase(WsCreateRectRgn(0, 0, 0, 0)),
      EntryClip(WsCreateRectRgn(0, 0, 0, 0)),
      FWork(WsCreateRectRgn(0, 0, 0, 0)),
      FIntersection(WsCreateRectRgn(0, 0, 0, 0)) {}

TQuickPaintList::~TQuickPaintList() {
  ClearEntries();
  for (WsHRGN region : {PaintClip, ComposeClip, EntryBase, EntryClip, FWork, FIntersection}) WsDeleteRgn(region);
}

WsHDC TQuickPaintList::SurfaceContext(const TDIB& Surface) {
  if (FSurfaceDC && FSurfaceDC->Fits(Surface))
    FSurfaceDC->Reset(Surface);
  else
    FSurfaceDC = std::make_unique<TSurfaceDC>(Surface);
  return FSurfaceDC->Handle();
}

TQuickPaintEntry* TQuickPaintList::Find(const TControl* Control) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Entry(i).Control == Control) return &Entry(i);
  return nullptr;
}

void TQuickPaintList::ClearEntries() {
  for (int32_t i = 0; i < Count(); ++i)
    if (Entry(i).Region) WsDeleteRgn(Entry(i).Region);
  SetCount(0);
  if (BaseClip) WsDeleteRgn(BaseClip);
  BaseClip = nullptr;
}

void TQuickPaintList::AddEntry(TUncovered& Remaining, TControl* Control, const TRect& R, TPoint Offset,
                               int32_t Kind) {
  if (R.IsEmpty()) return;
  TRect bounds;
  const int32_t complexity = Remaining.Intersect(R, FWork, FIntersection, bounds);
  if (complexity == WsNULLREGION) return;
  // One rectangle (R itself included) is all in Bounds; only an entry of many gets a region.
  WsHRGN region = nullptr;
  if (complexity == WsCOMPLEXREGION) {
    region = WsCreateRectRgn(0, 0, 0, 0);
    WsCombineRgn(region, FIntersection, nullptr, WsRGN_COPY);
  }
  new (Add()) TQuickPaintEntry{Control, Offset, bounds, region, Kind};
  if (Kind & (peWindowed | peNoOcclusion)) return;
  TRect opaque;
  if (IntersectRect(opaque, Moved(Control->GetRect_Opacity(), Offset.X, Offset.Y), R)) Remaining.Cut(opaque);
}

TQuickPaintList* RootPaintList(TWinControl* Window) {
  TPoint offset;
  TQuickControlCanvasEx* root = QuickCanvasOf(FindPaintRoot(Window, offset));
  if (!root) return nullptr;
  if (root->Flags & qcPaintRoot) return &EnsureList(*root);
  // A window with no paint root above it is its own root: the list it built to paint buffered.
  return root->PaintList.get();
}

TAligningInRoot::TAligningInRoot(TWinControl& Window) : FWindow(Window), FList(RootPaintList(&Window)) {
  if (FList) ++FList->LockCount;
}

TAligningInRoot::~TAligningInRoot() {
  if (FList) --FList->LockCount;
  InvalidatePaintList(&FWindow);
}

void RebuildPaintList(TWinControl& Root) {
  const TRect outside = Root.GetRect_Outside();
  WsHRGN region = WsCreateRectRgn(outside.Left, outside.Top, outside.Right, outside.Bottom);
  {
    TUncovered remaining(region);
    Rebuild(Root, remaining, nullptr, outside, true);
  }
  WsDeleteRgn(region);
}

bool InvalidateThroughList(TWinControl& Root, TPoint Offset, TWinControl* Window, TControl* Control, const TRect& R) {
  TQuickControlCanvasEx* root = QuickCanvasOf(&Root);
  TQuickControlCanvasEx* window = QuickCanvasOf(Window);
  if (!root || !window || (Root.ControlState() & csPaintCopy)) return false;
  TQuickPaintList* rootList = root->PaintList.get();
  if (!rootList || !window->PaintList || rootList->LockCount > 0) return false;
  if (!rootList->Valid) RebuildPaintList(Root);
  const TQuickPaintEntry* entry = window->PaintList->Find(Control);
  // A control without an entry shows nothing.
  if (!entry) return true;
  TRect area;
  if (!IntersectRect(area, R, entry->Bounds)) return true;
  WsHRGN region = WsCreateRectRgn(area.Left, area.Top, area.Right, area.Bottom);
  if (entry->Region) WsCombineRgn(region, region, entry->Region, WsRGN_AND);
  WsOffsetRgn(region, Offset.X, Offset.Y);
  WsRedrawWindow(Root.Handle(), nullptr, region, WsRDW_INVALIDATE | WsRDW_NOCHILDREN);
  WsDeleteRgn(region);
  return true;
}

void PaintListEntries(TWinControl& Window, WsHDC DC, TDIB& Surface, const TRect& P) {
  TQuickPaintList& list = *QuickCanvasOf(&Window)->PaintList;
  // Clip regions live in device coordinates: entry regions follow the window origin.
  WsPOINT origin{};
  WsGetViewportOrgEx(DC, &origin);
  const bool baseIsBox = WsGetClipRgn(DC, list.EntryBase) == WsSIMPLEREGION;
  WsRECT base{};
  WsGetRgnBox(list.EntryBase, &base);
  for (int32_t i = list.Count() - 1; i >= 0; --i) {
    const TQuickPaintEntry& entry = list.Entry(i);
    if (!RectsIntersect(entry.Bounds, P)) continue;
    TQuickControlCanvasEx* canvas = QuickCanvasOf(entry.Control);
    if (!canvas) continue;
    const TRect bounds = Moved(entry.Bounds, origin.x, origin.y);
    if (!entry.Region) {
      WsIntersectClipRect(DC, entry.Bounds.Left, entry.Bounds.Top, entry.Bounds.Right, entry.Bounds.Bottom);
    } else {
      WsOffsetRgn(entry.Region, origin.x, origin.y);
      if (baseIsBox && base.left <= bounds.Left && base.top <= bounds.Top && base.right >= bounds.Right &&
          base.bottom >= bounds.Bottom) {
        WsSelectClipRgn(DC, entry.Region);
      } else {
        WsCombineRgn(list.EntryClip, list.EntryBase, entry.Region, WsRGN_AND);
        WsSelectClipRgn(DC, list.EntryClip);
      }
      WsOffsetRgn(entry.Region, -origin.x, -origin.y);
    }
    {
      TShiftedOrigin shifted(DC, &Surface, entry.Offset.X, entry.Offset.Y);
      const TRect box = ClipBox(DC);
      if (!box.IsEmpty()) {
        const TRect savedClip = Surface.GetClip();
        Surface.SetClip(box);
        if ((canvas->Flags & qcClipRects) && !(entry.Kind & peWindowed)) {
          // Once per rectangle of the context's clip, each time as a plain entry.
          WsPOINT shiftedOrigin{};
          WsGetViewportOrgEx(DC, &shiftedOrigin);
          WsGetClipRgn(DC, list.EntryClip);
          WsOffsetRgn(list.EntryClip, -shiftedOrigin.x, -shiftedOrigin.y);
          for (const TRect& rect : RegionRects(list.EntryClip, box)) {
            Surface.SetClip(rect);
            if (!Surface.ClipIsEmpty()) PaintEntry(*entry.Control, *canvas, 0, DC, Surface);
          }
        } else if (!Surface.ClipIsEmpty()) {
          PaintEntry(*entry.Control, *canvas, entry.Kind, DC, Surface);
        }
        Surface.SetClip(savedClip);
      }
    }
    WsSelectClipRgn(DC, list.EntryBase);
  }
}
