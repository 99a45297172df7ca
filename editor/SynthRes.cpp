/*
 * Keeps the process's one resource module and its wheel menu. EnsureSynthResModule creates the
 * module on first use and arranges FreeModule at framework stop; SynthResModuleCreate, run from
 * the form text, finds WheelMenu. At each popup the clicked control's Tag goes on the root item
 * and the plugin rebuilds the entries after the first KeptItems. Both click handlers find the
 * control through the menu's popup component.
 */
#include "editor/SynthRes.h"

#include "controls/CommonQuickControls_Selector.h"
#include "editor/SynthForm.h"
#include "framework/QuickFramework.h"
#include "menus/QuickPopup.h"
#include "menus/QuickPopupMenu.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/TranslationComponents.h"
#include "plugin/TestPlug.h"

namespace {

// The first item, "&Reset", and the separator stay; the host's entries follow them.
constexpr int32_t KeptItems = 2;
// The menus of the editor take on the grey-brown of its panel.
constexpr TColor MenuTint = 0x88837A;

TSynthResModule* Module = nullptr;

// Module is nulled after freeing so a later EnsureSynthResModule makes a new one.
void FreeModule() {
  if (Module) Module->Free();
  Module = nullptr;
}

}  // namespace

TSynthResModule::TSynthResModule(TComponent* AOwner) : TDataModule(AOwner) {}

const TClassInfo& TSynthResModule::StaticClassInfo() {
  using M = TSynthResModule;
  static const TClassInfo info(
      "TSynthResModule", &TDataModule::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TSynthResModule(Owner); }, {},
      {PublishedMethod<&M::SynthResModuleCreate, M>("SynthResModuleCreate"),
       PublishedMethod<&M::WheelMenuPopup, M>("WheelMenuPopup"),
       PublishedMethod<&M::ResetMenuClick, M>("ResetMenuClick"),
       PublishedMethod<&M::EditEventsMenuClick, M>("EditEventsMenuClick")});
  return info;
}

void TSynthResModule::SynthResModuleCreate(void*) {
  TComponentTranslation().Translate(*this);
  FWheelMenu = dynamic_cast<TQuickPopupMenu*>(FindComponent(u"WheelMenu"));
  if (!FWheelMenu) throw Exception("The resource module has no WheelMenu");
  QuickMenuProp().Tint(MenuTint);
}

TControl* TSynthResModule::PopupControl() const { return dynamic_cast<TControl*>(FWheelMenu->PopupComponent()); }

TTestPlug* TSynthResModule::PopupPlugin() const {
  const TControl* control = PopupControl();
  // Null when the menu was not opened on a control owned by an editor form, or when that form has
  // no plugin yet.
  const auto* form = control ? dynamic_cast<const TSynthEditorForm*>(control->Owner()) : nullptr;
  return form ? form->Plugin : nullptr;
}

void TSynthResModule::WheelMenuPopup(void*) {
  const TControl* control = PopupControl();
  if (!control) return;
  TMenuItem& root = *FWheelMenu->Items();
  root.SetTag(control->Tag());
  if (TTestPlug* plugin = PopupPlugin())
    BuildParamMenu(*plugin, root, static_cast<int32_t>(control->Tag()), KeptItems,
                   MakeEvent<&TSynthResModule::EditEventsMenuClick>(this));
}

void TSynthResModule::ResetMenuClick(void*) {
  // Only selectors reset; on other controls the item does nothing.
  if (auto* selector = dynamic_cast<TCustomSelector*>(PopupControl())) selector->ResetToDefault();
}

void TSynthResModule::EditEventsMenuClick(void* Sender) {
  const TControl* control = PopupControl();
  TTestPlug* plugin = PopupPlugin();
  const auto* item = static_cast<const TMenuItem*>(Sender);
  // Hands the host the parameter (the control's Tag) and the chosen entry (the item's Tag); does
  // nothing if any of the three is missing.
  if (control && plugin && item) plugin->HostCall(HO_ParamMenuClick, control->Tag(), item->Tag());
}

TSynthResModule& EnsureSynthResModule() {
  if (!Module) {
    // The menu classes are registered before the module's form text is read, since that text names
    // them.
    RegisterClass(TQuickPopupMenu::StaticClassInfo());
    RegisterClass(TQuickMenuItem::StaticClassInfo());
    Module = CreateForm<TSynthResModule>(nullptr);
    AtFrameworkStop(&FreeModule);
  }
  return *Module;
}
