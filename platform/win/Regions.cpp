// Region handles over pixman regions.
#include <algorithm>

#include "platform/win/Core_p.h"

namespace winsys {
namespace {

// Built on first use and never freed, so no destructor runs for the table at exit.
THandleTable<TRegion, THandleTag::Region>& Regions() {
  static auto* regions = new THandleTable<TRegion, THandleTag::Region>;
  return *regions;
}

// The region is moved into its slot only after Add succeeds; on failure the caller's region is
// left to die and the call answers null.
WsHRGN Make(TRegion&& region) {
  TRegion* slot = nullptr;
  // Add writes the new slot's address into slot and answers the handle's value; 0 means no slot
  // could be had.
  const uint64_t value = Regions().Add(&slot);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "creating a region"), nullptr;
  *slot = std::move(region);
  return reinterpret_cast<WsHRGN>(value);
}

// Orders each pair of corners, so (10, 5, 2, 8) becomes (2, 5, 10, 8) and reversed corners
// describe the same rectangle.
WsRECT Normalized(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return WsRECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Records the caller's name with WsERROR_INVALID_HANDLE; each caller still checks for null and
// answers its own failure value.
TRegion* Need(WsHRGN region, const char* what) {
  TRegion* found = FindRegion(region);
  if (!found) Fail(WsERROR_INVALID_HANDLE, what);
  return found;
}

}  // namespace

TRegion* FindRegion(WsHRGN region) { return Regions().Find(reinterpret_cast<uint64_t>(region)); }

// Copies the region, so the caller keeps its own and the handle's region changes independently.
WsHRGN MakeRegionHandle(const TRegion& region) { return Make(TRegion(region)); }

}  // namespace winsys

using namespace winsys;

extern "C" {

WsHRGN WsCreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return Make(TRegion(Normalized(left, top, right, bottom)));
}

WsHRGN WsCreateRectRgnIndirect(const WsRECT* rect) {
  if (!rect) return Fail(WsERROR_INVALID_PARAMETER, "WsCreateRectRgnIndirect"), nullptr;
  return WsCreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

// A count of 0 with null rects is allowed and makes an empty region.
WsHRGN WsCreateRgnFromRects(const WsRECT* rects, uint32_t count) {
  if (count && !rects) return Fail(WsERROR_INVALID_PARAMETER, "WsCreateRgnFromRects"), nullptr;
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    const WsRECT rect = Normalized(rects[i].left, rects[i].top, rects[i].right, rects[i].bottom);
    // Drops rectangles with no width or height after ordering them: {5, 0, 5, 10} adds nothing.
    if (rect.right > rect.left && rect.bottom > rect.top)
      boxes.push_back(pixman_box32_t{rect.left, rect.top, rect.right, rect.bottom});
  }
  // When no box survives, the default-built region is what gets a handle.
  TRegion region;
  // pixman_region32_init_rects answers false when it cannot allocate.
  if (!boxes.empty() && !pixman_region32_init_rects(region.Raw(), boxes.data(), int(boxes.size())))
    return Fail(WsERROR_NOT_ENOUGH_MEMORY, "WsCreateRgnFromRects"), nullptr;
  return Make(std::move(region));
}

// Remove answers false for a handle not in the table, which is recorded as an invalid handle.
bool WsDeleteRgn(WsHRGN region) {
  if (Regions().Remove(reinterpret_cast<uint64_t>(region))) return true;
  Fail(WsERROR_INVALID_HANDLE, "WsDeleteRgn");
  return false;
}

int32_t WsCombineRgn(WsHRGN destination, WsHRGN a, WsHRGN b, int32_t mode) {
  TRegion* out = Need(destination, "WsCombineRgn");
  TRegion* first = Need(a, "WsCombineRgn");
  // For WsRGN_COPY, b is never looked up, so any value is accepted for it.
  TRegion* second = mode == WsRGN_COPY ? first : Need(b, "WsCombineRgn");
  // Every operand is looked up before this check, so each bad handle records its own error.
  if (!out || !first || !second) return WsRGN_ERROR;
  // pixman's intersection may answer wrongly when the result is also an operand: combine into a
  // scratch region then.
  TRegion scratch;
  // WsCombineRgn(h, h, other, WsRGN_AND) is aliased: the result goes to scratch and is swapped
  // into h afterwards.
  const bool aliased = out == first || out == second;
  pixman_region32_t* result = aliased ? scratch.Raw() : out->Raw();
  switch (mode) {
    case WsRGN_AND: pixman_region32_intersect(result, first->Raw(), second->Raw()); break;
    case WsRGN_OR: pixman_region32_union(result, first->Raw(), second->Raw()); break;
    case WsRGN_DIFF: pixman_region32_subtract(result, first->Raw(), second->Raw()); break;
    case WsRGN_COPY: pixman_region32_copy(result, first->Raw()); break;
    // Built as (a ∪ b) − (a ∩ b): with a = [0,10)×[0,10) and b = [5,15)×[0,10) this leaves [0,5)
    // and [10,15).
    case WsRGN_XOR: {
      TRegion both;
      pixman_region32_intersect(both.Raw(), first->Raw(), second->Raw());
      TRegion either;
      pixman_region32_union(either.Raw(), first->Raw(), second->Raw());
      pixman_region32_subtract(result, either.Raw(), both.Raw());
      break;
    }
    // An unknown mode answers before anything is written to the destination.
    default: return Fail(WsERROR_INVALID_PARAMETER, "WsCombineRgn"), WsRGN_ERROR;
  }
  // The destination takes the result; its old contents go to scratch and are destroyed with it.
  if (aliased) out->Swap(scratch);
  return out->Complexity();
}

bool WsSetRectRgn(WsHRGN region, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  TRegion* found = Need(region, "WsSetRectRgn");
  if (!found) return false;
  *found = TRegion(Normalized(left, top, right, bottom));
  return true;
}

int32_t WsOffsetRgn(WsHRGN region, int32_t dx, int32_t dy) {
  TRegion* found = Need(region, "WsOffsetRgn");
  if (!found) return WsRGN_ERROR;
  found->Offset(dx, dy);
  return found->Complexity();
}

// A null box answers WsRGN_ERROR without recording an error code.
int32_t WsGetRgnBox(WsHRGN region, WsRECT* box) {
  TRegion* found = Need(region, "WsGetRgnBox");
  if (!found || !box) return WsRGN_ERROR;
  *box = found->Box();
  return found->Complexity();
}

bool WsPtInRegion(WsHRGN region, int32_t x, int32_t y) {
  TRegion* found = Need(region, "WsPtInRegion");
  // A bad handle answers false just as a miss does; only the last error tells them apart.
  return found && found->Contains(x, y);
}

bool WsRectInRegion(WsHRGN region, const WsRECT* rect) {
  TRegion* found = Need(region, "WsRectInRegion");
  return found && rect && found->Overlaps(Normalized(rect->left, rect->top, rect->right, rect->bottom));
}

bool WsEqualRgn(WsHRGN a, WsHRGN b) {
  TRegion* first = Need(a, "WsEqualRgn");
  TRegion* second = Need(b, "WsEqualRgn");
  return first && second && first->Equals(*second);
}

// Counts every rectangle even past capacity, so a call with null rects sizes the buffer: 5
// rectangles with capacity 3 copy 3 and answer 5.
uint32_t WsGetRegionRects(WsHRGN region, WsRECT* rects, uint32_t capacity) {
  TRegion* found = Need(region, "WsGetRegionRects");
  if (!found) return 0;
  uint32_t count = 0;
  found->ForEachRect([&](const WsRECT& rect) {
    if (rects && count < capacity) rects[count] = rect;
    ++count;
  });
  return count;
}

}  // extern "C"
