#pragma once
// The scene: a form in form text under a TSceneRoot, kept at a display scale. Main PPI is
// 96 × the scale, and the tree is scaled by the change while the root's paint list is locked.

#include <memory>
#include <string>

#include "SceneControls.h"

class TScene {
 public:
  // Reads the scene's form; the root has no window yet.
  TScene();
  ~TScene();
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  TSceneRoot& Root() const { return *FRoot; }
  // The control of that name; throws when there is none.
  TControl& Control(const std::u16string& Name) const;
  // 1, 1.5 or 2.
  void SetScale(double Scale);
  double Scale() const { return FPpi / 96.0; }
  // Every entry of the root's list and, under each windowed entry, its own list: control name,
  // Kind, Offset, Bounds and the region's rectangles (none: all of Bounds).
  std::string DumpList() const;

 private:
  std::unique_ptr<TSceneRoot> FRoot;
  int32_t FPpi = 96;
};

// "1", "1.5", "2": how a scale reads in file names.
std::string ScaleText(double Scale);
