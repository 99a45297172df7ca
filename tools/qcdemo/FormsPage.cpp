/*
 * Builds three top-level windows: a panel with stripes on its right half holding a child vector
 * form, a free vector form, and a translucent glass form that stays on top over part of the panel.
 * Each vector form gets a caption label that takes its text, highlight level and margins from
 * caption messages. Every window is laid out in 96-PPI pixels and then scaled by ScaleTopLevel.
 * RunFormsLive shows the page on a live display, prints the X11 window ids and runs the message
 * loop until Q is pressed.
 */
#include "FormsPage.h"

#include <cstdio>

#include "controls/CommonQuickControls_Label.h"
#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/Application.h"
#include "platform/win/x11/WinSysX11.h"

namespace {

constexpr TColor FormColour = 0x5A4A3C, PanelColour = 0x6E7479, GlassColour = 0xE0D8D0;
// Grey text that reads on a form of Colour.
TColor DimTextOn(TColor Colour) { return Luma(Colour) > 128 ? 0x505050 : 0xA0A0A0; }

// The caption of a vector form: it takes the form's text and margins, and its colour goes from
// grey toward the form's highlight as the form becomes active.
class TCaptionLabel : public TQuickLabel {
 public:
  using TQuickLabel::TQuickLabel;
  // The three caption messages are consumed here and never reach the base class; all others are
  // forwarded.
  void WndProc(TMessage& Message) override {
    switch (Message.Msg) {
      case CM_CAPTIONTEXT:
        // LParam points to the caption string, which is copied into the label.
        SetCaption(*reinterpret_cast<const std::u16string*>(Message.LParam));
        return;
      case CM_CAPTIONLEVEL:
        if (auto* form = dynamic_cast<TVectorForm*>(Parent())) {
          // The level is read from the bits of WParam above the low 8, and only a label whose
          // parent is a TVectorForm reacts.
          const int32_t weight = static_cast<int32_t>(Message.WParam >> 8);
          QuickFont().SetColor(MixColor(form->HighlightColour(), DimTextOn(form->Color()), weight));
          Invalidate();
        }
        return;
      case CM_CAPTIONMARGINS: {
        const TPoint margins = *reinterpret_cast<const TPoint*>(Message.LParam);
        // Only the left edge moves, to the form's left padding plus the X margin; top and size are
        // kept.
        if (TWinControl* form = Parent()) SetBounds(form->Padding()->Left() + margins.X, Top(), Width(), Height());
        return;
      }
    }
    TQuickLabel::WndProc(Message);
  }
};

// A panel painted with diagonal stripes: what the glass form shows through.
void PaintStripes(TDIB& Target, const TRect& R) {
  // Parity of (x + y) / 12 makes diagonal bands 12 pixels wide: x + y from 0 to 11 gives the
  // second colour, and 12 to 23 the first.
  for (int32_t y = R.Top; y < R.Bottom; ++y)
    for (int32_t x = R.Left; x < R.Right; ++x)
      Target.PlotPixel(x, y, ((x + y) / 12) % 2 ? 0xFF3C5A78u : 0xFFC8B48Cu);
}

class TStripedPanel : public TWPControl {
 public:
  using TWPControl::TWPControl;
  void Paint() override {
    TWPControl::Paint();
    // Only the right half is striped, and only when the canvas has a target surface.
    if (TDIB* target = QuickCanvas()->Target) PaintStripes(*target, {Width() / 2, 0, Width(), Height()});
  }
};

void SetUpVectorForm(TVectorForm& Form, const char16_t* Name, TColor Colour, TRect Bounds) {
  Form.SetName(Name);
  Form.SetColor(Colour);
  Form.QuickCanvas()->Metrics = MainMetrics;
  Form.SetWindowBorder({6, 6, 6, 6});
  Form.SetCaptionMargins(0, {4, 22});
  Form.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  Form.SetDirectMinMax({120, 60, 8192, 8192});
  Form.SetCaptionSize({120, 22});
}

}  // namespace

// At 96 PPI nothing changes. Otherwise the place is scaled from the unscaled values, read before
// ChangeScale, so Left 100 at 144 PPI becomes 150.
void ScaleTopLevel(TWinControl& Window, int32_t Ppi) {
  if (Ppi == 96) return;
  const int32_t left = MulDivRound(Window.Left(), Ppi, 96), top = MulDivRound(Window.Top(), Ppi, 96);
  Window.ChangeScale(Ppi, 96);
  // A window keeps its place when it scales: the page's layout puts it where it belongs.
  Window.SetBounds(left, top, Window.Width(), Window.Height());
}

// The label sits 4 pixels right of and 2 below the form's non-client border, and it is registered
// as the caption control before the caption is set.
void AddCaptionLabel(TVectorForm& Form, const char16_t* Caption) {
  auto* label = new TCaptionLabel(&Form);
  label->SetName(u"Caption");
  label->SetBounds(Form.NCBorder().Left + 4, Form.NCBorder().Top + 2, 200, 18);
  label->SetOptions(loTransparent | loNoClicks);  // a press on the caption moves the form
  label->QuickFont().SetName("P_SmallBold");
  label->QuickFont().SetColor(DimTextOn(Form.Color()));
  label->SetParent(&Form);
  Form.SetCaptionControl(label);
  Form.SetCaption(Caption);
}

TFormsPage::TFormsPage(int32_t Left, int32_t Top, int32_t Ppi)
    : FPanel(std::make_unique<TStripedPanel>(nullptr)),
      FVector(std::make_unique<TVectorForm>(nullptr)),
      FGlass(std::make_unique<TBaseGlassForm>(nullptr)) {
  FPanel->SetName(u"FormsPanel");
  FPanel->SetColor(PanelColour);
  FPanel->SetOptions(wpPlainBackground);
  FPanel->QuickCanvas()->Metrics = MainMetrics;
  FPanel->SetQuickFlags(FPanel->QuickFlags() | qcPaintRoot | qcNoFlicker);
  // The panel stands 280 below Top, so its right half lies under the glass form at Left+200..460,
  // Top+250..430.
  FPanel->SetBounds(Left, Top + 280, 520, 240);

  // The child is owned by the panel, and the three top-level windows by unique_ptr.
  FChild = new TChildVectorForm(FPanel.get());
  SetUpVectorForm(*FChild, u"ChildForm", FormColour, {20, 20, 240, 200});
  FChild->SetParent(FPanel.get());
  AddCaptionLabel(*FChild, u"Child vector form");
  // The child is made visible here; the top-level windows wait for Show.
  FChild->SetVisible(true);

  SetUpVectorForm(*FVector, u"VectorForm", FormColour, {Left, Top, Left + 360, Top + 240});
  AddCaptionLabel(*FVector, u"Vector form");

  SetUpVectorForm(*FGlass, u"GlassForm", GlassColour, {Left + 200, Top + 250, Left + 460, Top + 430});
  // The glass form is partly transparent, so the panel's stripes under it show through.
  FGlass->SetAlpha(160);
  FGlass->SetFormStyle(fsStayOnTop);
  AddCaptionLabel(*FGlass, u"Glass form");

  ScaleTopLevel(*FPanel, Ppi);
  ScaleTopLevel(*FVector, Ppi);
  ScaleTopLevel(*FGlass, Ppi);
}

TFormsPage::~TFormsPage() = default;

// The panel is shown without activation, then the glass and vector forms, and the queued messages
// are processed before returning.
void TFormsPage::Show() {
  WsShowWindow(FPanel->Handle(), WsSW_SHOWNA);
  FGlass->Show();
  FVector->Show();
  Application().ProcessMessages();
}

namespace {

constexpr int32_t KeyQ = WsVK_A + ('Q' - 'A');

struct TQuitKeys {
  void Message(WsMSG& Message, bool& Handled) {
    // Every other message is left unhandled.
    if (Message.message != WsWM_KEYDOWN || static_cast<int32_t>(Message.wParam) != KeyQ) return;
    WsPostQuitMessage(0);
    Handled = true;
  }
};

}  // namespace

int RunFormsLive(int32_t Ppi) {
  ApplyDisplaySettings(Ppi, 0, 0, 0, 0);
  TFormsPage page(100, 100, Ppi);
  page.Show();
  // Prints one window id per line and flushes before the loop blocks, so a reader of the pipe gets
  // them at once.
  std::printf("window %u\npanel %u\nglass %u\n", WinSysX11WindowId(page.Vector().Handle()),
              WinSysX11WindowId(page.Panel().Handle()), WinSysX11WindowId(page.Glass().Handle()));
  std::fflush(stdout);
  TQuitKeys keys;
  Application().OnMessage = MakeEvent<&TQuitKeys::Message>(&keys);
  Application().Run();
  // The hook is cleared after the loop because it points to keys, a local that ends with this
  // function.
  Application().OnMessage = {};
  return 0;
}
