#include "editor/SynthRes.h"

#include "editor/SynthForm.h"
#include "framework/QuickFramework.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/TranslationComponents.h"
#include "plugin/TestPlug.h"

namespace {

// The first item, "&Reset", and the separator stay; the host's entries follow them.
constexpr int32_t KeptItems = 2;

TSynthResModule* Module = nullptr;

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
       PublishedMethod<&M::WheelMenuPopup, M>("WheelMenuPopup")});
  return info;
}

void TSynthResModule::SynthResModuleCreate(void*) {
  TComponentTranslation().Translate(*this);
  FWheelMenu = dynamic_cast<TPopupMenu*>(FindComponent(u"WheelMenu"));
  if (!FWheelMenu) throw Exception("The resource module has no WheelMenu");
}

void TSynthResModule::WheelMenuPopup(void*) {
  auto* control = dynamic_cast<TControl*>(FWheelMenu->PopupComponent());
  if (!control) return;
  auto* form = dynamic_cast<TSynthEditorForm*>(control->Owner());
  TMenuItem& root = *FWheelMenu->Items();
  root.SetTag(control->Tag());
  if (form && form->Plugin)
    BuildParamMenu(*form->Plugin, root, static_cast<int32_t>(control->Tag()), KeptItems, {});
}

TSynthResModule& EnsureSynthResModule() {
  if (!Module) {
    RegisterClass(TPopupMenu::StaticClassInfo());
    RegisterClass(TMenuItem::StaticClassInfo());
    Module = CreateForm<TSynthResModule>(nullptr);
    AtFrameworkStop(&FreeModule);
  }
  return *Module;
}
