#pragma once
// The one place pixman regions are owned: a value type that frees what it holds. An empty
// region allocates nothing (pixman shares one empty data block).

#include <pixman.h>

#include <cstdlib>
#include <vector>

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
  // Keeps the block of rectangles it already has for the next complex region: a context whose
  // clip goes back and forth between one rectangle and many allocates once, not every time.
  TRegion& operator=(const TRegion& other) {
    if (this == &other) return *this;
    if (!Owned(other.Region.data)) {
      if (Owned(Region.data)) Park(Region.data);
      Region.extents = other.Region.extents;
      Region.data = other.Region.data;
      return *this;
    }
    if (!Owned(Region.data) && Spare) {
      Region.data = Spare;
      Spare = nullptr;
    }
    pixman_region32_copy(&Region, &other.Region);
    return *this;
  }
  TRegion(TRegion&& other) noexcept {
    pixman_region32_init(&Region);
    Swap(other);
  }
  TRegion& operator=(TRegion&& other) noexcept {
    if (this == &other) return *this;
    if (Owned(Region.data)) Park(Region.data);
    Region = other.Region;
    pixman_region32_init(&other.Region);
    return *this;
  }
  ~TRegion() {
    pixman_region32_fini(&Region);
    free(Spare);
  }

  void Swap(TRegion& other) noexcept {
    pixman_region32_t held = Region;
    Region = other.Region;
    other.Region = held;
    pixman_region32_data_t* spare = Spare;
    Spare = other.Spare;
    other.Spare = spare;
  }
  void Clear() {
    if (Owned(Region.data)) Park(Region.data);
    pixman_region32_init(&Region);
  }
  bool Empty() const { return !pixman_region32_not_empty(&Region); }
  // The rectangles, in bands from the top.
  std::vector<WsRECT> Rects() const {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&Region, &count);
    std::vector<WsRECT> rects;
    for (int index = 0; index < count; ++index)
      rects.push_back({boxes[index].x1, boxes[index].y1, boxes[index].x2, boxes[index].y2});
    return rects;
  }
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
  void Subtract(const TRegion& other) {
    // Taking away a rectangle that covers everything needs no new rectangles.
    if (other.Complexity() == WsSIMPLEREGION && Within(Box(), other.Box())) return Clear();
    pixman_region32_subtract(&Region, &Region, &other.Region);
  }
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
  // pixman's shared empty blocks have size 0; a block of our own has room for rectangles.
  static bool Owned(const pixman_region32_data_t* data) { return data && data->size; }
  static bool Within(const WsRECT& inner, const WsRECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }
  void Park(pixman_region32_data_t* data) {
    if (Spare && Spare->size >= data->size) {
      free(data);
    } else {
      free(Spare);
      Spare = data;
    }
  }

  pixman_region32_t Region;
  pixman_region32_data_t* Spare = nullptr;  // malloc'd by pixman, freed with free()
};

}  // namespace winsys
