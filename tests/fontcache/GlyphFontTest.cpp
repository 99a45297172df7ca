// Our two glyph fonts: every character the program draws from them exists, marks are centred and
// cursors are drawn around their hot spot.

#include <gtest/gtest.h>

#include <string>

#include "GlyphFonts.h"

namespace {


// Each character of both glyph fonts is measured alone at height 16, and must report a box wider
// than 2 and taller than 1.
TEST(GlyphFontTest, EveryNamedCharacterHasInk) {
  for (const auto& [File, Characters] : {std::pair{Marks, MarkCharacters}, std::pair{Cursors, CursorCharacters}}) {
    TFont Font(File, GlyphShape(16));
    for (char16_t Character : Characters) {
      SCOPED_TRACE(File + " U+" + std::to_string(Character));
      const TBox Box = Measure(Font.Get(), std::u16string(1, Character), {0, 0, 100, 100}, 0);
      EXPECT_GT(Box.Width(), 2);
      EXPECT_GT(Box.Height(), 1);
    }
  }
}

// The ring "j" and the dot "l", centred in the same cell, must share their centre exactly. That
// centre must lie within one pixel of the cell centre, (15, 19).
TEST(GlyphFontTest, MarksCentreInTheirBoxAndTheRadioDotSitsInItsRing) {
  TFont Font(Marks, GlyphShape(16));
  const TBox Cell{3, 5, 27, 33};
  const TBox Ring = Measure(Font.Get(), u"j", Cell, QTF_Center | QTF_VCenter);
  const TBox Dot = Measure(Font.Get(), u"l", Cell, QTF_Center | QTF_VCenter);
  EXPECT_DOUBLE_EQ(Ring.Left + Ring.Right, Dot.Left + Dot.Right);
  EXPECT_DOUBLE_EQ(Ring.Top + Ring.Bottom, Dot.Top + Dot.Bottom);
  EXPECT_NEAR((Ring.Left + Ring.Right) / 2, (Cell.Left + Cell.Right) / 2, 1);
  EXPECT_NEAR((Ring.Top + Ring.Bottom) / 2, (Cell.Top + Cell.Bottom) / 2, 1);
}

// Measured from the origin with no alignment flags, the arrow's box must start at (0, 0). For each
// centred cursor, left + right and top + bottom must be near zero, meaning the box is symmetric
// about the origin.
TEST(GlyphFontTest, CursorsAreDrawnAroundTheirHotSpot) {
  TFont Font(Cursors, GlyphShape(32));
  const TBox Arrow = Measure(Font.Get(), u"Z", {0, 0, 1000, 1000}, 0);
  EXPECT_NEAR(Arrow.Left, 0, 0.1) << "the tip of the arrow is the hot spot";
  EXPECT_NEAR(Arrow.Top, 0, 0.1);
  for (char16_t Centred : std::u16string(u"AMGHONl")) {
    SCOPED_TRACE(std::string(1, char(Centred)));
    const TBox Box = Measure(Font.Get(), std::u16string(1, Centred), {0, 0, 1000, 1000}, 0);
    EXPECT_NEAR(Box.Left + Box.Right, 0, 1);
    EXPECT_NEAR(Box.Top + Box.Bottom, 0, 1);
  }
}

}  // namespace
