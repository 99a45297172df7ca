// Font objects are shared by file and descriptor, counted, kept while idle and freed by CleanUp.

#include <gtest/gtest.h>

#include "FontCacheLibrary.h"

namespace {

// Reads the cache's counters at this moment. The cache is shared by every test in the process, so
// tests compare differences rather than absolute numbers.
TFontCacheStats Stats() {
  TFontCacheStats Result{};
  FontCache().GetStats(&Result);
  return Result;
}

// Of the four acquisitions, the two identical ones share an object, giving three objects in use,
// one hit and three misses. After release, idle objects stay cached until CleanUp, which leaves
// only objects still in use and no loaded files.
TEST(CacheTest, SameFileAndDescriptorShareOneObject) {
  const std::string File = ShippedFont("OpenSans-CondLight.ttf");
  const TFontCacheStats Before = Stats();
  {
    TFont First(File, Descriptor(15)), Second(File, Descriptor(15));
    TFont Taller(File, Descriptor(16)), Other(ShippedFont("OpenSans-Regular.ttf"), Descriptor(15));
    EXPECT_EQ(First.Get(), Second.Get());
    EXPECT_NE(First.Get(), Taller.Get());
    EXPECT_NE(First.Get(), Other.Get());
    const TFontCacheStats Held = Stats();
    EXPECT_EQ(Held.FontsInUse, Before.FontsInUse + 3);
    EXPECT_EQ(Held.Hits, Before.Hits + 1);
    EXPECT_EQ(Held.Misses, Before.Misses + 3);
  }
  const TFontCacheStats Released = Stats();
  EXPECT_EQ(Released.FontsInUse, Before.FontsInUse);
  EXPECT_GE(Released.FontsCached, 3) << "idle objects are kept for reuse";
  FontCache().CleanUp();
  const TFontCacheStats Cleaned = Stats();
  EXPECT_EQ(Cleaned.FontsCached, Cleaned.FontsInUse);
  EXPECT_EQ(Cleaned.FilesLoaded, 0) << "no font file stays in memory for nobody";
}

// Renders once to fill the glyph cache, then cleans up while the font is still held. The same text
// rendered into a second surface must match pixel for pixel.
TEST(CacheTest, AHeldObjectSurvivesCleanUpAndKeepsDrawing) {
  TFont Font(ShippedFont("OpenSans-Regular.ttf"), Descriptor(14));
  TGuardedSurface Surface(80, 20);
  TTextOperation Warm = Surface.Operation(u"Width", {0, 0, 80, 20}, 0, 0xFFFFFFFF);
  Font->RenderText(&Warm);
  EXPECT_GT(Stats().GlyphsCached, 0);
  FontCache().CleanUp();
  TGuardedSurface Again(80, 20);
  TTextOperation Cold = Again.Operation(u"Width", {0, 0, 80, 20}, 0, 0xFFFFFFFF);
  Font->RenderText(&Cold);
  for (int Y = 0; Y < 20; ++Y)
    for (int X = 0; X < 80; ++X) ASSERT_EQ(Surface.At(X, Y), Again.At(X, Y));
}

// Releases fonts of heights 10 through 109 one at a time; at most 40 idle ones may remain. The
// last one released, height 109, must then be found again without a new miss.
TEST(CacheTest, IdleObjectsAreBoundedAndReusedFirst) {
  const std::string File = ShippedFont("OpenSans-Regular.ttf");
  FontCache().CleanUp();
  for (int Height = 10; Height < 110; ++Height) TFont Passing(File, Descriptor(float(Height)));
  EXPECT_LE(Stats().FontsCached, 40) << "idle fonts do not pile up";
  const int64_t Misses = Stats().Misses;
  TFont Recent(File, Descriptor(109));
  EXPECT_EQ(Stats().Misses, Misses) << "the most recently released object is still there";
}

}  // namespace
