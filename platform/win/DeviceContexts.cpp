// Device contexts: on a window (drawing into its real ancestor's store) or on a caller's
// premultiplied buffer. Clip regions live in device coordinates (the client's, unmoved by the
// viewport origin); rectangles given to drawing calls are logical (moved by it).
#include <algorithm>
#include <cstring>

#include "platform/win/Backend_p.h"
#include "platform/win/Blend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/DeviceContexts_p.h"

namespace winsys {
namespace {

// The state that WsSaveDC pushes and WsRestoreDC brings back: the viewport origin and the user
// clip. Clip is in device coordinates and means nothing while HasClip is false.
struct TSavedState {
  WsPOINT Viewport{0, 0};
  bool HasClip = false;
  TRegion Clip;
};

// Visible is fixed when the context is made and is never widened later. User clips can only narrow
// what it allows. Base maps device coordinates to buffer coordinates, and Saved is the WsSaveDC
// stack with the oldest state first.
struct TDeviceContext {
  WsHWND Window = nullptr;         // nullptr: a buffer context
  WsBUFFER Buffer{};               // buffer contexts only
  WsPOINT Base{0, 0};              // device (0, 0) in the buffer
  TRegion Visible;                 // buffer coordinates; what the context may touch at most
  TSavedState State;
  std::vector<TSavedState> Saved;
};

// The table is allocated once and never deleted, so it stays usable however late a context is
// released.
THandleTable<TDeviceContext, THandleTag::DC>& Contexts() {
  static auto* contexts = new THandleTable<TDeviceContext, THandleTag::DC>;
  return *contexts;
}

// An unknown handle is reported as an invalid handle and yields null. Every public call relies on
// this to fail early.
TDeviceContext* Find(WsHDC hdc, const char* what) {
  TDeviceContext* dc = Contexts().Find(reinterpret_cast<uint64_t>(hdc));
  if (!dc) Fail(WsERROR_INVALID_HANDLE, what);
  return dc;
}

// A zero value from the table means no slot could be made. The context is moved into the slot only
// after a slot exists.
WsHDC Add(TDeviceContext&& context) {
  TDeviceContext* slot = nullptr;
  const uint64_t value = Contexts().Add(&slot);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "creating a device context"), nullptr;
  *slot = std::move(context);
  return reinterpret_cast<WsHDC>(value);
}

// The pixels a context draws into now (a window's store may have been resized meanwhile).
bool Pixels(const TDeviceContext& dc, WsBUFFER& buffer) {
  // A buffer context draws into the caller's bits. A window context looks up its root's store on
  // every call, so a resized store is seen.
  if (!dc.Window) {
    buffer = dc.Buffer;
    return buffer.bits != nullptr;
  }
  TWindow* window = FindWindow(dc.Window);
  TWindow* root = RootOf(window);
  // Without a root or store this returns false. Most callers then succeed while drawing nothing.
  if (!root || root->Store.empty()) return false;
  // The store is tightly packed 32-bit pixels, so the stride is width times 4 bytes.
  buffer = WsBUFFER{root->Store.data(), root->Width(), root->Height(), root->Width() * 4};
  return true;
}

// Everything the context may touch, in buffer coordinates.
TRegion EffectiveClip(const TDeviceContext& dc, const WsBUFFER& buffer) {
  // The result is the visible region cut to the buffer's bounds, then to the user clip moved from
  // device into buffer coordinates by Base. The viewport is not applied here. Example: with Base
  // (10,20), a user clip of (0,0,5,5) becomes (10,20,15,25).
  TRegion clip = dc.Visible;
  clip.Intersect(WsRECT{0, 0, buffer.width, buffer.height});
  if (dc.State.HasClip) {
    TRegion user = dc.State.Clip;
    user.Offset(dc.Base.x, dc.Base.y);
    clip.Intersect(user);
  }
  return clip;
}

// Logical 0,0 in the buffer is Base plus the viewport origin. Base (10,20) with viewport (3,-4)
// gives (13,16).
WsPOINT LogicalOrigin(const TDeviceContext& dc) {
  return WsPOINT{dc.Base.x + dc.State.Viewport.x, dc.Base.y + dc.State.Viewport.y};
}

// The stride is counted in bytes, so the arithmetic is done on a byte pointer. size_t keeps y
// times stride from overflowing int32_t.
uint32_t* Row(const WsBUFFER& buffer, int32_t y) {
  return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(buffer.bits) + size_t(y) * size_t(buffer.stride));
}

// Source pixels for a destination area, copied first so overlapping copies stay right.
struct TSourceBlock {
  std::vector<uint32_t> Pixels;
  WsRECT Area{};  // destination buffer coordinates
};

// Shared by WsBitBlt and WsAlphaBlend. The area is worked out once, and write decides per row
// whether to copy or blend.
bool CopyBlock(WsHDC destination, int32_t x, int32_t y, int32_t width, int32_t height, WsHDC source,
               int32_t sourceX, int32_t sourceY, const char* what,
               void (*write)(uint32_t* to, const uint32_t* from, int32_t count, uint32_t alpha), uint32_t alpha) {
  TDeviceContext* to = Find(destination, what);
  TDeviceContext* from = Find(source, what);
  if (!to || !from) return false;
  // Negative sizes fail. A zero size leaves an empty area and succeeds.
  if (width < 0 || height < 0) return Fail(WsERROR_INVALID_PARAMETER, what), false;
  WsBUFFER toPixels{}, fromPixels{};
  // If either side has no pixels, the call succeeds with nothing drawn.
  if (!Pixels(*to, toPixels) || !Pixels(*from, fromPixels)) return true;
  const WsPOINT toOrigin = LogicalOrigin(*to), fromOrigin = LogicalOrigin(*from);
  // This is the destination rectangle's top-left in the destination buffer. Example: x 3 with
  // logical origin (10,0) gives left 13. A source x of 5 at origin 0 then makes shiftX 5-13 = -8,
  // so destination pixel 13 reads source pixel 5.
  const int32_t left = x + toOrigin.x, top = y + toOrigin.y;
  // Source in buffer coordinates; a destination pixel p takes the source pixel p + shift.
  const int32_t shiftX = sourceX + fromOrigin.x - left, shiftY = sourceY + fromOrigin.y - top;
  TRegion area = EffectiveClip(*to, toPixels);
  area.Intersect(WsRECT{left, top, left + width, top + height});
  // Source pixels 0 to width-1 map to destination pixels -shiftX to width-shiftX-1. This cut keeps
  // every read inside the source buffer.
  area.Intersect(WsRECT{-shiftX, -shiftY, fromPixels.width - shiftX, fromPixels.height - shiftY});
  if (area.Empty()) return true;
  // The buffers are compared by their bits pointer. Distinct bits are written straight from the
  // source.
  if (toPixels.bits != fromPixels.bits) {
    // Different pixels cannot overlap: no copy of the source is needed.
    area.ForEachRect([&](const WsRECT& rect) {
      for (int32_t row = rect.top; row < rect.bottom; ++row)
        write(Row(toPixels, row) + rect.left, Row(fromPixels, row + shiftY) + rect.left + shiftX,
              rect.right - rect.left, alpha);
    });
    return true;
  }
  // When source and destination share pixels, the source box is copied out first. Writes then
  // never read a pixel that an earlier row already overwrote.
  const WsRECT box = area.Box();
  const int32_t boxWidth = box.right - box.left;
  // block holds the box's source pixels row by row, boxWidth to a row. It is indexed by
  // destination position relative to the box.
  std::vector<uint32_t> block(size_t(boxWidth) * size_t(box.bottom - box.top));
  for (int32_t row = box.top; row < box.bottom; ++row)
    std::memcpy(&block[size_t(row - box.top) * boxWidth], Row(fromPixels, row + shiftY) + box.left + shiftX,
                sizeof(uint32_t) * size_t(boxWidth));
  area.ForEachRect([&](const WsRECT& rect) {
    for (int32_t row = rect.top; row < rect.bottom; ++row)
      write(Row(toPixels, row) + rect.left, &block[size_t(row - box.top) * boxWidth + (rect.left - box.left)],
            rect.right - rect.left, alpha);
  });
  return true;
}

// A plain copy; the alpha argument is ignored.
void WriteCopy(uint32_t* to, const uint32_t* from, int32_t count, uint32_t) {
  std::memcpy(to, from, sizeof(uint32_t) * size_t(count));
}

// Each source pixel's own alpha is combined with the constant alpha by Over.
void WriteBlendPerPixel(uint32_t* to, const uint32_t* from, int32_t count, uint32_t alpha) {
  for (int32_t i = 0; i < count; ++i) to[i] = Over(from[i], to[i], alpha);
}

// The source alpha is forced to 255, so only the constant alpha weighs.
void WriteBlendOpaque(uint32_t* to, const uint32_t* from, int32_t count, uint32_t alpha) {
  for (int32_t i = 0; i < count; ++i) to[i] = Over(from[i] | 0xFF000000u, to[i], alpha);
}

// The box (buffer coordinates) and complexity of the effective clip. Clip boxes are asked for
// on every paint: when the visible region is one rectangle they are found without building the
// region.
int32_t ClipExtent(const TDeviceContext& dc, const WsBUFFER& buffer, WsRECT& box) {
  // Only a complex visible region needs the full region built. Otherwise the box is worked out
  // from rectangles.
  if (dc.Visible.Complexity() == WsCOMPLEXREGION) {
    const TRegion clip = EffectiveClip(dc, buffer);
    box = clip.Box();
    return clip.Complexity();
  }
  // The visible region here is one rectangle or empty. Its box is cut to the buffer.
  const WsRECT visible = dc.Visible.Box();
  const WsRECT limit{std::max(visible.left, 0), std::max(visible.top, 0), std::min(visible.right, buffer.width),
                     std::min(visible.bottom, buffer.height)};
  box = WsRECT{0, 0, 0, 0};
  // An empty limit gives a null region and a zero box.
  if (limit.right <= limit.left || limit.bottom <= limit.top) return WsNULLREGION;
  if (!dc.State.HasClip) {
    box = limit;
    return WsSIMPLEREGION;
  }
  // The clip's rectangles are disjoint: they fill their box exactly when their areas add up to it.
  int64_t area = 0;
  bool any = false;
  // Each user clip rectangle is moved into buffer coordinates and cut to the limit. The kept
  // pieces add to the area and grow the bounding box.
  dc.State.Clip.ForEachRect([&](const WsRECT& rect) {
    const WsRECT cut{std::max(rect.left + dc.Base.x, limit.left), std::max(rect.top + dc.Base.y, limit.top),
                     std::min(rect.right + dc.Base.x, limit.right), std::min(rect.bottom + dc.Base.y, limit.bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top) return;
    area += int64_t(cut.right - cut.left) * (cut.bottom - cut.top);
    box = any ? WsRECT{std::min(box.left, cut.left), std::min(box.top, cut.top), std::max(box.right, cut.right),
                       std::max(box.bottom, cut.bottom)}
              : cut;
    any = true;
  });
  if (!any) return WsNULLREGION;
  // Example: pieces (0,0,10,5) and (0,5,10,10) cover 100 pixels, and their box is 10 by 10 = 100,
  // so the result is simple. Pieces (0,0,10,5) and (20,0,30,5) also cover 100, but their box is 30
  // by 5 = 150, so the result is complex.
  return area == int64_t(box.right - box.left) * (box.bottom - box.top) ? WsSIMPLEREGION : WsCOMPLEXREGION;
}

// This is the complexity returned after a clip change. A context without pixels reports a null
// region.
int32_t ClipResult(TDeviceContext& dc) {
  WsBUFFER pixels{};
  WsRECT box{};
  return Pixels(dc, pixels) ? ClipExtent(dc, pixels, box) : WsNULLREGION;
}

// A clip change in device coordinates: starts from the current clip, or from everything.
TRegion& UserClip(TDeviceContext& dc) {
  // The first change starts from a ±2^28 square that stands for "no clip", so both intersecting
  // and subtracting have a region to work on.
  if (!dc.State.HasClip) {
    dc.State.HasClip = true;
    dc.State.Clip = TRegion(WsRECT{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28});
  }
  return dc.State.Clip;
}

// Intersects the clip with a logical rectangle, or cuts the rectangle out of it.
int32_t ClipToRect(WsHDC hdc, const WsRECT& rect, bool intersect, const char* what) {
  TDeviceContext* dc = Find(hdc, what);
  if (!dc) return WsRGN_ERROR;
  const WsPOINT v = dc->State.Viewport;
  // Only the viewport is added, not Base, because the clip lives in device coordinates. With
  // viewport (5,5), the logical rectangle (0,0,10,10) becomes (5,5,15,15).
  const WsRECT device{rect.left + v.x, rect.top + v.y, rect.right + v.x, rect.bottom + v.y};
  if (intersect)
    UserClip(*dc).Intersect(device);
  else
    UserClip(*dc).Subtract(device);
  return ClipResult(*dc);
}

}  // namespace

// The visible region is read under the books lock. The paint clip is in client coordinates, so it
// is intersected before both are moved into the root's buffer by Base.
WsHDC MakeWindowDC(TWindow& window, const TRegion* paintClip) {
  TDeviceContext dc;
  dc.Window = window.Handle;
  {
    std::lock_guard lock(Books().Lock);
    dc.Visible = VisibleRegion(window);
  }
  if (paintClip) dc.Visible.Intersect(*paintClip);
  dc.Base = OffsetInRoot(window);
  dc.Visible.Offset(dc.Base.x, dc.Base.y);
  return Add(std::move(dc));
}

bool ScrollPixels(WsHDC hdc, int32_t dx, int32_t dy, const WsRECT& scroll, const WsRECT& clip, TRegion& uncovered) {
  TDeviceContext* dc = Find(hdc, "scrolling");
  if (!dc) return false;
  uncovered.Clear();
  WsBUFFER pixels{};
  if (!Pixels(*dc, pixels)) return true;
  // The scroll and clip rectangles are logical and are moved into the buffer by the logical
  // origin. allowed is the effective clip further cut by the clip rectangle.
  const WsPOINT origin = LogicalOrigin(*dc);
  TRegion allowed = EffectiveClip(*dc, pixels);
  TRegion clipArea(clip);
  clipArea.Offset(origin.x, origin.y);
  allowed.Intersect(clipArea);
  TRegion source(scroll);
  source.Offset(origin.x, origin.y);
  source.Intersect(allowed);
  // moved is the source shifted by dx, dy and kept only where allowed. Those pixels are
  // overwritten; the rest of the source is left as it was.
  TRegion moved = source;
  moved.Offset(dx, dy);
  moved.Intersect(allowed);
  // Copy row blocks of the moved area from where they came, via a copy of the source box.
  if (!moved.Empty()) {
    // The source box, not the moved area, is copied out, so overlapping moves read the original
    // pixels.
    const WsRECT box = source.Box();
    const int32_t boxWidth = box.right - box.left;
    std::vector<uint32_t> block(size_t(boxWidth) * size_t(box.bottom - box.top));
    for (int32_t row = box.top; row < box.bottom; ++row)
      std::memcpy(&block[size_t(row - box.top) * boxWidth], Row(pixels, row) + box.left,
                  sizeof(uint32_t) * size_t(boxWidth));
    moved.ForEachRect([&](const WsRECT& rect) {
      // A moved pixel at row r reads the source at row r-dy. moved minus the shift lies inside the
      // source, so every read stays inside the block. Example: with dy 3, destination row 10 reads
      // block row 7-box.top.
      for (int32_t row = rect.top; row < rect.bottom; ++row)
        std::memcpy(Row(pixels, row) + rect.left,
                    &block[size_t(row - dy - box.top) * boxWidth + (rect.left - dx - box.left)],
                    sizeof(uint32_t) * size_t(rect.right - rect.left));
    });
  }
  // uncovered is the source minus what was moved into, returned in logical coordinates.
  uncovered = source;
  uncovered.Subtract(moved);
  uncovered.Offset(-origin.x, -origin.y);
  return true;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

WsHDC WsGetDC(WsHWND hwnd) {
  TWindow* window = FindOwnWindow(hwnd, "WsGetDC");
  // Only a window FindOwnWindow accepts gets a context; others give null.
  return window ? MakeWindowDC(*window, nullptr) : nullptr;
}

bool WsReleaseDC(WsHWND hwnd, WsHDC hdc) {
  TDeviceContext* dc = Find(hdc, "WsReleaseDC");
  // Only a window context can be released, and only through its own window. Buffer contexts go
  // through WsDeleteDC.
  if (!dc || !dc->Window || dc->Window != hwnd) return Fail(WsERROR_INVALID_PARAMETER, "WsReleaseDC"), false;
  // What the context could touch is presented once.
  if (TWindow* root = RootOf(FindWindow(hwnd)); root && !dc->Visible.Empty() && ShownWithAncestors(*root))
    Backend().Present(*root, dc->Visible.Box());
  // The box of what the context could touch is presented first, when the root is shown. The handle
  // is removed after that.
  Contexts().Remove(reinterpret_cast<uint64_t>(hdc));
  return true;
}

WsHDC WsCreateBufferDC(const WsBUFFER* buffer) {
  // The stride must hold at least width times 4 bytes per row.
  if (!buffer || !buffer->bits || buffer->width <= 0 || buffer->height <= 0 || buffer->stride < buffer->width * 4)
    return Fail(WsERROR_INVALID_PARAMETER, "WsCreateBufferDC"), nullptr;
  TDeviceContext dc;
  dc.Buffer = *buffer;
  // A buffer context may touch the whole buffer. Its Base stays 0,0, so device and buffer
  // coordinates match.
  dc.Visible = TRegion(WsRECT{0, 0, buffer->width, buffer->height});
  return Add(std::move(dc));
}

bool WsDeleteDC(WsHDC hdc) {
  TDeviceContext* dc = Find(hdc, "WsDeleteDC");
  // Window contexts are refused here; they are released through WsReleaseDC.
  if (!dc || dc->Window) return Fail(WsERROR_INVALID_PARAMETER, "WsDeleteDC"), false;
  Contexts().Remove(reinterpret_cast<uint64_t>(hdc));
  return true;
}

WsHWND WsWindowFromDC(WsHDC hdc) {
  TDeviceContext* dc = Find(hdc, "WsWindowFromDC");
  return dc ? dc->Window : nullptr;
}

bool WsGetDCBuffer(WsHDC hdc, WsBUFFER* buffer, WsPOINT* origin) {
  TDeviceContext* dc = Find(hdc, "WsGetDCBuffer");
  if (!dc || !buffer) return false;
  // A context without pixels still succeeds, with a zeroed buffer. origin is the logical origin in
  // buffer coordinates.
  if (!Pixels(*dc, *buffer)) *buffer = WsBUFFER{};
  if (origin) *origin = LogicalOrigin(*dc);
  return true;
}

bool WsSetViewportOrgEx(WsHDC hdc, int32_t x, int32_t y, WsPOINT* previous) {
  TDeviceContext* dc = Find(hdc, "WsSetViewportOrgEx");
  if (!dc) return false;
  if (previous) *previous = dc->State.Viewport;
  // Only logical coordinates move. The stored clip is in device coordinates and stays where it is.
  dc->State.Viewport = WsPOINT{x, y};
  return true;
}

bool WsOffsetViewportOrgEx(WsHDC hdc, int32_t dx, int32_t dy, WsPOINT* previous) {
  TDeviceContext* dc = Find(hdc, "WsOffsetViewportOrgEx");
  if (!dc) return false;
  if (previous) *previous = dc->State.Viewport;
  dc->State.Viewport.x += dx;
  dc->State.Viewport.y += dy;
  return true;
}

bool WsGetViewportOrgEx(WsHDC hdc, WsPOINT* origin) {
  TDeviceContext* dc = Find(hdc, "WsGetViewportOrgEx");
  if (!dc || !origin) return false;
  *origin = dc->State.Viewport;
  return true;
}

int32_t WsSelectClipRgn(WsHDC hdc, WsHRGN region) {
  TDeviceContext* dc = Find(hdc, "WsSelectClipRgn");
  if (!dc) return WsRGN_ERROR;
  // A null region removes the user clip, so only the visible region limits drawing.
  if (!region) {
    dc->State.HasClip = false;
    dc->State.Clip.Clear();
    return ClipResult(*dc);
  }
  TRegion* found = FindRegion(region);
  // An unknown region fails and leaves the context's clip unchanged.
  if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsSelectClipRgn"), WsRGN_ERROR;
  dc->State.HasClip = true;
  dc->State.Clip = *found;
  return ClipResult(*dc);
}

int32_t WsIntersectClipRect(WsHDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return ClipToRect(hdc, WsRECT{left, top, right, bottom}, true, "WsIntersectClipRect");
}

int32_t WsExcludeClipRect(WsHDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return ClipToRect(hdc, WsRECT{left, top, right, bottom}, false, "WsExcludeClipRect");
}

int32_t WsGetClipBox(WsHDC hdc, WsRECT* box) {
  TDeviceContext* dc = Find(hdc, "WsGetClipBox");
  if (!dc || !box) return WsRGN_ERROR;
  WsBUFFER pixels{};
  WsRECT extent{};
  // Without pixels the clip counts as null.
  const int32_t complexity = Pixels(*dc, pixels) ? ClipExtent(*dc, pixels, extent) : WsNULLREGION;
  const WsPOINT origin = LogicalOrigin(*dc);
  *box = complexity == WsNULLREGION ? WsRECT{0, 0, 0, 0}
                                    : WsRECT{extent.left - origin.x, extent.top - origin.y, extent.right - origin.x,
                                             extent.bottom - origin.y};
  return complexity;
}

int32_t WsGetClipRgn(WsHDC hdc, WsHRGN region) {
  TDeviceContext* dc = Find(hdc, "WsGetClipRgn");
  // The region is looked up before the context is checked, so an invalid context fails first.
  TRegion* out = FindRegion(region);
  if (!dc) return WsRGN_ERROR;
  if (!out) return Fail(WsERROR_INVALID_HANDLE, "WsGetClipRgn"), WsRGN_ERROR;
  WsBUFFER pixels{};
  if (!Pixels(*dc, pixels)) {
    out->Clear();
    return WsNULLREGION;
  }
  WsRECT box{};
  const int32_t complexity = ClipExtent(*dc, pixels, box);
  if (dc->Visible.Complexity() != WsCOMPLEXREGION) {
    // Without a window's visible region to cut it, the clip is the user's clip or one rectangle:
    // copied into the caller's region, which keeps its storage.
    if (complexity != WsCOMPLEXREGION) {
      *out = TRegion(box);
    } else {
      *out = dc->State.Clip;
      // The user clip is moved into buffer coordinates. It is intersected with the box only when
      // it reaches outside it.
      out->Offset(dc->Base.x, dc->Base.y);
      const WsRECT own = out->Box();
      if (own.left < box.left || own.top < box.top || own.right > box.right || own.bottom > box.bottom)
        out->Intersect(box);
    }
  } else {
    *out = EffectiveClip(*dc, pixels);
  }
  // The region goes back by Base alone, so it comes out in device coordinates. WsGetClipBox, by
  // contrast, answers in logical ones.
  out->Offset(-dc->Base.x, -dc->Base.y);
  return out->Complexity();
}

int32_t WsSaveDC(WsHDC hdc) {
  TDeviceContext* dc = Find(hdc, "WsSaveDC");
  if (!dc) return 0;
  dc->Saved.push_back(dc->State);
  // The result is the new depth, starting at 1. WsRestoreDC takes it back.
  return int32_t(dc->Saved.size());
}

bool WsRestoreDC(WsHDC hdc, int32_t saved) {
  TDeviceContext* dc = Find(hdc, "WsRestoreDC");
  if (!dc) return false;
  const int32_t depth = int32_t(dc->Saved.size());
  // A negative value counts down from the top. With depth 3, -1 means level 3 and -2 means level
  // 2.
  const int32_t level = saved < 0 ? depth + saved + 1 : saved;
  // Zero and levels outside 1 to depth fail and leave the stack as it was.
  if (saved == 0 || level < 1 || level > depth) return Fail(WsERROR_INVALID_PARAMETER, "WsRestoreDC"), false;
  dc->State = dc->Saved[size_t(level - 1)];
  // The restored level and every level above it are dropped. Restoring level 2 of 3 leaves only
  // the first saved state.
  dc->Saved.resize(size_t(level - 1));
  return true;
}

bool WsFillRgn(WsHDC hdc, WsHRGN region, uint32_t color) {
  TDeviceContext* dc = Find(hdc, "WsFillRgn");
  TRegion* found = FindRegion(region);
  if (!dc) return false;
  if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsFillRgn"), false;
  WsBUFFER pixels{};
  if (!Pixels(*dc, pixels)) return true;
  TRegion area = *found;
  const WsPOINT origin = LogicalOrigin(*dc);
  // The region is logical and is moved into the buffer by the logical origin. The colour is then
  // written as it stands, with no blending.
  area.Offset(origin.x, origin.y);
  area.Intersect(EffectiveClip(*dc, pixels));
  area.ForEachRect([&](const WsRECT& rect) {
    for (int32_t row = rect.top; row < rect.bottom; ++row)
      std::fill_n(Row(pixels, row) + rect.left, rect.right - rect.left, color);
  });
  return true;
}

bool WsFillRect(WsHDC hdc, const WsRECT* rect, uint32_t color) {
  if (!rect) return Fail(WsERROR_INVALID_PARAMETER, "WsFillRect"), false;
  // A temporary region is used so that WsFillRgn applies its clip and origin rules. It is deleted
  // whatever the fill returns.
  const WsHRGN region = WsCreateRectRgnIndirect(rect);
  const bool filled = WsFillRgn(hdc, region, color);
  WsDeleteRgn(region);
  return filled;
}

bool WsBitBlt(WsHDC destination, int32_t x, int32_t y, int32_t width, int32_t height, WsHDC source,
              int32_t sourceX, int32_t sourceY) {
  // WriteCopy ignores the 255 alpha.
  return CopyBlock(destination, x, y, width, height, source, sourceX, sourceY, "WsBitBlt", WriteCopy, 255);
}

bool WsAlphaBlend(WsHDC destination, int32_t x, int32_t y, int32_t width, int32_t height, WsHDC source,
                  int32_t sourceX, int32_t sourceY, uint8_t constantAlpha, bool perPixelAlpha) {
  return CopyBlock(destination, x, y, width, height, source, sourceX, sourceY, "WsAlphaBlend",
                   perPixelAlpha ? WriteBlendPerPixel : WriteBlendOpaque, constantAlpha);
}

bool WsScrollDC(WsHDC hdc, int32_t dx, int32_t dy, const WsRECT* scroll, const WsRECT* clip,
                WsHRGN updateRegion, WsRECT* updateRect) {
  TRegion* out = updateRegion ? FindRegion(updateRegion) : nullptr;
  // A bad update-region handle fails before any pixel moves.
  if (updateRegion && !out) return Fail(WsERROR_INVALID_HANDLE, "WsScrollDC"), false;
  // A missing scroll or clip rectangle stands for everything, as the same ±2^28 square.
  const WsRECT everything{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
  TRegion uncovered;
  if (!ScrollPixels(hdc, dx, dy, scroll ? *scroll : everything, clip ? *clip : everything, uncovered))
    return false;
  if (out) *out = uncovered;
  // updateRect gets the box of the uncovered area, in logical coordinates.
  if (updateRect) *updateRect = uncovered.Box();
  return true;
}

}  // extern "C"
