#pragma once
// TCustomQuickBtn and TQuickBtn: push, toggle and menu buttons. A frame in one of the frame
// styles, a caption, an optional glyph from a strip, and a highlight that rises and falls on the
// animation timer. Value mirrors the down state (0 or 1). A press shows the button down (a
// toggle its new state); leaving it while pressed shows it as it was; a release over it clicks.

#include <cstdint>
#include <memory>
#include <string>

#include "controls/CommonQuickControls_Selector.h"
#include "controls/CommonQuickControls_Wheel.h"
#include "controls/FrameStyles.h"
#include "controls/VectorFramePainter.h"
#include "graphics/BmpLists.h"
#include "graphics/CornerStyles.h"
#include "platform/toolkit/Menus.h"

class TDIBmp;

enum TTransBtnOption : uint32_t {
  tbDirectClick = 1u << 0,
  tbNoRelease = 1u << 1,
  tbNoLostFocus = 1u << 2,
  tbShowPressed = 1u << 3,
  tbShowDisabled = 1u << 4,
  tbOnOver = 1u << 5,
  tbHasDownGlyph = 1u << 6,
  tbHasDisabledGlyph = 1u << 7,
  tbHasOnOverGlyph = 1u << 8,
  tbAutoOnOverGlyph = 1u << 9,
  tbAutoDisabledGlyph = 1u << 10,
  tbAutoSize = 1u << 11,
  tbBorder = 1u << 12,
  tbFocusParent = 1u << 13,
  tbTransparent = 1u << 14,
  tbOwnPopupProp = 1u << 15,
  tbFlatCornersOnPopup = 1u << 16,
  tbHiddenAnim = 1u << 17,
  tbDownArrow = 1u << 18,
  tbHighlight = 1u << 19,
  tbCanEdit = 1u << 20,
  tbSplitList = 1u << 21,
  tbGlyphFromValue = 1u << 22,
  tbNoText = 1u << 23,
  tbLeftPopupAlign = 1u << 24,
  tbTextFillWidth = 1u << 25,
  tbTextCenterUpper = 1u << 26,
  tbTextCenterGlyph = 1u << 27,
  tbTextMidEllipsis = 1u << 28,
  tbNoAutoMargins = 1u << 29,
  tbTrashGlyph = 1u << 30,
  tbLightenCaption = 1u << 31,
};
using TTransBtnOptions = uint32_t;

enum TTransBtnOption2 : uint32_t {
  tbStayDown = 1u << 0,
  tbSorted = 1u << 1,
  tbNoTree = 1u << 2,
  tbKeepStateOnPopup = 1u << 3,
  tbRemoveEmptyMenus = 1u << 4,
  tbMatchFontSize = 1u << 5,
};
using TTransBtnOptions2 = uint32_t;

enum TFXType { FX_None, FX_Blend, FX_Color, FX_HRasterBlend };
enum TTextAlign {
  ttaTopLeft,
  ttaTop,
  ttaTopRight,
  ttaRight,
  ttaBottomRight,
  ttaBottom,
  ttaBottomLeft,
  ttaLeft,
  ttaCenter,
  ttaBitmapLeft,
  ttaBitmapRight,
  ttaBitmapTop,
  ttaBitmapBottom,
};

// The full highlight level.
constexpr int32_t FxFull = 12288;

class TCustomQuickBtn;
// Sender, the screen point the menu will open at (movable).
using TBeforePopup = TEvent<void*, TPoint&>;
// Sender, the surface, the caption rectangle: paints the caption instead of the button.
using TPaintCaptionEvent = TEvent<void*, TDIB&, const TRect&>;

class TCustomQuickBtn : public TCustomSelector {
 public:
  explicit TCustomQuickBtn(TComponent* AOwner);
  ~TCustomQuickBtn() override;
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  // State.
  bool Down() const { return FDown; }
  // 2 while no press is in progress, else the down state at the press.
  int32_t PressState() const { return FPressState; }
  bool Hover() const { return FHover; }
  int32_t FxLevel() const { return FFxLevel; }
  bool FxTarget() const { return FFxTarget; }

  TBtnFrameStyle Style() const { return FStyle; }
  void SetStyle(TBtnFrameStyle Value);
  TBtnCornerStyle Corner(int32_t Index) const { return FCorners[Index]; }
  void SetCorner(int32_t Index, TBtnCornerStyle Value);
  void SetAllCorners(TBtnCornerStyle Value);
  TBtnCornerStyle TopLeftCorner() const { return FCorners[0]; }
  void SetTopLeftCorner(TBtnCornerStyle Value) { SetCorner(0, Value); }
  TBtnCornerStyle TopRightCorner() const { return FCorners[1]; }
  void SetTopRightCorner(TBtnCornerStyle Value) { SetCorner(1, Value); }
  TBtnCornerStyle BottomRightCorner() const { return FCorners[2]; }
  void SetBottomRightCorner(TBtnCornerStyle Value) { SetCorner(2, Value); }
  TBtnCornerStyle BottomLeftCorner() const { return FCorners[3]; }
  void SetBottomLeftCorner(TBtnCornerStyle Value) { SetCorner(3, Value); }
  TTransBtnOptions Options() const { return FOptions; }
  void SetOptions(TTransBtnOptions Value);
  TTransBtnOptions2 Options2() const { return FOptions2; }
  void SetOptions2(TTransBtnOptions2 Value) { FOptions2 = Value; }
  int32_t Spacing() const { return FSpacing; }
  void SetSpacing(int32_t Value);
  TTextAlign TextAlign() const { return FTextAlign; }
  void SetTextAlign(TTextAlign Value);
  // A virtual key that clicks the button; 255: none.
  int32_t AccelKey() const { return FAccelKey; }
  void SetAccelKey(int32_t Value) { FAccelKey = Value; }
  TQuickBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TQuickBorderStyle Value);
  TFXType FXType() const { return FFXType; }
  void SetFXType(TFXType Value) { FFXType = Value; }
  TFXWhen FXWhen() const { return FFXWhen; }
  void SetFXWhen(TFXWhen Value) { FFXWhen = Value; }
  TFXBlink FXBlink() const { return FFXBlink; }
  void SetFXBlink(TFXBlink Value) { FFXBlink = Value; }
  int32_t FXAttack() const { return FFXAttack; }
  void SetFXAttack(int32_t Value);
  int32_t FXRelease() const { return FFXRelease; }
  void SetFXRelease(int32_t Value);
  TColor ExtraColor() const { return FExtraColor; }
  void SetExtraColor(TColor Value);
  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value);
  // The glyph strip, made on first use; a change relayouts the button.
  TDIBmp& Glyph();
  // An own glyph, or else a frame of the shared strip.
  bool HasGlyph() const;
  void GlyphChanged();
  int32_t NumGlyphs() const { return FNumGlyphs; }
  void SetNumGlyphs(int32_t Value);
  // Without a glyph of its own, the button shows frames of a shared strip from StripIndex on
  // (normal, then the state frames its options name). The list outlives the button.
  TDIBmpList* BmpList() const { return FBmpList; }
  void SetBmpList(TDIBmpList* Value);
  int32_t StripIndex() const { return FStripIndex; }
  void SetStripIndex(int32_t Value);
  TCustomQuickBtn* SourceButton() const { return FSourceButton; }
  void SetSourceButton(TCustomQuickBtn* Value);
  TPopupAlign PopupAlign() const { return FPopupAlign; }
  void SetPopupAlign(TPopupAlign Value) { FPopupAlign = Value; }
  TMouseButton PopupButton() const { return FPopupButton; }
  void SetPopupButton(TMouseButton Value) { FPopupButton = Value; }

  // Puts the hover mark and the highlight level where a picture of that state needs them,
  // without animating.
  void ShowState(bool Hover, int32_t Level);

  void SetValueEx(int32_t Value, bool Notify) override;
  void SetHighVisibility(THighVisibilityMode Value) override;
  virtual void SetDown(bool Value);
  // Opens the popup menu against the button and waits for it; the button shows down meanwhile.
  void Popup();
  void Paint() override;
  void WndProc(TMessage& Message) override;
  // A SourceButton chain gives its last button's glyph; a transparent button with a glyph and
  // no caption shrinks to its glyph.
  void Loaded() override;
  void ChangeScale(int32_t M, int32_t D) override;

  TBeforePopup BeforePopup;
  TNotifyEvent OnPaint;
  TPaintCaptionEvent OnPaintCaption;

 protected:
  // The frame of the style over R, with the glyph.
  virtual void DrawFrame(TDIB& Surface, const TRect& R);
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  // Asks for the highlight on or off, through the High Visibility rules.
  void RequestFx(bool On);
  void StartFx();
  void FxTick();
  void SetHover(bool Value);
  void EnabledChanged();
  bool HandlesTouchItself() const;
  bool PointInside(int32_t X, int32_t Y) const;
  int32_t HitTestAt(TPoint Point) const;
  bool TakeAccelerator(uint16_t Key);
  TPoint PopupAnchor() const;
  // The vector frame record of the button over R.
  TVectorFrame FrameRecord(const TRect& R) const;
  TFrameColours Colours() const;
  // 0 … 256: the highlight level, or half lit while hovered with tbOnOver.
  int32_t ShownHighlight() const;
  // The strip the glyph is drawn from and the frame of its normal state there, or null.
  const TDIBmp* GlyphStrip(int32_t& FirstFrame) const;
  // Where the glyph's frame (of Size) lies in R.
  TPoint GlyphPlace(const TRect& R, TPoint Size) const;
  void DrawGlyph(TDIB& Surface, const TRect& R);
  void PaintCaption(TDIB& Surface, const TRect& R);

  bool FDown = false;
  int32_t FPressState = 2;
  bool FHover = false;
  int32_t FFxLevel = 0;
  bool FFxTarget = false;
  float FPressFlash = 0, FSecondFlash = 0;
  bool FPopupOpen = false;
  // The colour under the caption, as the frame painter left it.
  uint32_t FCaptionBack = 0;
  TBtnFrameStyle FStyle = FS_Bitmap;
  TBtnCornerStyle FCorners[4] = {BC_Square, BC_Square, BC_Square, BC_Square};
  TTransBtnOptions FOptions = tbHasDownGlyph | tbAutoSize;
  // Empty: the scroller's arrows and handle are buttons that must not toggle.
  TTransBtnOptions2 FOptions2 = 0;
  int32_t FSpacing = 2;
  TTextAlign FTextAlign = ttaCenter;
  int32_t FAccelKey = 255;
  TQuickBorderStyle FBorderStyle = TQuickBorderStyle::bsDouble;
  TFXType FFXType = FX_None;
  TFXWhen FFXWhen = FX_OnPress;
  TFXBlink FFXBlink = FX_NoBlink;
  int32_t FFXAttack = 85, FFXRelease = 64;
  TColor FExtraColor = 0;
  std::u16string FCaption;
  std::unique_ptr<TDIBmp> FGlyph;
  int32_t FNumGlyphs = 1;
  TDIBmpList* FBmpList = nullptr;
  int32_t FStripIndex = 0;
  TCustomQuickBtn* FSourceButton = nullptr;
  TPopupAlign FPopupAlign = Popup_Right;
  TMouseButton FPopupButton = mbRight;
};

class TQuickBtn : public TCustomQuickBtn {
 public:
  explicit TQuickBtn(TComponent* AOwner) : TCustomQuickBtn(AOwner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  bool StayDown() const { return Options2() & tbStayDown; }
  void SetStayDown(bool Value) { SetOptions2(Value ? Options2() | tbStayDown : Options2() & ~tbStayDown); }
  void SetDownProperty(bool Value) { SetDown(Value); }
  // The base, then Value follows Down, and OnGetText may give a new caption.
  void SetDown(bool Value) override;

  // Sender, the new down state (0 or 1), the caption to change.
  TEvent<void*, int32_t, std::u16string&> OnGetText;

  void Loaded() override;
};
