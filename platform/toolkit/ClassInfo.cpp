/*
 * Keeps each class's property and method tables and a registry that finds classes by name. Lookups
 * walk the parent chain from the class itself up to the root, so a descendant's entry hides an
 * ancestor's entry of the same name. Names compare with ASCII-only case folding. Property lookups
 * use a per-class lower-case map built on first use, while method lookups scan the chain on every
 * call.
 */
#include "platform/toolkit/ClassInfo.h"

#include <map>

#include "platform/toolkit/Exceptions.h"

namespace {

char LowerAscii(char Character) {
  return (Character >= 'A' && Character <= 'Z') ? static_cast<char>(Character - 'A' + 'a')
                                                 : Character;
}

// Orders names by their lower-cased characters, with a shorter prefix first; is_transparent lets
// FindClass search with a string_view without building a key string.
struct TCaseless {
  using is_transparent = void;
  bool operator()(std::string_view A, std::string_view B) const {
    for (size_t index = 0; index < A.size() && index < B.size(); ++index) {
      char a = LowerAscii(A[index]), b = LowerAscii(B[index]);
      if (a != b) return a < b;
    }
    return A.size() < B.size();
  }
};

std::string Lower(std::string_view Text) {
  std::string lower(Text);
  for (char& character : lower) character = LowerAscii(character);
  return lower;
}

// A function-local static is built on first use, so RegisterClass works even when other files call
// it from their static initializers.
std::map<std::string, const TClassInfo*, TCaseless>& Registry() {
  static std::map<std::string, const TClassInfo*, TCaseless> classes;
  return classes;
}

}  // namespace

namespace ClassInfoDetail {

void InvalidPropertyValue() { throw Exception("Invalid property value"); }

void CheckRange(int64_t Value, int64_t Min, int64_t Max) {
  // Both bounds are inclusive.
  if (Value < Min || Value > Max) InvalidPropertyValue();
}

}  // namespace ClassInfoDetail

bool SameText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t index = 0; index < A.size(); ++index)
    if (LowerAscii(A[index]) != LowerAscii(B[index])) return false;
  return true;
}

TClassInfo::TClassInfo(std::string ClassName, const TClassInfo* Parent, TCreate Create,
                       std::vector<TPropertyInfo> Properties, std::vector<TMethodInfo> Methods)
    : FClassName(std::move(ClassName)),
      FParent(Parent),
      FCreate(Create),
      FProperties(std::move(Properties)),
      FMethods(std::move(Methods)) {}

bool TClassInfo::InheritsFrom(const TClassInfo& Ancestor) const {
  for (const TClassInfo* info = this; info; info = info->FParent)
    if (info == &Ancestor) return true;
  return false;
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view Name) const {
  // emplace keeps the first entry for each key, and the walk starts at this class, so the nearest
  // declaration of a name wins.
  if (FLookup.empty()) {
    // Nearest class first: a descendant's property hides an ancestor's of the same name.
    for (const TClassInfo* info = this; info; info = info->FParent)
      for (const TPropertyInfo& property : info->FProperties)
        FLookup.emplace(Lower(property.Name), &property);
  }
  auto found = FLookup.find(Lower(Name));
  return found == FLookup.end() ? nullptr : found->second;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view Name) const {
  for (const TClassInfo* info = this; info; info = info->FParent)
    for (const TMethodInfo& method : info->FMethods)
      if (SameText(method.Name, Name)) return &method;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethodByCode(void (*Code)()) const {
  for (const TClassInfo* info = this; info; info = info->FParent)
    for (const TMethodInfo& method : info->FMethods)
      if (method.Code == Code) return &method;
  return nullptr;
}

void TClassInfo::ForEachProperty(const std::function<void(const TPropertyInfo&)>& Visit) const {
  std::vector<const TClassInfo*> chain;
  // The chain runs from this class up to the root and is walked backwards, so the root's
  // properties come first. An entry is visited only when its name resolves back to that entry. For
  // example, a descendant that redeclares Name is visited in its own place, and TComponent's Name
  // is skipped.
  for (const TClassInfo* info = this; info; info = info->FParent) chain.push_back(info);
  // An ancestor's property that a descendant's of the same name hides is not this class's.
  for (auto info = chain.rbegin(); info != chain.rend(); ++info)
    for (const TPropertyInfo& property : (*info)->FProperties)
      if (FindProperty(property.Name) == &property) Visit(property);
}

// Keys compare without regard to case, so registering "tbutton" replaces the class stored under
// "TButton" while the stored key keeps its old spelling.
void RegisterClass(const TClassInfo& Info) { Registry()[Info.ClassName()] = &Info; }

const TClassInfo* FindClass(std::string_view ClassName) {
  auto found = Registry().find(ClassName);
  return found == Registry().end() ? nullptr : found->second;
}
