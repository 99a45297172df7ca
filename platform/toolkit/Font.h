#pragma once
// TFont: the platform font of a control, described by face name, pixel height, colour and style.
// Nothing here draws text; the framework hands these facts to its own fonts.

#include <cstdint>
#include <string>

#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Events.h"
#include "platform/toolkit/Types.h"

enum TFontStyleBit : uint32_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = uint32_t;

class TFont : public TPersistent {
 public:
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  // Pixels; negative counts the character height without the leading.
  int32_t Height() const { return FHeight; }
  void SetHeight(int32_t Value);
  // Points at 96 pixels per inch: -Height × 72 / 96, rounded.
  int32_t Size() const;
  void SetSize(int32_t Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles Value);
  // Copies every fact and reports one change.
  void Assign(const TFont& Source);
  bool operator==(const TFont& Other) const;

  TNotifyEvent OnChange;

 private:
  void Changed() { OnChange(this); }
  std::string FName = "Tahoma";
  int32_t FHeight = -11;
  TColor FColor = clWindowText;
  TFontStyles FStyle = 0;
};
