/*
 * Handles ownership, naming and free notification for components. An owner keeps its components in
 * a list in creation order and tells itself of each insert and removal through the virtual
 * Notification. The destructor first detaches every free-notification partner, then frees the
 * components it owns through Free, and finally leaves its own owner. Names are checked against the
 * owner's list with ASCII-only case folding.
 */
#include "platform/toolkit/Component.h"

#include <algorithm>

#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Utf.h"

namespace {

char16_t LowerAscii(char16_t Character) {
  return (Character >= u'A' && Character <= u'Z') ? static_cast<char16_t>(Character - u'A' + u'a')
                                                   : Character;
}

// Removes only the first occurrence; the insert paths add each pointer at most once.
void Erase(std::vector<TComponent*>& List, TComponent* Item) {
  auto found = std::find(List.begin(), List.end(), Item);
  if (found != List.end()) List.erase(found);
}

}  // namespace

bool IsValidIdent(const std::u16string& Text) {
  if (Text.empty()) return false;
  // ASCII only: "_a1" passes, while "1a" and any non-ASCII letter fail.
  auto letter = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  if (!letter(Text[0])) return false;
  return std::all_of(Text.begin(), Text.end(),
                     [&](char16_t c) { return letter(c) || (c >= u'0' && c <= u'9'); });
}

bool SameIdent(const std::u16string& A, const std::u16string& B) {
  return A.size() == B.size() &&
         std::equal(A.begin(), A.end(), B.begin(),
                    [](char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); });
}

TComponent::TComponent(TComponent* AOwner) {
  // The owner's Notification receives opInsert before any derived constructor of this object has
  // run.
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  FComponentState |= csDestroying;
  // Partners forget this component before anything of it goes away.
  while (!FFreeNotifies.empty()) {
    // The link is cut on both sides before the partner is notified, so the partner's Notification
    // no longer finds this component in its free-notification list.
    TComponent* partner = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Erase(partner->FFreeNotifies, this);
    partner->Notification(this, TOperation::opRemove);
  }
  // Newest first, so a component never outlives one created before it in the same owner.
  while (!FComponents.empty()) FComponents.back()->Free();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::Free() {
  // BeforeDestruction runs only on a component not yet marked as destroying, so it runs once; a
  // plain delete skips it.
  if (!InState(csDestroying)) {
    FComponentState |= csDestroying;
    BeforeDestruction();
  }
  delete this;
}

void TComponent::ValidateRename(const std::u16string& NewName) const {
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError("\"" + Utf16ToUtf8(NewName) + "\" is not a valid component name");
  if (FOwner && !NewName.empty()) {
    TComponent* holder = FOwner->FindComponent(NewName);
    // The holder may be this component itself, which lets a rename change only the case, as from
    // "button1" to "Button1".
    if (holder && holder != this)
      throw EComponentError("A component named " + Utf16ToUtf8(NewName) + " already exists");
  }
}

void TComponent::SetName(const std::u16string& NewName) {
  if (NewName == FName) return;
  ValidateRename(NewName);
  FName = NewName;
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState |= csDesigning;
  else
    FComponentState &= ~static_cast<TComponentState>(csDesigning);
  for (TComponent* component : FComponents) component->SetDesigning(Value);
}

TComponent* TComponent::FindComponent(const std::u16string& AName) const {
  // An empty name never matches, so any number of unnamed components can share one owner.
  if (AName.empty()) return nullptr;
  for (TComponent* component : FComponents)
    if (SameIdent(component->FName, AName)) return component;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent->FOwner == this) return;
  // The name is checked before the component leaves its old owner, so a name clash throws while
  // the component is still where it was.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName))
    throw EComponentError("A component named " + Utf16ToUtf8(AComponent->FName) +
                          " already exists");
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent->FOwner != this) return;
  // Notification runs before the removal, so an override still sees the component as owned.
  Notification(AComponent, TOperation::opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  Erase(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // Each list gains the other component at most once, so calling this again adds nothing.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
    FFreeNotifies.push_back(AComponent);
  if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
      AComponent->FFreeNotifies.end())
    AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  Erase(FFreeNotifies, AComponent);
  Erase(AComponent->FFreeNotifies, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::Loaded() {
  FComponentState &= ~static_cast<TComponentState>(csLoading);
}

const TClassInfo& TComponent::StaticClassInfo() {
  static const TClassInfo info(
      "TComponent", nullptr, nullptr,
      {ValueProperty<std::u16string, TComponent>("Name", &TComponent::Name, &TComponent::SetName),
       ValueProperty<intptr_t, TComponent>("Tag", &TComponent::Tag, &TComponent::SetTag,
                                           int64_t{0})});
  return info;
}

const TClassInfo& TComponent::ClassInfo() const { return StaticClassInfo(); }

void TComponent::ForEachTextProperty(const std::function<void(std::u16string& Text)>& Translate) {
  ClassInfo().ForEachProperty([&](const TPropertyInfo& property) {
    if (!property.Translatable || property.Kind != TPropertyKind::String) return;
    std::u16string text = std::get<std::u16string>(property.Get(*this));
    std::u16string translated = text;
    Translate(translated);
    // Writes back only a text that changed, so setters such as SetName run only for real
    // translations.
    if (translated != text) property.Set(*this, translated);
  });
}

std::vector<TTranslatableComponent*> TComponent::OwnedComponents() const {
  return {FComponents.begin(), FComponents.end()};
}
