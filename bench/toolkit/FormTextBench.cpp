// A form of 200 components (100 windowless labels, 100 windowed panels; own fonts, events,
// references to a menu) read from form text, against the same tree built by calling the
// writers in code; and translating that form to German, against reading it.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/Forms.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/toolkit/Menus.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationComponents.h"

namespace {

// A windowless control with one published property, Caption, marked translatable so the
// translation benchmark has text in the labels to replace; the other properties the form text sets
// on a label go through the parent class info it is chained to.
class TBenchLabel : public TGraphicControl {
 public:
  explicit TBenchLabel(TComponent* AOwner) : TGraphicControl(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    using L = TBenchLabel;
    // Caption is read through Caption() and written through SetCaption(); the last argument, an
    // empty string, is its default.
    auto caption = ValueProperty<std::u16string, L>("Caption", &L::Caption, &L::SetCaption,
                                                    std::u16string());
    caption.Translatable = true;
    // Built once, on the first call; the factory lambda is what lets form text create a
    // TBenchLabel under a given owner.
    static const TClassInfo info("TBenchLabel", &TGraphicControl::StaticClassInfo(),
                                 [](TComponent* Owner) -> TComponent* { return new L(Owner); },
                                 {caption});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }

 private:
  std::u16string FCaption;
};

// The root class of both benchmarks; it has no factory because the benchmarks create the form
// themselves and then fill it.
class TBenchForm : public TForm {
 public:
  explicit TBenchForm(TComponent* AOwner) : TForm(AOwner) {}
  static const TClassInfo& StaticClassInfo() {
    // Publishing ControlClick by name is what lets the form text line "OnClick = ControlClick"
    // bind to a method.
    static const TClassInfo info(
        "TBenchForm", &TForm::StaticClassInfo(), nullptr, {},
        {PublishedMethod<&TBenchForm::ControlClick, TBenchForm>("ControlClick")});
    return info;
  }
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // Empty on purpose of measurement: only binding the event is measured, it is never fired.
  void ControlClick(void*) {}
};

std::string Number(int Index) { return std::to_string(Index); }

// Built once and cached; each of the 100 passes puts a panel and a label in the same cell of a 10
// by 10 grid of 80 x 60 cells. Index 23 gives Left = 3 * 80 = 240 and Top = 2 * 60 = 120.
const std::string& BenchFormText() {
  static const std::string text = [] {
    // One popup menu with one item, which every panel and label refers to by name.
    std::string out = "object BenchForm: TBenchForm\n  Width = 800\n  Height = 600\n"
                      "  object Menu: TPopupMenu\n    object ResetItem: TMenuItem\n"
                      "      Caption = 'Reset'\n    end\n  end\n";
    for (int index = 0; index < 100; ++index) {
      std::string at = "    Left = " + Number(index % 10 * 80) + "\n    Top = " +
                       Number(index / 10 * 60) + "\n";
      out += "  object Panel" + Number(index) + ": TWinControl\n" + at +
             "    Width = 80\n    Height = 60\n    Hint = 'Widens or narrows the stereo image'\n"
             "    PopupMenu = Menu\n    OnClick = ControlClick\n  end\n";
      out += "  object Label" + Number(index) + ": TBenchLabel\n" + at +
             "    Width = 70\n    Height = 16\n    ParentFont = False\n"
             "    Font.Name = 'Open Sans'\n    Font.Height = -13\n    Caption = 'Stereo image'\n"
             "    OnClick = ControlClick\n    PopupMenu = Menu\n  end\n";
    }
    // Closes the root object opened on the first line.
    return out + "end\n";
  }();
  return text;
}

// Registers the classes the form text names, so the reader can construct them; TBenchForm is not
// among them, since the root is the form passed to the reader.
void RegisterBenchClasses() {
  RegisterClass(TWinControl::StaticClassInfo());
  RegisterClass(TPopupMenu::StaticClassInfo());
  RegisterClass(TMenuItem::StaticClassInfo());
  RegisterClass(TBenchLabel::StaticClassInfo());
}

// Builds the tree the form text describes, call for call: the same names, bounds, hint, menu, font
// and event.
void BuildInCode(TBenchForm& Form) {
  Form.SetName(u"BenchForm");
  Form.SetBounds(0, 0, 800, 600);
  auto* menu = new TPopupMenu(&Form);
  menu->SetName(u"Menu");
  // The item is owned by the form, like every other component, and hung under the menu through
  // Items()->Add.
  auto* reset = new TMenuItem(&Form);
  reset->SetName(u"ResetItem");
  reset->SetCaption(u"Reset");
  menu->Items()->Add(reset);
  // A single event value bound to this form's ControlClick, shared by all 200 controls.
  TNotifyEvent click = MakeEvent<&TBenchForm::ControlClick>(&Form);
  Form.DisableAlign();
  for (int index = 0; index < 100; ++index) {
    const std::string digits = Number(index);
    // The digits are ASCII, so widening each char to char16_t keeps them as they are.
    const std::u16string number(digits.begin(), digits.end());
    int32_t left = index % 10 * 80, top = index / 10 * 60;
    auto* panel = new TWinControl(&Form);
    panel->SetName(u"Panel" + number);
    panel->SetParent(&Form);
    panel->SetBounds(left, top, 80, 60);
    panel->SetHint(u"Widens or narrows the stereo image");
    panel->SetPopupMenu(menu);
    panel->OnClick = click;
    auto* label = new TBenchLabel(&Form);
    label->SetName(u"Label" + number);
    label->SetParent(&Form);
    label->SetBounds(left, top, 70, 16);
    label->SetParentFont(false);
    label->Font()->SetName("Open Sans");
    label->Font()->SetHeight(-13);
    label->SetCaption(u"Stereo image");
    label->OnClick = click;
    label->SetPopupMenu(menu);
  }
  Form.EnableAlign();
}

void BM_BuildFormInCode(benchmark::State& State) {
  for (auto _ : State) {
    // A new form each pass; it is freed at the end of the body, so destroying its components is
    // timed too.
    auto form = std::make_unique<TBenchForm>(nullptr);
    BuildInCode(*form);
    // The component count keeps the work observable; the form built in code owns 202: the menu,
    // its item, 100 panels and 100 labels.
    benchmark::DoNotOptimize(form->ComponentCount());
  }
}
BENCHMARK(BM_BuildFormInCode)->Unit(benchmark::kMicrosecond);

void BM_ReadFormText(benchmark::State& State) {
  // Registration stays outside the timed loop.
  RegisterBenchClasses();
  for (auto _ : State) {
    auto form = std::make_unique<TBenchForm>(nullptr);
    ReadFormTextFrom(*form, BenchFormText(), "BenchForm.sfm");
    benchmark::DoNotOptimize(form->ComponentCount());
  }
}
BENCHMARK(BM_ReadFormText)->Unit(benchmark::kMicrosecond);

// Each pass translates a freshly read form, so the time of reading is taken out.
void BM_TranslateForm(benchmark::State& State) {
  RegisterBenchClasses();
  // Translation is switched to German for this benchmark and set back to English after the loop,
  // so the benchmarks that run later read untranslated text.
  SetUpTranslation({STERVANE_FORMS_LANG_DIR, "de", {}});
  TComponentTranslation translation;
  for (auto _ : State) {
    // Reading the form and destroying it are paused, so only Translate is timed; one translation
    // object is reused for every pass.
    State.PauseTiming();
    auto form = std::make_unique<TBenchForm>(nullptr);
    ReadFormTextFrom(*form, BenchFormText(), "BenchForm.sfm");
    State.ResumeTiming();
    translation.Translate(*form);
    State.PauseTiming();
    form.reset();
    State.ResumeTiming();
  }
  SetUpTranslation({"", "en", {}});
}
BENCHMARK(BM_TranslateForm)->Unit(benchmark::kMicrosecond);

}  // namespace
