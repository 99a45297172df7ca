// The buttons sheet: every frame style in a row of states (at rest, hovered, lit, down, down and
// lit, disabled), then every border style around a plain face.

#include <algorithm>
#include <string>

#include "DemoColours.h"
#include "SheetPictures.h"
#include "controls/ClassicFramePainter.h"
#include "controls/MyTransBtn.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/QuickFont.h"

namespace {

// Sizes are in 96-PPI pixels and are multiplied by Scale where used. States is the number of
// columns StyleRow draws for each style.
constexpr int32_t BtnWidth = 96, BtnHeight = 28, Gap = 8, States = 6;
constexpr int32_t BorderBox = 44, BordersPerRow = 10;

// Indexed by TBtnFrameStyle value, so the names must follow the enum's order. StyleRow turns the
// entry into the button caption, so every style needs one.
const char* const StyleNames[BtnFrameStyleCount] = {
    "Bitmap",       "Transparent",   "Gol3D",         "Gol3D2",          "GolFlat",      "GolFlat2",
    "GolGradient",  "Raised",        "Engraved",      "Plain",           "FlatBorder",   "Glass",
    "Glass2",       "GolFlatOld",    "VectorTransp.", "Sober",           "SoberCombo",   "DarkBottom",
    "SoberFlat",    "SoberLight",    "LightFill",     "SoberGlass",      "SoberPlain",   "Pad",
    "TitleBar",     "DigiWheel",     "SoberSunken",   "Outline",         "OutlineColor", "OutlineTransp.",
    "Switch",       "OutlineFill",   "PlainFadeIn",   "Channel",         "PanelTab",     "DistinctArrow",
    "ColorBtn",     "Pad2Color",     "ChannelPulse"};

// Corners that show what the vector styles are for; the classic ones are square.
TBtnCornerStyle CornersOf(TBtnFrameStyle Style) {
  switch (Style) {
    case FS_Pad:
    case FS_Pad2Color: return BC_Pad_Medium;
    case FS_PanelTab: return BC_Rounded_Light;
    case FS_SoberOutlineSwitch:
    case FS_ColorBtn: return BC_Rounded_Full;
    case FS_DigiWheel:
    case FS_TitleBar:
    case FS_Channel:
    case FS_ChannelPulse: return BC_Square;
    // Styles not named above get BC_Rounded_Medium when IsVectorFrameStyle accepts them and square
    // corners otherwise.
    default: return IsVectorFrameStyle(Style) ? BC_Rounded_Medium : BC_Square;
  }
}

// At scale 1 the row surface is 6 × (96 + 8) = 624 by 28 + 8 = 36 pixels. At scale 2 it is 1248 by
// 72.
std::unique_ptr<TDIB> StyleRow(TBtnFrameStyle Style, int32_t Scale) {
  TDispMetrics metrics;
  // Each button's canvas points at these metrics, so they must stay alive until the last
  // PaintControlTo in the loop has run.
  SetPPI(metrics, 96 * Scale, 96 * Scale);
  auto row = std::make_unique<TDIB>(States * (BtnWidth + Gap) * Scale, (BtnHeight + Gap) * Scale);
  row->FillRect(row->BoundsRect(), DemoPanel, 256);
  for (int32_t state = 0; state < States; ++state) {
    // A new button for each state keeps one column's down, lit or disabled setting out of the next
    // column.
    TQuickBtn button(nullptr);
    button.QuickCanvas()->Metrics = &metrics;
    button.QuickFont().SetName("P_Normal");
    button.QuickFont().SetColor(0x202020);
    button.SetColor(DemoFace);
    button.SetBounds(0, 0, BtnWidth, BtnHeight);
    button.SetStyle(Style);
    button.SetAllCorners(CornersOf(Style));
    button.SetFXType(FX_Blend);
    // Widens the ASCII name byte by byte into the UTF-16 caption.
    button.SetCaption(std::u16string(StyleNames[Style], StyleNames[Style] + std::char_traits<char>::length(StyleNames[Style])));
    // Bounds are first set in 96-PPI units and then multiplied by Scale, so 96 × 28 becomes 192 ×
    // 56 at scale 2.
    if (Scale != 1) button.ChangeScale(Scale, 1);
    // Columns 0 to 5: at rest, hovered (tbOnOver with hover shown), lit (full effect), down, down
    // and lit, disabled.
    switch (state) {
      case 1: button.SetOptions(button.Options() | tbOnOver), button.ShowState(true, 0); break;
      case 2: button.ShowState(false, FxFull); break;
      case 3: button.SetDown(true), button.ShowState(false, 0); break;
      case 4: button.SetDown(true), button.ShowState(false, FxFull); break;
      case 5: button.SetEnabled(false); break;
      default: break;
    }
    // Each button sits Gap / 2 inside its cell. For example, state 2 at scale 1 lands at x = 4 + 2
    // × 104 = 212, y = 4.
    PaintControlTo(button, *row, (Gap / 2 + state * (BtnWidth + Gap)) * Scale, Gap / 2 * Scale);
  }
  return row;
}

}  // namespace

std::vector<std::unique_ptr<TDIB>> ButtonStyleRows(int32_t Scale) {
  std::vector<std::unique_ptr<TDIB>> rows;
  for (int32_t style = 0; style < BtnFrameStyleCount; ++style)
    rows.push_back(StyleRow(static_cast<TBtnFrameStyle>(style), Scale));
  return rows;
}

std::unique_ptr<TDIB> ButtonSheet(int32_t Scale) {
  const auto rows = ButtonStyleRows(Scale);
  // Every row has the same height, so the first row's height serves for all. StyleNames has 39
  // initialisers, so BtnFrameStyleCount is at least 39 and rows is never empty.
  const int32_t rowHeight = rows.front()->Height();
  // Rounds up: for example, 23 border styles at 10 per row would need (23 + 9) / 10 = 3 rows.
  const int32_t borderRows = (QuickBorderStyleCount + BordersPerRow - 1) / BordersPerRow;
  const int32_t borderCell = (BorderBox + Gap) * Scale;
  // At scale 1 the border grid is 10 × 52 = 520 wide, narrower than a 624-pixel style row. The
  // sheet takes the larger width.
  auto sheet = std::make_unique<TDIB>(std::max(rows.front()->Width(), BordersPerRow * borderCell),
                                      static_cast<int32_t>(rows.size()) * rowHeight + borderRows * borderCell);
  sheet->FillRect(sheet->BoundsRect(), DemoPanel, 256);
  for (size_t i = 0; i < rows.size(); ++i)
    rows[i]->CopyTo(*sheet, 0, static_cast<int32_t>(i) * rowHeight, rows[i]->BoundsRect());
  const TFrameColours colours = FrameColours(DemoFace, ContrastPair(DemoFace, 86));
  const int32_t top = static_cast<int32_t>(rows.size()) * rowHeight;
  for (int32_t style = 0; style < QuickBorderStyleCount; ++style) {
    // Example: style 13 at scale 1 is column 3 of border row 1, so x = 3 × 52 + 4 = 160 and y =
    // top + 52 + 4.
    const int32_t x = (style % BordersPerRow) * borderCell + Gap / 2 * Scale;
    const int32_t y = top + (style / BordersPerRow) * borderCell + Gap / 2 * Scale;
    const TRect box{x, y, x + BorderBox * Scale, y + BorderBox * Scale};
    // The face is filled before the border, so the border is painted over it.
    sheet->FillRect(box, colours.Face, 256);
    DrawClassicBorder(*sheet, box, static_cast<TQuickBorderStyle>(style), colours);
  }
  return sheet;
}
