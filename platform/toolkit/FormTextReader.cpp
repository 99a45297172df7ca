// Reading form text into a root component: every component is created and has its properties
// set while it is loading; references and events wait until the whole text is read, so they may
// name components that come later or live in another module; Loaded then runs in creation order.

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/FormTextSyntax_p.h"
#include "platform/toolkit/Immortal.h"
#include "platform/toolkit/Utf.h"

namespace {

struct TFormResource {
  std::string Resource;
  std::string Text;
};

std::map<std::string, TFormResource>& Resources() {
  static std::map<std::string, TFormResource> resources;
  return resources;
}

// Never destroyed: the data modules the framework frees when the module is unloaded, from a
// static destructor, still take themselves out. The last one out releases the list's memory.
std::vector<TComponent*>& GlobalRoots() {
  static TImmortal<std::vector<TComponent*>> roots;
  return *roots;
}

// A reference or event, set once every component exists.
struct TFixup {
  TPersistent* Target;
  const TPropertyInfo* Property;
  std::string Value;
  const TComponent* Component;      // whose property it is, for errors
  const TFormProperty* Source;      // the line in the parsed text
};

// The property a path names, walking published objects: "Font.Name" in a control.
struct TPropertyTarget {
  TPersistent* Object;
  const TPropertyInfo* Property;
};

class TReader {
 public:
  TReader(TComponent& Root, std::string Resource)
      : FRoot(Root), FResource(std::move(Resource)), FMadeBefore(Root.ComponentCount()) {}

  void Read(const TFormObject& Node) {
    try {
      if (FRoot.Name().empty() && !Node.Name.empty()) FRoot.SetName(Utf8ToUtf16(Node.Name));
      FRoot.BeginReading();
      FLoading.push_back(&FRoot);
      ReadProperties(FRoot, Node);
      ReadChildren(FRoot, Node);
      ResolveFixups();
    } catch (...) {
      Undo();
      throw;
    }
    for (TComponent* component : FLoading) component->EndReading();
    for (TComponent* component : FLoading) component->Loaded();
  }

 private:
  [[noreturn]] void Fail(int Line, const std::string& Where, const std::string& What) const {
    throw EFormTextError(FResource + ", line " + std::to_string(Line) + ", " + Where + ": " +
                         What);
  }

  std::string NameOf(const TComponent& Component) const {
    return Utf16ToUtf8(Component.Name());
  }

  void ReadChildren(TComponent& Parent, const TFormObject& Node) {
    for (const TFormObject& childNode : Node.Children) {
      TComponent& child = CreateChild(childNode);
      child.SetParentComponent(&Parent);
      ReadProperties(child, childNode);
      ReadChildren(child, childNode);
    }
  }

  TComponent& CreateChild(const TFormObject& Node) {
    std::string where = Node.Name.empty() ? Node.ClassName : Node.Name;
    const TClassInfo* info = FindClass(Node.ClassName);
    if (!info || !info->Creator()) Fail(Node.Line, where, "class " + Node.ClassName + " not found");
    std::u16string name = Utf8ToUtf16(Node.Name);
    // A component the root made itself before reading is read into, not made twice.
    TComponent* existing = nullptr;
    for (int index = 0; index < FMadeBefore && !existing; ++index)
      if (SameIdent(FRoot.Components(index)->Name(), name)) existing = FRoot.Components(index);
    bool madeBefore = std::find(FLoading.begin(), FLoading.end(), existing) == FLoading.end();
    if (existing && madeBefore && existing->ClassInfo().InheritsFrom(*info)) {
      existing->BeginReading();
      FLoading.push_back(existing);
      return *existing;
    }
    TComponent* child = nullptr;
    try {
      child = info->Creator()(&FRoot);
      FCreated.push_back(child);
      child->BeginReading();
      FLoading.push_back(child);
      child->SetName(name);
    } catch (const std::exception& error) {
      Fail(Node.Line, where, error.what());
    }
    return *child;
  }

  // "Knob1.Font.Name", for errors.
  std::string Where(const TComponent& Component, const TFormProperty& Property) const {
    return NameOf(Component) + "." + Property.Path;
  }

  TPropertyTarget FindTarget(TComponent& Component, const TFormProperty& Property) {
    TPersistent* object = &Component;
    size_t start = 0;
    for (;;) {
      size_t dot = Property.Path.find('.', start);
      std::string_view part = std::string_view(Property.Path).substr(start, dot - start);
      const TPropertyInfo* info = object->ClassInfo().FindProperty(part);
      if (!info)
        Fail(Property.Line, Where(Component, Property),
             "property " + std::string(part) + " does not exist");
      if (dot == std::string::npos) return {object, info};
      TPersistent* nested = info->Kind == TPropertyKind::Object
                                ? std::get<TPersistent*>(info->Get(*object))
                                : nullptr;
      if (!nested)
        Fail(Property.Line, Where(Component, Property),
             "property " + std::string(part) + " has no properties");
      object = nested;
      start = dot + 1;
    }
  }

  void ReadProperties(TComponent& Component, const TFormObject& Node) {
    for (const TFormProperty& property : Node.Properties) {
      TPropertyTarget target = FindTarget(Component, property);
      const TPropertyInfo& info = *target.Property;
      if (info.Kind == TPropertyKind::Component || info.Kind == TPropertyKind::Event) {
        if (property.Value.Type != TFormValue::TType::Identifier)
          Fail(property.Line, Where(Component, property), "Invalid property value");
        FFixups.push_back({target.Object, &info, property.Value.Identifier, &Component,
                           &property});
        continue;
      }
      try {
        if (!info.Set) Fail(property.Line, Where(Component, property), "property cannot be set");
        info.Set(*target.Object, Convert(info, property.Value));
      } catch (const EFormTextError&) {
        throw;
      } catch (const std::exception& error) {
        Fail(property.Line, Where(Component, property), error.what());
      }
    }
  }

  // The value as the property's kind takes it; throws "Invalid property value" when it does not.
  static TPropertyValue Convert(const TPropertyInfo& Info, const TFormValue& Value) {
    using TType = TFormValue::TType;
    switch (Info.Kind) {
      case TPropertyKind::Integer:
        if (Value.Type == TType::Integer) return Value.Integer;
        break;
      case TPropertyKind::Float:
        if (Value.Type == TType::Float) return Value.Float;
        if (Value.Type == TType::Integer) return static_cast<double>(Value.Integer);
        break;
      case TPropertyKind::Boolean:
        if (Value.Type == TType::Identifier && SameText(Value.Identifier, "True")) return true;
        if (Value.Type == TType::Identifier && SameText(Value.Identifier, "False")) return false;
        break;
      case TPropertyKind::String:
        if (Value.Type == TType::String) return Value.String;
        break;
      case TPropertyKind::Identifier:
        if (Value.Type == TType::Identifier) return Value.Identifier;
        break;
      case TPropertyKind::Set:
        if (Value.Type == TType::Set) return Value.Set;
        break;
      case TPropertyKind::Strings:
        if (Value.Type == TType::List) return Value.List;
        break;
      case TPropertyKind::Binary:
        if (Value.Type == TType::Binary) return Value.Binary;
        break;
      default:
        break;
    }
    ClassInfoDetail::InvalidPropertyValue();
  }

  // "Name" is the root or one of its components, or a global root; "Module.Name" a component
  // of a global root.
  TComponent* FindReference(const std::string& Path) const {
    size_t dot = Path.find('.');
    std::u16string first = Utf8ToUtf16(Path.substr(0, dot));
    TComponent* module = SameIdent(first, FRoot.Name()) ? &FRoot : nullptr;
    if (dot == std::string::npos) {
      if (module) return module;
      if (TComponent* own = FindOwn(Path)) return own;
      return FindGlobalRoot(first);
    }
    if (!module) module = FindGlobalRoot(first);
    if (!module || Path.find('.', dot + 1) != std::string::npos) return nullptr;
    return module->FindComponent(Utf8ToUtf16(Path.substr(dot + 1)));
  }

  // The root's component of this name: a form names its own components in most references,
  // so they are looked up by lower-case name.
  TComponent* FindOwn(const std::string& Name) const {
    if (FOwnNames.empty())
      for (int index = 0; index < FRoot.ComponentCount(); ++index) {
        TComponent* component = FRoot.Components(index);
        FOwnNames.emplace(Lower(Utf16ToUtf8(component->Name())), component);
      }
    auto found = FOwnNames.find(Lower(Name));
    return found == FOwnNames.end() ? nullptr : found->second;
  }

  static std::string Lower(std::string Text) {
    for (char& character : Text)
      if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    return Text;
  }

  void ResolveFixups() {
    for (const TFixup& fixup : FFixups) {
      const TPropertyInfo& info = *fixup.Property;
      bool none = SameText(fixup.Value, "nil");
      TPropertyValue value;
      if (info.Kind == TPropertyKind::Component) {
        TComponent* component = none ? nullptr : FindReference(fixup.Value);
        if (!none && !component)
          Fail(fixup.Source->Line, Where(*fixup.Component, *fixup.Source), "unresolved reference to " + fixup.Value);
        if (component && info.ReferenceClass &&
            !component->ClassInfo().InheritsFrom(info.ReferenceClass()))
          Fail(fixup.Source->Line, Where(*fixup.Component, *fixup.Source), fixup.Value + " is no " + info.ReferenceClass().ClassName());
        value = component;
      } else {
        TMethodValue method;
        if (!none) {
          const TMethodInfo* found = FRoot.ClassInfo().FindMethod(fixup.Value);
          if (!found) Fail(fixup.Source->Line, Where(*fixup.Component, *fixup.Source), "method " + fixup.Value + " not found");
          if (*found->Signature != *info.EventSignature)
            Fail(fixup.Source->Line, Where(*fixup.Component, *fixup.Source), "method " + fixup.Value + " has another type");
          method = {&FRoot, found->Code, found->Signature};
        }
        value = method;
      }
      try {
        info.Set(*fixup.Target, value);
      } catch (const std::exception& error) {
        Fail(fixup.Source->Line, Where(*fixup.Component, *fixup.Source), error.what());
      }
    }
  }

  // Frees what this reading made, newest first, and takes the rest out of loading.
  void Undo() {
    for (TComponent* component : FLoading)
      if (std::find(FCreated.begin(), FCreated.end(), component) == FCreated.end())
        component->AbortReading();
    for (auto created = FCreated.rbegin(); created != FCreated.rend(); ++created) delete *created;
  }

  TComponent& FRoot;
  std::string FResource;
  int FMadeBefore;  // the root's components made before reading
  std::vector<TComponent*> FCreated;  // made by this reading, in creation order
  std::vector<TComponent*> FLoading;  // root first, then in creation order
  std::vector<TFixup> FFixups;
  mutable std::unordered_map<std::string, TComponent*> FOwnNames;
};

}  // namespace

void RegisterFormText(std::string ClassName, std::string Resource, std::string_view Text) {
  Resources()[std::move(ClassName)] = {std::move(Resource), std::string(Text)};
}

bool ReadFormText(TComponent& Root) {
  for (const TClassInfo* info = &Root.ClassInfo(); info; info = info->Parent()) {
    auto found = Resources().find(info->ClassName());
    if (found == Resources().end()) continue;
    ReadFormTextFrom(Root, found->second.Text, found->second.Resource);
    return true;
  }
  return false;
}

void ReadFormTextFrom(TComponent& Root, std::string_view Text, const std::string& Resource) {
  TFormObject tree = ParseFormText(Text, Resource);
  TReader(Root, Resource).Read(tree);
}

void AddGlobalRoot(TComponent* Root) {
  if (std::find(GlobalRoots().begin(), GlobalRoots().end(), Root) == GlobalRoots().end())
    GlobalRoots().push_back(Root);
}

void RemoveGlobalRoot(TComponent* Root) {
  auto& roots = GlobalRoots();
  roots.erase(std::remove(roots.begin(), roots.end(), Root), roots.end());
  if (roots.empty()) std::vector<TComponent*>().swap(roots);
}

TComponent* FindGlobalRoot(const std::u16string& Name) {
  for (TComponent* root : GlobalRoots())
    if (SameIdent(root->Name(), Name)) return root;
  return nullptr;
}
