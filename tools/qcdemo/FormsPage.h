#pragma once
// The forms page: a vector form that moves and sizes itself from its own frame, a child vector
// form inside a panel, and a glass form at Alpha 160 over them, each top-level a window of its
// own. Every form has a caption label whose colour follows the form's active level.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GlassForm.h"

class TFormsPage {
 public:
  // The windows from (Left, Top) on the screen, scaled from 96 PPI to Ppi by the main metrics
  // (Main PPI must already be Ppi); none has a window yet.
  TFormsPage(int32_t Left, int32_t Top, int32_t Ppi);
  ~TFormsPage();
  TFormsPage(const TFormsPage&) = delete;
  TFormsPage& operator=(const TFormsPage&) = delete;

  TVectorForm& Vector() const { return *FVector; }
  TWPControl& Panel() const { return *FPanel; }
  TChildVectorForm& Child() const { return *FChild; }
  TBaseGlassForm& Glass() const { return *FGlass; }
  // The top-level windows, bottom first.
  std::vector<TWinControl*> Roots() const { return {FPanel.get(), FVector.get(), FGlass.get()}; }
  // Shows them all, the vector form active.
  void Show();

 private:
  std::unique_ptr<TWPControl> FPanel;
  std::unique_ptr<TVectorForm> FVector;
  std::unique_ptr<TBaseGlassForm> FGlass;
  TChildVectorForm* FChild = nullptr;
};

// Shows the page live at Ppi on the connected X display until Q; prints "window ID" of the
// vector form, then "panel ID" and "glass ID".
int RunFormsLive(int32_t Ppi);

// qcdemo run's forms picture at Ppi (the screen must be 800 × 560 at that density), written as
// the composed screen to Path.
bool WriteFormsPicture(int32_t Ppi, const std::string& Path);

// Scales a top-level window from 96 PPI to Ppi, its place on the screen with it.
void ScaleTopLevel(TWinControl& Window, int32_t Ppi);

// Sets Form's caption label: a label at the top-left margins whose text is the form's caption.
void AddCaptionLabel(TVectorForm& Form, const char16_t* Caption);
