// Quick controls (and a quick timer) described in form text: the form loads with every property,
// event and stored rule in place, writes back to the same text, translates to German, takes
// injected input and paints in a headless window.

#include <gtest/gtest.h>

#include "QuickControlsTestSupport.h"
#include "framework/QuickTimers.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationComponents.h"

namespace {

// The knob's Color = 255 in the form text is Red and the form's Color = 65280 is Green, so painted
// pixels can be compared with ColorToPixel of these two.
constexpr TColor Red = 0x0000FF, Green = 0x00FF00;

// Paints itself in its Color.
template <typename TBase>
class TSwatch : public TBase {
 public:
  using TBase::TBase;
  // Fills the whole client area with Color(), so every pixel inside a swatch reads back as its
  // Color unless a later sibling covers it.
  void Paint() override { FillQuick(*this->QuickCanvas(), {0, 0, this->Width(), this->Height()}, this->Color()); }
};

class TSwatchControl : public TSwatch<TQuickGraphicControl> {
 public:
  using TSwatch::TSwatch;
  // Registered in SetUpTestSuite so that "object Knob: TSwatchControl" can be created by name; the
  // static local is built once and shared by every instance.
  static const TClassInfo& StaticClassInfo() {
    static const TClassInfo info("TSwatchControl", &TQuickGraphicControl::StaticClassInfo(),
                                 [](TComponent* Owner) -> TComponent* { return new TSwatchControl(Owner); }, {});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// A form: a swatch window with published methods for its events.
class TQuickTestForm : public TSwatch<TExtraQuickCustomControl> {
 public:
  using TSwatch::TSwatch;
  static const TClassInfo& StaticClassInfo() {
    // Publishing SwatchClick and FilesDropped by name lets OnClick = SwatchClick, OnDropFiles =
    // FilesDropped and the ticker's OnTimer = SwatchClick bind when the text is read.
    static const TClassInfo info(
        "TQuickTestForm", &TExtraQuickCustomControl::StaticClassInfo(),
        [](TComponent* Owner) -> TComponent* { return new TQuickTestForm(Owner); }, {},
        {PublishedMethod<&TQuickTestForm::SwatchClick, TQuickTestForm>("SwatchClick"),
         PublishedMethod<&TQuickTestForm::FilesDropped, TQuickTestForm>("FilesDropped")});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // Keeps the sender's name in click order; the input test compares the whole sequence.
  void SwatchClick(void* Sender) { Clicked.push_back(static_cast<TComponent*>(Sender)->Name()); }
  void FilesDropped(const TFileList& Files, TPoint) { Dropped = Files; }
  std::vector<std::u16string> Clicked;
  TFileList Dropped;
};

// Knob's HotMargins is read before Margins.Left, Ghost is not solid, and Inner is two levels deep;
// several tests check these lines, and the written text indents each level by two more spaces.
constexpr const char* FormText = R"(object Form: TQuickTestForm
  Left = 100
  Top = 100
  Width = 200
  Height = 100
  Color = 65280
  ParentFont = False
  FillAlpha = 200
  QuickFont.Name = 'P_SmallBold'
  QuickFont.Color = 14540253
  OnClick = SwatchClick
  OnDropFiles = FilesDropped
  object Knob: TSwatchControl
    Left = 10
    Top = 10
    Width = 40
    Height = 30
    Color = 255
    Hint = 'Widens or narrows the stereo image'
    ThemeID = 'Title'
    HotMargins = True
    Margins.Left = 6
    ParentFont = False
    QuickFont.Name = 'arial'
    QuickFont.Height = 20.0
    QuickFont.Filter = QFF_Sharper
    OnClick = SwatchClick
  end
  object Ghost: TSwatchControl
    Left = 60
    Top = 10
    Width = 30
    Height = 30
    Solid = False
    ShowDisabled = True
    OnClick = SwatchClick
  end
  object Panel: TQuickCustomControl
    Left = 110
    Top = 10
    Width = 80
    Height = 60
    NoScroll = True
    object Inner: TQuickGraphicControl
      Left = 5
      Top = 5
      Width = 10
      Height = 10
      Transparent = True
      PreciseHitTest = True
    end
  end
  object Plain: TQuickWinControl
    Left = 10
    Top = 70
    Width = 20
    Height = 20
    NoFlicker = True
  end
  object Ticker: TQuickTimer
    Interval = 50
    OnTimer = SwatchClick
  end
end
)";

class QuickFormText : public ::testing::Test {
 protected:
  // Runs before any SetUp, because reading the text needs the font presets for 'P_SmallBold' and
  // every class looked up by its name.
  static void SetUpTestSuite() {
    InitFontPresets();
    RegisterQuickControls();
    RegisterClass(TSwatchControl::StaticClassInfo());
    RegisterClass(TQuickTestForm::StaticClassInfo());
  }
  // Pairs with InitFontPresets so presets do not outlive the suite.
  static void TearDownTestSuite() { DoneFontPresets(); }
  void SetUp() override {
    ASSERT_EQ(WinSysGetBackend(), WsBackendHeadless);
    // Form is a fixture member, so each test reads the text into a fresh form.
    ReadFormTextFrom(Form, FormText, "QuickForm.sfm");
  }
  // A click may leave the mouse captured; releasing it keeps the next test's input from being
  // routed to a destroyed form.
  void TearDown() override { WsReleaseCapture(); }
  template <typename T>
  T& Find(const char16_t* Name) {
    // The cast checks the class as well as the name; throwing aborts the test instead of handing
    // back a null reference.
    auto* found = dynamic_cast<T*>(Form.FindComponent(Name));
    if (!found) throw std::runtime_error("missing component");
    return *found;
  }
  // Delivers queued input, timer and paint messages; each step that posts them is followed by Pump
  // before checking.
  static void Pump() { Application().ProcessMessages(); }
  void Show() {
    Form.Handle();
    Pump();
  }
  // X and Y are form-client coordinates; the form's Left = 100 and Top = 100 turn them into screen
  // positions, e.g. (30, 25) lands at (130, 125), inside the knob.
  void Click(int32_t X, int32_t Y) {
    WinSysHeadlessMouseMove(100 + X, 100 + Y);
    WinSysHeadlessMouseButton(WsButtonLeft, true);
    WinSysHeadlessMouseButton(WsButtonLeft, false);
    Pump();
  }

  // No owner: the fixture itself owns the form.
  TQuickTestForm Form{nullptr};
};

// Whether Text has Line as a whole line.
bool Holds(const std::string& Text, const std::string& Line) {
  // Padding with newlines demands a whole-line match, so "    Solid = True" does not match inside
  // a longer line, and the indentation in Line picks the nesting depth.
  return Text.find("\n" + Line + "\n") != std::string::npos;
}

TEST_F(QuickFormText, LoadsEveryClassPropertyAndEvent) {
  auto& knob = Find<TSwatchControl>(u"Knob");
  auto& ghost = Find<TSwatchControl>(u"Ghost");
  auto& panel = Find<TQuickCustomControl>(u"Panel");
  auto& inner = Find<TQuickGraphicControl>(u"Inner");
  auto& plain = Find<TQuickWinControl>(u"Plain");
  EXPECT_EQ(knob.Parent(), &Form);
  EXPECT_EQ(inner.Parent(), &panel);
  EXPECT_EQ(plain.Parent(), &Form);

  EXPECT_EQ(Form.FillAlpha(), 200);
  EXPECT_EQ(Form.QuickFont().Name(), "P_SmallBold");
  // Only the name is given in the text; the height equal to the preset's shows the preset was
  // copied into the font.
  EXPECT_EQ(Form.QuickFont().Height(), PresetAt(FindPreset("P_SmallBold"))->Height()) << "the preset was copied";
  EXPECT_EQ(Form.QuickFont().Color(), TColor{14540253});
  EXPECT_TRUE(Form.OnDropFiles());

  EXPECT_EQ(knob.ThemeID(), u"Title");
  EXPECT_EQ(knob.QuickFlags(), uint32_t{qcSolid | qcTouchTarget | qcHotMargins});
  // The left edge of -6 shows Margins.Left = 6 applied even though HotMargins was read before it.
  EXPECT_EQ(knob.ClientRect(), Rect(-6, -3, 43, 33)) << "hot margins take the margins read after them";
  EXPECT_EQ(knob.QuickFont().Height(), 20);
  EXPECT_EQ(knob.QuickFont().Filter(), QFF_Sharper);
  EXPECT_EQ(knob.QuickFont().Color(), knob.Font()->Color()) << "after loading, a font without colour takes Font's";

  // Solid = False drops qcSolid, leaving only qcTouchTarget.
  EXPECT_EQ(ghost.QuickFlags(), uint32_t{qcTouchTarget});
  EXPECT_TRUE(ghost.ControlStyle() & csNoStdEvents);
  EXPECT_TRUE(ghost.ShowDisabled());
  EXPECT_EQ(ghost.PaintAlpha(), 100) << "a control being read cannot fade: the look is there at once";
  EXPECT_EQ(panel.QuickFlags(), uint32_t{qcSolid | qcNoScroll});
  EXPECT_EQ(inner.QuickFlags(), uint32_t{qcSolid | qcTouchTarget | qcTransparent | qcPreciseHitTest});
  EXPECT_TRUE(inner.ControlStyle() & csQuickTransparent);
  EXPECT_EQ(plain.QuickFlags(), uint32_t{qcSolid | qcNoFlicker});

  auto& ticker = Find<TQuickTimer>(u"Ticker");
  EXPECT_EQ(ticker.Interval(), 50);
  EXPECT_EQ(ticker.Resolution(), -1) << "none asked for unless the form says so";
  EXPECT_TRUE(ticker.OnTimer);
  // Interval and OnTimer are set but the text never enables the timer.
  EXPECT_FALSE(ticker.Enabled());
}

TEST_F(QuickFormText, WritesWhatItReadAndReadsItBackTheSame) {
  // Round trip: the written text, read into a second form and written again, must be identical, so
  // writing stores everything reading needs.
  const std::string written = WriteFormText(Form);
  TQuickTestForm copy(nullptr);
  ReadFormTextFrom(copy, written, "Written.sfm");
  EXPECT_EQ(WriteFormText(copy), written);

  struct TCase {
    const char* Line;
    bool Stored;
  };
  // Two spaces of indentation mark form properties and four mark a direct child's, so each line
  // also checks where a property is stored.
  const TCase cases[] = {
      {"  QuickFont.Name = 'P_SmallBold'", true},
      {"  QuickFont.Color = 14540253", true},
      {"    QuickFont.Height = 20.0", true},
      {"    QuickFont.Filter = QFF_Sharper", true},
      {"    ThemeID = 'Title'", true},
      {"    HotMargins = True", true},
      {"    ShowDisabled = True", true},
      {"    Solid = False", true},
      {"    Solid = True", false},
      {"  OnDropFiles = FilesDropped", true},
      {"  FillAlpha = 200", true},
      {"    Interval = 50", true},
      {"    Resolution = -1", true},  // its stored default is 4
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Line);
    EXPECT_EQ(Holds(written, c.Line), c.Stored);
  }
  // A preset keeps only its name and colour; Size is Height in points; defaults stay out; fonts
  // that were never made (the ghost's, the panel's) or follow a quick parent are not stored.
  auto count = [&](const std::string& Part) {
    size_t found = 0;
    // Searching again from at + 1 counts every occurrence, including ones that start inside an
    // earlier match.
    for (size_t at = written.find(Part); at != std::string::npos; at = written.find(Part, at + 1)) ++found;
    return found;
  };
  // The form's 'P_SmallBold' and the knob's 'arial'.
  EXPECT_EQ(count("QuickFont.Name"), 2u) << written;
  EXPECT_EQ(count("QuickFont.Height"), 1u) << "only the knob's";
  for (const char* absent : {"QuickFont.Size", "QuickFont.Aspect", "QuickFont.Hinting", "QuickFont.YSpacing"}) {
    SCOPED_TRACE(absent);
    EXPECT_EQ(count(absent), 0u);
  }
}

TEST_F(QuickFormText, AFollowingFontIsNotStoredAndAnOwnOneIs) {
  auto& inner = Find<TQuickGraphicControl>(u"Inner");
  auto& panel = Find<TQuickCustomControl>(u"Panel");
  panel.QuickFont().SetHeight(30);
  // Creating Inner's font after the panel already has one makes it follow the panel; the next line
  // shows the link persists, as Inner reads 31.
  inner.QuickFont();
  panel.QuickFont().SetHeight(31);
  EXPECT_EQ(inner.QuickFont().Height(), 31);
  EXPECT_FALSE(Holds(WriteFormText(Form), "      QuickFont.Name = ''")) << "it follows the panel's";
  // Changing Inner's own height breaks the link, so ParentFont = False and the height are written
  // at Inner's six-space depth.
  inner.QuickFont().SetHeight(12);
  const std::string written = WriteFormText(Form);
  EXPECT_TRUE(Holds(written, "      ParentFont = False"));
  EXPECT_TRUE(Holds(written, "      QuickFont.Height = 12.0"));
}

TEST_F(QuickFormText, TranslatesTextsButNotNamesThemesOrFonts) {
  // Translation reads German texts from the forms' language directory; resetting to English
  // afterwards keeps later tests untouched.
  SetUpTranslation({STERVANE_FORMS_LANG_DIR, "de", {}});
  TComponentTranslation().Translate(Form);
  SetUpTranslation({"", "en", {}});
  auto& knob = Find<TSwatchControl>(u"Knob");
  EXPECT_EQ(knob.Hint(), u"Verbreitert oder verengt das Stereobild");
  EXPECT_EQ(knob.ThemeID(), u"Title");
  EXPECT_EQ(knob.Name(), u"Knob");
  EXPECT_EQ(Form.QuickFont().Name(), "P_SmallBold");
}

TEST_F(QuickFormText, TakesInjectedInputAndPaintsWithoutAList) {
  Show();
  Click(30, 25);
  Click(5, 20);    // in the knob's hot margin, left of its bounds
  Click(75, 25);   // the ghost is not solid: its parent takes the click
  EXPECT_EQ(Form.Clicked, (std::vector<std::u16string>{u"Knob", u"Knob", u"Form"}));

  const char* paths[] = {"/tmp/a.wav"};
  // Same screen offset as Click: form point (20, 20); only the form has a drop handler.
  ASSERT_TRUE(WinSysHeadlessDropFiles(100 + 20, 100 + 20, paths, 1));
  Pump();
  EXPECT_EQ(Form.Dropped, TFileList{u"/tmp/a.wav"});

  // UPDATENOW with ALLCHILDREN paints the form and its child windows directly; the form is not a
  // paint root, so no paint list is used.
  WsRedrawWindow(Form.Handle(), nullptr, nullptr, WsRDW_INVALIDATE | WsRDW_UPDATENOW | WsRDW_ALLCHILDREN);
  Pump();
  EXPECT_EQ(HeadlessPixel(Form.Handle(), 30, 25), ColorToPixel(Red));
  // (49, 39) is the knob's last pixel (10 + 40 - 1, 10 + 30 - 1) and (50, 40) just past it shows
  // the form's Green.
  EXPECT_EQ(HeadlessPixel(Form.Handle(), 49, 39), ColorToPixel(Red));
  EXPECT_EQ(HeadlessPixel(Form.Handle(), 5, 5), ColorToPixel(Green));
  EXPECT_EQ(HeadlessPixel(Form.Handle(), 50, 40), ColorToPixel(Green));
}

}  // namespace
