#pragma once
// Form text: how forms and modules describe their components, compiled into the binary and found
// by the root's class name. Reading creates the owned components named in it, sets every
// property through its writer while the components are loading and reading, resolves references
// and events at the end and then calls Loaded in creation order. Writing stores what differs
// from the defaults.

#include <string>
#include <string_view>

#include "platform/toolkit/Component.h"
#include "platform/toolkit/Exceptions.h"

// "<resource>, line <n>, <component>.<property>: <what is wrong>"; a reading that fails leaves
// nothing it created behind.
class EFormTextError : public Exception {
 public:
  using Exception::Exception;
};

// Makes Text the form text of ClassName; Resource names it in error messages.
void RegisterFormText(std::string ClassName, std::string Resource, std::string_view Text);
// Registered by a static object in a source file, e.g. one the build generates from a file.
struct TFormTextRegistration {
  TFormTextRegistration(const char* ClassName, const char* Resource, std::string_view Text) {
    RegisterFormText(ClassName, Resource, Text);
  }
};

// Reads the form text registered for Root's class (or its nearest ancestor that has one) into
// Root. Returns false when there is none. On an error the components it created are freed, Root
// leaves the loading state and the error is thrown.
bool ReadFormText(TComponent& Root);
// Reads Text into Root, as above.
void ReadFormTextFrom(TComponent& Root, std::string_view Text, const std::string& Resource);

// Root and the components it owns, nested by parent. Properties at their defaults, or whose
// stored rule says no, are left out.
std::string WriteFormText(const TComponent& Root);

// Forms and modules whose components other form texts may name ("Module.Component"). The
// owner-less components registered here are searched by name.
void AddGlobalRoot(TComponent* Root);
void RemoveGlobalRoot(TComponent* Root);
TComponent* FindGlobalRoot(const std::u16string& Name);
