// The mouse cursors, drawn from the cursor font: a white glyph over a black outline, with an
// optional soft shadow, at a size that follows "Cursors PPI" or the system's cursor size.

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "framework/QuickDispMetrics.h"
#include "framework/ScreenFacts.h"
#include "graphics/DIBmp.h"
#include "platform/toolkit/Immortal.h"
#include "graphics/NativeServices.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Screen.h"

int32_t CursorsPPI = 0;

namespace {

// Slots 200..213, then the standard slots −22..0; 0 marks a slot that keeps the system's cursor.
constexpr char16_t OwnGlyphs[] = u"CDEF\0VmWQRPtuv";
constexpr char16_t StandardGlyphs[] = u"MUR\0l\0sJIqn\0PGOHN\0\0AZ\0Z";
constexpr uint32_t CursorColour = 0xFFFFFFFF;

using TCreateCursorFromFont = WsHCURSOR (*)(char16_t Glyph, int32_t Slot, uint32_t Colour);

struct TCursorState {
  // What the slots held before our first cursor went in, given back at the end.
  std::map<int32_t, WsHCURSOR> Replaced;
  std::vector<WsHCURSOR> Made;  // ours to destroy
  std::unique_ptr<TQuickFont> Font;
  bool LibraryTried = false;
  TCreateCursorFromFont CreateCursorFromFont = nullptr;
};

// Never destroyed: a program that ends without stopping the framework would otherwise release
// the cursor font after the font cache behind it is gone. Stopping the framework empties it.
TCursorState& State() {
  static TImmortal<TCursorState> state;
  return *state;
}

// The shared tools library is looked for once per process; without it the one warning goes out.
TCreateCursorFromFont SharedCursorLibrary() {
  TCursorState& state = State();
  if (!state.LibraryTried) {
    state.LibraryTried = true;
    void* library = nullptr;
    try {
      library = LoadNativeLibrary("VAZivud", true, "");
    } catch (const Exception&) {
      // No shared folder: nowhere to look.
    }
    if (library)
      state.CreateCursorFromFont = reinterpret_cast<TCreateCursorFromFont>(dlsym(library, "CreateCursorFromFont"));
    if (!state.CreateCursorFromFont) WsOutputDebugString("Warning: shared cursor library could not be loaded.");
  }
  return state.CreateCursorFromFont;
}

TQuickFont& CursorFont() {
  TCursorState& state = State();
  if (!state.Font) {
    state.Font = std::make_unique<TQuickFont>();
    state.Font->SetFace("VEVororiz.zrfont");
    state.Font->SetHeight(16);
    state.Font->SetWeightAspect(1.0f);
    state.Font->SetHinting(QFH_Internal);
    state.Font->SetFontFlags(state.Font->FontFlags() | FontFlag_GlyphFont);
  }
  return *state.Font;
}

void DrawGlyph(TDIB& Surface, TQuickFont& Font, char16_t Glyph, int32_t X, int32_t Y, uint32_t Colour,
               int32_t Opacity) {
  TDIB::TTextRect rect{static_cast<double>(X), static_cast<double>(Y), static_cast<double>(Surface.Width()),
                       static_cast<double>(Surface.Height())};
  Surface.DrawTextF(Font, std::u16string(1, Glyph), rect, 0, Colour, Opacity);
}

}  // namespace

TCursorImage DrawCursorImage(char16_t Glyph, int32_t GlyphHeight, bool Shadow) {
  TQuickFont& font = CursorFont();
  font.SetHeight(static_cast<float>(GlyphHeight));
  font.SetWeight(1.25f);
  font.SetFilter(QFF_None);
  TDIB measure(1, 1);
  TDIB::TTextRect box{0, 0, 1048576, 1048576};
  measure.DrawTextF(font, std::u16string(1, Glyph), box, QTF_MeasureOnly | QTF_ReportInkBox, 0, 256);
  const int32_t sh = Shadow ? 1 : 0;
  const int32_t ox = static_cast<int32_t>(std::nearbyint(0.5 - box.Left)) + sh;
  const int32_t oy = static_cast<int32_t>(std::nearbyint(0.5 - box.Top)) + sh;
  int32_t size = std::max(static_cast<int32_t>(std::nearbyint(box.Right + 0.5)) + ox + 4 * sh,
                          static_cast<int32_t>(std::nearbyint(box.Bottom + 0.5)) + oy + 4 * sh);
  size = std::max((size + 15) / 16 * 16, 16);
  TDIB surface(size, size);
  surface.FillRect({0, 0, size, size}, 0, 256);
  if (Shadow) {
    DrawGlyph(surface, font, Glyph, ox, oy, 0xFF000000, 64);
    DrawGlyph(surface, font, Glyph, ox + 2, oy + 1, 0xFF000000, 64);
    for (int pass = 0; pass < 2; ++pass) surface.BoxBlur({0, 0, size, size}, 3, 1);
  }
  DrawGlyph(surface, font, Glyph, ox, oy, 0xFF000000, 256);
  font.SetWeight(0);
  font.SetFilter(QFF_Sharper);
  DrawGlyph(surface, font, Glyph, ox, oy, CursorColour, 256);

  TCursorImage image{size, ox, oy + 1, std::vector<uint32_t>(static_cast<size_t>(size) * size)};
  for (int32_t y = 0; y < size; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(surface.RowAddress(y));
    std::copy(row, row + size, image.Pixels.begin() + static_cast<ptrdiff_t>(y) * size);
  }
  return image;
}

namespace {

// What a cursor is drawn from, packed into its draw context: the glyph (16 bits), the glyph
// height (at most 64) and the shadow.
void* PackCursor(char16_t Glyph, int32_t GlyphHeight, bool Shadow) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(Glyph) | static_cast<uintptr_t>(GlyphHeight) << 16 |
                                 static_cast<uintptr_t>(Shadow) << 24);
}

void DrawPackedCursor(void* Context, WsHCURSOR Cursor) {
  const auto packed = reinterpret_cast<uintptr_t>(Context);
  const TCursorImage image = DrawCursorImage(static_cast<char16_t>(packed & 0xFFFF),
                                             static_cast<int32_t>((packed >> 16) & 0xFF), (packed >> 24) & 1);
  std::vector<uint8_t> mask(image.Pixels.size());
  std::transform(image.Pixels.begin(), image.Pixels.end(), mask.begin(),
                 [](uint32_t pixel) { return static_cast<uint8_t>((pixel >> 24) != 0); });
  const WsCURSORIMAGE cursor{image.Size, image.Size, image.Pixels.data(), mask.data(), image.HotX, image.HotY};
  WsSetCursorImage(Cursor, &cursor);
}

// Drawn the first time the window system needs it (shown, or asked for its size): a host that
// never shows a window draws none.
WsHCURSOR DrawCursor(char16_t Glyph, int32_t GlyphHeight, bool Shadow) {
  return WsCreateDrawnCursor(&DrawPackedCursor, PackCursor(Glyph, GlyphHeight, Shadow));
}

}  // namespace

char16_t CursorGlyph(int32_t Slot) {
  if (Slot == 0 && InputDeviceType != idtMouse) return u'u';
  if (Slot >= 200 && Slot <= 213) return OwnGlyphs[Slot - 200];
  if (Slot >= -22 && Slot <= 0) return StandardGlyphs[Slot + 22];
  return 0;
}

int32_t CursorImageSize() {
  const TScreenFacts screen = CurrentScreenFacts();
  if (CursorsPPI >= 96) return CursorsPPI * 32 / 96;
  return std::min(screen.CursorWidth, screen.CursorHeight);
}

int32_t CursorGlyphHeight() { return std::clamp(CursorImageSize() / 2, 16, 64); }

void CreateCursors() {
  TCursorState& state = State();
  const TCreateCursorFromFont fromLibrary = SharedCursorLibrary();
  const int32_t glyphHeight = CursorGlyphHeight();
  const bool shadow = CurrentScreenFacts().CursorShadow;
  std::vector<WsHCURSOR> previous = std::move(state.Made);
  state.Made.clear();
  for (int32_t slot = -22; slot <= 213; slot = slot == 0 ? 200 : slot + 1) {
    const char16_t glyph = CursorGlyph(slot);
    if (glyph == 0) continue;
    WsHCURSOR cursor = nullptr;
    if (fromLibrary) {
      cursor = fromLibrary(glyph, slot, CursorColour);
    } else {
      cursor = DrawCursor(glyph, glyphHeight, shadow);
      if (cursor) state.Made.push_back(cursor);
    }
    state.Replaced.try_emplace(slot, Screen().Cursors(slot));
    Screen().SetCursors(slot, cursor);
  }
  // No slot names the old cursors any more.
  for (WsHCURSOR cursor : previous) WsDestroyCursor(cursor);
}

void DestroyCursors() {
  TCursorState& state = State();
  for (const auto& [slot, cursor] : state.Replaced) Screen().SetCursors(slot, cursor);
  state.Replaced.clear();
  for (WsHCURSOR cursor : state.Made) WsDestroyCursor(cursor);
  // The state is never destroyed: its memory goes now, before the module may be unloaded.
  std::vector<WsHCURSOR>().swap(state.Made);
  state.Font.reset();
}
