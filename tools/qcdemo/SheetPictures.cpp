/*
 * Renders the control sheets into offscreen pictures, one function per sheet. Each function builds
 * its own metrics at 96 × Scale PPI, starts from a filled blank picture, and draws into it either
 * with PaintVectorWheel for knob states or by making short-lived controls and painting each with
 * PaintControlTo. Nothing is shared between sheets except the constants at the top. DrawSheets
 * calls them in a fixed order and pairs each picture with the name used for its file.
 */
#include "SheetPictures.h"

#include <algorithm>
#include <functional>
#include <string>

#include "DemoColours.h"
#include "controls/CommonQuickControls_Bevel.h"
#include "controls/CommonQuickControls_Gradient.h"
#include "controls/CommonQuickControls_Label.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickControls.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/QuickFont.h"

namespace {

constexpr uint32_t CentrePanel = 0xFF455765;  // the editor's darker bevel, 0x655745
constexpr uint32_t FlatGrey = 0xFF646464;
constexpr int32_t Cell = 80;                  // one knob cell at 1×, room for the pause dots

// Every pixel gets Colour; StyleSheet passes 0 so its sheet starts fully zeroed.
std::unique_ptr<TDIB> Blank(int32_t Width, int32_t Height, uint32_t Colour) {
  auto picture = std::make_unique<TDIB>(Width, Height);
  picture->FillRect(picture->BoundsRect(), Colour, 256);
  return picture;
}

// Both axes get the same PPI, so Scale 2 gives 192.
TDispMetrics MetricsAt(int32_t Scale) {
  TDispMetrics metrics;
  SetPPI(metrics, 96 * Scale, 96 * Scale);
  return metrics;
}

// Draws one knob centred in cell (Column, Row).
void DrawKnob(TDIB& Sheet, const TVectorWheelLook& Look, const TWheelKnobState& Knob, const TDispMetrics& Metrics,
              int32_t Column, int32_t Row, int32_t Scale) {
  const int32_t size = Cell * Scale;
  // Centres the knob in its cell: at Scale 2 the cell is 160, so a knob 100 wide in column 3
  // starts at 480 + 30 = 510.
  const int32_t x = Column * size + (size - Knob.Width) / 2, y = Row * size + (size - Knob.Height) / 2;
  // The knob paints at its own origin; the origin is moved back exactly afterwards, or every later
  // knob would be shifted.
  Sheet.MoveOrigin(x, y);
  PaintVectorWheel(Sheet, Look, Knob, Metrics);
  Sheet.MoveOrigin(-x, -y);
}

// The editor's knobs, one row each: at rest on the default, at highlight 0.5 and 1, pressed,
// pressed with Shift, off its pause at full highlight, at both ends, and disabled.
std::unique_ptr<TDIB> KnobSheet(int32_t Scale) {
  const TDispMetrics metrics = MetricsAt(Scale);
  constexpr int32_t states = 9;
  // Nine state columns by four rows, one row for each knob value 0 to 3.
  auto sheet = Blank(states * Cell * Scale, 4 * Cell * Scale, DemoPanel);
  for (int32_t row = 0; row < 4; ++row) {
    const auto knob = static_cast<TEditorKnob>(row);
    const TEditorKnobSetup& setup = EditorKnobSetup(knob);
    TVectorWheelLook look = EditorKnobLook(knob);
    look.FillPressedColor = 0xF0D070;  // a pale blue: shows where the highlight blends
    // Integer division: Min −100, Max 100, Default 0 gives off = 33.
    const int32_t off = setup.Default + (setup.Max - setup.Min) / 6;
    for (int32_t column = 0; column < states; ++column) {
      // Column 5 sits at off, columns 6 and 7 at Min and Max, and every other column at the
      // default.
      TWheelKnobState state = EditorKnobState(knob, column == 5 ? off : setup.Default, Scale);
      if (column == 6) state = EditorKnobState(knob, setup.Min, Scale);
      if (column == 7) state = EditorKnobState(knob, setup.Max, Scale);
      // Column 1 gets highlight 0.5, columns 2 to 5 get 1, and the rest 0.
      state.FxLevel = column == 1 ? 0.5f : (column >= 2 && column <= 5) ? 1.0f : 0.0f;
      // Columns 3 and 4 are pressed; column 4 also ignores the pauses.
      state.Pressed = column == 3 || column == 4;
      state.IgnorePauses = column == 4;
      state.ShowDisabled = column == 8;
      DrawKnob(*sheet, look, state, metrics, column, row, Scale);
    }
  }
  return sheet;
}

// One row per style enumeration, every other style as the editor's, then a row of randomised
// knobs; on a transparent sheet.
std::unique_ptr<TDIB> StyleSheet(int32_t Scale) {
  const TDispMetrics metrics = MetricsAt(Scale);
  // Each row sets one style field from the column index; the last row calls RandomizeLook with
  // 1000 + column, so each column gets a different number.
  const std::vector<std::function<void(TVectorWheelLook&, int32_t)>> rows = {
      [](TVectorWheelLook& L, int32_t I) { L.PauseStepStyle = TVectorWheelPauseStepStyle(I); },
      [](TVectorWheelLook& L, int32_t I) { L.RailStyle = TVectorWheelRailStyle(I); },
      [](TVectorWheelLook& L, int32_t I) { L.GearStyle = TVectorWheelGearStyle(I); },
      [](TVectorWheelLook& L, int32_t I) { L.GearTexture = TVectorWheelGearTexture(I); },
      [](TVectorWheelLook& L, int32_t I) { L.CapStyle = TVectorWheelCapStyle(I); },
      [](TVectorWheelLook& L, int32_t I) { L.PointerStyle = TVectorWheelPointerStyle(I); },
      [](TVectorWheelLook& L, int32_t I) { RandomizeLook(L, 1000 + static_cast<uint32_t>(I)); },
  };
  // One count per entry of rows, in the same order: each enumeration's last value + 1, then 12
  // random knobs.
  const int32_t counts[] = {VWPS_Ruler + 1,  VWR_LineStartEnd + 1, VWG_Dented + 1, VWGT_BevelledGlossy + 1,
                            VWC_Retro + 1,   VWP_LongLineDaver + 1, 12};
  // The sheet is as wide as the longest row; shorter rows leave empty cells.
  const int32_t columns = *std::max_element(std::begin(counts), std::end(counts));
  auto sheet = Blank(columns * Cell * Scale, static_cast<int32_t>(rows.size()) * Cell * Scale, 0);
  for (size_t row = 0; row < rows.size(); ++row)
    for (int32_t column = 0; column < counts[row]; ++column) {
      // Each cell starts from the separation look with a glossy texture and a ruler, so the rows
      // differ only in the field their lambda sets.
      TVectorWheelLook look = EditorKnobLook(ekSeparation);
      look.GearTexture = VWGT_Glossy;
      look.Ruler = BuildRuler(6, 2);
      rows[row](look, column);
      TWheelKnobState state = EditorKnobState(ekSeparation, 30, Scale);
      // Static, so the array state.Pauses points at lives past each loop pass.
      static constexpr int32_t pauses[] = {-48, 0, 48};
      state.Pauses = pauses;
      state.FxLevel = 0.6f;
      DrawKnob(*sheet, look, state, metrics, column, static_cast<int32_t>(row), Scale);
    }
  return sheet;
}

// A Height of 0 leaves the font's own height.
struct TLabelCase {
  const char16_t* Caption;
  TQuickLabelOptions Options;
  TAlignment Alignment;
  TQuickLabelStyle Style;
  const char* Font;
  float Height;
};

// Labels on the panel: every background style, every option, and the editor's captions.
std::unique_ptr<TDIB> LabelSheet(int32_t Scale) {
  TDispMetrics metrics = MetricsAt(Scale);
  const TQuickLabelOptions editor = loVCenterUpper | loEndEllipsis | loTransparent | loNoClicks | loNoMoveUp;
  // Point sizes are turned into pixels at 96 PPI by × 4/3: 15 pt gives 20.
  const TLabelCase cases[] = {
      {u"QL_Square", 0, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"QL_Rounded", 0, taLeftJustify, QL_Rounded, "P_Normal", 0},
      {u"QL_RoundedTop", 0, taLeftJustify, QL_RoundedTop, "P_Normal", 0},
      {u"QL_RoundedBottom", 0, taLeftJustify, QL_RoundedBottom, "P_Normal", 0},
      {u"QL_RoundedSubtle", 0, taLeftJustify, QL_RoundedSubtle, "P_Normal", 0},
      {u"loAutoSize", loAutoSize, taLeftJustify, QL_Rounded, "P_Normal", 0},
      {u"loAutoWidth right", loAutoWidth, taRightJustify, QL_Rounded, "P_Normal", 0},
      {u"loHCenter", loHCenter, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loVCenter", loVCenter, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loVCenterUpper", loVCenterUpper, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loWordWrap: a caption that wraps onto a second line", loWordWrap, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loEndEllipsis cuts a caption far too long for its label", loEndEllipsis, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loPathEllipsis/cuts/a/path/far/too/long/for/its/label", loPathEllipsis, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loKeepInside right", loKeepInside, taRightJustify, QL_Square, "P_Normal", 0},
      {u"loShowDisabled", loShowDisabled, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loNoMoveUp", loNoMoveUp, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"loTransparent", loTransparent, taLeftJustify, QL_Square, "P_Normal", 0},
      {u"STEREO SEP", editor | loHCenter, taCenter, QL_Square, "OpenSans-CondLight", 11 * 4.0f / 3},
      {u"PHASE OFFSET", editor, taLeftJustify, QL_Square, "OpenSans-CondLight", 15 * 4.0f / 3},
      {u"INVERT", editor, taRightJustify, QL_Square, "OpenSans-CondLight", 15 * 4.0f / 3},
      {u"L  R  Arial", editor, taLeftJustify, QL_Square, "Arial", 10 * 4.0f / 3},
      {u"\uF07B \uF08A", editor, taLeftJustify, QL_Square, "P_ZRGlyphs", 14 * 4.0f / 3},
      {u"STERVANE", editor | loHCenter, taCenter, QL_Square, "OpenSans-CondLight", 16 * 4.0f / 3},
  };
  // The 23 cases fill column 0 with the first 12 and column 1 with the rest.
  const int32_t width = 180, height = 24, perColumn = 12;
  auto sheet = Blank(2 * (width + 20) * Scale, perColumn * (height + 8) * Scale, DemoPanel);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TLabelCase& c = cases[i];
    TQuickLabel label(nullptr);
    // Points at this function's metrics; each label is destroyed inside its loop pass, before
    // metrics goes.
    label.QuickCanvas()->Metrics = &metrics;
    label.QuickFont().SetName(c.Font);
    if (c.Height > 0) label.QuickFont().SetHeight(c.Height);
    label.QuickFont().SetColor(0xFFFFFF);
    label.SetColor(0x655745);
    label.SetBounds(0, 0, width, height);
    label.SetStyle(c.Style);
    // Caption and alignment first, without the constructor's auto size: the auto-size options
    // then size the label from its cell.
    label.SetOptions(0);
    label.SetAlignment(c.Alignment);
    label.SetCaption(c.Caption);
    label.SetOptions(c.Options);
    // Like the scrollers, labels are laid out at design size and then scaled by Scale.
    if (Scale != 1) label.ChangeScale(Scale, 1);
    // Case 14 lands in column 1, row 2.
    const int32_t column = static_cast<int32_t>(i) / perColumn, row = static_cast<int32_t>(i) % perColumn;
    // At its own place within the cell: an auto-sized label keeps its right edge or its centre.
    PaintControlTo(label, *sheet, (10 + column * (width + 20)) * Scale + label.Left(),
                   (4 + row * (height + 8)) * Scale + label.Top());
  }
  return sheet;
}

// Every bevel style, 90 × 50, on the panel.
std::unique_ptr<TDIB> BevelSheet(int32_t Scale) {
  TDispMetrics metrics = MetricsAt(Scale);
  constexpr int32_t count = VB_PlainRoundedGradient + 1, perRow = 4;
  // Rows are rounded up: (count + 3) / 4.
  auto sheet = Blank(perRow * 100 * Scale, (count + perRow - 1) / perRow * 60 * Scale, DemoPanel);
  for (int32_t style = 0; style < count; ++style) {
    TVectorBevel bevel(nullptr);
    bevel.QuickCanvas()->Metrics = &metrics;
    // The two shadow-split styles get white; all others get the panel colour.
    bevel.SetColor(style == VB_ShadowSplit_Up || style == VB_ShadowSplit_Down ? 0xFFFFFF : 0x655745);
    // Bounds are given already multiplied by Scale, and no ChangeScale follows.
    bevel.SetBounds(0, 0, 90 * Scale, 50 * Scale);
    bevel.SetStyle(static_cast<TVectorBevelStyle>(style));
    PaintControlTo(bevel, *sheet, (5 + style % perRow * 100) * Scale, (5 + style / perRow * 60) * Scale);
  }
  return sheet;
}

// The editor's spotlight over flat grey and over a checker of the panel colours, first with the
// alpha it leaves (it scales all four bytes), then as an opaque window shows the same pixels.
std::unique_ptr<TDIB> SpotlightSheet(int32_t Scale) {
  const int32_t width = 410 * Scale, height = 115 * Scale, square = 8 * Scale;
  // Four panels of the same height stacked: panels 0 and 1 keep the alpha the spotlight leaves,
  // panels 2 and 3 are made opaque.
  auto sheet = Blank(width, 4 * height, FlatGrey);
  TVectorGradient light(nullptr);
  light.SetBounds(0, 0, width, height);
  light.SetLightness(0.6f);
  for (int32_t panel = 0; panel < 4; ++panel) {
    const int32_t top = panel * height;
    // Odd panels get a checker first; ((x + y) / square) % 2 alternates the two panel colours
    // square by square.
    if (panel % 2)
      for (int32_t y = top; y < top + height; y += square)
        for (int32_t x = 0; x < width; x += square)
          sheet->FillRect({x, y, x + square, y + square}, ((x + y) / square) % 2 ? DemoPanel : CentrePanel, 256);
    PaintControlTo(light, *sheet, 0, top);
    if (panel < 2) continue;
    for (int32_t y = top; y < top + height; ++y)
      for (int32_t x = 0; x < width; ++x) sheet->PixelAddress(x, y)[3] = 0xFF;
  }
  return sheet;
}

}  // namespace

// The order here is the order the sheets come back in.
std::vector<TSheet> DrawSheets(int32_t Scale) {
  std::vector<TSheet> sheets;
  sheets.push_back({"knobs", KnobSheet(Scale)});
  sheets.push_back({"styles", StyleSheet(Scale)});
  sheets.push_back({"labels", LabelSheet(Scale)});
  sheets.push_back({"bevels", BevelSheet(Scale)});
  sheets.push_back({"spotlight", SpotlightSheet(Scale)});
  sheets.push_back({"buttons", ButtonSheet(Scale)});
  sheets.push_back({"scrollers", ScrollerSheet(Scale)});
  return sheets;
}
