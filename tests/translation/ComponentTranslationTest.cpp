// Translating a form's components: every text property of the form and of what it owns, except
// the components excluded by name.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationComponents.h"

namespace {

// A component whose texts are plain public fields and whose owned components live in Children, so
// the test can build a tree and read each field back after the walk.
class TFakeComponent final : public TTranslatableComponent {
 public:
  TFakeComponent(std::u16string Name, std::u16string Caption, std::u16string Hint = {})
      : Name(std::move(Name)), Caption(std::move(Caption)), Hint(std::move(Hint)) {}
  std::u16string ComponentName() const override { return Name; }
  // Hands Caption and then Hint to the callback by reference, so a translation is written straight
  // into the fields; an empty Hint is handed over too.
  void ForEachTextProperty(const std::function<void(std::u16string&)>& Translate) override {
    Translate(Caption);
    Translate(Hint);
  }
  std::vector<TTranslatableComponent*> OwnedComponents() const override {
    std::vector<TTranslatableComponent*> owned;
    for (const auto& child : Children) owned.push_back(child.get());
    return owned;
  }
  // Creates the child in Children and returns it; each child lives in its own heap block, so
  // references the test keeps stay valid while the vector grows.
  TFakeComponent& Own(std::u16string Name, std::u16string Caption, std::u16string Hint = {}) {
    return *Children.emplace_back(std::make_unique<TFakeComponent>(Name, Caption, Hint));
  }

  std::u16string Name, Caption, Hint;
  std::vector<std::unique_ptr<TFakeComponent>> Children;
};

TEST(ComponentTranslation, TranslatesOwnedComponentsExceptTheExcluded) {
  SetUpTranslation({std::string(STERVANE_DIST_DIR) + "/Shared/Lang", "de", {}});
  TFakeComponent form(u"SynthEditorForm", u"SynthForm");
  TFakeComponent& panel = form.Own(u"SynthPanel", u"");
  // Owned by the panel, not by the form, so its translated hint shows that the walk goes below the
  // first level.
  TFakeComponent& wheel = panel.Own(u"PanWheel", u"", u"|^b^aPanning");
  TFakeComponent& caption = form.Own(u"SepWheelLabel", u"STEREO SEP");
  TFakeComponent& logo = form.Own(u"LogoLabel", u"INVERT");
  TComponentTranslation translation;
  translation.Exclude(u"LogoLabel");
  translation.Translate(form);
  EXPECT_EQ(wheel.Hint, u"|^b^aPanorama");
  EXPECT_EQ(caption.Caption, u"STEREOBREITE");
  EXPECT_EQ(logo.Caption, u"INVERT") << "excluded by name, although the catalogue has the text";
  EXPECT_EQ(form.Caption, u"SynthForm") << "no entry: unchanged";
  // The set-up is process-wide, so English with no folder is put back for the tests that follow.
  SetUpTranslation({"", "en", {}});
}

}  // namespace

