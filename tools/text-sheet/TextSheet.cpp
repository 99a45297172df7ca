/*
 * Draws the text sheet into a DIB at a whole-number scale: a background, then one row per font
 * preset, a panel of the ten glyph filters, and a grid of alignment and clipping cases.
 * TSheetPainter carries the surface and the scale. Every position is written in 1x units and Box
 * multiplies it, so the 2x sheet is the same layout at twice the pixels. Fonts come from
 * ScaledCopy, which grows a preset's height and letter spacing by the same factor.
 */
#include "TextSheet.h"

#include <filesystem>
#include <string>

#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Utf.h"

namespace {

// These are 1x units, which TextSheetWidth and TextSheetHeight multiply: at scale 2 the sheet is
// 1320 by 1232.
constexpr int32_t SheetWidth = 660, SheetHeight = 616;
constexpr uint32_t Background = 0xFF2B2E33;
constexpr uint32_t Panel = 0xFF8A9096;
constexpr uint32_t Frame = 0xFF4C525A;
constexpr uint32_t Ink = 0xFFF0F0F0;

// A preset copied and scaled: height and letter spacing grow with the pixels.
void ScaledCopy(TQuickFont& Font, const char* Preset, int32_t Scale) {
  Font.SetName(Preset);
  Font.SetHeight(Font.Height() * static_cast<float>(Scale));
  Font.XSpacing *= Scale;
}

struct TSheetPainter {
  TDIB& Surface;
  int32_t Scale;

  // Takes left, top, width and height in 1x units and returns the scaled left, top, right and
  // bottom: Box(8, 420, 644, 84) at scale 2 is {16, 840, 1304, 1008}.
  TRect Box(int32_t Left, int32_t Top, int32_t Width, int32_t Height) const {
    return {Left * Scale, Top * Scale, (Left + Width) * Scale, (Top + Height) * Scale};
  }

  void Text(TQuickFont& Font, const std::u16string& Caption, TRect Rect, int32_t Flags, uint32_t Colour = Ink) {
    Surface.DrawTextI(Font, Caption, Rect, Flags, Colour, 256);
  }

  void Presets() {
    TQuickFont label;
    ScaledCopy(label, "P_Small", Scale);
    const char* names[] = {"P_SmallBold", "P_Small",    "P_Tiny",       "P_Tiny2",         "P_Normal",
                           "P_NormalLight", "P_NormalBold", "P_Large",   "P_LargeBold",     "P_TitleBar",
                           "P_LargeTitleBar", "P_DigitWheel", "P_Monospaced", "P_ZRGlyphs", "P_WebSymbols"};
    // Rows stack down from y 8. Each row is 22 units tall, or 24 for a glyph font, with 4 units
    // between rows, so the third row starts at 60 when the first two are text fonts.
    int32_t top = 8;
    for (const char* name : names) {
      TQuickFont font;
      ScaledCopy(font, name, Scale);
      const bool glyphs = font.FontFlags() & FontFlag_GlyphFont;
      const int32_t height = glyphs ? 24 : 22;
      // A glyph font without its file draws nothing: say so rather than leave a puzzling gap.
      const bool missing = !std::filesystem::exists(Utf16ToUtf8(font.FilePath()));
      Text(label, Utf8ToUtf16(name) + (missing ? u" (no file)" : u""), Box(8, top, 110, height), QTF_VCenter,
           0xFFA8B0B8);
      // Glyph fonts get letters and two private-use code points. Text fonts get a sentence with
      // digits, accented letters and quote marks, cut with an ellipsis where the box is too
      // narrow.
      const std::u16string sample = glyphs ? u"abcdefghijkl \uF07B \uF08A"
                                           : u"Stereo separation 0123456789 — Ärger, fjord & «quotes»";
      Text(font, sample, Box(120, top, 530, height), QTF_VCenter | QTF_EndEllipsis | QTF_NoPrefix);
      top += height + 4;
    }
  }

  void Filters() {
    const char* names[] = {"None", "Default", "Sharper", "Smoother", "Greyscale",
                           "Blur", "LightShadow", "StrongShadow", "Glow", "OutGlow"};
    // One panel sits behind both rows of filter samples.
    Surface.FillRect(Box(8, 420, 644, 84), Panel, 256);
    // filter also indexes names, so this loop needs QFF_None to QFF_OutGlow to run 0 to 9 in the
    // order of names.
    for (int32_t filter = QFF_None; filter <= QFF_OutGlow; ++filter) {
      TQuickFont font;
      ScaledCopy(font, "P_NormalBold", Scale);
      font.SetHeight(static_cast<float>(15 * Scale));
      font.SetFilter(static_cast<TQFFilter>(filter));
      // Five cells per row: filter 7 lands in column 2, row 1, at x 14 + 256 = 270 and y 426 + 38
      // = 464.
      const int32_t column = filter % 5, row = filter / 5;
      // Glow and OutGlow get light ink; every other filter gets dark ink on the grey panel.
      const uint32_t colour = filter == QFF_OutGlow ? 0xFFFFFFFF : (filter == QFF_Glow ? 0xFFFFE080 : 0xFF101418);
      Text(font, Utf8ToUtf16(names[filter]), Box(14 + column * 128, 426 + row * 38, 124, 34),
           QTF_Center | QTF_VCenter, colour);
    }
  }

  void Placement() {
    TQuickFont font;
    ScaledCopy(font, "P_Normal", Scale);
    // Zero adds no flag, so cell (0, 0) shows the font drawn without any alignment flag. The row
    // picks the vertical flag and the column picks the horizontal one.
    const int32_t horizontal[] = {0, QTF_Center, QTF_Right};
    const int32_t vertical[] = {0, QTF_VCenter, QTF_Bottom};
    for (int32_t row = 0; row < 3; ++row)
      for (int32_t column = 0; column < 3; ++column) {
        // Cells are 72 units apart and 68 wide, leaving 4 units between frames; row 2, column 1 is
        // Box(80, 568, 68, 24).
        const TRect box = Box(8 + column * 72, 512 + row * 28, 68, 24);
        Surface.FrameRect(box, Frame, 256, 1);
        Text(font, u"Align", box, horizontal[column] | vertical[row]);
      }
    const struct {
      int32_t Flags;
      const char16_t* Caption;
    } cases[] = {
        {QTF_VCenter | QTF_EndEllipsis, u"End ellipsis: this caption is cut where it no longer fits"},
        {QTF_VCenter | QTF_EndEllipsis | QTF_StartEllipsis, u"Start ellipsis: the start of this long caption is cut away"},
        {QTF_VCenter | QTF_MidEllipsis, u"/home/musician/presets/stereo/wide/very-wide-and-deep.preset"},
        {QTF_VCenter | QTF_FillWidth, u"Fill width"},
        {QTF_WordWrap, u"Word wrap breaks this caption between its words"},
        {QTF_VCenter, u"Prefix: &File and &&"},
    };
    // The six cases sit in two columns of three rows, right of the alignment grid; index 5 is at
    // column 1, row 2, which is x 444, y 568.
    for (int32_t index = 0; index < 6; ++index) {
      // Only the word-wrap case, index 4, is 36 units tall instead of 24, which leaves room for
      // more than one line.
      const TRect box = Box(232 + (index % 2) * 212, 512 + (index / 2) * 28, 204, index == 4 ? 36 : 24);
      Surface.FrameRect(box, Frame, 256, 1);
      Text(font, cases[index].Caption, box, cases[index].Flags | QTF_Clip);
    }
  }
};

}  // namespace

int32_t TextSheetWidth(int32_t Scale) { return SheetWidth * Scale; }
int32_t TextSheetHeight(int32_t Scale) { return SheetHeight * Scale; }

void DrawTextSheet(TDIB& Surface, int32_t Scale) {
  // The background is filled at the full scaled size first, and the three sections then draw over
  // it in this order.
  Surface.FillRect({0, 0, TextSheetWidth(Scale), TextSheetHeight(Scale)}, Background, 256);
  TSheetPainter painter{Surface, Scale};
  painter.Presets();
  painter.Filters();
  painter.Placement();
}
