#include "editor/SynthForm.h"

#include "platform/toolkit/Exceptions.h"

TSynthEditorForm::TSynthEditorForm(TComponent* AOwner) : TPluginSupportForm(AOwner) {
  OnCreate = MakeEvent<&TSynthEditorForm::FormCreate>(this);
}

void TSynthEditorForm::FormCreate(void*) {
  FSynthPanel = dynamic_cast<TWPControlForm*>(FindComponent(u"SynthPanel"));
  if (!FSynthPanel) throw Exception("The editor form has no panel");
  FSynthPanel->ApplyDisplayMetrics();
}

const TClassInfo& TSynthEditorForm::StaticClassInfo() {
  static const TClassInfo info(
      "TSynthEditorForm", &TPluginSupportForm::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TSynthEditorForm(Owner); }, {});
  return info;
}

TSynthEditorForm* CreateSynthEditorForm() {
  RegisterClass(TWPControlForm::StaticClassInfo());
  return CreateForm<TSynthEditorForm>(nullptr);
}
