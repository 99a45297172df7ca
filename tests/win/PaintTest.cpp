// Update regions, begin-paint clips, and pixel probes for fill, copy, blend and scroll.
#include <png.h>

#include "tests/win/WinSysFixture.h"

// Found by argument lookup: WsRECT lives in the global namespace.
static bool operator==(const WsRECT& a, const WsRECT& b) {
  // Compares all four edges, so EXPECT_EQ can compare whole vectors of rectangles.
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Prints a rectangle as (left,top,right,bottom) so a failing comparison shows the edges that
// differ.
static std::ostream& operator<<(std::ostream& out, const WsRECT& rect) {
  return out << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
}

namespace {

// Adds helpers on top of the shared window fixture: read a window's update region as rectangles,
// read one pixel of a headless picture, and clear pending updates before a case acts.
class PaintTest : public TWinSysFixture {
 protected:
  // Uses two calls: the first, with no buffer, returns the rectangle count, which sizes the
  // vector, and the second fills it. A window with nothing to paint gives an empty vector, which
  // is what the cases written as {} expect. The scratch region is deleted before returning.
  std::vector<WsRECT> UpdateRects(WsHWND hwnd) {
    const WsHRGN region = WsCreateRectRgn(0, 0, 0, 0);
    WsGetUpdateRgn(hwnd, region);
    std::vector<WsRECT> rects(WsGetRegionRects(region, nullptr, 0));
    WsGetRegionRects(region, rects.data(), uint32_t(rects.size()));
    WsDeleteRgn(region);
    return rects;
  }
  // Reads the whole picture on every call, with the stride set to width * 4 because pixels are
  // 32-bit. x and y must lie inside the picture. A null root reads the composed screen, as the
  // presentation test below does.
  uint32_t Pixel(WsHWND root, int32_t x, int32_t y) {
    int32_t width = 0, height = 0;
    WinSysHeadlessPictureSize(root, &width, &height);
    std::vector<uint32_t> pixels(size_t(width) * height);
    WsBUFFER buffer{pixels.data(), width, height, width * 4};
    EXPECT_TRUE(WinSysHeadlessReadPixels(root, &buffer));
    return pixels[size_t(y) * width + x];
  }
  // A null rectangle validates the whole window, so each case starts with empty update regions.
  void ValidateAll(std::initializer_list<WsHWND> windows) {
    for (WsHWND hwnd : windows) WsValidateRect(hwnd, nullptr);
  }
};

TEST_F(PaintTest, UpdateRegionsFollowInvalidationsAndGeometry) {
  // Act runs after both windows are validated. Parent and Child are the expected update
  // rectangles, each in that window's own coordinates. In the first case, the parent's 10..20
  // square overlaps the child placed at 10,10, so the child sees 0,0,10,10.
  struct TCase {
    const char* Name;
    uint32_t ParentStyle;
    void (*Act)(WsHWND parent, WsHWND child);
    std::vector<WsRECT> Parent, Child;
  };
  // When moving, the child keeps width 30 but goes from x 10 to x 25, which uncovers parent
  // columns 10..25. When growing, its width goes from 30 to 40, so only child columns 30..40 are
  // new.
  const TCase cases[] = {
      {"a rectangle reaches the child under it", WsWS_VISIBLE,
       [](WsHWND parent, WsHWND) { const WsRECT r{10, 10, 20, 20}; WsInvalidateRect(parent, &r, false); },
       {{10, 10, 20, 20}}, {{0, 0, 10, 10}}},
      {"clip-children keeps it from the child", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND parent, WsHWND) { const WsRECT r{10, 10, 20, 20}; WsInvalidateRect(parent, &r, false); },
       {{10, 10, 20, 20}}, {}},
      {"validating part leaves the rest", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND parent, WsHWND) {
         // Invalidates everything, then validates the left half (0..50), leaving 50..100 across
         // the full height.
         WsInvalidateRect(parent, nullptr, false);
         const WsRECT r{0, 0, 50, 100};
         WsValidateRect(parent, &r);
       },
       {{50, 0, 100, 100}}, {}},
      {"hiding the child uncovers its area", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND, WsHWND child) { WsShowWindow(child, WsSW_HIDE); }, {{10, 10, 40, 40}}, {}},
      {"moving the child uncovers the old area and repaints it", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND, WsHWND child) { WsMoveWindow(child, 25, 10, 30, 30, true); },
       {{10, 10, 25, 40}}, {{0, 0, 30, 30}}},
      {"growing without redraw styles repaints the new strips only", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND, WsHWND child) { WsMoveWindow(child, 10, 10, 40, 30, true); }, {}, {{30, 0, 40, 30}}},
      {"a hidden parent collects nothing", 0,
       [](WsHWND parent, WsHWND) { WsInvalidateRect(parent, nullptr, true); }, {}, {}},
      {"all-children reaches through clip-children", WsWS_VISIBLE | WsWS_CLIPCHILDREN,
       [](WsHWND parent, WsHWND) { WsRedrawWindow(parent, nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_ALLCHILDREN); },
       {{0, 0, 100, 100}}, {{0, 0, 30, 30}}},
  };
  // Each case builds fresh windows and destroys the parent at the end, so no update region carries
  // over from one case to the next.
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const WsHWND parent = Create(WsKindTopLevel, {0, 0, 100, 100}, nullptr, test.ParentStyle);
    const WsHWND child = Create(WsKindChild, {10, 10, 40, 40}, parent);
    // Clearing both windows here means the comparisons see only what Act caused.
    ValidateAll({parent, child});
    test.Act(parent, child);
    EXPECT_EQ(UpdateRects(parent), test.Parent);
    EXPECT_EQ(UpdateRects(child), test.Child);
    WsDestroyWindow(parent);
  }
}

// The plain window gets only its new 50..60 strip on resize. The class with both redraw styles
// gets its whole 0..60 client area.
TEST_F(PaintTest, ATopLevelWithRedrawStylesRepaintsWhollyOnResize) {
  const WsHWND plain = Create(WsKindTopLevel, {0, 0, 50, 50});
  WsWNDCLASS redraw{WsCS_HREDRAW | WsCS_VREDRAW, RecorderProc, nullptr, "Redraw", nullptr};
  ASSERT_TRUE(WsRegisterClass(&redraw));
  const WsHWND whole = Create(WsKindTopLevel, {0, 0, 50, 50}, nullptr, WsWS_VISIBLE, 0, "Redraw");
  ValidateAll({plain, whole});
  WsMoveWindow(plain, 0, 0, 60, 50, true);
  WsMoveWindow(whole, 0, 0, 60, 50, true);
  EXPECT_EQ(UpdateRects(plain), std::vector<WsRECT>({{50, 0, 60, 50}}));
  EXPECT_EQ(UpdateRects(whole), std::vector<WsRECT>({{0, 0, 60, 50}}));
  WsDestroyWindow(whole);
  // The window using the class is destroyed before the class is unregistered.
  WsUnregisterClass("Redraw", nullptr);
}

// EraseAnswer is what the fixture's procedure returns for the erase message. ErasedSent says
// whether that message was logged during BeginPaint. PaintErase is the expected erase flag in the
// paint structure, which stays false once an erase is answered with 1.
TEST_F(PaintTest, BeginPaintClipsToUpdateAndVisibleAndValidates) {
  struct TCase {
    const char* Name;
    uint32_t ParentStyle, ChildStyle;
    bool Erase;
    uint32_t EraseAnswer;
    std::vector<WsRECT> Clip;
    bool ErasedSent, PaintErase;
  };
  // In the first case, area 0..60 x 0..40 minus the child's 10..40 square splits into bands. The
  // top band is 0..60 x 0..10, and the rows 10..40 keep 0..10 and 40..60.
  const TCase cases[] = {
      {"clip-children cuts the child out", WsWS_VISIBLE | WsWS_CLIPCHILDREN, WsWS_VISIBLE, true, 0,
       {{0, 0, 60, 10}, {0, 10, 10, 40}, {40, 10, 60, 40}}, true, true},
      {"without it the parent paints under the child", WsWS_VISIBLE, WsWS_VISIBLE, false, 0,
       {{0, 0, 60, 40}}, false, false},
      {"a handled erase is not asked again", WsWS_VISIBLE, WsWS_VISIBLE, true, 1, {{0, 0, 60, 40}}, true, false},
      {"a hidden child does not clip", WsWS_VISIBLE | WsWS_CLIPCHILDREN, 0, false, 0, {{0, 0, 60, 40}}, false, false},
  };
  for (const TCase& test : cases) {
    SCOPED_TRACE(test.Name);
    const WsHWND parent = Create(WsKindTopLevel, {0, 0, 100, 100}, nullptr, test.ParentStyle);
    Create(WsKindChild, {10, 10, 40, 40}, parent, test.ChildStyle);
    // The answer is set before the invalidation so it is in place when BeginPaint sends the erase.
    EraseAnswers[parent] = test.EraseAnswer;
    WsValidateRect(parent, nullptr);
    const WsRECT area{0, 0, 60, 40};
    WsInvalidateRect(parent, &area, test.Erase);
    // Clearing the log leaves only the messages BeginPaint sends.
    Log.clear();
    WsPAINTSTRUCT paint{};
    const WsHDC hdc = WsBeginPaint(parent, &paint);
    ASSERT_NE(hdc, nullptr);
    const WsHRGN clip = WsCreateRectRgn(0, 0, 0, 0);
    WsGetClipRgn(hdc, clip);
    std::vector<WsRECT> rects(WsGetRegionRects(clip, nullptr, 0));
    WsGetRegionRects(clip, rects.data(), uint32_t(rects.size()));
    EXPECT_EQ(rects, test.Clip);
    EXPECT_EQ(!LoggedNumbers(parent, {WsWM_ERASEBKGND}).empty(), test.ErasedSent);
    EXPECT_EQ(paint.erase, test.PaintErase);
    // The paint rectangle is the update's bounding box even when the clip has holes.
    EXPECT_EQ(paint.paint, (WsRECT{0, 0, 60, 40}));
    // BeginPaint has already validated the window, before EndPaint runs.
    EXPECT_FALSE(WsGetUpdateRect(parent, nullptr));
    WsEndPaint(parent, &paint);
    WsDeleteRgn(clip);
    WsDestroyWindow(parent);
  }
}

// The later sibling, at 25..75, overlaps the lower one's 25..50 corner. Clip-siblings cuts that
// corner out, leaving an L shape that is complex. Point 30,30 lies in the removed corner.
TEST_F(PaintTest, SiblingsAboveClipWithClipSiblings) {
  const WsHWND parent = Create(WsKindTopLevel, {0, 0, 100, 100});
  const WsHWND below = Create(WsKindChild, {0, 0, 50, 50}, parent, WsWS_VISIBLE | WsWS_CLIPSIBLINGS);
  Create(WsKindChild, {25, 25, 75, 75}, parent);
  const WsHRGN visible = WsCreateRectRgn(0, 0, 0, 0);
  ASSERT_EQ(WsGetSystemVisibleRgn(below, visible), WsCOMPLEXREGION);
  EXPECT_TRUE(WsPtInRegion(visible, 10, 10));
  EXPECT_FALSE(WsPtInRegion(visible, 30, 30));
  // Shapes cut the visible region too.
  WsRECT box{};
  EXPECT_EQ(WsGetWindowRgnBox(below, &box), WsRGN_ERROR) << "no shape yet";
  // A 0..10 shape confines the visible region further, so 20,5 drops out even though no sibling
  // covers it.
  WsSetWindowRgn(below, WsCreateRectRgn(0, 0, 10, 10), true);
  WsGetSystemVisibleRgn(below, visible);
  EXPECT_FALSE(WsPtInRegion(visible, 20, 5));
  ASSERT_EQ(WsGetWindowRgnBox(below, &box), WsSIMPLEREGION);
  EXPECT_EQ(box, (WsRECT{0, 0, 10, 10}));
  WsDeleteRgn(visible);
}

// The fill is drawn through the child's context. The child covers 16..48 of the top-level, with
// exclusive right and bottom edges, so 47 is inside while 15 and 48 are outside.
TEST_F(PaintTest, PaintingReachesTheStoreAndIsPresentedOnce) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 64, 64}, nullptr, WsWS_VISIBLE | WsWS_CLIPCHILDREN);
  const WsHWND child = Create(WsKindChild, {16, 16, 48, 48}, top);
  Pump();  // default painting validates both
  // Clearing the record means the count below covers only this fill.
  WinSysHeadlessRecordClear();
  const WsHDC hdc = WsGetDC(child);
  const WsRECT all{-100, -100, 100, 100};
  ASSERT_TRUE(WsFillRect(hdc, &all, 0xFF0000FFu));
  WsReleaseDC(child, hdc);
  EXPECT_EQ(Pixel(top, 16, 16), 0xFF0000FFu);
  EXPECT_EQ(Pixel(top, 47, 47), 0xFF0000FFu);
  EXPECT_EQ(Pixel(top, 15, 16), 0u);  // clipped to the child
  EXPECT_EQ(Pixel(top, 48, 20), 0u);
  // Exactly one presentation is recorded, and it is made for the top-level rather than the child.
  ASSERT_EQ(WinSysHeadlessRecordCount(), 1u);
  WsRECORD present{};
  WinSysHeadlessRecordAt(0, &present);
  EXPECT_EQ(present.kind, WsRecordPresent);
  EXPECT_EQ(present.hwnd, top);
  EXPECT_EQ(present.a, 16);
  EXPECT_EQ(present.d, 48);
  // The composed screen shows it where the top-level is.
  int32_t width = 0, height = 0;
  // A null window gives the composed screen. Because the top-level sits at 0,0, screen pixel 20,20
  // falls inside the child.
  WinSysHeadlessPictureSize(nullptr, &width, &height);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(Pixel(nullptr, 20, 20), 0xFF0000FFu);
}

TEST_F(PaintTest, ContextsCopyBlendAndScroll) {
  // Each source pixel holds its row in the green byte and its column in the blue byte, so
  // 0xFF000605 is column 5, row 6.
  std::vector<uint32_t> target(16 * 16, 0xFF000000u), source(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) source[size_t(y * 16 + x)] = 0xFF000000u | uint32_t(y << 8) | uint32_t(x);
  // A stride of 64 bytes is 16 pixels of 4 bytes.
  WsBUFFER targetBuffer{target.data(), 16, 16, 64}, sourceBuffer{source.data(), 16, 16, 64};
  const WsHDC to = WsCreateBufferDC(&targetBuffer);
  const WsHDC from = WsCreateBufferDC(&sourceBuffer);
  auto at = [&](int x, int y) { return target[size_t(y * 16 + x)]; };

  // Copy with an origin and a clip.
  WsSetViewportOrgEx(to, 2, 3, nullptr);
  // The clip is given in logical units after the origin moves to 2,3, so it covers device columns
  // 2..6 and rows 3..7.
  WsIntersectClipRect(to, 0, 0, 4, 4);
  // Logical 0,0 lands on device 2,3 and takes source 5,6. Device 5,6 is logical 3,3, which takes
  // source 8,9. Device 6,6 is logical 4,3, outside the clip.
  ASSERT_TRUE(WsBitBlt(to, 0, 0, 8, 8, from, 5, 6));
  EXPECT_EQ(at(2, 3), 0xFF000605u);
  EXPECT_EQ(at(5, 6), 0xFF000908u);
  EXPECT_EQ(at(6, 6), 0xFF000000u);  // outside the clip
  WsRECT box;
  EXPECT_EQ(WsGetClipBox(to, &box), WsSIMPLEREGION);
  EXPECT_EQ(box, (WsRECT{0, 0, 4, 4}));
  // Saves the clip and origin, then clears both to show the full 16 x 16 box before restoring.
  const int32_t saved = WsSaveDC(to);
  WsSelectClipRgn(to, nullptr);
  WsSetViewportOrgEx(to, 0, 0, nullptr);
  EXPECT_EQ(WsGetClipBox(to, &box), WsSIMPLEREGION);
  EXPECT_EQ(box, (WsRECT{0, 0, 16, 16}));
  ASSERT_TRUE(WsRestoreDC(to, saved));
  WsGetClipBox(to, &box);
  EXPECT_EQ(box, (WsRECT{0, 0, 4, 4}));
  WsRestoreDC(to, -1);  // already popped: fails
  // Clears the clip and origin again so the later steps address the whole target.
  WsSelectClipRgn(to, nullptr);
  WsSetViewportOrgEx(to, 0, 0, nullptr);

  // Blends: opaque white at half, then a premultiplied half-transparent red per pixel.
  std::vector<uint32_t> white(16 * 16, 0xFFFFFFFFu), red(16 * 16, 0x80800000u);
  WsBUFFER whiteBuffer{white.data(), 16, 16, 64}, redBuffer{red.data(), 16, 16, 64};
  const WsHDC whiteDC = WsCreateBufferDC(&whiteBuffer);
  const WsHDC redDC = WsCreateBufferDC(&redBuffer);
  const WsRECT black{0, 0, 16, 16};
  WsFillRect(to, &black, 0xFF000000u);
  // White at constant alpha 128 over black gives 128 per channel, which is 0x80.
  ASSERT_TRUE(WsAlphaBlend(to, 0, 0, 8, 16, whiteDC, 0, 0, 128, false));
  EXPECT_EQ(at(0, 0), 0xFF808080u);
  // With per-pixel alpha, premultiplied 0x80 red plus black times (1 - 0x80/0xFF) leaves 0x80 red,
  // and the target's alpha stays 0xFF.
  ASSERT_TRUE(WsAlphaBlend(to, 8, 0, 8, 16, redDC, 0, 0, 255, true));
  EXPECT_EQ(at(8, 0), 0xFF800000u);
  ASSERT_TRUE(WsAlphaBlend(to, 8, 0, 8, 16, redDC, 0, 0, 255, false));  // source as opaque
  EXPECT_EQ(at(8, 0), 0xFF800000u);

  // Scroll down by 4: rows move, the top 4 rows are uncovered.
  WsBitBlt(to, 0, 0, 16, 16, from, 0, 0);
  const WsHRGN uncovered = WsCreateRectRgn(0, 0, 0, 0);
  WsRECT uncoveredBox;
  // After moving down by 4, row 4 holds the old row 0 (blue 3 at column 3), and row 15 holds old
  // row 11 (green 0x0B).
  ASSERT_TRUE(WsScrollDC(to, 0, 4, nullptr, nullptr, uncovered, &uncoveredBox));
  EXPECT_EQ(uncoveredBox, (WsRECT{0, 0, 16, 4}));
  EXPECT_EQ(at(3, 4), 0xFF000003u);
  EXPECT_EQ(at(3, 15), 0xFF000B03u);
  // Overlapping copy within one context, the other way.
  ASSERT_TRUE(WsBitBlt(to, 0, 0, 16, 12, to, 0, 4));
  EXPECT_EQ(at(3, 0), 0xFF000003u);
  WsDeleteRgn(uncovered);
  // Every context made in this test must delete successfully.
  for (WsHDC dc : {to, from, whiteDC, redDC}) EXPECT_TRUE(WsDeleteDC(dc));
}

// The pending 0..10 square shifts right by 5 to 5..15 and joins the uncovered 0..5 column. Split
// into bands, that is 0..15 over rows 0..10 and 0..5 over rows 10..40.
TEST_F(PaintTest, ScrollingAWindowCarriesItsUpdateRegion) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 40, 40});
  Pump();
  const WsRECT pending{0, 0, 10, 10};
  WsInvalidateRect(top, &pending, false);
  const WsHRGN uncovered = WsCreateRectRgn(0, 0, 0, 0);
  // The uncovered area is a single rectangle, so the call reports a simple region.
  EXPECT_EQ(WsScrollWindowEx(top, 5, 0, nullptr, nullptr, uncovered, nullptr, WsSW_INVALIDATE), WsSIMPLEREGION);
  WsRECT box;
  WsGetRgnBox(uncovered, &box);
  EXPECT_EQ(box, (WsRECT{0, 0, 5, 40}));
  // The pending area moved right; the uncovered strip joined it.
  EXPECT_EQ(UpdateRects(top), std::vector<WsRECT>({{0, 0, 15, 10}, {0, 10, 5, 40}}));
  WsDeleteRgn(uncovered);
}

// Holds are counted. Updates to the held window and its child gather without painting until the
// count returns to zero, while unheld windows paint as usual.
TEST_F(PaintTest, HeldUpdatesGatherAndPaintOnceTheLastHoldGoes) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 64, 64});
  const WsHWND child = Create(WsKindChild, {8, 8, 24, 24}, top);
  const WsHWND other = Create(WsKindTopLevel, {100, 0, 140, 40});
  Pump();
  Log.clear();
  EXPECT_EQ(WsHoldUpdates(top, true), 1);
  EXPECT_EQ(WsHoldUpdates(top, true), 2);
  WsInvalidateRect(top, nullptr, false);
  WsInvalidateRect(child, nullptr, false);
  WsInvalidateRect(other, nullptr, false);
  // UpdateWindow succeeds on a held window but paints nothing.
  ASSERT_TRUE(WsUpdateWindow(top));
  WsMSG message{};
  EXPECT_TRUE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_NOREMOVE)) << "another window still paints";
  Pump();
  // The held window and its child wait; the other one is not held.
  EXPECT_EQ(LoggedNumbers(other, {WsWM_PAINT}).size(), 1u);
  EXPECT_TRUE(LoggedNumbers(top, {WsWM_PAINT}).empty());
  EXPECT_TRUE(LoggedNumbers(child, {WsWM_PAINT}).empty());
  EXPECT_FALSE(WsPeekMessage(&message, nullptr, 0, 0, WsPM_NOREMOVE)) << "nothing to hand out while held";
  EXPECT_EQ(UpdateRects(top), std::vector<WsRECT>({{0, 0, 64, 64}})) << "the update gathers";
  // Releasing one of the two holds leaves one, so nothing paints yet.
  EXPECT_EQ(WsHoldUpdates(top, false), 1);
  Pump();
  EXPECT_TRUE(LoggedNumbers(top, {WsWM_PAINT}).empty()) << "one hold is left";
  // Dropping the last hold lets the next Pump paint the top-level and the child once each. A
  // further release stays at zero.
  EXPECT_EQ(WsHoldUpdates(top, false), 0);
  EXPECT_EQ(WsHoldUpdates(top, false), 0) << "letting go of no hold does nothing";
  Pump();
  EXPECT_EQ(LoggedNumbers(top, {WsWM_PAINT}).size(), 1u);
  EXPECT_EQ(LoggedNumbers(child, {WsWM_PAINT}).size(), 1u);
  EXPECT_FALSE(WsGetUpdateRect(top, nullptr));
}

// Moving the child under an unheld parent is enough for its pending update to paint on the next
// Pump.
TEST_F(PaintTest, AChildLeavingAHeldParentPaintsAgain) {
  const WsHWND held = Create(WsKindTopLevel, {0, 0, 64, 64});
  const WsHWND free = Create(WsKindTopLevel, {100, 0, 164, 64});
  const WsHWND child = Create(WsKindChild, {8, 8, 24, 24}, held);
  Pump();
  Log.clear();
  WsHoldUpdates(held, true);
  WsInvalidateRect(child, nullptr, false);
  Pump();
  ASSERT_TRUE(LoggedNumbers(child, {WsWM_PAINT}).empty());
  WsSetParent(child, free);
  Pump();
  EXPECT_FALSE(LoggedNumbers(child, {WsWM_PAINT}).empty());
  // Releases the hold taken above.
  WsHoldUpdates(held, false);
}

// The procedure returns without ever calling BeginPaint. The window still ends up validated, so
// Pump finishes and no update is left.
TEST_F(PaintTest, AProcedureThatDoesNotPaintIsValidated) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 40, 40});
  WsSetWindowLongPtr(top, WsGWLP_WNDPROC, reinterpret_cast<intptr_t>(+[](WsHWND, uint32_t, WsWPARAM, WsLPARAM) -> WsLRESULT { return 0; }));
  Pump();  // returns: no endless WM_PAINT
  EXPECT_FALSE(WsGetUpdateRect(top, nullptr));
  WsSetWindowLongPtr(top, WsGWLP_WNDPROC, reinterpret_cast<intptr_t>(&RecorderProc));
}

}  // namespace

namespace {

// The right half is filled with premultiplied half-alpha red, which the PNG must store as straight
// alpha: 0x80 red divided by 0x80 alpha gives 255, with alpha 128.
TEST_F(PaintTest, PicturesWriteAsPngWithStraightAlpha) {
  const WsHWND top = Create(WsKindTopLevel, {0, 0, 32, 16});
  Pump();
  const WsHDC hdc = WsGetDC(top);
  const WsRECT left{0, 0, 16, 16}, right{16, 0, 32, 16};
  WsFillRect(hdc, &left, 0xFFFF0000u);
  WsFillRect(hdc, &right, 0x80800000u);  // premultiplied: red at half alpha
  WsReleaseDC(top, hdc);
  const std::string path = ::testing::TempDir() + "winsys-picture.png";
  ASSERT_TRUE(WinSysHeadlessWritePng(top, path.c_str()));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // The format must be set before PNG_IMAGE_SIZE so the buffer is sized for 4 bytes per pixel in
  // RGBA order.
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // A row stride of 0 lets the library use rows packed at width * 4.
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(image.width, 32u);
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 4), (std::vector<uint8_t>{255, 0, 0, 255}));
  // Pixel 20 of the first row lies in the right half (16..32), at 4 bytes per pixel.
  const size_t rightPixel = 20 * 4;
  EXPECT_EQ(std::vector<uint8_t>(pixels.begin() + rightPixel, pixels.begin() + rightPixel + 4),
            (std::vector<uint8_t>{255, 0, 0, 128}));
  // Writing into a folder that does not exist must fail rather than report success.
  EXPECT_FALSE(WinSysHeadlessWritePng(top, "/nonexistent-folder/picture.png"));
}

}  // namespace
