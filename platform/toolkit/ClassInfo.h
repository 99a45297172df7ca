#pragma once
// Published properties and methods: one table per class, inheriting its parent's. Each property
// has a kind, a default, a stored rule and a translatable mark; form text reads and writes
// through these tables, and component translation offers the translatable strings.
// Registered classes are found by name when a form text names them.

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "platform/toolkit/Events.h"
#include "platform/toolkit/Utf.h"

class TClassInfo;
class TComponent;

// An object whose properties form text can hold: components, and the objects they publish
// (fonts, margins).
class TPersistent {
 public:
  virtual ~TPersistent() = default;
  virtual const TClassInfo& ClassInfo() const = 0;
};

enum class TPropertyKind {
  Integer,     // int64_t
  Float,       // double
  Boolean,     // bool
  String,      // std::u16string
  Identifier,  // std::string: one enumeration name
  Set,         // TSetValue: enumeration names
  Strings,     // TStringsValue: a list of strings
  Binary,      // TBinaryValue: bytes
  Object,      // a published object whose own properties nest inside
  Component,   // TComponent*: a reference, written as a path
  Event,       // TMethodValue: a published method of the root
};

using TSetValue = std::vector<std::string>;
using TStringsValue = std::vector<std::u16string>;
using TBinaryValue = std::vector<uint8_t>;

// An event with its type erased: the object, the code and the event's type.
struct TMethodValue {
  void* Object = nullptr;
  void (*Code)() = nullptr;
  const std::type_info* Signature = nullptr;
  bool operator==(const TMethodValue& Other) const {
    return Object == Other.Object && Code == Other.Code;
  }
};

using TPropertyValue = std::variant<std::monostate, int64_t, double, bool, std::u16string,
                                    std::string, TSetValue, TStringsValue, TBinaryValue,
                                    TPersistent*, TComponent*, TMethodValue>;

struct TPropertyInfo {
  std::string Name;
  TPropertyKind Kind = TPropertyKind::Integer;
  std::function<TPropertyValue(const TPersistent&)> Get;
  // Absent for Object properties, whose nested properties are set instead.
  std::function<void(TPersistent&, const TPropertyValue&)> Set;
  // Not stored when the value equals it; monostate: no default, stored whenever Stored allows.
  TPropertyValue Default;
  // Empty: always allowed.
  std::function<bool(const TPersistent&)> Stored;
  bool Translatable = false;
  // Identifier and Set: the names a value may take.
  std::vector<std::string> Names;
  // Event: the event type a method must have.
  const std::type_info* EventSignature = nullptr;
  // Component: the class a referenced component must inherit from; a function, as a class may
  // refer to its own kind while its table is being built.
  const TClassInfo& (*ReferenceClass)() = nullptr;
  // Float: the value is a float32, written with the digits a float32 needs.
  bool SinglePrecision = false;
};

struct TMethodInfo {
  std::string Name;
  const std::type_info* Signature = nullptr;
  void (*Code)() = nullptr;
};

class TClassInfo {
 public:
  using TCreate = TComponent* (*)(TComponent* Owner);
  TClassInfo(std::string ClassName, const TClassInfo* Parent, TCreate Create,
             std::vector<TPropertyInfo> Properties, std::vector<TMethodInfo> Methods = {});

  const std::string& ClassName() const { return FClassName; }
  const TClassInfo* Parent() const { return FParent; }
  bool InheritsFrom(const TClassInfo& Ancestor) const;
  // nullptr for classes that form text cannot create.
  TCreate Creator() const { return FCreate; }
  // Looks in this class, then its ancestors; names compare without regard to case.
  const TPropertyInfo* FindProperty(std::string_view Name) const;
  const TMethodInfo* FindMethod(std::string_view Name) const;
  // The published method with this code, or nullptr.
  const TMethodInfo* FindMethodByCode(void (*Code)()) const;
  // The ancestors' properties first, in declaration order; one a descendant hides is left out.
  void ForEachProperty(const std::function<void(const TPropertyInfo&)>& Visit) const;

 private:
  std::string FClassName;
  const TClassInfo* FParent;
  TCreate FCreate;
  std::vector<TPropertyInfo> FProperties;
  std::vector<TMethodInfo> FMethods;
  // Lower-case name → property, this class's and its ancestors', filled at the first lookup
  // (form text looks up every property it reads).
  mutable std::unordered_map<std::string, const TPropertyInfo*> FLookup;
};

// Makes a class known to form text by its name. Registering a name again replaces it.
void RegisterClass(const TClassInfo& Info);
const TClassInfo* FindClass(std::string_view ClassName);

bool SameText(std::string_view A, std::string_view B);

// ---- Helpers that build table entries from typed getters and setters.

namespace ClassInfoDetail {
template <typename TValue>
constexpr TPropertyKind KindOf() {
  if constexpr (std::is_same_v<TValue, bool>) return TPropertyKind::Boolean;
  else if constexpr (std::is_integral_v<TValue>) return TPropertyKind::Integer;
  else if constexpr (std::is_floating_point_v<TValue>) return TPropertyKind::Float;
  else if constexpr (std::is_same_v<TValue, std::u16string>) return TPropertyKind::String;
  else if constexpr (std::is_same_v<TValue, std::string>) return TPropertyKind::String;
  else if constexpr (std::is_same_v<TValue, TStringsValue>) return TPropertyKind::Strings;
  else if constexpr (std::is_same_v<TValue, TBinaryValue>) return TPropertyKind::Binary;
  else static_assert(sizeof(TValue) == 0, "no property kind for this type");
}
template <typename TValue>
TPropertyValue Box(const TValue& Value) {
  if constexpr (std::is_same_v<TValue, bool>) return Value;
  else if constexpr (std::is_integral_v<TValue>) return static_cast<int64_t>(Value);
  else if constexpr (std::is_floating_point_v<TValue>) return static_cast<double>(Value);
  else if constexpr (std::is_same_v<TValue, std::string>) return Utf8ToUtf16(Value);
  else return Value;
}
// Throw "Invalid property value".
[[noreturn]] void InvalidPropertyValue();
void CheckRange(int64_t Value, int64_t Min, int64_t Max);
template <typename TValue>
TValue Unbox(const TPropertyValue& Value) {
  if constexpr (std::is_same_v<TValue, bool>) {
    return std::get<bool>(Value);
  } else if constexpr (std::is_integral_v<TValue>) {
    int64_t number = std::get<int64_t>(Value);
    if constexpr (sizeof(TValue) < sizeof(int64_t))
      CheckRange(number, std::numeric_limits<TValue>::min(), std::numeric_limits<TValue>::max());
    return static_cast<TValue>(number);
  }
  else if constexpr (std::is_floating_point_v<TValue>) return static_cast<TValue>(std::get<double>(Value));
  else if constexpr (std::is_same_v<TValue, std::string>) return Utf16ToUtf8(std::get<std::u16string>(Value));
  else return std::get<TValue>(Value);
}
template <typename TClass, typename... Args>
TEvent<Args...> EventOfMethod(void (TClass::*)(Args...));
template <typename... Args>
TMethodValue MethodOf(const TEvent<Args...>& Event) {
  return TMethodValue{Event.Object, reinterpret_cast<void (*)()>(Event.Code), &typeid(TEvent<Args...>)};
}
template <typename... Args>
TEvent<Args...> EventOfValue(const TPropertyValue& Value) {
  const auto& method = std::get<TMethodValue>(Value);
  TEvent<Args...> event;
  event.Object = method.Object;
  event.Code = reinterpret_cast<decltype(event.Code)>(method.Code);
  return event;
}
}  // namespace ClassInfoDetail

// A property of a plain value type (integer, float, boolean, string, strings, bytes). An 8-bit
// std::string is published as a string in UTF-8.
template <typename TValue, typename TClass, typename TGetter, typename TSetter>
TPropertyInfo ValueProperty(std::string Name, TGetter Getter, TSetter Setter,
                            TPropertyValue Default = {}) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = ClassInfoDetail::KindOf<TValue>();
  info.Get = [Getter](const TPersistent& Object) {
    return ClassInfoDetail::Box<TValue>((static_cast<const TClass&>(Object).*Getter)());
  };
  info.Set = [Setter](TPersistent& Object, const TPropertyValue& Value) {
    (static_cast<TClass&>(Object).*Setter)(ClassInfoDetail::Unbox<TValue>(Value));
  };
  info.Default = std::move(Default);
  info.SinglePrecision = std::is_same_v<TValue, float>;
  return info;
}

// An enumeration published by its names: Names[i] is the name of the value i.
template <typename TEnum, typename TClass>
TPropertyInfo EnumProperty(std::string Name, TEnum (TClass::*Getter)() const,
                           void (TClass::*Setter)(TEnum), std::vector<std::string> Names,
                           TEnum Default) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Identifier;
  info.Default = Names.at(static_cast<size_t>(Default));
  info.Get = [Getter, Names](const TPersistent& Object) -> TPropertyValue {
    return Names.at(static_cast<size_t>((static_cast<const TClass&>(Object).*Getter)()));
  };
  info.Set = [Setter, Names](TPersistent& Object, const TPropertyValue& Value) {
    const std::string& name = std::get<std::string>(Value);
    for (size_t index = 0; index < Names.size(); ++index)
      if (SameText(Names[index], name))
        return (static_cast<TClass&>(Object).*Setter)(static_cast<TEnum>(index));
    ClassInfoDetail::InvalidPropertyValue();
  };
  info.Names = std::move(Names);
  return info;
}

// A set of bits published by their names: Names[i] is the name of bit 1 << i.
template <typename TBits, typename TClass>
TPropertyInfo SetProperty(std::string Name, TBits (TClass::*Getter)() const,
                          void (TClass::*Setter)(TBits), std::vector<std::string> Names,
                          TBits Default) {
  auto toNames = [Names](TBits Bits) {
    TSetValue set;
    for (size_t index = 0; index < Names.size(); ++index)
      if (static_cast<uint64_t>(Bits) & (uint64_t{1} << index)) set.push_back(Names[index]);
    return set;
  };
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Set;
  info.Default = toNames(Default);
  info.Get = [Getter, toNames](const TPersistent& Object) -> TPropertyValue {
    return toNames((static_cast<const TClass&>(Object).*Getter)());
  };
  info.Set = [Setter, Names](TPersistent& Object, const TPropertyValue& Value) {
    uint64_t bits = 0;
    for (const std::string& name : std::get<TSetValue>(Value)) {
      size_t index = 0;
      while (index < Names.size() && !SameText(Names[index], name)) ++index;
      ClassInfoDetail::CheckRange(static_cast<int64_t>(index), 0,
                                  static_cast<int64_t>(Names.size()) - 1);
      bits |= uint64_t{1} << index;
    }
    (static_cast<TClass&>(Object).*Setter)(static_cast<TBits>(bits));
  };
  info.Names = std::move(Names);
  return info;
}

// A published object whose properties nest under this name ("Font.Name").
template <typename TClass, typename TObject>
TPropertyInfo ObjectProperty(std::string Name, TObject* (TClass::*Getter)() const) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Object;
  info.Get = [Getter](const TPersistent& Object) -> TPropertyValue {
    return static_cast<TPersistent*>((static_cast<const TClass&>(Object).*Getter)());
  };
  return info;
}

// A reference to another component, of class TTarget or a descendant.
template <typename TTarget, typename TClass>
TPropertyInfo ReferenceProperty(std::string Name, TTarget* (TClass::*Getter)() const,
                                void (TClass::*Setter)(TTarget*)) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Component;
  info.ReferenceClass = &TTarget::StaticClassInfo;
  info.Default = static_cast<TComponent*>(nullptr);
  info.Get = [Getter](const TPersistent& Object) -> TPropertyValue {
    return static_cast<TComponent*>((static_cast<const TClass&>(Object).*Getter)());
  };
  info.Set = [Setter](TPersistent& Object, const TPropertyValue& Value) {
    (static_cast<TClass&>(Object).*Setter)(static_cast<TTarget*>(std::get<TComponent*>(Value)));
  };
  return info;
}

// A published event field: the handler is held in the object as a TEvent.
template <typename TClass, typename... Args>
TPropertyInfo EventProperty(std::string Name, TEvent<Args...> TClass::*Field) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Event;
  info.EventSignature = &typeid(TEvent<Args...>);
  info.Get = [Field](const TPersistent& Object) -> TPropertyValue {
    return ClassInfoDetail::MethodOf(static_cast<const TClass&>(Object).*Field);
  };
  info.Set = [Field](TPersistent& Object, const TPropertyValue& Value) {
    static_cast<TClass&>(Object).*Field = ClassInfoDetail::EventOfValue<Args...>(Value);
  };
  return info;
}

// A published event read and written through its accessors, for an event whose assignment does
// more than store the handler.
template <typename TClass, typename... Args>
TPropertyInfo EventProperty(std::string Name, const TEvent<Args...>& (TClass::*Getter)() const,
                            void (TClass::*Setter)(TEvent<Args...>)) {
  TPropertyInfo info;
  info.Name = std::move(Name);
  info.Kind = TPropertyKind::Event;
  info.EventSignature = &typeid(TEvent<Args...>);
  info.Get = [Getter](const TPersistent& Object) -> TPropertyValue {
    return ClassInfoDetail::MethodOf((static_cast<const TClass&>(Object).*Getter)());
  };
  info.Set = [Setter](TPersistent& Object, const TPropertyValue& Value) {
    (static_cast<TClass&>(Object).*Setter)(ClassInfoDetail::EventOfValue<Args...>(Value));
  };
  return info;
}

// A published method of a form or module class, which events in its form text may name.
template <auto Method, typename TClass>
TMethodInfo PublishedMethod(std::string Name) {
  using TEventType = decltype(ClassInfoDetail::EventOfMethod(Method));
  TEventType event = MakeEvent<Method>(static_cast<TClass*>(nullptr));
  return TMethodInfo{std::move(Name), &typeid(TEventType),
                     reinterpret_cast<void (*)()>(event.Code)};
}
