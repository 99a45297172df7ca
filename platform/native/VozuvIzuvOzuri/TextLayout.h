#pragma once
// Lays a text out in a rectangle under the text flags: paragraphs and word wrap, the three
// ellipsis forms, letter spacing and filling the width, horizontal and vertical placement,
// keeping inside; gives the glyphs' pen positions and the box to report.

#include <cstdint>
#include <string_view>
#include <vector>

#include "FontFace.h"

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

void LayoutText(TFontFace& Face, const TLayoutRequest& Request, TLaidOutText& Result);
