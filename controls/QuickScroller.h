#pragma once
// TQuickScroller: the framework's scroll bar and range selector. A floating-point position
// inside Min..Max, an optional selected length (the knob then spans the selection and its ends
// drag), a movable sub-range MoveMin..MoveMax with an elastic zone outside it, smoothed movement
// and fling inertia on the shared animation timer. The knob and the two optional arrows are
// buttons. Code writes of Position never smooth and never fire; every user action goes through
// MoveTo. UI thread only.

#include <cstdint>
#include <limits>
#include <string>

#include "controls/CommonQuickControls_Bordered.h"
#include "controls/MyTransBtn.h"

enum TNumBarOption : uint32_t {
  nbInteger = 1u << 0,
  nbCanSelect = 1u << 1,
  nbEndless = 1u << 2,
  nbPages = 1u << 3,
  nbSnapToPage = 1u << 4,
  nbElastic = 1u << 5,
  nbAutoElastic = 1u << 6,
  nbHideArrows = 1u << 7,
  nbArrowsOnly = 1u << 8,
  nbShowNumber = 1u << 9,
  nbNoGrip = 1u << 10,
  nbNotPressed = 1u << 11,
  nbSlideKnob = 1u << 12,
  nbSlideKnobOnly = 1u << 13,
  nbUpdateOnChange = 1u << 14,
  nbSnapKnobWidth = 1u << 15,
  nb1To1KnobWidth = 1u << 16,
  nbPaint_Arrows = 1u << 17,
  nbPaint_Handle = 1u << 18,
  nbPaint_Background = 1u << 19,
  nbIncrementalScroll = 1u << 20,
  nbReversed = 1u << 21,
};
using TNumBarOptions = uint32_t;

enum TTrackBarOrientation { trHorizontal, trVertical };

enum TQuickScrollerStyle {
  ssDefault,
  ssSimple,
  ssSimpleOpaque,
  ssSimpleTransparent,
  ssSober,
  ssSoberOpaque,
  ssArrowEnds,
  ssRoundedEnds,
};

// Flags of MoveTo and SetSelection.
enum TScrollerMoveFlag : int32_t {
  smSmooth = 1,      // smoothing allowed
  smSample = 2,      // record fling samples
  smInertia = 4,     // caused by the inertia step
  smRelease = 8,     // Release afterwards
  smKeepInside = 16, // keep the span inside MoveMin..MoveMax
};

// Drag modes.
enum TScrollerDrag : int32_t {
  sdNone = -1,
  sdKnob = 1,
  sdRelative = 2,
  sdNewSelection = 3,
  sdSelectionStart = 4,
  sdSelectionEnd = 5,
};

// The shown values while nothing smooths: the position itself is shown.
constexpr double NotSmoothing = 2147483647;

class TQuickScroller;

// Sender, the knob length to change.
using TSetKnobWidth = TEvent<void*, int32_t&>;
// Sender, the surface, the part's rectangle, the part (-1 background, -2 knob, 0 … 3 arrows),
// whether it shows pressed.
using TOnPaintKnobEvent = TEvent<void*, TDIB&, const TRect&, int32_t, bool>;

// The knob: a button that takes no mouse hits of its own (the scroller handles them).
class TQuickScrollerHandle : public TQuickBtn {
 public:
  explicit TQuickScrollerHandle(TQuickScroller& Scroller);
  void Paint() override;

 private:
  TQuickScroller& FScroller;
};

// An arrow: tags 0 and 1 horizontally, 2 and 3 vertically; odd ones point towards Max. Its
// auto-repeat runs on the shared repeat timer with a method of its own.
class TQuickScrollerBtn : public TQuickBtn {
 public:
  TQuickScrollerBtn(TQuickScroller& Scroller, int32_t ATag);
  ~TQuickScrollerBtn() override;
  // +1 towards Max, -1 towards Min (before nbReversed).
  int32_t Direction() const { return (Tag() & 1) ? 1 : -1; }
  // One step now and the repeat started: what a press does.
  void PressArrow();
  // Stops this arrow's repeat and ends the gesture.
  void ReleaseArrow();
  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  // While a right press on the arrow drags the scroller, the moves are the scroller's.
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  void RepeatFired(void* Sender);
  TQuickScroller& FScroller;
};

class TQuickScroller : public TQuickBorderedControl {
 public:
  explicit TQuickScroller(TComponent* AOwner);
  ~TQuickScroller() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // ---- Value model
  double Min() const { return FMin; }
  void SetMin(double Value);
  double Max() const { return FMax; }
  void SetMax(double Value);
  double SelMin() const { return FSelMin; }
  void SetSelMin(double Value);
  double MoveMin() const { return FMoveMin; }
  void SetMoveMin(double Value);
  double MoveMax() const { return FMoveMax; }
  void SetMoveMax(double Value);
  double Position() const { return FPosition; }
  // Clamps and places the knob; never smooths, never fires OnChange.
  void SetPosition(double Value);
  double SelLength() const { return FSelLength; }
  // SetSelection(Position, Position + Value) with OnChange and smoothing.
  void SetSelLength(double Value);
  double LineSize() const { return FLineSize; }
  void SetLineSize(double Value) { FLineSize = Value; }
  double PageSize() const { return FPageSize; }
  void SetPageSize(double Value);
  float MoveSpeed() const { return FMoveSpeed; }
  void SetMoveSpeed(float Value) { FMoveSpeed = Value; }
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);
  TNumBarOptions Options() const { return FOptions; }
  virtual void SetOptions(TNumBarOptions Value);
  int32_t SmoothingTime() const { return FSmoothingTime; }
  void SetSmoothingTime(int32_t Value);
  int32_t InertiaTime() const { return FInertiaTime; }
  void SetInertiaTime(int32_t Value) { FInertiaTime = Value; }
  int32_t ArrowsWidth() const { return FArrowsWidth; }
  void SetArrowsWidth(int32_t Value);
  TQuickScroller* LinkedScroller() const { return FLinkedScroller; }
  void SetLinkedScroller(TQuickScroller* Value);
  const std::u16string& Text() const { return FText; }
  void SetText(const std::u16string& Value);
  TBtnFrameStyle BtnStyle() const { return FBtnStyle; }
  void SetBtnStyle(TBtnFrameStyle Value);
  TQuickScrollerStyle Style() const { return FStyle; }
  void SetStyle(TQuickScrollerStyle Value);

  // Every move a user makes: the position with the current SelLength.
  void MoveTo(double Value, bool Fire, int32_t Flags);
  // The two ends clamped and ordered, grown to SelMin around their middle, then set.
  void SetSelection(double Start, double End, bool Fire, int32_t Flags);
  void SetRange(double AMin, double AMax, double ASelMin);
  double ValueToPixel(double V) const;
  double PixelToValue(double P) const;
  void StopInertia();
  // The end of a gesture: OnRelease, then inertia, spring-back and page snapping.
  void Release();
  // Lays out track, knob and arrows again.
  void UpdateKnob();

  // ---- What reports and tests read
  // The smoothed position (NotSmoothing when not smoothing) and length.
  double ShownPosition() const { return FShownPos; }
  double ShownLength() const { return FShownLen; }
  // The value the knob is drawn at: smoothed, clamped to Min..Max, compressed by nbElastic.
  double DisplayedPosition() const;
  double Velocity() const { return FVelocity; }
  int32_t DragMode() const { return FDragMode; }
  double GrabOffset() const { return FGrabOffset; }
  // Client pixels along the axis.
  int32_t TrackStart() const { return FTrackStart; }
  int32_t TrackLength() const { return FTrackLength; }
  int32_t KnobPos() const { return FKnobPos; }
  int32_t KnobLength() const { return FKnobLength; }
  bool KnobVisible() const;
  TQuickScrollerHandle& Knob() { return *FKnob; }
  // Null until arrows are wanted.
  TQuickScrollerBtn* Arrow(int32_t Index) const { return FArrows[Index]; }
  // The line width and a scaled design size at the control's metrics.
  int32_t LineWidth() const;
  double Scaled(double Design) const;

  TNotifyEvent OnChange;
  TNotifyEvent OnRelease;
  TSetKnobWidth OnSetKnobWidth;
  TOnPaintKnobEvent OnPaintKnob;

  void Paint() override;
  void WndProc(TMessage& Message) override;
  void ChangeScale(int32_t M, int32_t D) override;
  // The layout once every property is read.
  void Loaded() override;

 protected:
  friend class TQuickScrollerBtn;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, TPoint MousePos) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void KeyUp(uint16_t& Key, TShiftState Shift) override;
  void Resize() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // P and Length as a selection may hold them: with nbInteger rounded; outside Min..Max - Length onto the end (nbEndless and
  // not dragging: onto the other end).
  double Clamp(double P, double Length) const;

 private:
  void SetPosSel(double A, double B, bool Fire, int32_t Flags);
  void Change() { OnChange(this); }
  void Changed(bool Fire, bool LeftToSmoothing);
  // Smoothing.
  void RefreshCoefficient();
  bool Smoothing() const { return FShownPos != NotSmoothing; }
  void StopSmoothing();
  void SmoothStep();
  // Inertia.
  void TakeSample();
  void InertiaStep();
  void SpringBack();
  void SnapToPage();
  // Layout.
  void PlaceKnob();
  void PlaceChildren();
  void EnsureArrows();
  // The shortest knob that shows its number, or the shortest for the track; measured with the
  // layout into FMinimumKnob, which the hot paths read.
  int32_t MinimumKnob() const;
  int32_t AxisOf(int32_t X, int32_t Y) const;
  TRect AlongAxis(int32_t Start, int32_t Length) const;
  void UpdateEnabled();
  // Input.
  void Press(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void DragMove(TShiftState Shift, int32_t X, int32_t Y);
  void EndDrag();
  void RelativeMove(TShiftState Shift);
  void StepArrow(int32_t Direction);
  void TrackRepeatFired(void* Sender);
  void FlashArrow(int32_t Direction);
  TQuickScrollerBtn* ArrowTowards(int32_t Direction) const;
  void UpdateHoverCursor(int32_t Along);
  bool HandlesKey(uint16_t Key) const;
  // Painting.
  void PaintTrack(TDIB& Target, const TRect& Client);

  double FMin = 0, FMax = 100, FSelMin = 0, FMoveMin = 0, FMoveMax = 100;
  double FPosition = 0, FSelLength = 0, FLineSize = 1, FPageSize = 10;
  float FMoveSpeed = 1;
  TTrackBarOrientation FOrientation = trHorizontal;
  TNumBarOptions FOptions = nbHideArrows | nbSlideKnob;
  int32_t FSmoothingTime = 0, FInertiaTime = 0, FArrowsWidth = 23;
  TQuickScroller* FLinkedScroller = nullptr;
  std::u16string FText;
  TBtnFrameStyle FBtnStyle = FS_GolFlat2;
  TQuickScrollerStyle FStyle = ssDefault;

  // Smoothing: the shown values and the two cascaded stages of each.
  double FShownPos = NotSmoothing, FShownLen = NotSmoothing;
  double FStagePos[2] = {}, FStageLen[2] = {};
  double FCoefficient = 0;
  // The pointer at the press, then at the last move (along the axis): content drags follow it.
  int32_t FLastAlong = 0;
  // Inertia: velocity per tick and the last two samples (value, ms).
  bool FInertia = false;
  double FVelocity = 0;
  double FSamplePos[2] = {}, FSampleTime[2] = {-1e9, -1e9};
  // Zoom and pan.
  double FZoomBase = 0, FZoomTravel = 0;
  // The arrow the track press repeats (0: none).
  int32_t FRepeatDirection = 0;
  int32_t FKnobExtent = 0;
  double FGrabOffset = 0;
  int32_t FDragMode = sdNone;
  double FOrigin = 0;
  bool FKnobPressedDirectly = false;
  int32_t FPageCell = 0, FTrackStart = 0, FTrackLength = 0, FKnobPos = 0, FKnobLength = 0;
  int32_t FMinimumKnob = 0;
  int32_t FArrowLength = 0;
  bool FArrowsVisible = false;
  TQuickScrollerHandle* FKnob = nullptr;
  TQuickScrollerBtn* FArrows[2] = {nullptr, nullptr};
};
