#pragma once
// The forms that host a plug-in's editor. TWPControl is a wallpaper panel: a windowed quick
// control that fills itself with a tiled bitmap or a colour. TWPControlForm is the editor panel
// a host shows inside one of its own windows: keys go on to the host window, the wheel always
// goes to the control under the pointer and never reaches the host. TCustomWPForm is the quick
// form with its own border, hit testing, sizing grid, snapping and collapsing;
// TPluginSupportForm is the editor form that owns the panel and is never shown itself.
// UI thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/QuickControls.h"
#include "platform/toolkit/Forms.h"

class TDIB;
class TDispMetrics;

enum TWPControlOption : uint16_t {
  wpPlainBackground = 1 << 0,
  wpNoFlickerSizing = 1 << 1,
  wpWheelOnCapture = 1 << 2,
  wpSnapChildren = 1 << 3,
  wpNoBorderAnimOnShow = 1 << 4,
  wpNoFocusAnim = 1 << 5,
  wpNoGlass = 1 << 6,
  wpNoBlur = 1 << 7,
  wpNoMaximizedBorder = 1 << 8,
  wpSnapHResize = 1 << 9,
  wpSnapVResize = 1 << 10,
  wpMovable = 1 << 11,
  wpNoMoveFromClient = 1 << 12,
};
using TWPControlOptions = uint16_t;

// Four widths: left, top, right, bottom.
using TBorderWidths = TRect;

// How a wallpaper covers an area: its margins are drawn once at the edges, the middle repeats.
struct TWallpaperTiling {
  TDIB* Bitmap = nullptr;
  uint8_t BorderValid = 0;
  TBorderWidths Border{};
  TPoint SourceOffset{};
  TControl* Owner = nullptr;
};

// Tiles Tiling's bitmap over (0, 0, Width, Height) of Target, stopping at the clip's right and
// bottom edges.
void TileWallpaper(TDIB& Target, const TWallpaperTiling& Tiling, int32_t Width, int32_t Height);

// Paints a wallpaper border into Target, within its clip: the part of (0, 0, Width, Height)
// outside Inner. With a wallpaper in Tiling it is tiled from the corner; otherwise a black line,
// a bevel of Colour when there is room, and Colour.
void PaintWallpaperBorder(TDIB& Target, const TWallpaperTiling& Tiling, TColor Colour, int32_t Width, int32_t Height,
                          const TRect& Inner);

// Hit-test answers of a form's own border.
enum : int32_t {
  HT_Client = 1,
  HT_Left = 10,
  HT_Right = 11,
  HT_Top = 12,
  HT_TopLeft = 13,
  HT_TopRight = 14,
  HT_Bottom = 15,
  HT_BottomLeft = 16,
  HT_BottomRight = 17,
};
inline bool IsLeftEdge(int32_t Edge) { return Edge == HT_Left || Edge == HT_TopLeft || Edge == HT_BottomLeft; }
inline bool IsTopEdge(int32_t Edge) { return Edge == HT_Top || Edge == HT_TopLeft || Edge == HT_TopRight; }
inline bool IsBottomEdge(int32_t Edge) { return Edge == HT_Bottom || Edge == HT_BottomLeft || Edge == HT_BottomRight; }
inline bool IsRightEdge(int32_t Edge) { return Edge == HT_Right || Edge == HT_TopRight || Edge == HT_BottomRight; }

class TWPControl;

// What form text sees of a panel's tiling Border: its four widths, each written through the panel.
class TPanelBorderSlot : public TPersistent {
 public:
  explicit TPanelBorderSlot(TWPControl& AOwner) : Owner(AOwner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  TWPControl& Owner;
};

// What form text sees of a panel's WallPaper: the bitmap in its stream form, as the binary
// property "DIB" (empty: no wallpaper).
class TPanelWallPaperSlot : public TPersistent {
 public:
  explicit TPanelWallPaperSlot(TWPControl& AOwner) : Owner(AOwner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  TWPControl& Owner;
};

class TWPControl : public TExtraQuickCustomControl {
 public:
  explicit TWPControl(TComponent* AOwner);
  ~TWPControl() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TDIB* WallPaper() const { return FWallPaper.get(); }
  // Copies Bitmap in (null or empty: fill with the colour) and repaints.
  void SetWallPaper(const TDIB* Bitmap);
  const TBorderWidths& Border() const { return FTiling.Border; }
  void SetBorder(const TBorderWidths& Value);
  const TWallpaperTiling& Tiling() const { return FTiling; }
  TWPControlOptions Options() const { return FOptions; }
  void SetOptions(TWPControlOptions Value) { FOptions = Value; }
  const TBorderWidths& WindowBorder() const { return FWindowBorder; }
  // The wallpaper goes on under the border: the tiling origin moves by minus its left and top.
  void SetWindowBorder(const TBorderWidths& Value);

  // Without a window border the client area is the whole control.
  TRect GetClientRect() const override;
  void Paint() override;
  // Paints the window border (the part of (0, 0, Width, Height) outside the client area) into
  // Surface: the wallpaper when there is one, else a black frame, a bevel and the colour.
  void PaintNonClient(TDIB& Surface);
  // Adopts the main display metrics: the panel and its descendants scale from the density their
  // layout is at (96 PPI as made) to the main PPI. The panel keeps following the main PPI when
  // the screen changes (see RescaleDisplayPanels).
  void ApplyDisplayMetrics();
  // The PPI the panel's layout is scaled for; 0 until it adopted the main metrics.
  int32_t LayoutPPI() const { return FLayoutPPI; }
  void ChangeScale(int32_t M, int32_t D) override;
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

  TNotifyEvent OnMove;
  TNotifyEvent OnPaint;
  // The published Border and WallPaper objects of form text.
  TPanelBorderSlot* BorderSlot() const { return &FBorderSlot; }
  TPanelWallPaperSlot* WallPaperSlot() const { return &FWallPaperSlot; }

 private:
  void WallPaperChanged();
  // Children that are snapping quick forms follow the panel's right and bottom edges as its
  // client area goes from OldSize to NewSize.
  void SnapChildren(TPoint OldSize, TPoint NewSize);

  std::unique_ptr<TDIB> FWallPaper;
  TWPControlOptions FOptions = 0;
  TBorderWidths FWindowBorder{};
  TWallpaperTiling FTiling;
  int32_t FLayoutPPI = 0;
  mutable TPanelBorderSlot FBorderSlot{*this};
  mutable TPanelWallPaperSlot FWallPaperSlot{*this};
};

// Every panel that adopted the main metrics is scaled again to the main PPI now in force (the
// real screen arrived after the panel was made for the provisional one, or the density changed)
// and repainted whole.
void RescaleDisplayPanels();

using TKeyEvent = TEvent<void*, uint16_t&, TShiftState>;

// Key-down, key-up and their system forms.
bool IsKeyMessage(uint32_t Msg);
// Fires Down or Up for a key message, with its key code.
void FireKeyEvent(void* Sender, const TMessage& Message, const TKeyEvent& Down, const TKeyEvent& Up);

// The wheel of a panel or a form: to the control under the pointer (not the focus), answered at
// once under a capture, and always reported handled so that it never scrolls the host.
class TWheelRouter {
 public:
  // A wheel message sent to the window itself: coming back from the control it was offered to,
  // it answers 0 (not handled there) and goes no further.
  void Take(TWinControl& Window, TMessage& Message, bool OnCapture);
  // Handles Message for Window; false when the re-entry guard lets it through to the default.
  bool Route(TWinControl& Window, TMessage& Message, bool OnCapture);

 private:
  bool FBusy = false;
};

class TWPControlForm : public TWPControl {
 public:
  explicit TWPControlForm(TComponent* AOwner);
  // The window goes first, while the panel is whole.
  ~TWPControlForm() override { DestroyHandle(); }
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // With a window: leaves any parent control and lives in Window, shown. Without: hidden, out
  // of its parent control and of any window.
  void ShowInWindow(WsHWND Window);
  // Back into a control of this program (the editor form, when the host gives no window).
  void PlaceInControl(TWinControl* Control);

  void WndProc(TMessage& Message) override;
  bool MouseWheelHandler(TMessage& Message) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

 private:
  TWheelRouter FWheel;
};

// Posted by a form to itself after a sizing step that held its parent's updates: lets go of them.
constexpr uint32_t WM_SIZINGDONE = 1388;

// The program-wide setting that keeps moved quick forms reachable (on unless the program clears it).
extern bool ConstrainFormPositions;

class TCustomWPForm : public TForm, public TQuickComposer {
 public:
  explicit TCustomWPForm(TComponent* AOwner);
  ~TCustomWPForm() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  TQuickControlCanvasEx* QuickCanvas() const override { return FCanvas.get(); }
  TDispMetrics* Metrics() const;
  uint32_t QuickFlags() const { return FQuickFlags; }
  void SetQuickFlags(uint32_t Value);
  TWPControlOptions Options() const { return FOptions; }
  void SetOptions(TWPControlOptions Value) { FOptions = Value; }

  const TBorderWidths& WindowBorder() const { return FWindowBorder; }
  // Keeps the client area where it is: unless maximized the bounds change by the border change,
  // half on each side.
  virtual void SetWindowBorder(const TBorderWidths& Value);
  const TBorderWidths& MaximizedBorder() const { return FMaximizedBorder; }
  void SetMaximizedBorder(const TBorderWidths& Value);
  const TBorderWidths& NCBorder() const { return FNCBorder; }
  bool Bordered() const { return FBordered; }
  // Applies the matching border; a change refreshes the frame.
  virtual void SetBordered(bool Value);
  // The border in effect changed: the client area is worked out again (children realign) and
  // the whole window repaints. Without a window it happens when the window is made.
  virtual void RefreshFrame();
  // The click-through style unless the form takes mouse hits; a paint root does not clip its
  // children, since it draws them.
  virtual void UpdateWindowStyle();

  // Minimum width, minimum height, maximum width, maximum height of the client area.
  const TRect& MinMax() const { return FMinMax; }
  // Stores it with the maxima clamped to 8192 scaled; the minima become CaptionSize.
  void SetMinMax(const TRect& Value);
  const TRect& DirectMinMax() const { return FMinMax; }
  void SetDirectMinMax(const TRect& Value) { FMinMax = Value; }
  TPoint SizingSnap() const { return FSizingSnap; }
  void SetSizingSnap(TPoint Value) { FSizingSnap = Value; }
  TPoint CaptionSize() const { return FCaptionSize; }
  void SetCaptionSize(TPoint Value) { FCaptionSize = Value; }
  bool ScreenSnap() const { return FScreenSnap; }
  void SetScreenSnap(bool Value) { FScreenSnap = Value; }
  int32_t SnapBuffer() const { return FSnapBuffer; }

  // The client area inside the border in effect, in window coordinates.
  TRect InnerRect() const;
  TPoint InnerSize() const;
  // While bordered the client area is the window less the border.
  TRect GetClientRect() const override;
  // Places the client area (the window grows by the border); while maximized the restored
  // placement changes instead, while collapsed only the restore size.
  void SetInnerBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  // Answer to the system's hit test at a point in window coordinates.
  int32_t HitTest(TPoint Point) const;
  // Smallest and largest window size.
  TPoint MinTrackSize() const;
  TPoint MaxTrackSize() const;
  // Edge is the dragged edge (an HT_ value, 0 for a move); R is adjusted to the size limits, the
  // snap targets and the sizing grid.
  void ApplySizingRules(int32_t Edge, TRect& R, const std::vector<TRect>& SnapTargets = {});
  // The sizing message: the rules above; then, when the size changes and wpNoFlickerSizing is
  // set, the parent's updates are held until the WM_SIZINGDONE the form posts itself.
  void Sizing(int32_t Edge, TRect& R, const std::vector<TRect>& SnapTargets = {});
  // Moves R against Targets (rectangles of other forms, or the container's sides) when it comes
  // nearer than the snap buffer; with an edge only that edge moves.
  void Snap(int32_t Edge, TRect& R, const std::vector<TRect>& Targets) const;
  // A moved form keeps 32 pixels across and 16 down inside its container (the parent's client
  // area, else the work area of its monitor), its top edge not above the container's, while
  // ConstrainFormPositions is on.
  virtual void ConstrainPosition(int32_t& ALeft, int32_t& ATop, int32_t AWidth) const;

  bool Captionized() const;
  void SetCaptionized(bool Value, bool KeepRightEdge = false);
  TPoint RestoreSize() const { return FRestoreSize; }
  // Collapsing keeps the inner size to return to.
  virtual void RememberRestoreSize() { FRestoreSize = InnerSize(); }
  bool Maximized() const { return FMaximized; }
  // Maximized, the form covers its container (the parent's client area, else the work area of
  // its monitor) without its border; restored, it goes back to the restored placement. A form
  // shown in a parent holds the parent's drawing during the switch and repaints it after.
  virtual void SetMaximized(bool Value);
  // Where the form goes when it is restored (its bounds while not maximized).
  TRect RestoredBounds() const { return FMaximized ? FRestoredBounds : BoundsRect(); }

  void ChangeScale(int32_t M, int32_t D) override;
  // Its own border answers the system's hit test; over a disabled window (its own, or any while
  // a modal loop runs) the cursor is the plain arrow; the background is never erased.
  void WndProc(TMessage& Message) override;
  // Who hides what has changed, also for an ordinary child window the form never paints over.
  void ChildBoundsOrVisibilityChanged(TControl* Child) override;

 protected:
  void CreateWnd() override;
  // Children move one by one: the paint list waits until they stand still.
  void AlignControls(TControl* AControl, TRect& Rect) override;
  void ChildRestacked(TControl* Child) override;
  // The area a maximized form covers.
  TRect ContainerArea() const;

  uint32_t FQuickFlags = qcSolid | qcPaintRoot | qcNoFlicker;

 private:

  std::unique_ptr<TQuickControlCanvasEx> FCanvas;
  TBorderWidths FWindowBorder{};
  TBorderWidths FMaximizedBorder{};
  TBorderWidths FNCBorder{};
  bool FBordered = true;
  bool FFrameRefreshPending = false;
  WsHWND FHeldParent = nullptr;  // the parent whose updates wait for WM_SIZINGDONE
  TRect FRestoredBounds{};
  TRect FMinMax{0, 0, 8192, 8192};
  TPoint FSizingSnap{1, 1};
  TPoint FCaptionSize{};
  TWPControlOptions FOptions = wpPlainBackground | wpMovable;
  TPoint FRestoreSize{};
  bool FMaximized = false;
  bool FScreenSnap = true;
  int32_t FSnapBuffer = 8;
};

// The editor form. Shown in a host window (ParentWindow), focus given to it goes on to that
// window.
class TPluginSupportForm : public TCustomWPForm {
 public:
  explicit TPluginSupportForm(TComponent* AOwner);
  // The window goes first, while the form is whole.
  ~TPluginSupportForm() override { DestroyHandle(); }
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // Fills the whole form with its colour into the target surface.
  void Paint() override;
  // Never constrained: the host places it.
  void ConstrainPosition(int32_t&, int32_t&, int32_t) const override {}
  void WndProc(TMessage& Message) override;
  bool MouseWheelHandler(TMessage& Message) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;

 private:
  TWheelRouter FWheel;
};
