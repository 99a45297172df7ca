#pragma once
// The one place pixman regions are owned: a value type that frees what it holds. An empty
// region allocates nothing (pixman shares one empty data block).

#include <pixman.h>

#include "platform/win/WinSys.h"

namespace winsys {

class TRegion {
 public:
  TRegion() { pixman_region32_init(&Region); }
  explicit TRegion(const WsRECT& rect) {
    if (rect.right > rect.left && rect.bottom > rect.top)
      pixman_region32_init_rect(&Region, rect.left, rect.top, uint32_t(rect.right - rect.left),
                                uint32_t(rect.bottom - rect.top));
    else
      pixman_region32_init(&Region);
  }
  TRegion(const TRegion& other) {
    pixman_region32_init(&Region);
    pixman_region32_copy(&Region, &other.Region);
  }
  TRegion& operator=(const TRegion& other) {
    if (this != &other) pixman_region32_copy(&Region, &other.Region);
    return *this;
  }
  TRegion(TRegion&& other) noexcept {
    pixman_region32_init(&Region);
    Swap(other);
  }
  TRegion& operator=(TRegion&& other) noexcept {
    Swap(other);
    return *this;
  }
  ~TRegion() { pixman_region32_fini(&Region); }

  void Swap(TRegion& other) noexcept {
    pixman_region32_t held = Region;
    Region = other.Region;
    other.Region = held;
  }
  void Clear() { pixman_region32_clear(&Region); }
  bool Empty() const { return !pixman_region32_not_empty(&Region); }
  WsRECT Box() const {
    const pixman_box32_t* box = pixman_region32_extents(&Region);
    if (Empty()) return WsRECT{0, 0, 0, 0};
    return WsRECT{box->x1, box->y1, box->x2, box->y2};
  }
  // WsNULLREGION, WsSIMPLEREGION or WsCOMPLEXREGION.
  int32_t Complexity() const {
    const int count = pixman_region32_n_rects(&Region);
    return count == 0 ? WsNULLREGION : count == 1 ? WsSIMPLEREGION : WsCOMPLEXREGION;
  }
  void Unite(const TRegion& other) { pixman_region32_union(&Region, &Region, &other.Region); }
  void Intersect(const TRegion& other) { pixman_region32_intersect(&Region, &Region, &other.Region); }
  void Subtract(const TRegion& other) { pixman_region32_subtract(&Region, &Region, &other.Region); }
  void Unite(const WsRECT& rect) { Unite(TRegion(rect)); }
  void Intersect(const WsRECT& rect) {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return Clear();
    pixman_region32_intersect_rect(&Region, &Region, rect.left, rect.top,
                                   uint32_t(rect.right - rect.left), uint32_t(rect.bottom - rect.top));
  }
  void Subtract(const WsRECT& rect) { Subtract(TRegion(rect)); }
  void Offset(int32_t dx, int32_t dy) { pixman_region32_translate(&Region, dx, dy); }
  bool Contains(int32_t x, int32_t y) const {
    return pixman_region32_contains_point(&Region, x, y, nullptr);
  }
  bool Overlaps(const WsRECT& rect) const {
    if (rect.right <= rect.left || rect.bottom <= rect.top) return false;
    pixman_box32_t box{rect.left, rect.top, rect.right, rect.bottom};
    return pixman_region32_contains_rectangle(&Region, &box) != PIXMAN_REGION_OUT;
  }
  bool Equals(const TRegion& other) const { return pixman_region32_equal(&Region, &other.Region); }
  // Calls f(rect) for each band rectangle, top to bottom, left to right.
  template <typename F>
  void ForEachRect(F&& f) const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&Region, &count);
    for (int i = 0; i < count; ++i) f(WsRECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  }
  pixman_region32_t* Raw() { return &Region; }
  const pixman_region32_t* Raw() const { return &Region; }

 private:
  pixman_region32_t Region;
};

}  // namespace winsys
