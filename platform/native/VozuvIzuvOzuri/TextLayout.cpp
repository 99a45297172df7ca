/*
 * Lays out UTF-16 text into placed glyphs, accelerator underline spans and a bounding box. Run
 * strips the prefix markers and splits the text into paragraphs at CR, LF or CRLF. It shapes each
 * paragraph into units, one per cluster, with prefix sums of their advances. It then breaks lines
 * at spaces when wrapping, drops the lines beyond the rectangle's height, inserts ellipses, and
 * places each line horizontally and the whole block vertically. Paragraphs and lines live in a
 * scratch object reused between calls; a line's runs point into their paragraph, and a run with a
 * null paragraph stands for the ellipsis.
 */
#include "TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Non-finite values take the fallback; finite values are clamped to ±Limit.
double Finite(double Value, double Fallback, double Limit) {
  return std::isfinite(Value) ? std::clamp(Value, -Limit, Limit) : Fallback;
}

class TLayouter {
 public:
  TLayouter(TFontFace& Face, const TLayoutRequest& Request, TLayoutScratch& Scratch)
      : Face(Face), Request(Request), Scratch(Scratch), Paragraphs(Scratch.Paragraphs), Lines(Scratch.Lines) {
    constexpr double CoordinateLimit = 1e9;
    Rect = {Finite(Request.Rect.Left, 0, CoordinateLimit), Finite(Request.Rect.Top, 0, CoordinateLimit),
            Finite(Request.Rect.Right, 0, CoordinateLimit), Finite(Request.Rect.Bottom, 0, CoordinateLimit)};
    // MaxXSpacing defaults to 8 and caps Spacing. SpacingLimit, never below Spacing, is the upper
    // bound for the gaps that FillWidth stretches.
    const double MaxSpacing = Finite(Request.MaxXSpacing, 8, 1e4);
    Spacing = std::min(Finite(Request.XSpacing, 0, 1e4), MaxSpacing);
    SpacingLimit = std::max(Spacing, MaxSpacing);
    // Line spacing 20 with YSpacing 1.5 gives a line advance of 30 pixels.
    LineAdvance = Face.Metrics().LineSpacing * Finite(Request.YSpacing, 1, 100);
    // A rectangle with Right left of Left leaves no width, which breaks a wrapped paragraph after
    // every non-space unit.
    Available = std::max(0.0, Rect.Right - Rect.Left);
  }

  void Run(TLaidOutText& Result);

 private:
  int32_t Flags() const { return Request.Flags; }
  bool Has(int32_t Flag) const { return (Request.Flags & Flag) == Flag; }

  void BuildParagraphs(const TPlainText& Plain);
  void BuildEllipsis();
  void BreakLines();
  void LimitLineCount();
  void ApplyEllipsis(TLine& Line, bool Forced);
  double UnitsWidth(const TParagraph& Paragraph, size_t First, size_t End) const;
  double LineWidth(const TLine& Line, double LineSpacing) const;
  size_t UnitCount(const TLine& Line) const;
  void Emit(TLaidOutText& Result, double Baseline, const TLine& Line);

  TFontFace& Face;
  const TLayoutRequest& Request;
  TLayoutScratch& Scratch;
  TTextBox Rect;
  double Spacing = 0, SpacingLimit = 0, LineAdvance = 0, Available = 0;
  std::vector<TParagraph>& Paragraphs;
  TParagraph Ellipsis;
  std::vector<TLine>& Lines;
};

void TLayouter::BuildParagraphs(const TPlainText& Plain) {
  std::u16string_view Text = Plain.Text;
  size_t Start = 0;
  while (true) {
    // A break at either character ends the paragraph; a CRLF pair is skipped as one break further
    // down.
    size_t End = Text.find_first_of(u"\r\n", Start);
    if (End == std::u16string_view::npos) End = Text.size();
    TParagraph& Paragraph = Paragraphs.emplace_back(Scratch.SpareParagraph());
    const std::u16string_view Piece = Text.substr(Start, End - Start);
    Face.ShapeText(Piece, Paragraph.Glyphs);
    // The accelerator offset becomes local to this paragraph, or NoUnit when it lies outside it.
    const size_t Accelerator = Plain.Accelerator != std::u16string::npos && Plain.Accelerator >= Start &&
                                       Plain.Accelerator < End
                                   ? Plain.Accelerator - Start
                                   : NoUnit;
    uint32_t PreviousCluster = std::numeric_limits<uint32_t>::max();
    for (uint32_t Index = 0; Index < Paragraph.Glyphs.size(); ++Index) {
      const TShapedGlyph& Glyph = Paragraph.Glyphs[Index];
      // Glyphs sharing a cluster, such as a ligature or combining marks, join one unit, so lines
      // never break inside a cluster. An empty unit list forces the first glyph to start a unit.
      if (Glyph.Cluster != PreviousCluster || Paragraph.Units.empty()) {
        TUnit Unit;
        Unit.FirstGlyph = Index;
        // A unit counts as a space when the character at its cluster start is a space.
        Unit.Space = Glyph.Cluster < Piece.size() && Piece[Glyph.Cluster] == u' ';
        Paragraph.Units.push_back(Unit);
        // The last unit starting at or before the accelerator offset is the one that contains it.
        if (Accelerator != NoUnit && Glyph.Cluster <= Accelerator) Paragraph.AcceleratorUnit = Paragraph.Units.size() - 1;
        PreviousCluster = Glyph.Cluster;
      }
      TUnit& Unit = Paragraph.Units.back();
      ++Unit.GlyphCount;
      Unit.Advance += Glyph.Advance;
    }
    // AdvanceSums[i] is the advance of all units before unit i: advances 5, 3 and 4 give 0, 5, 8
    // and 12.
    Paragraph.AdvanceSums.resize(Paragraph.Units.size() + 1, 0);
    for (size_t Index = 0; Index < Paragraph.Units.size(); ++Index)
      Paragraph.AdvanceSums[Index + 1] = Paragraph.AdvanceSums[Index] + Paragraph.Units[Index].Advance;
    if (End == Text.size()) break;
    // CRLF consumes two characters and a lone CR or LF one. Text ending in a break therefore
    // yields a final empty paragraph.
    Start = End + (Text[End] == u'\r' && End + 1 < Text.size() && Text[End + 1] == u'\n' ? 2 : 1);
  }
}

void TLayouter::BuildEllipsis() {
  // The whole ellipsis is one unit, so it is never split and takes the spacing only once on each
  // side.
  Ellipsis.Glyphs = Face.Ellipsis();
  TUnit Unit;
  Unit.GlyphCount = static_cast<uint32_t>(Ellipsis.Glyphs.size());
  for (const TShapedGlyph& Glyph : Ellipsis.Glyphs) Unit.Advance += Glyph.Advance;
  Ellipsis.Units = {Unit};
  Ellipsis.AdvanceSums = {0, Unit.Advance};
}

double TLayouter::UnitsWidth(const TParagraph& Paragraph, size_t First, size_t End) const {
  if (End <= First) return 0;
  // The width of units [First, End) is their advances plus one Spacing per gap: sums 0, 5, 8, 12
  // with Spacing 1 give 14 for [0, 3).
  return Paragraph.AdvanceSums[End] - Paragraph.AdvanceSums[First] + Spacing * double(End - First - 1);
}

size_t TLayouter::UnitCount(const TLine& Line) const {
  size_t Count = 0;
  for (const TRun& Run : Line.Runs) Count += Run.End - Run.First;
  return Count;
}

double TLayouter::LineWidth(const TLine& Line, double LineSpacing) const {
  double Width = 0;
  for (const TRun& Run : Line.Runs) {
    // A null paragraph in a run means the ellipsis.
    const TParagraph& Paragraph = Run.Paragraph != nullptr ? *Run.Paragraph : Ellipsis;
    Width += Paragraph.AdvanceSums[Run.End] - Paragraph.AdvanceSums[Run.First];
  }
  const size_t Count = UnitCount(Line);
  // Spacing is added between every pair of adjacent units across runs, including on each side of
  // the ellipsis.
  return Count > 1 ? Width + LineSpacing * double(Count - 1) : Width;
}

void TLayouter::BreakLines() {
  const bool Wrap = Has(QTF_WordWrap);
  for (const TParagraph& Paragraph : Paragraphs) {
    const size_t Count = Paragraph.Units.size();
    // Without wrapping, and for an empty paragraph, each paragraph becomes exactly one line, so
    // blank lines keep their place.
    if (!Wrap || Count == 0) {
      Lines.push_back(Scratch.SpareLine(&Paragraph, 0, Count));
      continue;
    }
    size_t Start = 0;
    bool Continuation = false;
    while (Start < Count) {
      if (Continuation) {
        while (Start < Count && Paragraph.Units[Start].Space) ++Start;
        if (Start == Count) break;
      }
      size_t End = Count;
      size_t LastBreak = 0;
      // LastBreak is the position just after the latest space. Spaces never cause a break, so
      // trailing spaces may run past Available.
      for (size_t Index = Start; Index < Count; ++Index) {
        if (Paragraph.Units[Index].Space) {
          LastBreak = Index + 1;
          continue;
        }
        // The check starts after the first unit, so each line holds at least one unit even when
        // that unit is wider than Available.
        if (Index > Start && UnitsWidth(Paragraph, Start, Index + 1) > Available) {
          // With Available 30 and five 10-pixel units "ab cd", the width at 'c' is 40, so the line
          // ends after the space at 3.
          End = LastBreak > Start ? LastBreak : Index;
          break;
        }
      }
      size_t Trimmed = End;
      while (Trimmed > Start && Paragraph.Units[Trimmed - 1].Space) --Trimmed;
      Lines.push_back(Scratch.SpareLine(&Paragraph, Start, Trimmed));
      Start = End;
      Continuation = true;
    }
  }
}

// With word wrap and an ellipsis, the lines that do not fit the rectangle's height are dropped
// (keeping at least one) and the last one kept ends in the ellipsis.
void TLayouter::LimitLineCount() {
  const TFaceMetrics& M = Face.Metrics();
  const double Height = Rect.Bottom - Rect.Top;
  // The first line needs ascent plus descent and each later line one advance: Height 70, 16 + 4
  // and advance 20 fit 1 + floor(50/20) = 3 lines.
  size_t Fitting = 1;
  if (LineAdvance > 0 && Height > M.Ascent + M.Descent)
    Fitting = 1 + static_cast<size_t>(std::min(1e9, std::floor((Height - M.Ascent - M.Descent) / LineAdvance)));
  if (Lines.size() <= Fitting) return;
  while (Lines.size() > Fitting) {
    // Dropped lines go back to the scratch store for reuse.
    Scratch.SpareLines.push_back(std::move(Lines.back()));
    Lines.pop_back();
  }
  TLine& Last = Lines.back();
  TRun& Run = Last.Runs.front();
  // The last kept line is extended to its paragraph's end, so that text after it is what the
  // forced ellipsis cuts off.
  Run.End = Run.Paragraph->Units.size();
  ApplyEllipsis(Last, true);
}

void TLayouter::ApplyEllipsis(TLine& Line, bool Forced) {
  // Only a line that is still a single paragraph run is changed, so the line already ellipsised by
  // LimitLineCount is skipped by Run's later pass.
  if (Line.Runs.size() != 1 || Line.Runs.front().Paragraph == nullptr) return;
  const TRun Whole = Line.Runs.front();
  const TParagraph& Paragraph = *Whole.Paragraph;
  // Without forcing, only lines wider than Available are cut.
  if (!Forced && UnitsWidth(Paragraph, Whole.First, Whole.End) <= Available) return;
  const double Mark = Ellipsis.Units.front().Advance;
  const TRun MarkRun{nullptr, 0, 1};
  auto IsSpace = [&](size_t Index) { return Paragraph.Units[Index].Space; };
  // The head [First, k) fits with the mark behind it.
  auto HeadEnd = [&](double Budget) {
    // Grows the head while its width plus the gap before the mark fits the budget, then drops its
    // trailing spaces.
    size_t End = Whole.First;
    while (End < Whole.End && UnitsWidth(Paragraph, Whole.First, End + 1) + Spacing <= Budget) ++End;
    while (End > Whole.First && IsSpace(End - 1)) --End;
    return End;
  };
  if (Has(QTF_MidEllipsis)) {
    // The head gets half of the width left after the mark. The tail then takes what the actual
    // head left over, so a short head gives the tail more room.
    const double Budget = Available - Mark - Spacing;
    size_t Head = HeadEnd(Budget / 2 + Spacing);
    const double HeadWidth = UnitsWidth(Paragraph, Whole.First, Head) + (Head > Whole.First ? Spacing : 0);
    size_t Tail = Whole.End;
    while (Tail > Head && HeadWidth + UnitsWidth(Paragraph, Tail - 1, Whole.End) + Spacing <= Budget) --Tail;
    while (Tail < Whole.End && IsSpace(Tail)) ++Tail;
    // The head or the tail may end up empty; the mark always sits between them.
    Line.Runs = {{&Paragraph, Whole.First, Head}, MarkRun, {&Paragraph, Tail, Whole.End}};
  } else if (Has(QTF_StartEllipsis)) {
    // The tail grows back from the end while the mark, its gap and the tail fit, then loses its
    // leading spaces.
    size_t Tail = Whole.End;
    while (Tail > Whole.First && Mark + Spacing + UnitsWidth(Paragraph, Tail - 1, Whole.End) <= Available) --Tail;
    while (Tail < Whole.End && IsSpace(Tail)) ++Tail;
    Line.Runs = {MarkRun, {&Paragraph, Tail, Whole.End}};
  } else {
    // The default cut keeps the longest head that leaves room for the mark after it.
    Line.Runs = {{&Paragraph, Whole.First, HeadEnd(Available - Mark)}, MarkRun};
  }
}

void TLayouter::Emit(TLaidOutText& Result, double Baseline, const TLine& Line) {
  // The pen starts at the line's X, and Line.Spacing is added before every unit but the first.
  double Pen = Line.X;
  bool First = true;
  for (const TRun& Run : Line.Runs) {
    const TParagraph& Paragraph = Run.Paragraph != nullptr ? *Run.Paragraph : Ellipsis;
    for (size_t UnitIndex = Run.First; UnitIndex < Run.End; ++UnitIndex) {
      if (!First) Pen += Line.Spacing;
      First = false;
      const TUnit& Unit = Paragraph.Units[UnitIndex];
      // The underline spans the accelerator's unit on its baseline; units of the ellipsis never
      // get one.
      if (Run.Paragraph != nullptr && UnitIndex == Paragraph.AcceleratorUnit)
        Result.Underlines.push_back({Pen, Pen + Unit.Advance, Baseline});
      for (uint32_t Index = Unit.FirstGlyph; Index < Unit.FirstGlyph + Unit.GlyphCount; ++Index) {
        const TShapedGlyph& Glyph = Paragraph.Glyphs[Index];
        // YOffset points upward, so it is subtracted from the downward baseline.
        Result.Glyphs.push_back({Glyph.Index, Pen + Glyph.XOffset, Baseline - Glyph.YOffset});
        Pen += Glyph.Advance;
      }
    }
  }
}

// Returns the union of the placed ink boxes of all glyphs with ink; Found stays false, and the box
// default, when none has ink.
TTextBox InkOf(TFontFace& Face, const TLaidOutText& Result, bool& Found) {
  TTextBox Box;
  Found = false;
  for (const TPlacedGlyph& Glyph : Result.Glyphs) {
    const TInkBox& Ink = Face.Ink(Glyph.Index);
    if (Ink.Empty) continue;
    const TTextBox Placed{Glyph.X + Ink.Left, Glyph.Y + Ink.Top, Glyph.X + Ink.Right, Glyph.Y + Ink.Bottom};
    if (!Found) {
      Box = Placed;
      Found = true;
    } else {
      Box = {std::min(Box.Left, Placed.Left), std::min(Box.Top, Placed.Top), std::max(Box.Right, Placed.Right),
             std::max(Box.Bottom, Placed.Bottom)};
    }
  }
  return Box;
}

// Glyphs, underline spans and the box are moved together so that they stay aligned.
void Shift(TLaidOutText& Result, TTextBox& Box, double Dx, double Dy) {
  for (TPlacedGlyph& Glyph : Result.Glyphs) {
    Glyph.X += Dx;
    Glyph.Y += Dy;
  }
  for (TUnderlineSpan& Span : Result.Underlines) {
    Span.Left += Dx;
    Span.Right += Dx;
    Span.Baseline += Dy;
  }
  Box = {Box.Left + Dx, Box.Top + Dy, Box.Right + Dx, Box.Bottom + Dy};
}

void TLayouter::Run(TLaidOutText& Result) {
  Result.Glyphs.clear();
  Result.Underlines.clear();
  // Recycling first returns the previous call's paragraphs and lines, whose run pointers are stale
  // from here on.
  Scratch.Recycle();
  StripPrefixes(Request.Text, !Has(QTF_NoPrefix), Scratch.Plain);
  BuildParagraphs(Scratch.Plain);
  BreakLines();
  // The start ellipsis flag is not part of this test, so it takes effect only together with one of
  // these two flags.
  const bool AnyEllipsis = (Flags() & (QTF_EndEllipsis | QTF_MidEllipsis)) != 0;
  if (AnyEllipsis) BuildEllipsis();
  if (AnyEllipsis && Has(QTF_WordWrap)) LimitLineCount();
  if (AnyEllipsis)
    for (TLine& Line : Lines) ApplyEllipsis(Line, false);

  // The low two bits choose the horizontal alignment.
  const int32_t Horizontal = Flags() & 3;
  // Left and Right start at the extremes so that the first line sets them; the block is built with
  // its top at 0.
  TTextBox Box{std::numeric_limits<double>::max(), 0, std::numeric_limits<double>::lowest(), 0};
  const TFaceMetrics& M = Face.Metrics();
  for (size_t Index = 0; Index < Lines.size(); ++Index) {
    TLine& Line = Lines[Index];
    Line.Spacing = Spacing;
    const size_t Count = UnitCount(Line);
    if (Has(QTF_FillWidth) && Count > 1) {
      // FillWidth spreads the free width over the gaps: Available 100 with units totalling 70 over
      // four units gives 10, clamped between Spacing and SpacingLimit.
      const double Stretch = (Available - LineWidth(Line, 0)) / double(Count - 1);
      Line.Spacing = std::clamp(Stretch, Spacing, SpacingLimit);
    }
    Line.Width = LineWidth(Line, Line.Spacing);
    Line.X = Horizontal == QTF_Right    ? Rect.Right - Line.Width
             : Horizontal == QTF_Center ? (Rect.Left + Rect.Right - Line.Width) / 2
                                        : Rect.Left;
    Box.Left = std::min(Box.Left, Line.X);
    Box.Right = std::max(Box.Right, Line.X + Line.Width);
    // Line i's baseline is Ascent + i × LineAdvance, measured from the block's top.
    Emit(Result, M.Ascent + LineAdvance * double(Index), Line);
  }
  // Lines is never empty here, since every paragraph yields at least one line and at least one
  // paragraph is always built.
  Box.Bottom = M.Ascent + M.Descent + LineAdvance * double(Lines.size() - 1);

  // Vertical placement, worked out on the block placed at 0.
  const int32_t Vertical = Flags() & 0x38;
  const double Middle = (Rect.Top + Rect.Bottom) / 2;
  // Ink is measured for glyph fonts and for glyph centring only.
  const bool UseInk = Face.IsGlyphFont() || Vertical == QTF_VCenterGlyph;
  bool HasInk = false;
  TTextBox Ink = UseInk ? InkOf(Face, Result, HasInk) : TTextBox{};
  double Dy = Rect.Top;
  if (Vertical == QTF_Bottom) {
    // Bottom alignment puts the last line's descent on the rectangle's bottom.
    Dy = Rect.Bottom - Box.Bottom;
  } else if (Vertical == QTF_VCenter || (Vertical == QTF_VCenterGlyph && !HasInk)) {
    // Glyph centring without any ink falls back to centring the whole block.
    Dy = Middle - Box.Bottom / 2;
  } else if (Vertical == QTF_VCenterUpper) {
    // The band runs from the top of the first line's capitals to the last baseline, and its middle
    // goes to the rectangle's middle.
    const double BandTop = M.Ascent - M.CapHeight;
    const double BandBottom = M.Ascent + LineAdvance * double(Lines.size() - 1);
    Dy = Middle - (BandTop + BandBottom) / 2;
  } else if (Vertical == QTF_VCenterGlyph) {
    Dy = Middle - (Ink.Top + Ink.Bottom) / 2;
  }
  Shift(Result, Box, 0, Dy);
  // Shift has already moved Box, so the ink box is moved by the same Dy here.
  Ink = {Ink.Left, Ink.Top + Dy, Ink.Right, Ink.Bottom + Dy};

  const bool ReportInk = Face.IsGlyphFont() && HasInk;
  if (Has(QTF_KeepInside)) {
    const TTextBox& Kept = ReportInk ? Ink : Box;
    double Dx = 0;
    double KeepDy = 0;
    // Right and bottom are corrected first and left and top last, so a box larger than the
    // rectangle ends flush with its left and top.
    if (Kept.Right > Rect.Right) Dx = Rect.Right - Kept.Right;
    if (Kept.Left + Dx < Rect.Left) Dx = Rect.Left - Kept.Left;
    if (Kept.Bottom > Rect.Bottom) KeepDy = Rect.Bottom - Kept.Bottom;
    if (Kept.Top + KeepDy < Rect.Top) KeepDy = Rect.Top - Kept.Top;
    Shift(Result, Box, Dx, KeepDy);
  }
  if (Face.IsGlyphFont()) {
    // Icons and cursors are drawn on whole pixels; the reported box is where their ink lands.
    for (TPlacedGlyph& Glyph : Result.Glyphs) {
      // Rounding uses the current rounding mode, which by default takes the nearest whole pixel.
      Glyph.X = std::nearbyint(Glyph.X);
      Glyph.Y = std::nearbyint(Glyph.Y);
    }
    // The box is measured again from the rounded positions so that it matches where the ink lands.
    if (ReportInk) Box = InkOf(Face, Result, HasInk);
  }
  Result.Box = Box;
}

}  // namespace

// Reuses the vectors of a spare paragraph, emptied but keeping their capacity.
TParagraph TLayoutScratch::SpareParagraph() {
  if (SpareParagraphs.empty()) return {};
  TParagraph Paragraph = std::move(SpareParagraphs.back());
  SpareParagraphs.pop_back();
  Paragraph.Glyphs.clear();
  Paragraph.Units.clear();
  Paragraph.AdvanceSums.clear();
  Paragraph.AcceleratorUnit = NoUnit;
  return Paragraph;
}

TLine TLayoutScratch::SpareLine(const TParagraph* Paragraph, size_t First, size_t End) {
  TLine Line;
  if (!SpareLines.empty()) {
    Line = std::move(SpareLines.back());
    SpareLines.pop_back();
  }
  // A reused line keeps its run vector's capacity but is reset to a single run.
  Line.Runs.assign(1, TRun{Paragraph, First, End});
  return Line;
}

void TLayoutScratch::Recycle() {
  // What a monstrous text needed is given back rather than kept for the next short label.
  constexpr size_t KeepCharacters = 1 << 16;
  // Plain text past 65536 characters of capacity resets the whole scratch, giving back all of its
  // storage.
  if (Plain.Text.capacity() > KeepCharacters) {
    *this = TLayoutScratch();
    return;
  }
  for (TParagraph& Paragraph : Paragraphs) SpareParagraphs.push_back(std::move(Paragraph));
  for (TLine& Line : Lines) SpareLines.push_back(std::move(Line));
  Paragraphs.clear();
  Lines.clear();
}

void LayoutText(TFontFace& Face, const TLayoutRequest& Request, TLaidOutText& Result, TLayoutScratch& Scratch) {
  TLayouter(Face, Request, Scratch).Run(Result);
}
