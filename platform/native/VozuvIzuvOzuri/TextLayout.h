#pragma once
// Lays a text out in a rectangle under the text flags: paragraphs and word wrap, the three
// ellipsis forms, letter spacing and filling the width, horizontal and vertical placement,
// keeping inside; gives the glyphs' pen positions and the box to report.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "FontFace.h"
#include "TextPrefixes.h"

struct TTextBox {
  double Left = 0, Top = 0, Right = 0, Bottom = 0;
};

struct TPlacedGlyph {
  uint32_t Index;
  double X, Y;  // pen position on the baseline, in the operation's coordinates
};

struct TUnderlineSpan {
  double Left, Right, Baseline;
};

inline constexpr size_t NoUnit = std::numeric_limits<size_t>::max();

// A character as laid out: one cluster of glyphs that is never split.
struct TUnit {
  uint32_t FirstGlyph = 0, GlyphCount = 0;
  double Advance = 0;
  bool Space = false;
};

struct TParagraph {
  std::vector<TShapedGlyph> Glyphs;
  std::vector<TUnit> Units;
  std::vector<double> AdvanceSums;  // AdvanceSums[i] = advance of the units before unit i
  size_t AcceleratorUnit = NoUnit;
};

// A stretch of one paragraph's units, or the ellipsis when Paragraph is null.
struct TRun {
  const TParagraph* Paragraph;
  size_t First, End;
};

struct TLine {
  std::vector<TRun> Runs;
  double Spacing = 0;
  double Width = 0;
  double X = 0;
};

// Working storage of the layout, kept by a font object so that a repeated operation allocates
// nothing.
struct TLayoutScratch {
  TPlainText Plain;
  std::vector<TParagraph> Paragraphs, SpareParagraphs;
  std::vector<TLine> Lines, SpareLines;

  TParagraph SpareParagraph();
  TLine SpareLine(const TParagraph* Paragraph, size_t First, size_t End);
  // Moves the last operation's paragraphs and lines to the spares.
  void Recycle();
};

struct TLayoutRequest {
  std::u16string_view Text;
  TTextBox Rect;
  int32_t Flags = 0;
  double XSpacing = 0, YSpacing = 1, MaxXSpacing = 8;
};

struct TLaidOutText {
  std::vector<TPlacedGlyph> Glyphs;
  std::vector<TUnderlineSpan> Underlines;
  // The advance and line box of the text, or for a glyph font the box of its ink.
  TTextBox Box;
};

void LayoutText(TFontFace& Face, const TLayoutRequest& Request, TLaidOutText& Result, TLayoutScratch& Scratch);
