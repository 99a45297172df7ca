#pragma once
// The quick controls: every visible element of the editor is one. They share a flag word
// (QuickFlags) that says how a control paints and takes the mouse, a QuickFont that may follow
// the parent's, the disabled-look fade on the animation timer, and the process-wide capture and
// context-menu slots. TQuickGraphicControl is windowless and painted on its parent's window;
// TQuickWinControl owns a window; TQuickCustomControl adds a quick canvas and can be a paint
// root, which draws its quick children into one surface; TExtraQuickCustomControl adds a fill
// opacity and files dropped from the shell. UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/QuickPaintList.h"
#include "platform/native/VozuvIzuvOzuri/FontCacheAbi.h"
#include "platform/toolkit/Canvas.h"
#include "platform/toolkit/GraphicControl.h"
#include "platform/toolkit/WinControl.h"

class TDIB;
class TDispMetrics;
class TQuickFont;

enum TQuickFlag : uint32_t {
  qcNoFlicker = 1,          // paint through an off-screen surface
  qcClipRects = 2,          // Paint once per rectangle of the clip region
  qcNoCanvasHandle = 4,     // the canvas is not bound to the context while painting
  qcTransparent = 8,        // not opaque: the parent's background shows through
  qcPaintRoot = 16,         // the window composes its quick descendants
  qcSkipPaintList = 32,
  qcOverlay = 64,
  qcEraseBackground = 128,  // a window lets the system erase its background
  qcDesignHitTest = 256,
  qcSolid = 512,            // takes mouse hits
  qcTouchTarget = 1024,
  qcPreciseHitTest = 2048,
  qcNoScroll = 4096,        // stays put when the container scrolls; not in its extent
  qcHotMargins = 8192,      // the client rectangle is the bounds grown by Margins
  qcNoAutoFocus = 16384,
};

// The canvas of every quick control: the surface being painted, a copy of the owner's flags and
// the metrics the owner scales by.
class TQuickControlCanvasEx : public TCanvas {
 public:
  explicit TQuickControlCanvasEx(TControl* AOwner);
  TControl* Owner() const { return FOwner; }

  // The surface being painted; set only while painting.
  TDIB* Target = nullptr;
  // The owner's QuickFlags, as the painting code reads them.
  uint32_t Flags = 0;
  // Not owned. The default (96 PPI) metrics until the control joins a parent or a form applies
  // its own: a panel scales only when its canvas does not refer to the main metrics yet.
  TDispMetrics* Metrics = nullptr;
  // Bit 0 while the owner paints its overlay pass.
  uint8_t OverlayPass = 0;
  // The owner's paint list, made on first request (windows only).
  std::unique_ptr<TQuickPaintList> PaintList;

 private:
  TControl* FOwner;
};

// The QuickFont of a control: made on first use, following the parent's while the control takes
// its parent's font. One of these serves windowless and windowed controls alike. It is also what
// form text sees as the control's QuickFont object, with the font's published properties.
class TQuickFontSlot : public TPersistent {
 public:
  explicit TQuickFontSlot(TControl& AOwner);
  ~TQuickFontSlot() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  TQuickFont& Get();
  bool Exists() const { return FFont != nullptr; }
  // Copies Font in; the control stops taking its parent's font (unless loading).
  void Set(const TQuickFont& Font);
  // Copies the parent's QuickFont while the control takes its parent's font.
  void TakeParent();
  // After loading: a font that follows nothing takes the ordinary Font's facts.
  void Loaded();
  // Whether a form stores it: only when it does not come from a quick parent.
  bool Stored() const;
  // Height × M / D, clamped to 1..1000, unless the font follows the parent's.
  void ChangeScale(int32_t M, int32_t D);

  // The font's published properties that need a door of their own in form text.
  const std::string& Name() const;
  void SetName(const std::string& Value);
  TQFFilter Filter() const;
  void SetFilter(TQFFilter Value);
  TQFHinting Hinting() const;
  void SetHinting(TQFHinting Value);
  int32_t ColorValue() const;
  void SetColorValue(int32_t Value);

 private:
  void Changed(void* Sender);
  TControl& FOwner;
  std::unique_ptr<TQuickFont> FFont;
  bool FTakingParent = false;
};

// The disabled-look fade: a level in 0..1, shown as paint opacity 256 − Round(S × 156), and the
// way it goes. The way is kept apart from the level: a fade switched on has nothing elapsed at
// its first step, and at level 0 it must still read as on (and fade out when switched off).
struct TFadeState {
  float S = 0;
  bool On = false;
  bool ShowsDisabled() const { return On; }
  int32_t Alpha() const;
  // One tick of ElapsedMs; true when the fade has arrived and unregisters.
  bool Step();
};

// A window that draws with a quick canvas and can be a paint root: the quick custom controls and
// the quick forms. The paint list and the composition reach such a window through this.
class TQuickComposer {
 public:
  virtual ~TQuickComposer() = default;
  virtual TQuickControlCanvasEx* QuickCanvas() const = 0;
};

// Control as a window with a quick canvas, or null.
TQuickComposer* AsComposer(TControl* Control);

// The paint message of a quick window (Window is also a TQuickComposer): on the given context or
// surface, else through BeginPaint; a paint root composes its quick descendants into one surface.
void PaintQuickWindow(TWinControl& Window, WsHDC DC, TDIB* Surface);
// Window's own Paint on DC and into Surface (may be null), unless it skips the paint list.
void PaintQuickBackground(TWinControl& Window, WsHDC DC, TDIB* Surface);

class TQuickGraphicControl : public TGraphicControl {
 public:
  explicit TQuickGraphicControl(TComponent* AOwner);
  ~TQuickGraphicControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickControlCanvasEx* QuickCanvas() const;
  uint32_t QuickFlags() const { return FQuickFlags; }
  void SetQuickFlags(uint32_t Flags);
  bool NoFlicker() const { return FQuickFlags & qcNoFlicker; }
  void SetNoFlicker(bool Value);
  bool Transparent() const { return FQuickFlags & qcTransparent; }
  void SetTransparent(bool Value);
  bool Solid() const { return FQuickFlags & qcSolid; }
  void SetSolid(bool Value);
  bool PreciseHitTest() const { return FQuickFlags & qcPreciseHitTest; }
  void SetPreciseHitTest(bool Value);
  bool NoScroll() const { return FQuickFlags & qcNoScroll; }
  void SetNoScroll(bool Value);
  bool HotMargins() const { return FQuickFlags & qcHotMargins; }
  void SetHotMargins(bool Value);
  const std::u16string& ThemeID() const { return FThemeID; }
  void SetThemeID(const std::u16string& Value) { FThemeID = Value; }

  TQuickFont& QuickFont() { return FQuickFont.Get(); }
  bool QuickFontStored() const { return FQuickFont.Stored(); }
  // The published QuickFont object of form text.
  TQuickFontSlot* QuickFontSlot() const { return &FQuickFont; }
  virtual void SetQuickFont(const TQuickFont& Font);
  bool ShowDisabled() const { return FFade.ShowsDisabled(); }
  void SetShowDisabled(bool Value);
  void SetPaintAlpha(int32_t Value);

  virtual void UpdateClientRect();
  void InvalidateRect(const TRect& R) override;
  void ChangeScale(int32_t M, int32_t D) override;
  bool ScrollsWithContent() const override { return !NoScroll(); }
  void WndProc(TMessage& Message) override;
  void SetParent(TWinControl* AParent) override;
  // One tick of the disabled-look fade, called by the animation timer.
  virtual void FadeStep();

 protected:
  void Loaded() override;
  void InvalidateChange(const TRect& OldBounds, bool WasVisible) override;

 private:
  // Algorithm of the windowless paint message: on the context, or through a surface.
  void PaintMessage(WsHDC DC, TDIB* Surface);
  void MarginsChanged(void* Sender);

  uint32_t FQuickFlags = qcSolid | qcTouchTarget;
  TFadeState FFade;
  std::u16string FThemeID;
  mutable TQuickFontSlot FQuickFont{*this};
};

class TQuickWinControl : public TWinControl {
 public:
  explicit TQuickWinControl(TComponent* AOwner);
  ~TQuickWinControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  uint32_t QuickFlags() const { return FQuickFlags; }
  virtual void SetQuickFlags(uint32_t Flags);
  // Clip-children unless the window is a paint root; the touch hit-test mark.
  virtual void UpdateWindowStyle();
  bool NoScroll() const { return FQuickFlags & qcNoScroll; }
  void SetNoScroll(bool Value);
  bool Solid() const { return FQuickFlags & qcSolid; }
  void SetSolid(bool Value);
  bool NoFlicker() const { return FQuickFlags & qcNoFlicker; }
  void SetNoFlicker(bool Value);
  bool Transparent() const { return FQuickFlags & qcTransparent; }
  void SetTransparent(bool Value);
  const std::u16string& ThemeID() const { return FThemeID; }
  void SetThemeID(const std::u16string& Value) { FThemeID = Value; }
  // Whether the window takes part in touch hit testing (answered from the touch engine later).
  bool TouchHitTesting() const { return FTouchHitTesting; }

  TQuickFont& QuickFont() { return FQuickFont.Get(); }
  bool HasQuickFont() const { return FQuickFont.Exists(); }
  bool QuickFontStored() const { return FQuickFont.Stored(); }
  // The published QuickFont object of form text.
  TQuickFontSlot* QuickFontSlot() const { return &FQuickFont; }
  virtual void SetQuickFont(const TQuickFont& Font);

  void ChangeScale(int32_t M, int32_t D) override;
  bool ScrollsWithContent() const override { return !NoScroll(); }
  void InvalidateRect(const TRect& R) override;
  void WndProc(TMessage& Message) override;
  // Who hides what has changed, also for an ordinary child window the root never paints over.
  void ChildBoundsOrVisibilityChanged(TControl* Child) override;

 protected:
  void CreateWnd() override;
  void Loaded() override;
  // Alignment holds the root's list locked, then marks it out of date.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void ChildRestacked(TControl* Child) override;
  void InvalidateChange(const TRect& OldBounds, bool WasVisible) override;
  // The quick canvas, for the controls that have one.
  virtual TQuickControlCanvasEx* QuickCanvasSlot() const { return nullptr; }
  void SetPaintAlphaField(int32_t Value);

  uint32_t FQuickFlags = qcSolid;

 private:
  std::u16string FThemeID;
  mutable TQuickFontSlot FQuickFont{*this};
  bool FTouchHitTesting = false;
};

class TQuickCustomControl : public TQuickWinControl, public TQuickComposer {
 public:
  explicit TQuickCustomControl(TComponent* AOwner);
  ~TQuickCustomControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickControlCanvasEx* QuickCanvas() const override { return FCanvas.get(); }
  TCanvas* Canvas() const { return FCanvas.get(); }
  void SetQuickFlags(uint32_t Flags) override;
  bool ShowDisabled() const { return FFade.ShowsDisabled(); }
  void SetShowDisabled(bool Value);
  void SetPaintAlpha(int32_t Value) { SetPaintAlphaField(Value); }
  // A window that its paint root draws is brought up to date by updating the root.
  void Update() override;
  void WndProc(TMessage& Message) override;
  void SetParent(TWinControl* AParent) override;
  virtual void FadeStep();

 protected:
  TQuickControlCanvasEx* QuickCanvasSlot() const override { return FCanvas.get(); }
  void PaintWindow(WsHDC DC) override { PaintQuickBackground(*this, DC, nullptr); }

 private:
  std::unique_ptr<TQuickControlCanvasEx> FCanvas;
  TFadeState FFade;
};

// The dropped paths in drop order, and the drop point in client coordinates.
using TFileList = std::vector<std::u16string>;
using TOnDropFilesEvent = TEvent<const TFileList&, TPoint>;

class TExtraQuickCustomControl : public TQuickCustomControl {
 public:
  explicit TExtraQuickCustomControl(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Assigning a handler makes the window a drop target; clearing it stops that.
  const TOnDropFilesEvent& OnDropFiles() const { return FOnDropFiles; }
  void SetOnDropFiles(TOnDropFilesEvent Value);
  // The opacity of the background fill of descendants, in 256ths.
  int32_t FillAlpha() const { return FFillAlpha; }
  void SetFillAlpha(int32_t Value) { FFillAlpha = Value; }
  void WndProc(TMessage& Message) override;

 protected:
  void CreateWnd() override;

 private:
  void FilesDropped(TMessage& Message);
  TOnDropFilesEvent FOnDropFiles;
  int32_t FFillAlpha = 256;
};

// Makes the quick control classes and TQuickTimer known to form text (StartFramework does it).
void RegisterQuickControls();

// The process-wide capture slot. CaptureMouse takes the mouse for Control (through the layer)
// and remembers it; ReleaseMouse lets go only when Control is the remembered one.
void CaptureMouse(TControl* Control);
void ReleaseMouse(TControl* Control);
TControl* MouseCaptureControl();
// The windowless control that last took a right press (not one made by touch on a csTouch
// control); only it answers a context-menu request.
TControl* ContextMenuControl();
// Whether a message's extra information marks pen or touch input.
bool IsTouchSignature(uintptr_t ExtraInfo);

// The nearest window from Window up whose quick canvas has qcPaintRoot; Offset grows by the
// left/top of every window passed over. Window itself when there is none.
TWinControl* FindPaintRoot(TWinControl* Window, TPoint& Offset);
// Invalidates R (Window's coordinates) of Control in Window's paint root: only the part its
// paint list entry shows, or the plain rectangle while no list can be used.
void InvalidateInRoot(TWinControl* Window, TControl* Control, const TRect& R);
// Whether a window message says that a child's bounds or visibility, or the set of children,
// changed: then the paint list of the window's root is out of date.
bool ChangesWhoHidesWhat(uint32_t Msg);
// Child's place in Window's stacking order changed: the root's list is out of date and the
// child's area repaints.
void ChildRestackedInRoot(TWinControl& Window, TControl& Child);
// Marks the paint list of Window's root out of date; it is rebuilt at the next use.
void InvalidatePaintList(TWinControl* Window);
// Renders Control into Surface with its top-left at (X, Y), as a copy (csPaintCopy).
void PaintControlTo(TControl& Control, TDIB& Surface, int32_t X, int32_t Y);
// Points the quick canvases of Root and of every control below it at Metrics.
void ShareDisplayMetrics(TControl& Root, TDispMetrics* Metrics);
