#pragma once
// The effect's editor: a 400 × 110 panel that the host shows in one of its windows, with four
// knobs, two lamp selectors and their labels, all read from the form text. The form turns
// control changes into host notifications and parameter changes, paints the selector lamps and
// flashes a clicked selector's lamp. The form itself is never shown. UI thread only.

#include <array>
#include <cstdint>

#include "framework/WPControl.h"
#include "platform/toolkit/Rect.h"

class TCustomSelector;
class TTestPlug;

class TSynthEditorForm : public TPluginSupportForm {
 public:
  // The flash level of a lamp at rest, and its rise per animation tick: a flash lasts 13 ticks.
  static constexpr float FXLevelAtRest = 256;
  static constexpr float FXLevelStep = 20;

  explicit TSynthEditorForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TWPControlForm* SynthPanel() const { return FSynthPanel; }
  // The parameter controls indexed by parameter (their Tag); null where none has the index.
  TCustomSelector* ParamControl(int32_t Index) const;

  // The level a cell's lamp paints with: the flash level for the selected cell, else 0.
  int32_t FXLevelFor(float CellValue) const;

  // The owning effect instance, set by it after creation.
  TTestPlug* Plugin = nullptr;

  // Published methods, named by the form text.
  void FormCreate(void* Sender);
  void FormDestroy(void* Sender);
  void CutoffWheelChange(void* Sender);
  void InvSelectPaintCell(void* Sender, int32_t CellNum, float CellValue, const TRect& R);

 private:
  void StartFX(int32_t Tag);
  void OnFX_Timer();

  TWPControlForm* FSynthPanel = nullptr;
  float FFXLevel = FXLevelAtRest;
  int32_t FFXTag = 0;  // the Tag of the selector whose lamp is flashing; 0 when none
  std::array<TCustomSelector*, 6> FParamControls{};
};

// Makes the editor form from its form text; throws when the text is missing or wrong.
TSynthEditorForm* CreateSynthEditorForm();
