/*
 * Declares a font, a widget and a form for the form text and translation tests. The widget holds
 * one field for each published property kind, with a getter and setter pair that the class info
 * binds; the Left and Weight setters also call Note, which counts writes and records whether any
 * came outside loading. The partner reference is kept valid through free notifications, and the
 * parent is set through SetParentComponent only when it is a widget.
 */
#pragma once
// Small components with one published property of every kind, for the form text and translation
// tests. Their writers note whether they ran while the component was loading.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/Component.h"

enum TTestAlign { tlNone, tlTop, tlClient };
// Bit flags, so anchors combine with |; the default taLeft | taTop is 3.
enum TTestAnchor : uint32_t { taLeft = 1, taTop = 2, taRight = 4, taBottom = 8 };

class TTestFont : public TPersistent {
 public:
  const TClassInfo& ClassInfo() const override;
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  std::u16string NameText() const;
  void SetNameText(const std::u16string& Value);
  float Height() const { return FHeight; }
  void SetHeight(float Value) { FHeight = Value; }

 private:
  std::string FName = "P_Normal";
  // Matches the Height default of 16 in the class info.
  float FHeight = 16;
};

class TTestWidget : public TComponent {
 public:
  explicit TTestWidget(TComponent* AOwner) : TComponent(AOwner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

  int32_t Left() const { return FLeft; }
  // Note runs before the store; Ratio and the other setters do not call it.
  void SetLeft(int32_t Value) { Note(); FLeft = Value; }
  float Weight() const { return FWeight; }
  void SetWeight(float Value) { Note(); FWeight = Value; }
  double Ratio() const { return FRatio; }
  void SetRatio(double Value) { FRatio = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  const std::u16string& Caption() const { return FCaption; }
  void SetCaption(const std::u16string& Value) { FCaption = Value; }
  const std::u16string& Hint() const { return FHint; }
  void SetHint(const std::u16string& Value) { FHint = Value; }
  const std::u16string& ThemeID() const { return FThemeID; }
  void SetThemeID(const std::u16string& Value) { FThemeID = Value; }
  const std::u16string& FileName() const { return FFileName; }
  void SetFileName(const std::u16string& Value) { FFileName = Value; }
  TTestAlign Align() const { return FAlign; }
  void SetAlign(TTestAlign Value) { FAlign = Value; }
  uint32_t Anchors() const { return FAnchors; }
  void SetAnchors(uint32_t Value) { FAnchors = Value; }
  const TStringsValue& Lines() const { return FLines; }
  void SetLines(const TStringsValue& Value) { FLines = Value; }
  const TBinaryValue& Data() const { return FData; }
  void SetData(const TBinaryValue& Value) { FData = Value; }
  // Returns a non-const pointer from a const method, which FFont being mutable allows.
  TTestFont* Font() const { return &FFont; }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool Value) { FParentFont = Value; }
  TTestWidget* Partner() const { return FPartner; }
  void SetPartner(TTestWidget* Value);
  TTestWidget* Parent() const { return FParent; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override {
    // A parent that is not a TTestWidget gives null.
    FParent = dynamic_cast<TTestWidget*>(Value);
  }
  TNotifyEvent OnClick;

  // Names of the components whose Loaded ran, in order; set by the test.
  std::vector<std::string>* LoadedLog = nullptr;
  // Stays true when there was no write, or when every write saw exactly csLoading | csReading.
  bool WrittenWhileLoading = true;
  int Writes = 0;

 protected:
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void Note() {
    ++Writes;
    // An exact comparison: a write with any other state flag set, or with only one of the two,
    // clears the flag for good.
    if (ComponentState() != (csLoading | csReading)) WrittenWhileLoading = false;
  }
  int32_t FLeft = 0;
  float FWeight = 1;
  double FRatio = 0.5;
  bool FVisible = true;
  std::u16string FCaption, FHint, FThemeID, FFileName;
  TTestAlign FAlign = tlNone;
  uint32_t FAnchors = taLeft | taTop;
  TStringsValue FLines;
  TBinaryValue FData;
  mutable TTestFont FFont;
  bool FParentFont = true;
  // Cleared by Notification when the partner is freed.
  TTestWidget* FPartner = nullptr;
  TTestWidget* FParent = nullptr;
};

// A form: a widget with published methods for its events.
class TTestForm : public TTestWidget {
 public:
  explicit TTestForm(TComponent* AOwner) : TTestWidget(AOwner) {}
  static const TClassInfo& StaticClassInfo();
  const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
  // Records the Sender of the last ButtonClick for the tests to check.
  void ButtonClick(void* Sender) { LastClicked = Sender; }
  void OtherClick(void*) {}
  void CountChanged(void*, int) {}
  void* LastClicked = nullptr;
};

// Registers the classes with form text once.
void RegisterTestComponents();
