// The shipped catalogues against the texts the build extracted from the sources: every text
// translated, and the plural rule GNU gettext gives the language.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/translation/ProcessRun.h"

namespace {

// The template the build extracted from the sources; every language listed below must translate
// all of its texts.
const std::string Pot = STERVANE_POT;
const char* const Languages[] = {"de", "fr"};

std::string Catalogue(const std::string& Language) {
  return std::string(STERVANE_PO_DIR) + "/" + Language + ".po";
}

std::string ReadFile(const std::string& Path) {
  std::ostringstream text;
  text << std::ifstream(Path).rdbuf();
  return text.str();
}

// The "Plural-Forms: …" line of a catalogue's header.
std::string PluralForms(const std::string& Catalogue) {
  // Takes from the quoted header key up to the end of its line, or to the end of the text when no
  // newline follows; an empty answer means the header has no such line.
  const size_t start = Catalogue.find("\"Plural-Forms:");
  return start == std::string::npos ? "" : Catalogue.substr(start, Catalogue.find('\n', start) - start);
}

// msgcmp fails when a text of the template is missing, untranslated or fuzzy in the catalogue.
TProcessRun Compare(const std::string& CataloguePath) {
  // Both paths are put in single quotes so the shell passes each as one word.
  return RunCommand("msgcmp '" + CataloguePath + "' '" + Pot + "'");
}

TEST(Catalogues, EveryExtractedTextIsTranslated) {
  ASSERT_TRUE(std::filesystem::exists(Pot)) << Pot;
  for (const char* language : Languages) {
    SCOPED_TRACE(language);
    const TProcessRun run = Compare(Catalogue(language));
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
  }
}

TEST(Catalogues, AMissingOrEmptyTranslationIsCaught) {
  const std::string original = ReadFile(Catalogue("de"));
  const std::string path = (std::filesystem::temp_directory_path() / "stervane-broken.po").string();
  struct Case {
    const char* Name;
    std::string From, To;
  };
  const Case cases[] = {
      {"empty", "msgstr \"|^b^aPanorama\"", "msgstr \"\""},
      {"missing", "msgid \"VOL\"\nmsgstr \"VOL\"\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    std::string broken = original;
    // Only the first occurrence is replaced, and the assertion keeps a case from passing just
    // because its text is not in the catalogue.
    const size_t at = broken.find(c.From);
    ASSERT_NE(at, std::string::npos);
    broken.replace(at, c.From.size(), c.To);
    // Each case starts again from the unchanged catalogue, so every run of msgcmp sees exactly one
    // fault.
    std::ofstream(path) << broken;
    EXPECT_NE(Compare(path).ExitCode, 0);
  }
  std::filesystem::remove(path);
}

TEST(Catalogues, PluralRuleOfTheLanguage) {
  for (const char* language : Languages) {
    SCOPED_TRACE(language);
    // msginit writes a fresh catalogue for the locale to stdout, and its header carries the plural
    // rule gettext knows for that language.
    const TProcessRun reference = RunCommand(std::string("msginit --no-translator --locale=") + language +
                                             " --input='" + Pot + "' --output-file=- 2>/dev/null");
    ASSERT_EQ(reference.ExitCode, 0) << reference.Output;
    // Without this check, two catalogues both lacking the line would compare equal.
    ASSERT_FALSE(PluralForms(reference.Output).empty()) << reference.Output;
    EXPECT_EQ(PluralForms(ReadFile(Catalogue(language))), PluralForms(reference.Output));
  }
}

}  // namespace
