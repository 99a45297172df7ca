#pragma once
// Published properties and methods: one table per class, inheriting its parent's. Each property
// has a kind, a default, a stored rule and a translatable mark; form text reads and writes
// through these tables, and component translation offers the translatable strings.
// Registered classes are found by name when a form text names them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "platform/toolkit/Events.h"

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
  // The ancestors' properties first, in declaration order.
  void ForEachProperty(const std::function<void(const TPropertyInfo&)>& Visit) const;

 private:
  std::string FClassName;
  const TClassInfo* FParent;
  TCreate FCreate;
  std::vector<TPropertyInfo> FProperties;
  std::vector<TMethodInfo> FMethods;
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
  else if constexpr (std::is_same_v<TValue, TStringsValue>) return TPropertyKind::Strings;
  else if constexpr (std::is_same_v<TValue, TBinaryValue>) return TPropertyKind::Binary;
  else static_assert(sizeof(TValue) == 0, "no property kind for this type");
}
template <typename TValue>
TPropertyValue Box(const TValue& Value) {
  if constexpr (std::is_same_v<TValue, bool>) return Value;
  else if constexpr (std::is_integral_v<TValue>) return static_cast<int64_t>(Value);
  else if constexpr (std::is_floating_point_v<TValue>) return static_cast<double>(Value);
  else return Value;
}
template <typename TValue>
TValue Unbox(const TPropertyValue& Value) {
  if constexpr (std::is_same_v<TValue, bool>) return std::get<bool>(Value);
  else if constexpr (std::is_integral_v<TValue>) return static_cast<TValue>(std::get<int64_t>(Value));
  else if constexpr (std::is_floating_point_v<TValue>) return static_cast<TValue>(std::get<double>(Value));
  else return std::get<TValue>(Value);
}
template <typename TClass, typename... Args>
TEvent<Args...> EventOfMethod(void (TClass::*)(Args...));
}  // namespace ClassInfoDetail

// A property of a plain value type (integer, float, boolean, string, strings, bytes).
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
    const TEvent<Args...>& event = static_cast<const TClass&>(Object).*Field;
    return TMethodValue{event.Object, reinterpret_cast<void (*)()>(event.Code),
                        &typeid(TEvent<Args...>)};
  };
  info.Set = [Field](TPersistent& Object, const TPropertyValue& Value) {
    const auto& method = std::get<TMethodValue>(Value);
    TEvent<Args...>& event = static_cast<TClass&>(Object).*Field;
    event.Object = method.Object;
    event.Code = reinterpret_cast<decltype(event.Code)>(method.Code);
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
