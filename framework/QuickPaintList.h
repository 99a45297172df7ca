#pragma once
// The paint list of a quick window: which control paints which part of the window, built front
// to back with occlusion and painted back to front. A paint root composes its quick descendants
// through these lists into one surface per paint. UI thread only.

#include <cstdint>
#include <memory>

#include "framework/DeviceContextAdapter.h"
#include "graphics/QuickLists.h"
#include "platform/toolkit/Rect.h"
#include "platform/toolkit/Types.h"
#include "platform/win/WinSys.h"

class TControl;
class TDIB;
class TUncovered;
class TWinControl;

enum TPaintEntryKind : int32_t {
  peWindowed = 1,     // a windowed child, painted through its own list
  peSelf = 2,         // the list owner itself, always at full opacity
  peOverlayPass = 4,  // the owner again, above everything else
  peNoOcclusion = 8,  // hides nothing behind it
};

struct TQuickPaintEntry {
  TControl* Control;
  TPoint Offset;  // the control's left/top in the owner's client coordinates
  TRect Bounds;   // what the entry may paint, owner coordinates
  WsHRGN Region;  // the exact area when it is not all of Bounds
  int32_t Kind;
};

class TQuickPaintList : public TBufList {
 public:
  TQuickPaintList();
  ~TQuickPaintList() override;

  TQuickPaintEntry& Entry(int32_t Index) const { return *static_cast<TQuickPaintEntry*>(Item(Index)); }
  // The first entry painting Control, or null.
  TQuickPaintEntry* Find(const TControl* Control) const;
  // Empties the list (its blocks stay for reuse), deleting every region and the BaseClip.
  void ClearEntries();
  // Appends the part of R (owner coordinates) not yet hidden in Remaining, and takes Control's
  // opaque part out of Remaining unless Kind says it hides nothing.
  void AddEntry(TUncovered& Remaining, TControl* Control, const TRect& R, TPoint Offset, int32_t Kind);

  // A context on the pooled surface the root composes into, kept while the surface stays the same.
  WsHDC SurfaceContext(const TDIB& Surface);

  uint16_t Valid = 0;
  uint16_t LockCount = 0;
  WsHRGN BaseClip = nullptr;

  // Regions every paint reuses, so that an idle repaint allocates nothing.
  WsHRGN PaintClip;  // the root context's clip while the root paints
  WsHRGN ComposeClip;  // what the root composes: PaintClip within the BaseClip
  WsHRGN EntryBase;  // the clip the entry walk goes back to after each entry
  WsHRGN EntryClip;  // an entry's clip when it has to be combined

 private:
  WsHRGN FWork;  // reused for an entry's rectangle and its opacity cut
  WsHRGN FIntersection;  // an entry's rectangle within what is still uncovered
  std::unique_ptr<TSurfaceDC> FSurfaceDC;
};

// The list of Window's paint root: made on demand for a quick paint root; for a window with no
// paint root above it, the list it built to paint buffered, if any. Null otherwise.
TQuickPaintList* RootPaintList(TWinControl* Window);
// Holds the list of Window's root locked while Window aligns its children (they move one by one
// and invalidation must not use the list meanwhile); marks it out of date when it goes.
class TAligningInRoot {
 public:
  explicit TAligningInRoot(TWinControl& Window);
  ~TAligningInRoot();
  TAligningInRoot(const TAligningInRoot&) = delete;
  TAligningInRoot& operator=(const TAligningInRoot&) = delete;

 private:
  TWinControl& FWindow;
  TQuickPaintList* FList;
};
// Rebuilds the lists of Root (a quick window, TQuickComposer) and of every quick child window
// below it.
void RebuildPaintList(TWinControl& Root);
// Invalidates R (Window's coordinates) of Control through the list of Window: only its visible
// part. False when no list can be used, so the caller invalidates the plain rectangle.
bool InvalidateThroughList(TWinControl& Root, TPoint Offset, TWinControl* Window, TControl* Control, const TRect& R);
// Paints Window's list back to front on DC and into Surface, limited to P.
void PaintListEntries(TWinControl& Window, WsHDC DC, TDIB& Surface, const TRect& P);

enum TScrollAreaOption : uint32_t {
  saKeepUpdate = 1,   // the pending update region moves with the contents
  saInvalidate = 2,   // invalidate the area instead of moving its pixels
  saUnclipped = 4,    // do not narrow the area to what shows of the window in its paint root
};
// Scrolls Area (Window's client coordinates) by Dx, Dy and invalidates what is uncovered.
// Nothing happens without a handle, while hidden, or when Dx and Dy are both 0.
void ScrollWindowArea(TWinControl& Window, int32_t Dx, int32_t Dy, const TRect& Area, uint32_t Options);
