/*
 * Builds and runs the effect's editor form. The constructor makes the shared resource module
 * first. FormCreate, run from the form text, finds SynthPanel and indexes its selectors by Tag. A
 * control change notifies the plugin, and for a paint-box selector it starts a lamp flash: StartFX
 * registers OnFX_Timer, and each tick raises the shared FFXLevel and repaints that selector, whose
 * cells then read the level through FXLevelFor.
 */
#include "editor/SynthForm.h"

#include <cmath>

#include "controls/CommonQuickControls.h"
#include "editor/SynthLamp.h"
#include "editor/SynthRes.h"
#include "framework/QuickTimers.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationComponents.h"
#include "plugin/TestPlug.h"

namespace {

constexpr int32_t InvSelectTag = 5;

// Looks Name up among Form's components and throws when there is none or it is not a T, so a
// broken form text fails at creation rather than at first use.
template <typename T>
T* Find(TComponent& Form, const char16_t* Name) {
  auto* found = dynamic_cast<T*>(Form.FindComponent(Name));
  if (!found) throw Exception("The editor form has no " + Utf16ToUtf8(Name));
  return found;
}

}  // namespace

// The form text names the resource module's menu: the module must exist before it is read.
TSynthEditorForm::TSynthEditorForm(TComponent* AOwner) : TPluginSupportForm(AOwner) { EnsureSynthResModule(); }

const TClassInfo& TSynthEditorForm::StaticClassInfo() {
  using F = TSynthEditorForm;
  static const TClassInfo info(
      "TSynthEditorForm", &TPluginSupportForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TSynthEditorForm(Owner); }, {},
      {PublishedMethod<&F::FormCreate, F>("FormCreate"), PublishedMethod<&F::FormDestroy, F>("FormDestroy"),
       PublishedMethod<&F::CutoffWheelChange, F>("CutoffWheelChange"),
       PublishedMethod<&F::InvSelectPaintCell, F>("InvSelectPaintCell")});
  return info;
}

TCustomSelector* TSynthEditorForm::ParamControl(int32_t Index) const {
  return Index >= 0 && Index < static_cast<int32_t>(FParamControls.size()) ? FParamControls[Index] : nullptr;
}

void TSynthEditorForm::FormCreate(void*) {
  TComponentTranslation translation;
  translation.Exclude(u"LogoLabel");
  translation.Translate(*this);
  FFXTag = 0;
  FFXLevel = FXLevelAtRest;
  FSynthPanel = Find<TWPControlForm>(*this, u"SynthPanel");
  for (int32_t i = 0; i < FSynthPanel->ControlCount(); ++i) {
    auto* selector = dynamic_cast<TCustomSelector*>(FSynthPanel->Controls(i));
    // Tags outside 0…5 are skipped; when two selectors share a Tag, the later one in the panel's
    // control order wins.
    if (selector && selector->Tag() >= 0 && selector->Tag() < static_cast<intptr_t>(FParamControls.size()))
      FParamControls[static_cast<size_t>(selector->Tag())] = selector;
  }
  FSynthPanel->ApplyDisplayMetrics();
}

void TSynthEditorForm::FormDestroy(void*) {
  if (FFXTag > 0) UnregisterAnim(MakeEvent<&TSynthEditorForm::OnFX_Timer>(this));
}

void TSynthEditorForm::CutoffWheelChange(void* Sender) {
  auto* control = static_cast<TCustomSelector*>(Sender);
  const auto index = static_cast<int32_t>(control->Tag());
  if (dynamic_cast<TPaintBoxSelector*>(control)) StartFX(index);
  if (!Plugin) return;
  // The host hears of the edit before the effect stores it.
  Plugin->ParamEdited(index, control->Value());
  Plugin->ParamOp(index, control->Value(), PO_Set | PO_ShowHint);
}

void TSynthEditorForm::StartFX(int32_t Tag) {
  const TAnimMethod timer = MakeEvent<&TSynthEditorForm::OnFX_Timer>(this);
  // Only one flash runs at a time: the earlier registration is removed before the new one, so a
  // second click restarts the timer rather than doubling it.
  if (FFXTag > 0) UnregisterAnim(timer);
  FFXTag = Tag;
  FFXLevel = 0;
  RegisterAnim(timer, true);
}

void TSynthEditorForm::OnFX_Timer() {
  // Tag is read before the flash may end and FFXTag go to 0, so the last tick still repaints the
  // selector at rest. From 0 the level runs 20, 40, … 240, then 260, which clamps to 256 on the
  // 13th tick.
  const int32_t tag = FFXTag;
  FFXLevel += FXLevelStep;
  if (FFXLevel > FXLevelAtRest) {
    FFXLevel = FXLevelAtRest;
    UnregisterAnim(MakeEvent<&TSynthEditorForm::OnFX_Timer>(this));
    FFXTag = 0;
  }
  // The flashing selector is the parameter control of that Tag.
  if (TCustomSelector* selector = ParamControl(tag)) selector->Invalidate();
}

int32_t TSynthEditorForm::FXLevelFor(float CellValue) const {
  // Selected cells of every selector read the one shared FFXLevel: 256 at rest (fully lit), 160
  // after the eighth tick of a flash.
  return CellValue != 0 ? static_cast<int32_t>(std::nearbyint(FFXLevel)) : 0;
}

void TSynthEditorForm::InvSelectPaintCell(void* Sender, int32_t CellNum, float CellValue, const TRect& R) {
  auto* selector = static_cast<TPaintBoxSelector*>(Sender);
  TDIB* surface = selector->QuickCanvas()->Target;
  if (!surface || !FSynthPanel) return;
  static const char16_t* const InversionWords[] = {u"NONE", u"LEFT", u"RIGHT"};
  static const char16_t* const PositionWords[] = {u"PRE", u"POST"};
  // Tag InvSelectTag picks the three inversion words and any other Tag the two position words; a
  // CellNum outside them paints nothing.
  const bool inversion = selector->Tag() == InvSelectTag;
  const int32_t words = inversion ? 3 : 2;
  if (CellNum < 0 || CellNum >= words) return;
  const std::u16string word = Gettext::_(inversion ? InversionWords[CellNum] : PositionWords[CellNum]);
  // The selector shares the panel's display metrics.
  const TDispMetrics* metrics = selector->QuickCanvas()->Metrics;
  if (!metrics) return;
  PaintSelectorLamp(*surface, *metrics, FXLevelFor(CellValue), R, selector->QuickFont(), word);
}

TSynthEditorForm* CreateSynthEditorForm() {
  // TWPControlForm is registered first so the form text can make SynthPanel.
  RegisterClass(TWPControlForm::StaticClassInfo());
  return CreateForm<TSynthEditorForm>(nullptr);
}
