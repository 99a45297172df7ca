/*
 * Walks a component tree depth first and replaces each non-empty text property with its Gettext::_
 * translation; an excluded name stops the walk for that component and for everything it owns.
 */
#include "platform/toolkit/TranslationComponents.h"

#include "platform/toolkit/Translation.h"

void TComponentTranslation::Exclude(const std::u16string& ComponentName) {
  Excluded.insert(ComponentName);
}

void TComponentTranslation::Translate(TTranslatableComponent& Root) const {
  if (Excluded.contains(Root.ComponentName())) return;
  Root.ForEachTextProperty([](std::u16string& Text) {
    if (!Text.empty()) Text = Gettext::_(Text);
  });
  for (TTranslatableComponent* owned : Root.OwnedComponents())
    if (owned) Translate(*owned);
}
