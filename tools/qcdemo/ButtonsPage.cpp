/*
 * Builds an interactive page of quick controls under one background root. It holds a grid of every
 * button frame style in normal, stayed-down and disabled forms, a row of button kinds, two knobs
 * and a strip of every border style. Every control gets FRoot as its owner, and the drop-down menu
 * and the dialog are also owned by FRoot. With Log set, button clicks and the menu's popup reach
 * Clicked, which prints to stdout. Scaling to a PPI other than 96 is applied once, after every
 * control exists.
 */
#include "ButtonsPage.h"

#include <cstdio>
#include <string>

#include "controls/CommonQuickControls_WheelDrawEditor.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "PageBackground.h"

namespace {

// Page and control sizes are in 96-PPI pixels. Rows is how many style lines fill one column group
// before the next group starts GroupWidth to the right.
constexpr int32_t PageWidth = 940, PageHeight = 500;
constexpr int32_t Rows = 13, GroupWidth = 310, BtnWidth = 96, BtnHeight = 24, RowHeight = 28;

// A bordered control showing its face inside the border.
class TBorderSample : public TQuickBorderedControl {
 public:
  using TQuickBorderedControl::TQuickBorderedControl;
  void Paint() override {
    // Paints only while the canvas has a target, and fills just the client rectangle with the
    // border colours' face.
    if (TDIB* target = QuickCanvas()->Target) target->FillRect(GetClientRect(), BorderColours().Face, 256);
  }
};

// The dialog: a plain face.
class TDialogForm : public TCustomWPForm {
 public:
  using TCustomWPForm::TCustomWPForm;
  void Paint() override {
    if (TDIB* target = QuickCanvas()->Target) target->FillRect({0, 0, Width(), Height()}, 0xFF5E6A72, 256);
  }
};

// Widens each byte to one char16_t, so only ASCII text converts faithfully.
std::u16string Text(const std::string& S) { return std::u16string(S.begin(), S.end()); }

// Two frames of a 16-pixel glyph: a ring, and the ring filled (down).
void DrawGlyph(TDIBmp& Glyph) {
  // A 32 × 16 strip holds two 16 × 16 frames. The centres 7.5 and 23.5 sit in the middle of each
  // frame: the first frame is a ring from radius 4.5 to 7, the second a full disc.
  Glyph.SetDimensions(32, 16, 32);
  Glyph.FillRect(Glyph.BoundsRect(), 0, 256);
  Glyph.DrawDisc(7.5, 7.5, 4.5, 7, 0xFF202020, 1);
  Glyph.DrawDisc(23.5, 7.5, 0, 7, 0xFF202020, 1);
  Glyph.SetStripCount(2);
  Glyph.DrawMode = dmAlphaBlend;
}

}  // namespace

// Owner and Parent can differ; the dialog's OK button is owned by the page root but parented to
// the dialog. Bounds arrive as corners and are passed on as left, top, width and height.
TQuickBtn* AddPageButton(TComponent& Owner, TWinControl& Parent, const std::u16string& Name, TRect Bounds) {
  auto* button = new TQuickBtn(&Owner);
  button->SetName(Name);
  button->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  button->SetParent(&Parent);
  button->SetColor(DemoFace);
  button->QuickFont().SetName("P_Normal");
  button->QuickFont().SetColor(0x202020);
  button->SetFXType(FX_Blend);
  button->SetFXWhen(FX_OnOver);
  return button;
}

// Turns the button into a sober drop-down with an arrow that opens Menu on a left click, aligned
// by Align.
void MakeDropDown(TQuickBtn& Button, TPopupMenu& Menu, TPopupAlign Align) {
  Button.SetStyle(FS_Sober);
  Button.SetOptions(Button.Options() | tbDownArrow | tbFlatCornersOnPopup);
  Button.SetAllCorners(BC_Rounded_Light);
  Button.SetPopupAlign(Align);
  Button.SetPopupButton(mbLeft);
  Button.SetPopupMenu(&Menu);
}

TButtonsPage::TButtonsPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log)
    : FRoot(std::make_unique<TPageBackground>(nullptr)) {
  FRoot->SetName(u"ButtonsPage");
  FRoot->SetBounds(Left, Top, PageWidth, PageHeight);
  FRoot->SetQuickFlags(FRoot->QuickFlags() | qcPaintRoot | qcNoFlicker);
  FRoot->QuickCanvas()->Metrics = MainMetrics;
  // Buttons parent to the root unless Parent is given. Only with Log do they report clicks through
  // Clicked.
  const auto add = [this, Log](const std::string& Name, int32_t X, int32_t Y, int32_t W, int32_t H,
                               TWinControl* Parent = nullptr) {
    TQuickBtn* button = AddPageButton(*FRoot, Parent ? *Parent : *FRoot, Text(Name), {X, Y, X + W, Y + H});
    if (Log) button->OnClick = MakeEvent<&TButtonsPage::Clicked>(this);
    return button;
  };
  static const char* const states[] = {"", "Down", "Off"};
  for (int32_t style = 0; style < BtnFrameStyleCount; ++style)
    for (int32_t state = 0; state < 3; ++state) {
      const int32_t x = 10 + style / Rows * GroupWidth + state * (BtnWidth + 4), y = 10 + style % Rows * RowHeight;
      TQuickBtn* button = add("Style" + std::to_string(style) + states[state], x, y, BtnWidth, BtnHeight);
      button->SetStyle(static_cast<TBtnFrameStyle>(style));
      if (IsVectorFrameStyle(button->Style())) button->SetAllCorners(BC_Rounded_Medium);
      button->SetCaption(Text(std::to_string(style) + (state == 1 ? " down" : state == 2 ? " off" : "")));
      if (state == 1) {
        button->SetStayDown(true);
        button->SetDown(true);
      }
      if (state == 2) button->SetEnabled(false);
      FStyleButtons.push_back(button);
    }
  // The row of kinds.
  const int32_t kindsTop = 10 + Rows * RowHeight + 10;
  TQuickBtn* toggle = add("Toggle", 10, kindsTop, BtnWidth, BtnHeight);
  toggle->SetStyle(FS_Sober);
  toggle->SetStayDown(true);
  toggle->SetCaption(u"Toggle");
  TQuickBtn* toggleOn = add("ToggleOn", 110, kindsTop, BtnWidth, BtnHeight);
  toggleOn->SetStyle(FS_SoberOutlineSwitch);
  toggleOn->SetAllCorners(BC_Rounded_Full);
  toggleOn->SetStayDown(true);
  toggleOn->SetDown(true);
  toggleOn->SetCaption(u"On");
  TQuickBtn* glyph = add("Glyph", 210, kindsTop, BtnWidth, BtnHeight);
  glyph->SetStyle(FS_Gol3D);
  glyph->SetOptions(glyph->Options() | tbHasDownGlyph);
  glyph->SetTextAlign(ttaBitmapLeft);
  glyph->SetNumGlyphs(2);
  DrawGlyph(glyph->Glyph());
  // Called after the glyph bitmap has been drawn, so the button takes up the new frames.
  glyph->GlyphChanged();
  glyph->SetCaption(u"Glyph");
  TQuickBtn* dropDown = add("DropDown", 310, kindsTop, BtnWidth + 20, BtnHeight);
  dropDown->SetCaption(u"Menu");
  auto* menu = new TPopupMenu(FRoot.get());
  menu->SetName(u"DropDownMenu");
  for (const char16_t* caption : {u"First", u"Second", u"Third"}) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(caption);
    menu->Items()->Add(item);
  }
  // With Log, opening the menu calls Clicked with the menu as sender, which prints its popup
  // point.
  if (Log) menu->OnPopup = MakeEvent<&TButtonsPage::Clicked>(this);
  MakeDropDown(*dropDown, *menu, Popup_Bottom);
  // A modal dialog with one button that closes it.
  TQuickBtn* open = add("OpenDialog", 440, kindsTop, BtnWidth, BtnHeight);
  open->SetStyle(FS_Sober);
  open->SetCaption(u"Dialog...");
  open->OnClick = MakeEvent<&TButtonsPage::OpenDialog>(this);
  FDialog = new TDialogForm(FRoot.get());
  FDialog->SetName(u"Dialog");
  // The dialog is placed relative to the page's Left and Top, and no parent is set for it.
  FDialog->SetBounds(Left + 300, Top + 150, 240, 90);
  FDialog->QuickCanvas()->Metrics = MainMetrics;
  // The OK button is centred in the 240 × 90 dialog: (240 − 96) / 2 = 72 and (90 − 24) / 2 = 33.
  TQuickBtn* ok = add("DialogOK", 72, 33, BtnWidth, BtnHeight, FDialog);
  ok->SetStyle(FS_Sober);
  ok->SetCaption(u"OK");
  ok->OnClick = MakeEvent<&TButtonsPage::CloseDialog>(this);
  // Two knobs.
  for (int32_t i = 0; i < 2; ++i) {
    auto* knob = new TVectorWheel(FRoot.get());
    knob->SetName(i == 0 ? u"KnobA" : u"KnobB");
    knob->SetBounds(780 + i * 70, kindsTop - 6, 58, 58);
    knob->SetParent(FRoot.get());
    knob->SetMin(0);
    knob->SetMax(100);
    knob->SetValue(i == 0 ? 30 : 70);
    knob->SetOptions(wwSmoothing);
    knob->SetFXWhen(FX_OnOver);
    knob->SetLook(EditorKnobLook(i == 0 ? ekPan : ekVolume));
  }
  // Every border style.
  const int32_t bordersTop = kindsTop + 60;
  for (int32_t style = 0; style < QuickBorderStyleCount; ++style) {
    auto* sample = new TBorderSample(FRoot.get());
    sample->SetName(Text("Border" + std::to_string(style)));
    sample->SetBounds(10 + style * 46, bordersTop, 40, 28);
    sample->SetQuickFlags(sample->QuickFlags() | qcPaintRoot);
    sample->SetParent(FRoot.get());
    sample->SetBorderStyle(static_cast<TQuickBorderStyle>(style));
  }
  // The dialog has no parent set, so it is scaled on its own alongside the root.
  if (Ppi != 96) {
    FRoot->ChangeScale(Ppi, 96);
    FDialog->ChangeScale(Ppi, 96);
  }
}

TButtonsPage::~TButtonsPage() = default;

void TButtonsPage::OpenDialog(void*) { FDialog->ShowModal(); }

// Setting a modal result of 1 ends the ShowModal started by OpenDialog.
void TButtonsPage::CloseDialog(void*) { FDialog->SetModalResult(1); }

void TButtonsPage::Clicked(void* Sender) {
  auto& component = *static_cast<TComponent*>(Sender);
  const std::string name(component.Name().begin(), component.Name().end());
  // Every sender other than a popup menu is cast to TCustomSelector to print its Value, so only
  // selectors and menus may be wired to Clicked.
  if (auto* menu = dynamic_cast<TPopupMenu*>(&component))
    std::printf("Popup %s %d %d\n", name.c_str(), menu->PopupPoint().X, menu->PopupPoint().Y);
  else
    std::printf("OnClick %s %d\n", name.c_str(), static_cast<TCustomSelector&>(component).Value());
  // Flushing shows each line at once, even when stdout is a pipe.
  std::fflush(stdout);
}
