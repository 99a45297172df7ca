/*
 * Builds the interactive scrollers page under one background root. The constructor makes each
 * scroller with FRoot as its constructor argument, lays it out through the add helper (which calls
 * PlacePageScroller, hooks OnChange and OnRelease to this page and records it in FScrollers), then
 * tunes it, all at the 96-PPI design size. Only after every child exists is the whole tree scaled
 * once to Ppi. The elastic scroller's OnChange is swapped for StripMoved, which moves TStrip's
 * Offset, repaints it, and then passes on to Changed. Changed and Released print only when FLog is
 * set.
 */
#include "ScrollersPage.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "framework/QuickDispMetrics.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "PageBackground.h"

namespace {

// Design size at 96 PPI; the final ChangeScale scales it with everything else.
constexpr int32_t PageWidth = 900, PageHeight = 560;
constexpr int32_t StyleCount = ssRoundedEnds + 1;
// The strip is 40 × 60 = 2400 design pixels long, far wider than its 850-pixel window.
constexpr int32_t StripCells = 40, StripCell = 60;

// Indexed by style value, so the order must follow the style enumeration; the names form control
// names such as "HSober" and "VRoundedEnds".
const char* const StyleNames[StyleCount] = {"Default", "Simple",   "SimpleOpaque", "SimpleTransparent",
                                            "Sober",   "SoberOpaque", "ArrowEnds", "RoundedEnds"};

// Each char becomes one char16_t unit, which serves the ASCII names and numbers passed here.
std::u16string Text(const std::string& S) { return std::u16string(S.begin(), S.end()); }

// A long strip of numbered cells, shifted left by Offset pixels.
class TStrip : public TQuickGraphicControl {
 public:
  using TQuickGraphicControl::TQuickGraphicControl;
  // In design (96-PPI) pixels; Paint multiplies it by the canvas scale.
  double Offset = 0;
  void Paint() override {
    TDIB* target = QuickCanvas()->Target;
    if (!target) return;
    // Without metrics the strip paints at 1×.
    const double scale = QuickCanvas()->Metrics ? QuickCanvas()->Metrics->Scale : 1;
    const double cell = StripCell * scale;
    target->FillRect({0, 0, Width(), Height()}, 0xFF3A4046, 256);
    for (int32_t i = 0; i < StripCells; ++i) {
      // Left edge of cell i in device pixels: at scale 1.5 with Offset 100, cell 3 starts at 270 −
      // 150 = 120.
      const auto left = static_cast<int32_t>(std::lround(i * cell - Offset * scale));
      // Cells wholly left or right of the control are skipped.
      if (left + cell < 0 || left > Width()) continue;
      const TRect r{left + 2, 2, left + static_cast<int32_t>(cell) - 2, Height() - 2};
      // Odd and even cells alternate between two greys so the strip's movement can be seen.
      target->FillRect(r, i % 2 ? 0xFF8FA3B0 : 0xFFB8C4CC, 256);
      TRect text = r;
      target->DrawTextI(QuickFont(), Text(std::to_string(i + 1)), text, QTF_Center | QTF_VCenterUpper, 0xFF202020, 256);
    }
  }
};

}  // namespace

void PlacePageScroller(TQuickScroller& Scroller, TWinControl& Parent, const std::u16string& Name, TRect Bounds,
                       TNumBarOptions Options) {
  Scroller.SetName(Name);
  Scroller.SetColor(DemoFace);
  // Orientation is chosen from the rectangle before the bounds are set: 17 × 220 is vertical.
  if (Bounds.Height() > Bounds.Width()) Scroller.SetOrientation(trVertical);
  Scroller.SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
  Scroller.SetParent(&Parent);
  Scroller.SetOptions(Options);
  Scroller.SetTabStop(true);
  Scroller.QuickFont().SetName("P_Normal");
  Scroller.QuickFont().SetColor(0x202020);
}

TScrollersPage::TScrollersPage(int32_t Left, int32_t Top, int32_t Ppi, bool Log)
    : FRoot(std::make_unique<TPageBackground>(nullptr)), FLog(Log) {
  FRoot->SetName(u"ScrollersPage");
  FRoot->SetBounds(Left, Top, PageWidth, PageHeight);
  FRoot->SetQuickFlags(FRoot->QuickFlags() | qcPaintRoot | qcNoFlicker);
  FRoot->QuickCanvas()->Metrics = MainMetrics;
  // Places the scroller, routes both events to this page, records it, and returns the same pointer
  // so the caller can go on configuring it.
  const auto add = [this](TQuickScroller* S, const std::string& Name, int32_t X, int32_t Y, int32_t W, int32_t H,
                          TNumBarOptions Options) {
    PlacePageScroller(*S, *FRoot, Text(Name), {X, Y, X + W, Y + H}, Options);
    S->OnChange = MakeEvent<&TScrollersPage::Changed>(this);
    S->OnRelease = MakeEvent<&TScrollersPage::Released>(this);
    FScrollers.push_back(S);
    return S;
  };
  // For style s the horizontal scroller sits at y = 10 + 28s and the vertical one at x = 330 +
  // 26s; style 3 puts the horizontal knob at 30 and the vertical at 70.
  for (int32_t style = 0; style < StyleCount; ++style) {
    const auto s = static_cast<TQuickScrollerStyle>(style);
    TQuickScroller* h = add(new TQuickScroller(FRoot.get()), std::string("H") + StyleNames[style], 10,
                            10 + style * 28, 300, 17, nbSlideKnob);
    h->SetStyle(s);
    // Odd and even styles alternate the knob frame so both frames appear against every track
    // style.
    h->SetBtnStyle(style % 2 ? FS_Sober : FS_GolFlat2);
    h->SetPosition(10 * style);
    TQuickScroller* v = add(new TQuickScroller(FRoot.get()), std::string("V") + StyleNames[style],
                            330 + style * 26, 10, 17, 220, nbSlideKnob);
    v->SetStyle(s);
    v->SetBtnStyle(style % 2 ? FS_VectorTransparent : FS_GolFlat2);
    v->SetPosition(100 - 10 * style);
  }
  TQuickScroller* pages = add(new TQuickScroller(FRoot.get()), "Pages", 560, 10, 300, 24, nbPages | nbSlideKnob);
  pages->SetStyle(ssSimple);
  pages->SetPageSize(1);
  pages->SetMax(7);
  // add takes and returns TQuickScroller*, so the TNumBar it was given is cast back to reach the
  // number-bar calls.
  TNumBar* number = static_cast<TNumBar*>(add(new TNumBar(FRoot.get()), "Number", 560, 50, 300, 20,
                                               nbShowNumber | nbSlideKnob));
  number->SetStyle(ssSober);
  number->SetBtnStyle(FS_Sober);
  number->SetRange(-50, 250, 0);
  number->SetPosition(42);
  TQuickScroller* select = add(new TQuickScroller(FRoot.get()), "Selection", 560, 90, 300, 20,
                               nbHideArrows | nbCanSelect | nbSlideKnob);
  select->SetStyle(ssSoberOpaque);
  select->SetBtnStyle(FS_Sober);
  select->SetRange(0, 1000, 20);
  // Selects 300 to 500 of the range 0 to 1000.
  select->SetSelection(300, 500, false, 0);
  select->SetMoveSpeed(0.01f);
  select->SetSmoothingTime(-150);
  TQuickScroller* linkA = add(new TQuickScroller(FRoot.get()), "LinkA", 560, 130, 300, 17, nbHideArrows | nbSlideKnob);
  TQuickScroller* linkB = add(new TQuickScroller(FRoot.get()), "LinkB", 560, 155, 300, 17, nbHideArrows | nbSlideKnob);
  // Only LinkA is told about LinkB.
  linkA->SetLinkedScroller(linkB);
  linkA->SetSmoothingTime(120);
  linkB->SetSmoothingTime(120);
  // The elastic scroller drives the strip above it.
  auto* strip = new TStrip(FRoot.get());
  strip->SetName(u"Strip");
  strip->SetBounds(10, 260, 850, 50);
  strip->SetParent(FRoot.get());
  strip->QuickFont().SetName("P_Normal");
  // Kept so StripMoved can reach the strip.
  FStrip = strip;
  TQuickScroller* elastic = add(new TQuickScroller(FRoot.get()), "Elastic", 10, 316, 850, 17,
                                nbHideArrows | nbElastic | nbAutoElastic | nbSlideKnob);
  elastic->SetStyle(ssRoundedEnds);
  elastic->SetBtnStyle(FS_VectorTransparent);
  // 2400 − 850 = 1550: at the maximum the strip's last cell ends at its right edge.
  elastic->SetRange(0, StripCells * StripCell - 850, 0);
  elastic->SetSmoothingTime(150);
  elastic->SetInertiaTime(900);
  // Replaces the handler add installed; StripMoved still calls Changed, so logging is kept.
  elastic->OnChange = MakeEvent<&TScrollersPage::StripMoved>(this);
  // One scale over the finished tree, by Ppi/96: at 144 the 900 × 560 page becomes 1350 × 840. At
  // 96 nothing changes.
  if (Ppi != 96) FRoot->ChangeScale(Ppi, 96);
}

TScrollersPage::~TScrollersPage() = default;

// Takes the scroller's displayed position rather than Position, so the strip follows what the
// scroller shows, then invalidates the strip so it repaints at the new offset.
void TScrollersPage::StripMoved(void* Sender) {
  auto* strip = static_cast<TStrip*>(FStrip);
  strip->Offset = static_cast<TQuickScroller*>(Sender)->DisplayedPosition();
  strip->Invalidate();
  Changed(Sender);
}

// Names are narrowed one char16_t to one char; the output is flushed at once so a reader of the
// pipe sees each change as it happens.
void TScrollersPage::Changed(void* Sender) {
  if (!FLog) return;
  auto& s = *static_cast<TQuickScroller*>(Sender);
  const std::string name(s.Name().begin(), s.Name().end());
  std::printf("OnChange %s %g %g\n", name.c_str(), s.Position(), s.SelLength());
  std::fflush(stdout);
}

// Like Changed but without the selection length.
void TScrollersPage::Released(void* Sender) {
  if (!FLog) return;
  auto& s = *static_cast<TQuickScroller*>(Sender);
  const std::string name(s.Name().begin(), s.Name().end());
  std::printf("OnRelease %s %g\n", name.c_str(), s.Position());
  std::fflush(stdout);
}
