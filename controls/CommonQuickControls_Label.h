#pragma once
// TQuickLabel: a caption set in the control's QuickFont, optionally on a rounded background,
// optionally sized to its text. Its text may overhang its bounds; the area it paints (Extent) is
// its outside rectangle for the paint list.

#include <cstdint>
#include <string>

#include "framework/QuickControls.h"
#include "graphics/DIBmp.h"

enum TQuickLabelStyle : uint8_t { QL_Square, QL_Rounded, QL_RoundedTop, QL_RoundedBottom, QL_RoundedSubtle };

enum TQuickLabelOption : uint16_t {
  loAutoSize = 1 << 0,      // width and height follow the text
  loAutoWidth = 1 << 1,     // the width follows the text, the height stays
  loKeepInside = 1 << 2,
  loVCenter = 1 << 3,
  loVCenterUpper = 1 << 4,  // wins over loVCenter
  loWordWrap = 1 << 5,
  loEndEllipsis = 1 << 6,
  loPathEllipsis = 1 << 7,
  loTransparent = 1 << 8,   // no background; the extent is not widened to the bounds
  loNoFlicker = 1 << 9,     // no effect
  loNoClicks = 1 << 10,     // takes no mouse hits
  loShowDisabled = 1 << 11, // embossed text, one pixel taller
  loNoMoveUp = 1 << 12,     // the text is not lifted by a pixel
  loHCenter = 1 << 13,      // forces centred alignment
};
using TQuickLabelOptions = uint16_t;

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

// The text flags a label draws with, from its options and alignment.
int32_t LabelTextFlags(TQuickLabelOptions Options, TAlignment Alignment);

class TQuickLabel : public TQuickGraphicControl {
 public:
  // Text may grow this far beyond the side its alignment lets it grow to.
  static constexpr int32_t Unbounded = 1048576;

  explicit TQuickLabel(TComponent* AOwner);
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value);
  TQuickLabelStyle Style() const { return FStyle; }
  void SetStyle(TQuickLabelStyle Value);
  TQuickLabelOptions Options() const { return FOptions; }
  // Derives the text flags and the quick flags, then repaints and sizes the label.
  void SetOptions(TQuickLabelOptions Value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  // Stored and streamed; vertical placement comes from Options.
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout Value);
  int32_t TextFlags() const { return FTextFlags; }
  int32_t TextOpacity() const { return FTextOpacity; }
  void SetTextOpacity(int32_t Value) { FTextOpacity = Value; }
  // The area the label paints, in its own coordinates.
  const TRect& Extent() const { return FExtent; }

  // Sizes the label to its caption (with an auto-size option), then recomputes the extent.
  // Skipped while a form is read and while the font has no font object.
  void AdjustSize();
  void Paint() override;
  TRect GetRect_Outside() const override { return FExtent; }
  void ChangeScale(int32_t M, int32_t D) override;
  void WndProc(TMessage& Message) override;

 protected:
  void Loaded() override;
  void Resize() override;

 private:
  bool AutoSizing() const { return FOptions & (loAutoSize | loAutoWidth); }
  // The rectangle the caption is laid out in: the client rectangle, opened toward the side the
  // text may overhang, lifted a pixel unless loNoMoveUp, a pixel shorter when embossed.
  TDIB::TTextRect TextRect() const;
  void UpdateExtent();
  TRect MeasuredExtent();

  std::u16string FCaption;
  TQuickLabelStyle FStyle = QL_Square;
  int32_t FTextFlags = 0;
  int32_t FTextOpacity = 272;
  TRect FExtent;
  TQuickLabelOptions FOptions = 0;
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
};
