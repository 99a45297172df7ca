#pragma once
// TComponent: the root of everything a form or module is made of. An owner frees what it owns,
// newest first; names are unique per owner (letters, digits and "_", not starting with a digit,
// compared without regard to case); two components may ask to hear of each other's end (free
// notification), which is how a reference to a component in another form or module is cleared.
// A component with an owner lives on the heap: the owner deletes it. UI thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/toolkit/ClassInfo.h"
#include "platform/toolkit/Exceptions.h"
#include "platform/toolkit/TranslationComponents.h"

class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

// Component states, as a set of bits.
enum TComponentStateBit : uint32_t {
  csLoading = 1,     // the properties are being read; Loaded has not run yet
  csReading = 2,     // the reader is setting properties right now
  csDesigning = 4,   // edited in a designer, not run
  csDestroying = 8,  // the destructor runs
};
using TComponentState = uint32_t;

enum class TOperation { opInsert, opRemove };

class TComponent : public TPersistent, public TTranslatableComponent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::u16string& Name() const { return FName; }
  // Throws EComponentError for a name that is no identifier or that the owner already holds.
  virtual void SetName(const std::u16string& NewName);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  bool InState(TComponentStateBit Bit) const { return (FComponentState & Bit) != 0; }
  // Marks this component and everything it owns as edited in a designer (or not).
  void SetDesigning(bool Value);

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
  // The owned component of this name (any case), or nullptr.
  TComponent* FindComponent(const std::u16string& AName) const;
  // Moves AComponent under this owner (from its previous one, if any).
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);

  // AComponent hears of this component's end, and this one of AComponent's.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Runs BeforeDestruction, then deletes the component: how owners and parents free what they
  // hold, so a form can fire OnDestroy while all of it still exists.
  void Free();
  // Called by Free before the destructors run.
  virtual void BeforeDestruction() {}
  // Called by whoever creates a component that reads its own form text (forms, modules) once
  // the constructors are done.
  virtual void AfterConstruction() {}

  // The class's published properties and methods, for form text and translation.
  const TClassInfo& ClassInfo() const override;
  static const TClassInfo& StaticClassInfo();

  // The component a form text nests this one in (a control's parent), or nullptr; the reader
  // sets it before the properties.
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}

  // Called by the reader once every component of a form text has its properties, in creation
  // order. The base clears csLoading.
  virtual void Loaded();
  // Called by the reader around its writes.
  void BeginReading() { FComponentState |= csLoading | csReading; }
  void EndReading() { FComponentState &= ~static_cast<TComponentState>(csReading); }
  // After a failed reading: neither loading nor reading, and Loaded is not called.
  void AbortReading() { FComponentState &= ~static_cast<TComponentState>(csLoading | csReading); }

  // TTranslatableComponent: the translatable string properties of the class tables.
  std::u16string ComponentName() const override { return FName; }
  void ForEachTextProperty(const std::function<void(std::u16string& Text)>& Translate) override;
  std::vector<TTranslatableComponent*> OwnedComponents() const override;

 protected:
  // Tells of components inserted into or removed from this owner, and of the end of components
  // this one asked to hear about. Overrides clear their references here and call the base.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

 private:
  void ValidateRename(const std::u16string& NewName) const;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);

  TComponent* FOwner = nullptr;
  std::u16string FName;
  intptr_t FTag = 0;
  TComponentState FComponentState = 0;
  std::vector<TComponent*> FComponents;     // owned, in creation order
  std::vector<TComponent*> FFreeNotifies;   // both ways: each partner lists the other
};

// Letters, digits and "_", not starting with a digit.
bool IsValidIdent(const std::u16string& Text);
// Case-insensitive comparison of identifiers (ASCII letters).
bool SameIdent(const std::u16string& A, const std::u16string& B);
