#pragma once
// The framework's own top-level and popup forms, on the quick form.
// TUnpaintedWPForm: a caption control, focus handling for embedded forms, cancel-on-right-click
// for modal use. TWPForm: filled with a tiled wallpaper, with a wallpaper border.
// TVectorForm: no system frame at all; it draws its own with vector graphics, animates a focus
// highlight, a glow while it is sized and a light sweep when shown, and moves and sizes itself by
// mouse and touch. TChildVectorForm: lives inside another control and takes the focus like one.
// TBaseGlassForm: its whole picture made translucent by one alpha value.
// UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/WPControl.h"

// What a caption control hears from its form (framework/ knows it only as a TControl).
enum : uint32_t {
  CM_CAPTIONTEXT = CM_BASE + 0x180,  // LParam: const std::u16string*, the form's caption
  CM_CAPTIONLEVEL,                   // WParam: the active level in 65536ths (0 … 65536)
  CM_CAPTIONMARGINS,                 // LParam: const TPoint*, the left and top margins
};

// Option bit of TUnpaintedWPForm: a right press on the frame of the active modal form cancels it.
constexpr uint8_t ufCancelOnRightClick = 1;

// The program-wide glass switch for forms that are not glass forms: 0 (off) unless the program
// sets it.
extern int32_t GlassSwitch;

class TUnpaintedWPForm : public TCustomWPForm {
 public:
  explicit TUnpaintedWPForm(TComponent* AOwner);
  ~TUnpaintedWPForm() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TControl* CaptionControl() const { return FCaptionControl; }
  void SetCaptionControl(TControl* Value);
  // The form's caption, passed on to the caption control.
  void SetCaption(const std::u16string& Value) override;
  uint8_t FormOptions() const { return FFormOptions; }
  void SetFormOptions(uint8_t Value) { FFormOptions = Value; }
  // A stay-on-top form turns normal before it runs modally.
  int ShowModal() override;
  // Whether the right-click hook is in place.
  bool CancelHookInstalled() const { return FCancelHook != nullptr; }
  // Whether the form runs modally now.
  bool InModalRun() const { return FInModalRun; }

  void WndProc(TMessage& Message) override;
  // A form inside another control that holds the focus itself offers none of its children.
  void GetTabOrderList(std::vector<TWinControl*>& List) const override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Tells the caption control the active level (0 … 1).
  void TellCaptionLevel(float Level);
  void TellCaptionMargins(TPoint Margins);

 private:
  static bool CancelOnRightPress(void* Context, const WsMSG* Message);

  TControl* FCaptionControl = nullptr;
  uint8_t FFormOptions = ufCancelOnRightClick;
  WsHHOOK FCancelHook = nullptr;
  bool FInModalRun = false;
};

class TWPForm : public TUnpaintedWPForm {
 public:
  explicit TWPForm(TComponent* AOwner);
  ~TWPForm() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TDIB* Bmp() const { return FTiling.Bitmap; }
  void SetBmp(TDIB* Value);
  const TBorderWidths& Border() const { return FTiling.Border; }
  void SetBorder(const TBorderWidths& Value);
  const TWallpaperTiling& Tiling() const { return FTiling; }
  // The wallpaper continues under the border: the tiling origin moves by minus its left and top.
  void SetWindowBorder(const TBorderWidths& Value) override;

  void Paint() override;
  void WndProc(TMessage& Message) override;
  TNotifyEvent OnPaint;

 private:
  // The border outside the inner rectangle, within the region just painted, as panels draw it.
  void PaintBorder(WsHRGN Painted);

  TWallpaperTiling FTiling;
};

enum TVectorFormStyle : uint8_t { fsSober = 0, fsFlat = 1 };

// Sizing zones of a vector form: 0 the client (move), 1 left, 2 right, 3 top, 4 top-left,
// 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right; 0x100 marks the bottom-right corner
// square; -2 no dragging at all.
constexpr int32_t vzCornerSquare = 0x100;
constexpr int32_t vzNone = -2;
// Drag states: idle, moving, press pending (moves once past the drag threshold), 1 … 8 sizing.
constexpr int32_t dsIdle = -2, dsMoving = -1, dsPending = 0;

// The cursor slot of a sizing zone.
TCursor ZoneCursor(int32_t Zone);
// The form's edge answer (HT_Left …) for a sizing zone 1 … 8, which follow the same order; 0
// for the others.
int32_t EdgeOfZone(int32_t Zone);

class TVectorForm : public TUnpaintedWPForm {
 public:
  explicit TVectorForm(TComponent* AOwner);
  ~TVectorForm() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TVectorFormStyle Style() const { return FStyle; }
  void SetStyle(TVectorFormStyle Value);
  int32_t InactiveLighten() const { return FInactiveLighten; }
  TColor HighlightColour() const { return FHighlightColour; }
  TColor SweepColour() const { return FSweepColour; }
  float SizingLevel() const { return FSizingLevel; }
  float ActiveLevel() const { return FActiveLevel; }
  float ShowProgress() const { return FShowProgress; }
  bool SizingFlag() const { return FSizingFlag; }
  uint8_t GlassState() const { return FGlassState; }
  int32_t Zone() const { return FZone; }
  int32_t DragState() const { return FDragState; }
  TPoint DragOffset() const { return FDragOffset; }
  // Margins of the caption control: [0] normal, [1] maximized.
  TPoint CaptionMargins(int32_t Index) const { return FCaptionMargins[Index]; }
  void SetCaptionMargins(int32_t Index, TPoint Value);

  // The whole window is the client area; the frame is the form's own.
  TRect GetClientRect() const override;
  void CreateParams(WsCREATEWINDOW& Params) override;
  // Nothing to refresh: there is no system frame.
  void RefreshFrame() override {}
  void SetBordered(bool Value) override;
  void SetWindowBorder(const TBorderWidths& Value) override;
  void SetMaximized(bool Value) override;
  // A size the user is dragging is no size to return to.
  void RememberRestoreSize() override;
  // The zone under a point in window coordinates.
  virtual int32_t HitZone(int32_t X, int32_t Y) const;
  // Starts a drag by Zone at the pointer (screen, or the parent's client coordinates for a child
  // form); Touch moves at once, without the threshold.
  void BeginDrag(int32_t Zone, TPoint Pointer, bool Touch);
  // A left press on a child that moves or sizes the form, in Source's coordinates: the drag a
  // press there on the form would begin; the form takes the mouse from the child.
  void ChildMouseDown(TControl* Source, TShiftState Shift, int32_t X, int32_t Y);
  // The pointer moved to Pointer while a drag runs (or not: then only the cursor follows).
  virtual void DragMove(TControl* Source, TShiftState Shift, TPoint Pointer, bool Touch);
  // Button up or lost capture.
  void EndDrag();
  // The current colours: the background (lighter when inactive) and the fill opacity.
  TColor GetBackColor() const override;
  int32_t FillOpacity() const;
  void Paint() override;
  void ChangeScale(int32_t M, int32_t D) override;
  void WndProc(TMessage& Message) override;

  // One animation step (the shared timer's callback; tests call it on the manual clock).
  void AnimStep();
  // The show sweep starts over (a form shown, or a modal form activated again).
  void StartSweep();
  // The whole window less NCBorder, unless the glass frame covers it all.
  void UpdateGlass();

  TNotifyEvent OnFocusFX;
  TNotifyEvent OnPaint;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DoGesture(const TGestureEventInfo& EventInfo, bool& Handled) override;
  // Whether this form's glass wants the program-wide switch.
  virtual bool IsGlassForm() const { return false; }
  // The frame, the grip and the sweep into Surface.
  void PaintFrame(TDIB& Surface);
  // The frame's line: none for a maximized form without a border.
  int32_t FrameLineWidth() const;

 private:
  friend class TVectorFormTestAccess;
  void ColourChanged();
  void SetSizingFlag(bool Value);
  void StartAnimation();
  // The focus level and everything that shows it: repaint, caption, children, OnFocusFX. False
  // when it was already there.
  bool SetActiveLevel(float Value);
  bool Sizable() const;
  bool IsActiveForm() const;
  // The pointer of the message being handled, in the coordinates the form's bounds are in.
  TPoint PointerOf() const;
  void ApplyClientOrigin();
  void DispatchPendingPaints();
  void ShowZoneCursor(int32_t Zone);
  void InvalidateFrameStrips();

  bool FSizingFlag = false;
  uint8_t FGlassState = 0;
  int32_t FZone = 0;
  TPoint FCaptionMargins[2]{};
  TPoint FDragOffset{};
  int32_t FDragState = dsIdle;
  TVectorFormStyle FStyle = fsSober;
  TColor FHighlightColour = 0;
  TColor FSweepColour = 0;
  float FSizingLevel = 0;
  float FActiveLevel = 0;
  float FShowProgress = 1;
  int32_t FInactiveLighten = 4;
  TPoint FClientOrigin{};
  bool FNcActive = false;        // as the last WM_NCACTIVATE said
  bool FActivatedInRun = false;  // activated once already in this modal run
  bool FAnimating = false;
  bool FDoubleClick = false;  // the press being handled is the second of a double-click
};

class TChildVectorForm : public TVectorForm {
 public:
  explicit TChildVectorForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  void WndProc(TMessage& Message) override;

 private:
  bool FFocusWithin = false;  // the focus is on the form or inside it
};

class TBaseGlassForm : public TChildVectorForm {
 public:
  explicit TBaseGlassForm(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  uint8_t Alpha() const { return FAlpha; }
  void SetAlpha(uint8_t Value);
  float AlphaFactor() const { return FAlpha / 255.0f; }
  // Opaque background, OnPaint, then every pixel of the form scaled by AlphaFactor.
  void Paint() override;

 protected:
  bool IsGlassForm() const override { return true; }

 private:
  uint8_t FAlpha = 255;
};
