// What form text sees of the wallpaper panel: its events, the tiling Border as four widths and
// the wallpaper as the bytes of the bitmap's stream form.

#include <sstream>

#include "framework/WPControl.h"
#include "graphics/DIBmp.h"

namespace {

// One of the four widths of the tiling Border.
TPropertyInfo BorderWidth(std::string Name, int32_t TBorderWidths::*Field) {
  // Builds one Border property around a member pointer, so the four widths share one getter and
  // setter that reach the panel through the slot's Owner and touch only the field named by Field.
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Default = int64_t{0};
  info.Get = [Field](const TPersistent& Slot) -> TPropertyValue {
    return int64_t{static_cast<const TPanelBorderSlot&>(Slot).Owner.Border().*Field};
  };
  info.Set = [Field](TPersistent& Slot, const TPropertyValue& Value) {
    TWPControl& panel = static_cast<TPanelBorderSlot&>(Slot).Owner;
    const int64_t width = std::get<int64_t>(Value);
    // The value is checked against the int32 range before the cast below narrows it.
    ClassInfoDetail::CheckRange(width, INT32_MIN, INT32_MAX);
    // Read, change one width, write back: SetBorder receives the whole border with the other three
    // widths as they were.
    TBorderWidths border = panel.Border();
    border.*Field = static_cast<int32_t>(width);
    panel.SetBorder(border);
  };
  return info;
}

TBinaryValue WallPaperBytes(const TPersistent& Slot) {
  const TDIB& bitmap = *static_cast<const TPanelWallPaperSlot&>(Slot).Owner.WallPaper();
  // An empty bitmap gives no bytes, the same as the property's Default, and SetWallPaperBytes maps
  // no bytes back to SetWallPaper(nullptr).
  if (bitmap.GetEmpty()) return {};
  std::ostringstream stream;
  bitmap.SaveToStream(stream);
  const std::string bytes = stream.str();
  return TBinaryValue(bytes.begin(), bytes.end());
}

void SetWallPaperBytes(TPersistent& Slot, const TPropertyValue& Value) {
  TWPControl& panel = static_cast<TPanelWallPaperSlot&>(Slot).Owner;
  const TBinaryValue& bytes = std::get<TBinaryValue>(Value);
  if (bytes.empty()) return panel.SetWallPaper(nullptr);
  // The bytes go back through LoadFromStream, the reader of the stream form that SaveToStream
  // writes.
  std::istringstream stream(std::string(bytes.begin(), bytes.end()));
  TDIB bitmap;
  bitmap.LoadFromStream(stream);
  panel.SetWallPaper(&bitmap);
}

}  // namespace

const TClassInfo& TPanelBorderSlot::StaticClassInfo() {
  using B = TBorderWidths;
  static const TClassInfo info("TWallpaperBorder", nullptr, nullptr,
                               {BorderWidth("Left", &B::Left), BorderWidth("Top", &B::Top),
                                BorderWidth("Right", &B::Right), BorderWidth("Bottom", &B::Bottom)});
  return info;
}

const TClassInfo& TPanelWallPaperSlot::StaticClassInfo() {
  // The record is built on every call, but only the first call's copy reaches the static info
  // below.
  TPropertyInfo dib;
  dib.Name = "DIB";
  dib.Kind = TPropertyKind::Binary;
  dib.Default = TBinaryValue();
  dib.Get = [](const TPersistent& Slot) -> TPropertyValue { return WallPaperBytes(Slot); };
  dib.Set = &SetWallPaperBytes;
  static const TClassInfo info("TDIB", nullptr, nullptr, {dib});
  return info;
}

const TClassInfo& TWPControl::StaticClassInfo() {
  using C = TWPControl;
  // The parent info supplies the properties of TExtraQuickCustomControl; Border and WallPaper
  // appear as object properties whose slots carry the properties built above.
  static const TClassInfo info(
      "TWPControl", &TExtraQuickCustomControl::StaticClassInfo(),
      [](TComponent* Owner) -> TComponent* { return new TWPControl(Owner); },
      {ValueProperty<bool, C>("ParentShowHint", &C::ParentShowHint, &C::SetParentShowHint, false),
       ObjectProperty<C>("Border", &C::BorderSlot), ObjectProperty<C>("WallPaper", &C::WallPaperSlot),
       EventProperty<C>("OnPaint", &C::OnPaint), EventProperty<C>("OnMove", &C::OnMove)});
  return info;
}
