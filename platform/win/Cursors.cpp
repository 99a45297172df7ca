// Cursors (system roles and images with a mask and a hot spot) and the pointer: visibility,
// warps and the clip that binds them. The handles are ours; a display realises them on use.
#include <algorithm>
#include <map>

#include "platform/win/Backend_p.h"
#include "platform/win/Core_p.h"
#include "platform/win/Cursors_p.h"

namespace winsys {
namespace {

struct TCursor {
  int32_t Role = 0;  // a system role, or 0 for an image
  int32_t Width = 0, Height = 0, HotX = 0, HotY = 0;
  std::vector<uint32_t> Pixels;
  std::vector<uint8_t> Mask;
};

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
  static auto* pointer = new TPointer;
  return *pointer;
}

bool KnownRole(int32_t role) {
  static constexpr int32_t roles[] = {WsIDC_ARROW, WsIDC_IBEAM, WsIDC_WAIT, WsIDC_CROSS, WsIDC_UPARROW,
                                      WsIDC_SIZENWSE, WsIDC_SIZENESW, WsIDC_SIZEWE, WsIDC_SIZENS,
                                      WsIDC_SIZEALL, WsIDC_NO, WsIDC_HAND, WsIDC_APPSTARTING, WsIDC_HELP};
  return std::find(std::begin(roles), std::end(roles), role) != std::end(roles);
}

WsCURSORINFO InfoOf(const TCursor& cursor) {
  return WsCURSORINFO{true, cursor.Role, cursor.Width, cursor.Height, cursor.HotX, cursor.HotY};
}

WsHCURSOR Add(TCursor&& cursor) {
  TCursor* slot = nullptr;
  const uint64_t value = Pointer().Cursors.Add(&slot);
  if (!value) return Fail(WsERROR_NOT_ENOUGH_MEMORY, "creating a cursor"), nullptr;
  *slot = std::move(cursor);
  const WsHCURSOR handle = reinterpret_cast<WsHCURSOR>(value);
  Backend().CursorCreated(handle, InfoOf(*slot));
  return handle;
}

}  // namespace

bool CursorFacts(WsHCURSOR cursor, WsCURSORINFO& info) {
  std::lock_guard lock(Pointer().Lock);
  const TCursor* found = Pointer().Cursors.Find(reinterpret_cast<uint64_t>(cursor));
  info = found ? InfoOf(*found) : WsCURSORINFO{};
  return found != nullptr;
}

}  // namespace winsys

using namespace winsys;

extern "C" {

WsHCURSOR WsLoadCursor(int32_t role) {
  if (!KnownRole(role)) return Fail(WsERROR_INVALID_PARAMETER, "WsLoadCursor"), nullptr;
  WsSCREEN screen;
  ScreenFacts(screen);
  std::lock_guard lock(Pointer().Lock);
  WsHCURSOR& cursor = Pointer().SystemCursors[role];
  if (!cursor) {
    TCursor made;
    made.Role = role;
    made.Width = screen.cursorWidth;
    made.Height = screen.cursorHeight;
    cursor = Add(std::move(made));
  }
  return cursor;
}

WsHCURSOR WsCreateCursorFromImage(const WsCURSORIMAGE* image) {
  if (!image || !image->pixels || image->width <= 0 || image->height <= 0 || image->hotX < 0 ||
      image->hotY < 0 || image->hotX >= image->width || image->hotY >= image->height)
    return Fail(WsERROR_INVALID_PARAMETER, "WsCreateCursorFromImage"), nullptr;
  const size_t count = size_t(image->width) * size_t(image->height);
  TCursor cursor;
  cursor.Width = image->width;
  cursor.Height = image->height;
  cursor.HotX = image->hotX;
  cursor.HotY = image->hotY;
  cursor.Pixels.assign(image->pixels, image->pixels + count);
  if (image->mask) cursor.Mask.assign(image->mask, image->mask + count);
  std::lock_guard lock(Pointer().Lock);
  return Add(std::move(cursor));
}

bool WsDestroyCursor(WsHCURSOR cursor) {
  std::lock_guard lock(Pointer().Lock);
  const TCursor* found = Pointer().Cursors.Find(reinterpret_cast<uint64_t>(cursor));
  if (!found || found->Role) return Fail(WsERROR_INVALID_HANDLE, "WsDestroyCursor"), false;
  if (Pointer().Current == cursor) Pointer().Current = nullptr;
  Pointer().Cursors.Remove(reinterpret_cast<uint64_t>(cursor));
  Backend().CursorDestroyed(cursor);
  return true;
}

WsHCURSOR WsSetCursor(WsHCURSOR cursor) {
  WsHWND over;
  {
    std::lock_guard lock(Books().Lock);
    over = Books().PointerWindow;
  }
  std::lock_guard lock(Pointer().Lock);
  if (cursor && !Pointer().Cursors.Find(reinterpret_cast<uint64_t>(cursor)))
    return Fail(WsERROR_INVALID_HANDLE, "WsSetCursor"), nullptr;
  const WsHCURSOR previous = Pointer().Current;
  Pointer().Current = cursor;
  Backend().CursorSet(over, cursor);
  return previous;
}

WsHCURSOR WsGetCursor(void) {
  std::lock_guard lock(Pointer().Lock);
  return Pointer().Current;
}

int32_t WsShowCursor(bool show) {
  std::lock_guard lock(Pointer().Lock);
  const int32_t count = Pointer().ShowCount += show ? 1 : -1;
  Backend().PointerShown(count);
  return count;
}

bool WsGetCursorPos(WsPOINT* point) {
  if (!point) return Fail(WsERROR_INVALID_PARAMETER, "WsGetCursorPos"), false;
  *point = PointerPosition();
  return true;
}

bool WsSetCursorPos(int32_t x, int32_t y) {
  std::lock_guard lock(Pointer().Lock);
  if (Pointer().Clipped) {
    const WsRECT& clip = Pointer().Clip;
    x = std::clamp(x, clip.left, std::max(clip.left, clip.right - 1));
    y = std::clamp(y, clip.top, std::max(clip.top, clip.bottom - 1));
  }
  // The position reads the new point at once; no motion is delivered for it.
  SetPointerPosition(WsPOINT{x, y});
  Backend().PointerWarped(WsPOINT{x, y});
  return true;
}

bool WsClipCursor(const WsRECT* rect) {
  std::lock_guard lock(Pointer().Lock);
  Pointer().Clipped = rect != nullptr;
  Pointer().Clip = rect ? *rect : WsRECT{};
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
