// Update regions, the visible region, begin/end paint and window scrolling.
#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/DeviceContexts_p.h"
#include "platform/win/WinSysNonClient.h"

namespace winsys {
namespace {

// A held window waits uncounted, so that the queue has no paint to hand out and does not wake.
void CountPaint(TWindow& window) {
  // PaintCounted records whether this window adds to its queue's PaintCount, keeping the count
  // equal to the windows that need paint and are not held; the queue is woken only on a gain.
  const bool counted = window.NeedsPaint && !UpdatesHeld(window);
  if (window.PaintCounted == counted) return;
  window.PaintCounted = counted;
  if (counted) {
    ++window.Queue->PaintCount;
    window.Queue->Signal();
  } else {
    --window.Queue->PaintCount;
  }
}

void SetNeedsPaint(TWindow& window, bool needs) {
  window.NeedsPaint = needs;
  CountPaint(window);
}

// A shown child's area in its parent's client, less what lies outside its shape.
TRegion AreaInParent(const TWindow& child) {
  // Rect is in the parent's client coordinates, while Shape is in the child's, so the shape is
  // shifted by the rect's origin before intersecting.
  TRegion area(child.Rect);
  if (child.HasShape) {
    TRegion shape = child.Shape;
    shape.Offset(child.Rect.left, child.Rect.top);
    area.Intersect(shape);
  }
  return area;
}

TRegion ClientArea(const TWindow& window) {
  // Shape and ClientRect are intersected directly, as both are in client coordinates.
  TRegion area(window.ClientRect());
  if (window.HasShape) area.Intersect(window.Shape);
  return area;
}

TRegion RegionOrClient(TWindow& window, const WsRECT* rect) {
  return rect ? TRegion(*rect) : TRegion(window.ClientRect());
}

bool ChildrenIncluded(const TWindow& window, uint32_t flags) {
  // ALLCHILDREN beats NOCHILDREN; with neither, children are included unless the window clips
  // them.
  if (flags & WsRDW_ALLCHILDREN) return true;
  if (flags & WsRDW_NOCHILDREN) return false;
  return !(window.Style & WsWS_CLIPCHILDREN);
}

void PaintNow(TWindow& window) {
  const WsHWND hwnd = window.Handle;
  // A held window is skipped together with its subtree. The window is looked up again after
  // WM_PAINT, since its procedure may destroy it, and each child is checked again before it is
  // painted.
  if (UpdatesHeld(window)) return;
  if (window.NeedsPaint) SendPaint(hwnd);
  TWindow* self = FindWindow(hwnd);
  if (!self) return;
  // Lower children first, so the upper ones paint over them.
  const std::vector<TWindow*> children(self->Children.rbegin(), self->Children.rend());
  for (TWindow* child : children) {
    const WsHWND childHandle = child->Handle;
    if (TWindow* live = FindWindow(childHandle)) PaintNow(*live);
  }
}

}  // namespace

WsLRESULT SendPaint(WsHWND hwnd) {
  TWindow* window = FindWindow(hwnd);
  if (!window) return 0;
  // The update region is copied before WM_PAINT, because BeginPaint clears it; WM_NCPAINT later
  // gets this pre-paint copy, and the handle is deleted after it. A null handle means no
  // WM_NCPAINT.
  const WsHRGN painted = MakeRegionHandle(window->Update);
  const WsLRESULT result = CallProcedure(hwnd, WsWM_PAINT, 0, 0);
  // A procedure that leaves its update region in place is validated anyway, so it is not handed
  // the same paint again and again.
  if (TWindow* after = FindWindow(hwnd); after && after->NeedsPaint) RemoveUpdate(*after, nullptr);
  if (painted) {
    if (FindWindow(hwnd)) CallProcedure(hwnd, WsWM_NCPAINT, reinterpret_cast<WsWPARAM>(painted), 0);
    WsDeleteRgn(painted);
  }
  return result;
}

// Used when a hold changes, since a hold on a window also decides whether each of its children is
// counted.
void CountPaintWithChildren(TWindow& window) {
  CountPaint(window);
  for (TWindow* child : window.Children) CountPaintWithChildren(*child);
}

bool UpdatesHeld(const TWindow& window) {
  // The climb goes through child windows only and stops at the first window that is not a child,
  // so a hold on that window still applies, but nothing above it does.
  for (const TWindow* step = &window; step; step = step->Kind == WsKindChild ? step->Parent : nullptr)
    if (step->UpdateHolds > 0) return true;
  return false;
}

void AddUpdate(TWindow& window, const TRegion& region, bool erase, bool withChildren) {
  // Hidden or foreign windows gain no update. The erase flag is sticky until the region empties.
  if (!ShownWithAncestors(window) || window.Kind == WsKindForeign) return;
  TRegion area = region;
  area.Intersect(window.ClientRect());
  if (area.Empty()) return;
  window.Update.Unite(area);
  window.UpdateErase = window.UpdateErase || erase;
  SetNeedsPaint(window, true);
  if (!withChildren) return;
  for (TWindow* child : window.Children) {
    TRegion childArea = area;
    childArea.Intersect(child->Rect);
    // The area is mapped to each child's client coordinates: with the area (0,0)-(50,50) and a
    // child at (40,40)-(100,100), the child gets (0,0)-(10,10).
    childArea.Offset(-child->Rect.left, -child->Rect.top);
    if (!childArea.Empty()) AddUpdate(*child, childArea, erase, true);
  }
}

void RemoveUpdate(TWindow& window, const TRegion* region) {
  // A null region clears everything. Otherwise NeedsPaint and the erase flag drop only once the
  // subtraction leaves the region empty.
  if (region)
    window.Update.Subtract(*region);
  else
    window.Update.Clear();
  if (window.Update.Empty()) {
    window.UpdateErase = false;
    SetNeedsPaint(window, false);
  }
}

void ResetPaintState(TWindow& window) {
  RemoveUpdate(window, nullptr);
  for (TWindow* child : window.Children) ResetPaintState(*child);
}

TRegion VisibleRegion(const TWindow& window) {
  // The result is in the window's client coordinates. With CLIPCHILDREN, the window's visible
  // children are cut out first.
  if (!ShownWithAncestors(window) || window.Kind == WsKindForeign) return TRegion();
  TRegion visible = ClientArea(window);
  if (window.Style & WsWS_CLIPCHILDREN)
    for (const TWindow* child : window.Children)
      if (child->Style & WsWS_VISIBLE) visible.Subtract(AreaInParent(*child));
  // dx, dy: the window's client origin in the client of the ancestor at hand.
  int32_t dx = 0, dy = 0;
  // The climb stops at the first window that is not a child, or at a foreign parent. dx and dy
  // accumulate origins: with a child at (10,5), its parent's client area is moved by (-10,-5).
  for (const TWindow* step = &window; step->Kind == WsKindChild && step->Parent->Kind != WsKindForeign;
       step = step->Parent) {
    dx += step->Rect.left;
    dy += step->Rect.top;
    const TWindow& parent = *step->Parent;
    TRegion parentArea = ClientArea(parent);
    parentArea.Offset(-dx, -dy);
    visible.Intersect(parentArea);
    if (!(step->Style & WsWS_CLIPSIBLINGS)) continue;
    for (const TWindow* sibling : parent.Children) {
      // Siblings ahead of step in Children order lie above it, topmost first, so only those are
      // cut out.
      if (sibling == step) break;
      if (!(sibling->Style & WsWS_VISIBLE)) continue;
      TRegion above = AreaInParent(*sibling);
      above.Offset(-dx, -dy);
      visible.Subtract(above);
    }
  }
  return visible;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

bool WsInvalidateRect(WsHWND hwnd, const WsRECT* rect, bool erase) {
  return WsRedrawWindow(hwnd, rect, nullptr, WsRDW_INVALIDATE | (erase ? WsRDW_ERASE : 0));
}

bool WsInvalidateRgn(WsHWND hwnd, WsHRGN region, bool erase) {
  if (!region) return Fail(WsERROR_INVALID_HANDLE, "WsInvalidateRgn"), false;
  return WsRedrawWindow(hwnd, nullptr, region, WsRDW_INVALIDATE | (erase ? WsRDW_ERASE : 0));
}

bool WsValidateRect(WsHWND hwnd, const WsRECT* rect) {
  return WsRedrawWindow(hwnd, rect, nullptr, WsRDW_VALIDATE | WsRDW_NOCHILDREN);
}

bool WsValidateRgn(WsHWND hwnd, WsHRGN region) {
  if (!region) return Fail(WsERROR_INVALID_HANDLE, "WsValidateRgn"), false;
  return WsRedrawWindow(hwnd, nullptr, region, WsRDW_VALIDATE | WsRDW_NOCHILDREN);
}

// A region handle takes precedence over the rect. Erase needs ERASE without NOERASE.
bool WsRedrawWindow(WsHWND hwnd, const WsRECT* rect, WsHRGN region, uint32_t flags) {
  TWindow* window = FindOwnWindow(hwnd, "WsRedrawWindow");
  if (!window) return false;
  TRegion area;
  if (region) {
    TRegion* found = FindRegion(region);
    if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsRedrawWindow"), false;
    area = *found;
  } else {
    area = RegionOrClient(*window, rect);
  }
  const bool children = ChildrenIncluded(*window, flags);
  if (flags & WsRDW_INVALIDATE)
    AddUpdate(*window, area, (flags & WsRDW_ERASE) && !(flags & WsRDW_NOERASE), children);
  if (flags & WsRDW_VALIDATE) {
    RemoveUpdate(*window, &area);
    // Validation reaches only direct children, each given the area in its own coordinates.
    if (children)
      for (TWindow* child : window->Children) {
        TRegion childArea = area;
        childArea.Offset(-child->Rect.left, -child->Rect.top);
        RemoveUpdate(*child, &childArea);
      }
  }
  if (flags & WsRDW_UPDATENOW) PaintNow(*window);
  return true;
}

bool WsGetUpdateRect(WsHWND hwnd, WsRECT* rect) {
  TWindow* window = FindOwnWindow(hwnd, "WsGetUpdateRect");
  if (!window) return false;
  // The box is written even when the region is empty; the result tells whether anything is
  // pending.
  if (rect) *rect = window->Update.Box();
  return !window->Update.Empty();
}

int32_t WsGetUpdateRgn(WsHWND hwnd, WsHRGN region) {
  TWindow* window = FindOwnWindow(hwnd, "WsGetUpdateRgn");
  TRegion* out = FindRegion(region);
  // The window is checked before the region, so a bad window is reported by FindOwnWindow.
  if (!window) return WsRGN_ERROR;
  if (!out) return Fail(WsERROR_INVALID_HANDLE, "WsGetUpdateRgn"), WsRGN_ERROR;
  *out = window->Update;
  return out->Complexity();
}

bool WsUpdateWindow(WsHWND hwnd) {
  TWindow* window = FindOwnWindow(hwnd, "WsUpdateWindow");
  if (!window) return false;
  PaintNow(*window);
  return true;
}

// Answers the new hold count, or -1 for a bad window; a release with no hold stays at 0. Holding
// twice gives 2, and one release gives 1 with no recount.
int32_t WsHoldUpdates(WsHWND hwnd, bool hold) {
  TWindow* window = FindOwnWindow(hwnd, "WsHoldUpdates");
  if (!window) return -1;
  if (!hold && window->UpdateHolds == 0) return 0;
  window->UpdateHolds += hold ? 1 : -1;
  // Only the first hold and the last release change what the queue may hand out.
  if (window->UpdateHolds == (hold ? 1 : 0)) CountPaintWithChildren(*window);
  return window->UpdateHolds;
}

int32_t WsGetSystemVisibleRgn(WsHWND hwnd, WsHRGN region) {
  TRegion* out = FindRegion(region);
  if (!out) return Fail(WsERROR_INVALID_HANDLE, "WsGetSystemVisibleRgn"), WsRGN_ERROR;
  // Any thread's window is accepted here, looked up with FindWindow under the books' lock.
  std::lock_guard lock(Books().Lock);
  TWindow* window = FindWindow(hwnd);
  if (!window) return Fail(WsERROR_INVALID_WINDOW_HANDLE, "WsGetSystemVisibleRgn"), WsRGN_ERROR;
  *out = VisibleRegion(*window);
  return out->Complexity();
}

WsHDC WsBeginPaint(WsHWND hwnd, WsPAINTSTRUCT* paint) {
  TWindow* window = FindOwnWindow(hwnd, "WsBeginPaint");
  if (!window || !paint) return Fail(WsERROR_INVALID_PARAMETER, "WsBeginPaint"), nullptr;
  // The update is copied into the clip and cleared before the DC is made, so the window is
  // validated even if MakeWindowDC fails.
  TRegion clip = window->Update;
  const bool erase = window->UpdateErase;
  RemoveUpdate(*window, nullptr);
  const WsHDC hdc = MakeWindowDC(*window, &clip);
  if (!hdc) return nullptr;
  paint->hdc = hdc;
  // WM_ERASEBKGND is sent only when an erase is pending; paint->erase ends up true when the
  // procedure answered 0, meaning it left the background unerased.
  paint->erase = erase && CallProcedure(hwnd, WsWM_ERASEBKGND, WsWPARAM(hdc), 0) == 0;
  WsGetClipBox(hdc, &paint->paint);
  return hdc;
}

bool WsEndPaint(WsHWND hwnd, const WsPAINTSTRUCT* paint) {
  if (!paint || !FindOwnWindow(hwnd, "WsEndPaint")) return false;
  return WsReleaseDC(hwnd, paint->hdc);
}

// ScrollPixels fills uncovered with the area the move leaves behind. Missing scroll and clip rects
// default to the client rect.
int32_t WsScrollWindowEx(WsHWND hwnd, int32_t dx, int32_t dy, const WsRECT* scroll, const WsRECT* clip,
                         WsHRGN updateRegion, WsRECT* updateRect, uint32_t flags) {
  TWindow* window = FindOwnWindow(hwnd, "WsScrollWindowEx");
  if (!window) return WsRGN_ERROR;
  TRegion* outRegion = updateRegion ? FindRegion(updateRegion) : nullptr;
  if (updateRegion && !outRegion) return Fail(WsERROR_INVALID_HANDLE, "WsScrollWindowEx"), WsRGN_ERROR;
  const WsRECT scrollRect = scroll ? *scroll : window->ClientRect();
  const WsRECT clipRect = clip ? *clip : window->ClientRect();
  TRegion uncovered;
  const WsHDC hdc = MakeWindowDC(*window, nullptr);
  if (!hdc) return WsRGN_ERROR;
  ScrollPixels(hdc, dx, dy, scrollRect, clipRect, uncovered);
  WsReleaseDC(hwnd, hdc);
  // The pending update region travels with the pixels.
  TRegion moving = window->Update;
  moving.Intersect(scrollRect);
  moving.Intersect(clipRect);
  if (!moving.Empty()) {
    RemoveUpdate(*window, &moving);
    moving.Offset(dx, dy);
    moving.Intersect(clipRect);
    AddUpdate(*window, moving, window->UpdateErase, false);
  }
  if (flags & WsSW_SCROLLCHILDREN) {
    // The children are copied, because WsSetWindowPos may change the list. With a scroll rect,
    // only the children that overlap it move.
    const std::vector<TWindow*> children = window->Children;
    for (TWindow* child : children) {
      if (scroll && !TRegion(*scroll).Overlaps(child->Rect)) continue;
      WsSetWindowPos(child->Handle, nullptr, child->Rect.left + dx, child->Rect.top + dy, 0, 0,
                     WsSWP_NOSIZE | WsSWP_NOZORDER | WsSWP_NOACTIVATE);
    }
  }
  // The uncovered area is invalidated for the window and its children only with SW_INVALIDATE, yet
  // it is always returned through the optional outputs.
  if (flags & WsSW_INVALIDATE) AddUpdate(*window, uncovered, flags & WsSW_ERASE, true);
  if (outRegion) *outRegion = uncovered;
  if (updateRect) *updateRect = uncovered.Box();
  return uncovered.Complexity();
}

}  // extern "C"
