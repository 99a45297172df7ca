// Writing a root component as form text: the properties that differ from their defaults (and
// that their stored rule lets through), nested objects as paths, references as paths and events
// as the names of the root's published methods; the owned components nested by parent.

#include <charconv>

#include "platform/toolkit/FormText.h"
#include "platform/toolkit/FormTextSyntax_p.h"
#include "platform/toolkit/Utf.h"

namespace {

// Turns a root component and the components it owns into a TFormObject tree. It holds only the
// root, which every method uses to decide nesting, references and events.
class TWriter {
 public:
  explicit TWriter(const TComponent& Root) : FRoot(Root) {}

  TFormObject Write() { return WriteComponent(FRoot); }

 private:
  TFormObject WriteComponent(const TComponent& Component) {
    TFormObject node;
    node.Name = Utf16ToUtf8(Component.Name());
    node.ClassName = Component.ClassInfo().ClassName();
    WriteProperties(node, Component, "");
    // Children are found by scanning every component the root owns on each call and keeping those
    // whose parent is this component. Owned components with no parent go under the root, and
    // components the root does not own are never written.
    for (int index = 0; index < FRoot.ComponentCount(); ++index) {
      const TComponent& child = *FRoot.Components(index);
      const TComponent* parent = child.GetParentComponent();
      bool here = parent == &Component || (&Component == &FRoot && parent == nullptr);
      if (here) node.Children.push_back(WriteComponent(child));
    }
    return node;
  }

  void WriteProperties(TFormObject& Node, const TPersistent& Object, const std::string& Prefix) {
    Object.ClassInfo().ForEachProperty([&](const TPropertyInfo& info) {
      // The stored rule is checked before the value is read. A nested object whose rule says no is
      // left out together with all its properties.
      if (info.Stored && !info.Stored(Object)) return;
      TPropertyValue value = info.Get(Object);
      // An object property gets no line of its own; its properties are written with a prefix, such
      // as "Font.Name". A null object writes nothing.
      if (info.Kind == TPropertyKind::Object) {
        if (const TPersistent* nested = std::get<TPersistent*>(value))
          WriteProperties(Node, *nested, Prefix + info.Name + ".");
        return;
      }
      // A property with no default (monostate) is always written. For example, a font height of
      // -11 equals its default and is left out.
      if (!std::holds_alternative<std::monostate>(info.Default) && value == info.Default) return;
      // A component's name is its object line's.
      if (Prefix.empty() && info.Name == "Name") return;
      TFormValue written;
      if (!Convert(info, value, written)) return;
      Node.Properties.push_back({Prefix + info.Name, std::move(written), 0});
    });
  }

  // False for what form text cannot hold: no reference, no event, or an event of another object.
  bool Convert(const TPropertyInfo& Info, const TPropertyValue& Value, TFormValue& Out) const {
    using TType = TFormValue::TType;
    switch (Info.Kind) {
      case TPropertyKind::Integer:
        Out.Type = TType::Integer;
        Out.Integer = std::get<int64_t>(Value);
        return true;
      case TPropertyKind::Float:
        Out.Type = TType::Float;
        Out.Float = std::get<double>(Value);
        // 0.1f held as a double is 0.100000001490116…; as a float it prints as "0.1", which is
        // read back as the double 0.1 and written as "0.1".
        if (Info.SinglePrecision) Out.Float = ShortestSingle(static_cast<float>(Out.Float));
        return true;
      case TPropertyKind::Boolean:
        Out.Type = TType::Identifier;
        // The reader matches these with SameText, so it also accepts other capitalisations.
        Out.Identifier = std::get<bool>(Value) ? "True" : "False";
        return true;
      case TPropertyKind::String:
        Out.Type = TType::String;
        Out.String = std::get<std::u16string>(Value);
        return true;
      case TPropertyKind::Identifier:
        Out.Type = TType::Identifier;
        Out.Identifier = std::get<std::string>(Value);
        return true;
      case TPropertyKind::Set:
        Out.Type = TType::Set;
        Out.Set = std::get<TSetValue>(Value);
        return true;
      case TPropertyKind::Strings:
        Out.Type = TType::List;
        Out.List = std::get<TStringsValue>(Value);
        return true;
      case TPropertyKind::Binary:
        Out.Type = TType::Binary;
        Out.Binary = std::get<TBinaryValue>(Value);
        return true;
      case TPropertyKind::Component: {
        const TComponent* component = std::get<TComponent*>(Value);
        // A nil reference writes no line, so after reading, the property keeps whatever value the
        // component gives it.
        if (!component) return false;
        Out.Type = TType::Identifier;
        Out.Identifier = ReferencePath(*component);
        return true;
      }
      case TPropertyKind::Event: {
        const auto& method = std::get<TMethodValue>(Value);
        // Only events bound to the root are written, under the name of the root's method that has
        // this code address. Any other handler is left out.
        if (!method.Code || method.Object != &FRoot) return false;
        const TMethodInfo* found = FRoot.ClassInfo().FindMethodByCode(method.Code);
        if (!found) return false;
        Out.Type = TType::Identifier;
        Out.Identifier = found->Name;
        return true;
      }
      case TPropertyKind::Object:
        return false;
    }
    return false;
  }

  // The double that prints as the shortest text reading back as this float32.
  static double ShortestSingle(float Value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, Value).ptr;
    double shortest = 0;
    std::from_chars(buffer, end, shortest);
    return shortest;
  }

  std::string ReferencePath(const TComponent& Component) const {
    std::string name = Utf16ToUtf8(Component.Name());
    const TComponent* owner = Component.Owner();
    // The root itself, one of its own components, or a component with no owner is written as a
    // bare name. A component Knob1 owned by another module Data is written as "Data.Knob1", which
    // the reader resolves through the global roots.
    if (&Component == &FRoot || owner == &FRoot || !owner) return name;
    return Utf16ToUtf8(owner->Name()) + "." + name;
  }

  const TComponent& FRoot;
};

}  // namespace

// The tree is built completely and then printed in one pass.
std::string WriteFormText(const TComponent& Root) { return PrintFormText(TWriter(Root).Write()); }
