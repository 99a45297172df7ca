#pragma once
// The scene's controls: cards (windowless), card windows (quick child windows), a window that
// paints itself, labels in the font presets, a strip of rounded shapes, and the root that
// composes them all into one surface. Sizes are design pixels at 96 PPI times the canvas
// metrics' Scale. Form text creates them by class name once RegisterSceneClasses has run.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/QuickControls.h"
#include "platform/toolkit/CustomControl.h"

// A rounded card in its Color with a caption. Cards can be dragged (left button) and raise
// themselves when pressed. With a Shadow the card paints beyond its bounds; with ClipRects it
// paints once per clip rectangle and prints which call of the paint each rectangle got.
class TSceneCard : public TQuickGraphicControl {
 public:
  explicit TSceneCard(TComponent* AOwner);
  ~TSceneCard() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value);
  int32_t Radius() const { return FRadius; }
  void SetRadius(int32_t Value);
  // How far (design pixels) the soft shadow reaches beyond the card.
  int32_t Shadow() const { return FShadow; }
  void SetShadow(int32_t Value);
  bool ClipRects() const { return QuickFlags() & qcClipRects; }
  void SetClipRects(bool Value);
  int32_t Alpha() const { return PaintAlpha(); }
  void SetAlpha(int32_t Value) { SetPaintAlpha(Value); }

  void Paint() override;
  TRect GetRect_Outside() const override;
  // Only the band between the rounded corners is opaque.
  TRect GetRect_Opacity() const override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  int32_t Scaled(int32_t Design) const;
  void PaintShadow(TDIB& Target) const;
  void PaintCallNumber(TDIB& Target);

  std::u16string FCaption;
  int32_t FRadius = 8;
  int32_t FShadow = 0;
  bool FDragging = false;
  TPoint FGrip;
  // Which call of the current paint this is (ClipRects), and that paint's number.
  int32_t FCall = 0;
  uint32_t FCallPaint = 0;
  std::unique_ptr<TQuickFont> FCallFont;
};

// A quick child window with a caption bar; it takes part in its root's composition.
class TSceneCardWindow : public TQuickCustomControl {
 public:
  explicit TSceneCardWindow(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value);
  int32_t Alpha() const { return PaintAlpha(); }
  void SetAlpha(int32_t Value) { SetPaintAlpha(Value); }
  void Paint() override;

 private:
  std::u16string FCaption;
};

// An ordinary child window: it paints itself on its own window, and the root never paints over
// it.
class TScenePaintedWindow : public TCustomControl {
 public:
  explicit TScenePaintedWindow(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void Paint() override;
};

// One line of text in its QuickFont (a preset, named in the form), over whatever lies behind it.
class TSceneLabel : public TQuickGraphicControl {
 public:
  explicit TSceneLabel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value);
  void Paint() override;

 private:
  std::u16string FCaption;
};

// Rounded rectangles (filled, shaded, framed) and discs (filled and rings) side by side.
class TSceneShapes : public TQuickGraphicControl {
 public:
  explicit TSceneShapes(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void Paint() override;
};

// The scene's root: a paint root drawn through a surface, with an overlay pass that can outline
// the Bounds of every paint-list entry and tint the region the last paint repainted.
class TSceneRoot : public TQuickCustomControl {
 public:
  explicit TSceneRoot(TComponent* AOwner);
  ~TSceneRoot() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  bool Outlines() const { return FOutlines; }
  void SetOutlines(bool Value);
  bool Flashing() const { return FFlashing; }
  void SetFlashing(bool Value);
  // Counts the root's paint messages; a ClipRects card numbers its calls within one.
  static uint32_t PaintNumber();

  void Paint() override;
  void WndProc(TMessage& Message) override;

 protected:
  // The wheel over a translucent card or card window changes its alpha.
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;

 private:
  void PaintOutlines(TDIB& Target, const TQuickCustomControl& Window, TPoint Offset);
  void PaintTint(TDIB& Target);
  // Takes the update region as the one to tint, and adds the last tinted one to it so the old
  // tint goes.
  void TakeRepaintedRegion();

  bool FOutlines = false;
  bool FFlashing = false;
  WsHRGN FTinted;
};

// Makes the scene's classes known to form text.
void RegisterSceneClasses();
