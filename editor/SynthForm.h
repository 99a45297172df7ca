#pragma once
// The effect's editor: a 400 × 110 panel that the host shows in one of its windows. The form
// owns the panel and is never shown itself.

#include "framework/WPControl.h"

class TTestPlug;

class TSynthEditorForm : public TPluginSupportForm {
 public:
  explicit TSynthEditorForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TWPControlForm* SynthPanel() const { return FSynthPanel; }

  // The owning effect instance, set by it after creation.
  TTestPlug* Plugin = nullptr;

 private:
  void FormCreate(void* Sender);

  TWPControlForm* FSynthPanel = nullptr;
};

// Makes the editor form from its form text; throws when the text is missing or wrong.
TSynthEditorForm* CreateSynthEditorForm();
