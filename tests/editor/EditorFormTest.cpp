// The editor form in-process: its controls as the form text gives them, the form text written
// back unchanged, and the lamp of a selector cell at the display densities in use.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "controls/CommonQuickControls.h"
#include "editor/SynthForm.h"
#include "editor/SynthLamp.h"
#include "framework/QuickDispMetrics.h"
#include "framework/QuickFramework.h"
#include "graphics/DIBmp.h"
#include "graphics/QuickFont.h"
#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Utf.h"

namespace {

struct TFormDeleter {
  void operator()(TSynthEditorForm* Form) const { Form->Free(); }
};
using TFormPtr = std::unique_ptr<TSynthEditorForm, TFormDeleter>;

TEST(EditorForm, ControlsBackToFrontWithTheirParameters) {
  TFormPtr form(CreateSynthEditorForm());
  TWPControlForm& panel = *form->SynthPanel();
  std::vector<std::string> order;
  for (int i = 0; i < panel.ControlCount(); ++i) order.push_back(Utf16ToUtf8(panel.Controls(i)->Name()));
  EXPECT_EQ(order, (std::vector<std::string>{
                       "VectorBevel1", "SepWheel", "PhaseWheel", "PanWheel", "VolWheel", "PosSelect", "InvSelect",
                       "SepWheelLabel", "PanWheelLabel", "VolWheelLabel", "PosSelectLabel", "InvSelectLabel",
                       "SepWheelPlusLabel", "SepWheelMinLabel", "PhaseWheelLLabel", "PhaseWheelRLabel",
                       "VectorGradient1", "LogoLabel"}));
  struct TParam {
    const char16_t* Name;
    int32_t Min, Max, Value;
    const char16_t* Hint;
  };
  const TParam params[] = {{u"PanWheel", -128, 128, 0, u"|^b^aPanning"},
                           {u"VolWheel", 0, 320, 256, u"|^b^aVolume"},
                           {u"SepWheel", -96, 96, 0, u"|^b^aStereo separation"},
                           {u"PhaseWheel", -512, 512, 0, u"|^b^aPhase offset"},
                           {u"PosSelect", 0, 1, 1, u"|^b^aPhase effect position"},
                           {u"InvSelect", 0, 2, 0, u"|^b^aPhase inversion"}};
  for (int32_t i = 0; i < 6; ++i) {
    TCustomSelector* control = form->ParamControl(i);
    ASSERT_NE(control, nullptr) << i;
    EXPECT_EQ(control->Name(), params[i].Name);
    EXPECT_EQ(control->Min(), params[i].Min);
    EXPECT_EQ(control->Max(), params[i].Max);
    EXPECT_EQ(control->Value(), params[i].Value);
    EXPECT_EQ(control->DefaultValue(), params[i].Value);
    EXPECT_EQ(control->Hint(), params[i].Hint);
    EXPECT_TRUE(control->OnChange) << "every parameter control tells the form";
    EXPECT_NE(control->PopupMenu(), nullptr);
  }
  for (TControl* label : {static_cast<TControl*>(form->FindComponent(u"SepWheelLabel")),
                          static_cast<TControl*>(form->FindComponent(u"LogoLabel"))}) {
    EXPECT_EQ(label->Tag(), -1);
    EXPECT_FALSE(label->Enabled());
    EXPECT_FALSE(static_cast<TQuickLabel*>(label)->Solid()) << "a caption takes no hits";
  }
}

// Every property the form text sets is published and reads back: the text written from the
// loaded form, read into a second form and written again, does not change.
TEST(EditorForm, ItsFormTextReadsBackUnchanged) {
  TFormPtr form(CreateSynthEditorForm());
  const std::string written = WriteFormText(*form);
  for (const char* setting : {"HotSideX = 9", "FXWhen = FX_OnOver", "FillPressedColor = 2895072",
                              "GearColor = -1", "OnPaintCell = InvSelectPaintCell", "RulerBigSteps = 6",
                              "PopupMenu = SynthResModule.WheelMenu", "Lightness = 0.6"})
    EXPECT_NE(written.find(setting), std::string::npos) << setting;
  TFormPtr second(new TSynthEditorForm(nullptr));
  ReadFormTextFrom(*second, written, "written");
  EXPECT_EQ(WriteFormText(*second), written);
}

TDispMetrics MetricsAt(int32_t Ppi) {
  TDispMetrics metrics;
  SetPPI(metrics, Ppi, Ppi);
  return metrics;
}

// A lit lamp and its word on black: the lamp fills the cell's first d pixels, the word begins
// after a gap of 4. Float32 sizes give d = 14 at 120 and 20 at 168 PPI, where double would give
// 15 and 21.
TEST(SelectorLamp, SizeAndWordStartAtEachDensity) {
  struct TCase {
    int32_t Ppi, Diameter;
  };
  for (const TCase c : {TCase{96, 12}, {120, 14}, {144, 18}, {168, 20}, {192, 24}, {288, 36}}) {
    SCOPED_TRACE(c.Ppi);
    const TDispMetrics metrics = MetricsAt(c.Ppi);
    EXPECT_EQ(LampDiameter(metrics.Scale), c.Diameter);
    const int32_t width = 60 * c.Ppi / 96, height = 16 * c.Ppi / 96;
    TDIB surface(width, height);
    surface.FillRect(surface.BoundsRect(), 0xFF000000);
    TQuickFont font;
    font.SetName("P_SmallBold");
    font.SetHeight(font.Height() * metrics.Scale);
    font.SetColor(0xFFFFFF);
    PaintSelectorLamp(surface, metrics, 256, {0, 0, width, height}, font, u"PRE");
    auto inkInColumn = [&](int32_t X) {
      for (int32_t y = 0; y < height; ++y)
        if ((surface.ReadPixel(X, y) & 0xFFFFFF) != 0) return true;
      return false;
    };
    const int32_t d = c.Diameter;
    for (int32_t x = 1; x < d - 1; ++x) EXPECT_TRUE(inkInColumn(x)) << "lamp column " << x;
    for (int32_t x = d; x < d + 4; ++x) EXPECT_FALSE(inkInColumn(x)) << "gap column " << x;
    int32_t firstInk = d + 4;
    while (firstInk < width && !inkInColumn(firstInk)) ++firstInk;
    EXPECT_LE(firstInk, d + 5) << "the word starts at d + 4";
  }
}

// The word of a cell in a shipped language: the English text itself, or its translation in the
// language's catalogue.
std::u16string CellWord(const std::string& Language, const std::string& English) {
  if (Language == "en") return Utf8ToUtf16(English);
  std::ostringstream catalogue;
  catalogue << std::ifstream(std::string(STERVANE_PO_DIR) + "/" + Language + ".po").rdbuf();
  const std::string key = "msgid \"" + English + "\"\nmsgstr \"";
  const size_t at = catalogue.str().find(key);
  if (at == std::string::npos) return {};
  const size_t start = at + key.size();
  return Utf8ToUtf16(catalogue.str().substr(start, catalogue.str().find('"', start) - start));
}

// Every cell word of every shipped language ends inside its cell at 96 and 192 PPI: the cells
// draw their words unclipped, so a longer word would be cut at the selector's edge. A word with
// room keeps the font's letter spacing; one without (French at 96 PPI) is set tighter.
TEST(SelectorLamp, EveryWordEndsInsideItsCell) {
  TFormPtr form(CreateSynthEditorForm());
  struct TSelector {
    const char16_t* Name;
    std::vector<std::string> Words;
  };
  const TSelector selectors[] = {{u"PosSelect", {"PRE", "POST"}}, {u"InvSelect", {"NONE", "LEFT", "RIGHT"}}};
  bool someWordWasTightened = false;
  for (const int32_t ppi : {96, 192}) {
    const TDispMetrics metrics = MetricsAt(ppi);
    TQuickFont font;
    font.SetName("P_SmallBold");
    font.SetHeight(font.Height() * metrics.Scale);
    font.SetColor(0xFFFFFF);
    const int32_t height = 16 * ppi / 96;
    // The rightmost column with ink of the word in a cell Width wide, on a wider surface.
    auto inkEnd = [&](const std::u16string& Word, int32_t Width) {
      TDIB surface(Width + 200, height);
      surface.FillRect(surface.BoundsRect(), 0xFF000000);
      PaintSelectorLamp(surface, metrics, 256, {0, 0, Width, height}, font, Word);
      int32_t end = 0;
      for (int32_t x = 0; x < surface.Width(); ++x)
        for (int32_t y = 0; y < height; ++y)
          if ((surface.ReadPixel(x, y) & 0xFFFFFF) != 0) end = x + 1;
      return end;
    };
    for (const TSelector& selector : selectors) {
      const int32_t cell = static_cast<TControl*>(form->FindComponent(selector.Name))->Width() * ppi / 96;
      for (const std::string& english : selector.Words)
        for (const char* language : {"en", "de", "fr"}) {
          const std::u16string word = CellWord(language, english);
          SCOPED_TRACE(testing::Message() << ppi << " PPI, " << language << " " << Utf16ToUtf8(word));
          ASSERT_FALSE(word.empty());
          const int32_t end = inkEnd(word, cell), unhindered = inkEnd(word, cell + 200);
          EXPECT_LE(end, cell);
          if (unhindered <= cell)
            EXPECT_EQ(end, unhindered) << "the font's own spacing where the word has room";
          else
            someWordWasTightened = true;
        }
    }
  }
  EXPECT_TRUE(someWordWasTightened) << "the case this guards against";
}

}  // namespace
