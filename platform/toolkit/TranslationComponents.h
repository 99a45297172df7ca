#pragma once
// Translating a form or module: every published text property of it and of the components it
// owns takes its translation, except in the components excluded by name (a logo stays as it
// is). Every TComponent answers TTranslatableComponent with the string properties its class
// table marks translatable; names, font names, theme ids and file names never are.

#include <functional>
#include <set>
#include <string>
#include <vector>

class TTranslatableComponent {
 public:
  virtual ~TTranslatableComponent() = default;
  virtual std::u16string ComponentName() const = 0;
  // Offers each published text property (caption, hint …) to Translate, which may rewrite it.
  virtual void ForEachTextProperty(const std::function<void(std::u16string& Text)>& Translate) = 0;
  virtual std::vector<TTranslatableComponent*> OwnedComponents() const = 0;
};

class TComponentTranslation {
 public:
  // Components of this name keep their texts, and so do the components they own.
  void Exclude(const std::u16string& ComponentName);
  // Replaces the texts of Root and of everything it owns by their translations (Gettext::_).
  void Translate(TTranslatableComponent& Root) const;

 private:
  std::set<std::u16string> Excluded;
};
