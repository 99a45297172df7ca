// Cursors (system roles and images with a mask and a hot spot) and the pointer: visibility,
// warps and the clip that binds them. The handles are ours; a display realises them on use.
// The pointer's lock is taken last and never held across a call into the backend, which may ask
// for a cursor's picture under its own lock.
#include <algorithm>
#include <map>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Cursors_p.h"

namespace winsys {
namespace {

// A drawn cursor waits for its first use, then draws (with the lock let go) and is done.
enum class TDrawState { Done, Waiting, Drawing };

// One record per handle. A nonzero Role marks a shared system cursor, which WsDestroyCursor
// refuses. Pixels and Mask each hold Width*Height entries, and an empty Mask shows every pixel.
struct TCursor {
  int32_t Role = 0;  // a system role, or 0 for an image
  int32_t Width = 0, Height = 0, HotX = 0, HotY = 0;
  std::vector<uint32_t> Pixels;
  std::vector<uint8_t> Mask;
  TDrawState State = TDrawState::Done;
  WsCursorDrawer Draw = nullptr;
  void* DrawContext = nullptr;
};

// Every field is read and written under Lock. SystemCursors maps each role to its single shared
// handle, Current is the cursor last set, and Clip applies only while Clipped is true.
struct TPointer {
  std::mutex Lock;
  THandleTable<TCursor, THandleTag::Cursor> Cursors;
  std::map<int32_t, WsHCURSOR> SystemCursors;
  WsHCURSOR Current = nullptr;
  int32_t ShowCount = 0;
  bool Clipped = false;
  WsRECT Clip{};
};

TPointer& Pointer() {
  // Allocated once and never freed; the function-local static makes the first call thread-safe.
  static auto* pointer = new TPointer;
  return *pointer;
}

// Only these fourteen roles can be loaded; any other role fails in WsLoadCursor.
bool KnownRole(int32_t role) {
  static constexpr int32_t roles[] = {WsIDC_ARROW, WsIDC_IBEAM, WsIDC_WAIT, WsIDC_CROSS, WsIDC_UPARROW,
                                      WsIDC_SIZENWSE, WsIDC_SIZENESW, WsIDC_SIZEWE, WsIDC_SIZENS,
                                      WsIDC_SIZEALL, WsIDC_NO, WsIDC_HAND, WsIDC_APPSTARTING, WsIDC_HELP};
  return std::find(std::begin(roles), std::end(roles), role) != std::end(roles);
}

WsCURSORINFO InfoOf(const TCursor& cursor) {
  return WsCURSORINFO{true, cursor.Role, cursor.Width, cursor.Height, cursor.HotX, cursor.HotY};
}

// Under the lock; the caller tells the backend after letting go.
WsHCURSOR Add(TCursor&& cursor) {
  TCursor* slot = nullptr;
  // Add answers 0 when the table has no free handle, and the slot is filled only on success.
  const uint64_t value = Pointer().Cursors.Add(&slot);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "creating a cursor"), nullptr;
  *slot = std::move(cursor);
  return reinterpret_cast<WsHCURSOR>(value);
}

WsHCURSOR Announce(WsHCURSOR handle, const WsCURSORINFO& info) {
  // A failed Add (nullptr) never reaches the backend. Callers run this after dropping
  // Pointer().Lock, because the backend may ask for the picture under its own lock.
  if (handle) Backend().CursorCreated(handle, info);
  return handle;
}

TCursor* Find(WsHCURSOR cursor) { return Pointer().Cursors.Find(reinterpret_cast<uint64_t>(cursor)); }

bool ValidImage(const WsCURSORIMAGE* image) {
  // The hot spot must lie inside the image: for a 32x32 image, hotX and hotY must each be 0..31.
  return image && image->pixels && image->width > 0 && image->height > 0 && image->hotX >= 0 && image->hotY >= 0 &&
         image->hotX < image->width && image->hotY < image->height;
}

void TakeImage(TCursor& cursor, const WsCURSORIMAGE& image) {
  // The product is taken in size_t so that width*height cannot overflow int32_t. A mask, when
  // given, is read for the same count as the pixels.
  const size_t count = size_t(image.width) * size_t(image.height);
  cursor.Width = image.width;
  cursor.Height = image.height;
  cursor.HotX = image.hotX;
  cursor.HotY = image.hotY;
  cursor.Pixels.assign(image.pixels, image.pixels + count);
  if (image.mask)
    cursor.Mask.assign(image.mask, image.mask + count);
  else
    cursor.Mask.clear();
}

// A drawn cursor's first use: its draw runs now, outside the lock (it may call back in).
void EnsureDrawn(WsHCURSOR cursor) {
  // The state goes Waiting to Drawing under the lock, the draw runs unlocked, then the state
  // becomes Done. Only the first caller draws; a concurrent caller sees Drawing and returns at
  // once, possibly before any image exists. If the cursor is destroyed during the draw, the final
  // Find misses and nothing is marked.
  WsCursorDrawer draw;
  void* context;
  {
    std::lock_guard lock(Pointer().Lock);
    TCursor* found = Find(cursor);
    if (!found || found->State != TDrawState::Waiting) return;
    found->State = TDrawState::Drawing;
    draw = found->Draw;
    context = found->DrawContext;
  }
  // The draw runs without the lock so it can call WsSetCursorImage, which is accepted only in the
  // Drawing state.
  draw(context, cursor);
  std::lock_guard lock(Pointer().Lock);
  if (TCursor* found = Find(cursor)) found->State = TDrawState::Done;
}

}  // namespace

bool CursorFacts(WsHCURSOR cursor, WsCURSORINFO& info) {
  // Drawing first means the size reported is the drawn image's, not the zero size the cursor was
  // created with.
  EnsureDrawn(cursor);
  std::lock_guard lock(Pointer().Lock);
  const TCursor* found = Find(cursor);
  info = found ? InfoOf(*found) : WsCURSORINFO{};
  return found != nullptr;
}

bool CursorPicture(WsHCURSOR cursor, TCursorPicture& picture) {
  EnsureDrawn(cursor);
  std::lock_guard lock(Pointer().Lock);
  const TCursor* found = Find(cursor);
  if (!found) return false;
  picture.Info = InfoOf(*found);
  picture.Pixels = found->Pixels;
  // Pixels whose mask byte is 0 become 0, fully transparent in premultiplied ARGB; where the mask
  // byte is nonzero, the pixel is kept.
  if (!found->Mask.empty())
    for (size_t index = 0; index < picture.Pixels.size(); ++index)
      if (!found->Mask[index]) picture.Pixels[index] = 0;
  return true;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

// Each role has one handle, sized to the screen's cursor size. If two threads load a new role
// together, both build `made`, but only the first to take the lock adds it; the other returns the
// stored handle without a second announce.
WsHCURSOR WsLoadCursor(int32_t role) {
  if (!KnownRole(role)) return Fail(WsERROR_INVALID_PARAMETER, "WsLoadCursor"), nullptr;
  WsSCREEN screen;
  ScreenFacts(screen);
  TCursor made;
  made.Role = role;
  made.Width = screen.cursorWidth;
  made.Height = screen.cursorHeight;
  const WsCURSORINFO info = InfoOf(made);
  WsHCURSOR added;
  {
    std::lock_guard lock(Pointer().Lock);
    WsHCURSOR& cursor = Pointer().SystemCursors[role];
    if (cursor) return cursor;
    // operator[] has already inserted a null slot. If Add fails, the slot stays null and a later
    // load tries again.
    added = cursor = Add(std::move(made));
  }
  return Announce(added, info);
}

WsHCURSOR WsCreateCursorFromImage(const WsCURSORIMAGE* image) {
  if (!ValidImage(image)) return Fail(WsERROR_INVALID_PARAMETER, "WsCreateCursorFromImage"), nullptr;
  TCursor cursor;
  TakeImage(cursor, *image);
  const WsCURSORINFO info = InfoOf(cursor);
  WsHCURSOR added;
  {
    std::lock_guard lock(Pointer().Lock);
    added = Add(std::move(cursor));
  }
  return Announce(added, info);
}

WsHCURSOR WsCreateDrawnCursor(WsCursorDrawer draw, void* context) {
  if (!draw) return Fail(WsERROR_INVALID_PARAMETER, "WsCreateDrawnCursor"), nullptr;
  TCursor cursor;
  cursor.State = TDrawState::Waiting;
  cursor.Draw = draw;
  cursor.DrawContext = context;
  // This info is captured before any drawing, so the backend is first told of a cursor with zero
  // size.
  const WsCURSORINFO info = InfoOf(cursor);
  WsHCURSOR added;
  {
    std::lock_guard lock(Pointer().Lock);
    added = Add(std::move(cursor));
  }
  return Announce(added, info);
}

bool WsSetCursorImage(WsHCURSOR cursor, const WsCURSORIMAGE* image) {
  if (!ValidImage(image)) return Fail(WsERROR_INVALID_PARAMETER, "WsSetCursorImage"), false;
  std::lock_guard lock(Pointer().Lock);
  TCursor* found = Find(cursor);
  if (!found) return Fail(WsERROR_INVALID_HANDLE, "WsSetCursorImage"), false;
  // An image can be set only from inside the cursor's own draw. Image cursors, and drawn cursors
  // that are waiting or done, are refused.
  if (found->State != TDrawState::Drawing) return Fail(WsERROR_ACCESS_DENIED, "WsSetCursorImage (not drawing)"), false;
  TakeImage(*found, *image);
  return true;
}

bool WsDestroyCursor(WsHCURSOR cursor) {
  {
    std::lock_guard lock(Pointer().Lock);
    const TCursor* found = Find(cursor);
    // Role cursors are shared through SystemCursors, so they cannot be destroyed.
    if (!found || found->Role) return Fail(WsERROR_INVALID_HANDLE, "WsDestroyCursor"), false;
    if (Pointer().Current == cursor) Pointer().Current = nullptr;
    Pointer().Cursors.Remove(reinterpret_cast<uint64_t>(cursor));
  }
  Backend().CursorDestroyed(cursor);
  return true;
}

WsHCURSOR WsSetCursor(WsHCURSOR cursor) {
  // PointerWindow is read under the books' lock, which is released before Pointer().Lock is taken,
  // so the two locks are never held together here.
  WsHWND over;
  {
    std::lock_guard lock(Books().Lock);
    over = Books().PointerWindow;
  }
  // Shown from now: a drawn cursor is drawn.
  EnsureDrawn(cursor);
  WsHCURSOR previous;
  {
    std::lock_guard lock(Pointer().Lock);
    // nullptr clears the cursor. An unknown handle fails and leaves Current unchanged, although
    // EnsureDrawn has already run for it.
    if (cursor && !Find(cursor)) return Fail(WsERROR_INVALID_HANDLE, "WsSetCursor"), nullptr;
    previous = Pointer().Current;
    Pointer().Current = cursor;
  }
  Backend().CursorSet(over, cursor);
  return previous;
}

WsHCURSOR WsGetCursor(void) {
  std::lock_guard lock(Pointer().Lock);
  return Pointer().Current;
}

int32_t WsShowCursor(bool show) {
  int32_t count;
  {
    std::lock_guard lock(Pointer().Lock);
    // The count can go below zero: two hides from 0 leave -2, and two shows are then needed to get
    // back to 0. The backend receives the raw count.
    count = Pointer().ShowCount += show ? 1 : -1;
  }
  Backend().PointerShown(count);
  return count;
}

bool WsGetCursorPos(WsPOINT* point) {
  if (!point) return Fail(WsERROR_INVALID_PARAMETER, "WsGetCursorPos"), false;
  *point = PointerPosition();
  return true;
}

bool WsSetCursorPos(int32_t x, int32_t y) {
  {
    std::lock_guard lock(Pointer().Lock);
    if (Pointer().Clipped) {
      const WsRECT& clip = Pointer().Clip;
      // Right and bottom are exclusive: with clip {10,10,20,20}, x=50 becomes 19. The std::max
      // keeps the upper bound at or above left, so an empty clip pins the point to left or top
      // instead of giving std::clamp an inverted range.
      x = std::clamp(x, clip.left, std::max(clip.left, clip.right - 1));
      y = std::clamp(y, clip.top, std::max(clip.top, clip.bottom - 1));
    }
    // The position reads the new point at once; no motion is delivered for it.
    SetPointerPosition(WsPOINT{x, y});
  }
  Backend().PointerWarped(WsPOINT{x, y});
  return true;
}

bool WsClipCursor(const WsRECT* rect) {
  {
    std::lock_guard lock(Pointer().Lock);
    // A null rect removes the clip. Setting a clip stores it as given and does not move the
    // pointer.
    Pointer().Clipped = rect != nullptr;
    Pointer().Clip = rect ? *rect : WsRECT{};
  }
  Backend().PointerClipped(rect);
  return true;
}

bool WsGetClipCursor(WsRECT* rect) {
  if (!rect) return Fail(WsERROR_INVALID_PARAMETER, "WsGetClipCursor"), false;
  WsSCREEN screen;
  ScreenFacts(screen);
  std::lock_guard lock(Pointer().Lock);
  *rect = Pointer().Clipped ? Pointer().Clip : WsRECT{0, 0, screen.desktopWidth, screen.desktopHeight};
  return true;
}

}  // extern "C"
