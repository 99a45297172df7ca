// The "Default" domain's lookup: catalogue and translator, the texts never looked up, the
// language rules, plural rules and the process-wide set-up shared by threads.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/toolkit/Translation.h"
#include "platform/toolkit/TranslationLanguage.h"
#include "tests/platform/TemporarySettings.h"

using Gettext::_;

namespace {

const std::string CatalogueFolder = std::string(STERVANE_DIST_DIR) + "/Shared/Lang";

// A catalogue folder and language with no host translator.
void UseCatalogue(const std::string& Language, const std::string& Folder = CatalogueFolder) {
  SetUpTranslation({Folder, Language, {}});
}

// Sets an environment variable for one test and puts it back afterwards.
class TScopedEnvironment {
 public:
  // Remembers the current value, if any, before changing it; a null Value unsets the variable.
  TScopedEnvironment(const char* Name, const char* Value) : Name(Name) {
    if (const char* previous = std::getenv(Name)) Previous = previous;
    Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }
  // Restores the remembered value, or unsets the variable when it had none.
  ~TScopedEnvironment() { Previous ? setenv(Name, Previous->c_str(), 1) : unsetenv(Name); }

 private:
  const char* Name;
  std::optional<std::string> Previous;
};

class TranslationTest : public ::testing::Test {
 protected:
  // The translation set-up is process-wide, so each test ends back in English.
  void TearDown() override { UseCatalogue("en"); }
};

TEST_F(TranslationTest, CatalogueOfTheLanguageWithGettextFallbacks) {
  struct Case {
    const char* Language;
    const char* Lang;  // $LANG, for an empty language
    const char16_t* Expected;
  };
  // Region, encoding and modifier suffixes fall back to the base language: "de_AT.UTF-8" and
  // "fr_CA@euro" find de and fr. An unknown language keeps the source text; an empty one takes
  // $LANG, and with LANG unset English.
  const Case cases[] = {
      {"de", nullptr, u"Mitte"},          {"de_DE", nullptr, u"Mitte"},
      {"de_AT.UTF-8", nullptr, u"Mitte"}, {"fr_CA@euro", nullptr, u"Centre"},
      {"fr", nullptr, u"Centre"},         {"en", nullptr, u"Centered"},
      {"xx", nullptr, u"Centered"},       {"", "fr_FR.UTF-8", u"Centre"},
      {"", nullptr, u"Centered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("language '") + c.Language + "', LANG " + (c.Lang ? c.Lang : "unset"));
    // Declared inside the loop, so LANG is put back at the end of each case.
    TScopedEnvironment lang("LANG", c.Lang);
    UseCatalogue(c.Language);
    EXPECT_EQ(_(u"Centered"), c.Expected);
  }
}

TEST_F(TranslationTest, MissingFolderOrCatalogueLeavesTextsAsTheyAre) {
  const std::string damaged = (std::filesystem::temp_directory_path() / "stervane-damaged-lang").string();
  std::filesystem::create_directories(damaged + "/de/LC_MESSAGES");
  // A file where the German catalogue belongs whose content is not a catalogue; the lookup must
  // still give the text back unchanged.
  std::ofstream(damaged + "/de/LC_MESSAGES/Default.mo", std::ios::binary) << "\xde\x12\x04\x95 not a catalogue";
  for (const std::string& folder : {std::string(), std::string("/nonexistent"), damaged}) {
    SCOPED_TRACE("folder '" + folder + "'");
    UseCatalogue("de", folder);
    EXPECT_EQ(_(u"Centered"), u"Centered");
  }
  std::filesystem::remove_all(damaged);
}

TEST_F(TranslationTest, LastSetUpDecides) {
  UseCatalogue("de");
  EXPECT_EQ(_(u"LEFT"), u"LINKS");
  UseCatalogue("fr");
  EXPECT_EQ(_(u"LEFT"), u"GAUCHE");
  SetUpTranslation({CatalogueFolder, "fr", [](const char*, char* Dest, int32_t) { std::strcpy(Dest, "host"); }});
  EXPECT_EQ(_(u"LEFT"), u"host") << "the translator wins over the catalogue";
  UseCatalogue("fr");
  EXPECT_EQ(_(u"LEFT"), u"GAUCHE") << "without a translator the catalogue answers again";
}

TEST_F(TranslationTest, TranslatorBufferSemantics) {
  std::vector<int32_t> sizes;
  struct Case {
    const char* Name;
    std::function<void(char* Dest)> Write;
    std::u16string Expected;
  };
  // The source is "Centered" each time; each Write works directly on the buffer the lookup hands
  // the translator.
  const Case cases[] = {
      {"writes a translation", [](char* d) { std::strcpy(d, "Übersetzt"); }, u"Übersetzt"},
      {"leaves the buffer alone", [](char*) {}, u""},
      {"stops at the first NUL", [](char* d) { std::memcpy(d, "abc\0def", 8); }, u"abc"},
      {"fills the whole buffer", [](char* d) { std::memset(d, 'x', 4096); }, std::u16string(4095, u'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUpTranslation({"", "en", [&](const char* Source, char* Dest, int32_t Size) {
                        EXPECT_STREQ(Source, "Centered");
                        sizes.push_back(Size);
                        c.Write(Dest);
                      }});
    EXPECT_EQ(_(u"Centered"), c.Expected);
  }
  // Every call hands over 4096 bytes, and a buffer full of 'x' with no NUL gives 4095 characters:
  // the last byte is never read as text.
  EXPECT_EQ(sizes, std::vector<int32_t>(std::size(cases), 4096));
}

TEST_F(TranslationTest, TextsNeverLookedUp) {
  int calls = 0;
  SetUpTranslation({"", "en", [&](const char*, char* Dest, int32_t) {
                      ++calls;
                      std::strcpy(Dest, "T");
                    }});
  struct Case {
    std::u16string Text;
    bool LookedUp;
  };
  // The limit counts bytes: "é" is one character but two UTF-8 bytes and is looked up, while "%"
  // is one byte and is not; 4095 bytes fit the 4096-byte buffer with their NUL, 4096 do not.
  const Case cases[] = {
      {u"%", false},                          // one byte
      {u"", false},                           // a catalogue would answer its header
      {u"é", true},                           // one character, two bytes
      {std::u16string(4095, u'a'), true},     // fits the translator's buffer with its NUL
      {std::u16string(4096, u'a'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Text.size() << " characters");
    calls = 0;
    EXPECT_EQ(_(c.Text), c.LookedUp ? u"T" : c.Text);
    EXPECT_EQ(calls, c.LookedUp ? 1 : 0);
  }
  UseCatalogue("de");
  // With a real catalogue loaded, the empty text still comes back empty.
  EXPECT_EQ(_(u""), u"") << "not the catalogue's header";
}

TEST_F(TranslationTest, PluralFormsFollowTheLanguage) {
  struct Case {
    const char* Language;
    int Count;
    const char16_t* Expected;
  };
  // German uses the singular only for 1, French also for 0; Polish has three forms, where 22 takes
  // the form of 3 but 12 the form of 5.
  const Case cases[] = {
      {"de", 0, u"%d Dateien"},  {"de", 1, u"%d Datei"},   {"de", 2, u"%d Dateien"},
      {"fr", 0, u"%d fichier"},  {"fr", 1, u"%d fichier"}, {"fr", 2, u"%d fichiers"},
      {"pl", 1, u"%d plik"},     {"pl", 3, u"%d pliki"},   {"pl", 5, u"%d plików"},
      {"pl", 22, u"%d pliki"},   {"pl", 12, u"%d plików"}, {"en", 0, u"%d files"},
      {"en", 1, u"%d file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.Language << " " << c.Count);
    // The plural catalogues lie in a folder of their own.
    UseCatalogue(c.Language, STERVANE_PLURAL_LANG_DIR);
    EXPECT_EQ(Gettext::NGettext(u"%d file", u"%d files", c.Count), c.Expected);
  }
}

// Instances created on different threads set the translation up while others look texts up:
// every answer is one of the languages', never a torn or freed text.
TEST_F(TranslationTest, SetUpAndLookupsFromManyThreads) {
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      // Two writers switch 300 times each, out of step through (i + t).
      for (int i = 0; i < 300; ++i) UseCatalogue((i + t) % 2 ? "de" : "fr");
    });
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&] {
      while (!stop) {
        const std::u16string text = _(u"RIGHT");
        // RIGHT is allowed because readers may look up before the first set-up, while the previous
        // TearDown's English is still in place.
        if (text != u"RECHTS" && text != u"DROITE" && text != u"RIGHT") ++wrong;
      }
    });
  // Writers are joined first; only then are the readers told to stop and joined.
  threads[0].join();
  threads[1].join();
  stop = true;
  threads[2].join();
  threads[3].join();
  EXPECT_EQ(wrong, 0);
}

TEST(ProgramLanguage, SharedSettingWithEnglishByDefault) {
  TTemporarySettings settings;
  struct Case {
    const char* Store;
    const char* Expected;
  };
  // An empty store and a section without the value both give English.
  const Case cases[] = {
      {"", "en"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Language]\n", "en"},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Language]\n\"Program Language\"=\"fr\"\n", "fr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Store);
    settings.WriteFile(c.Store);
    EXPECT_EQ(ProgramLanguage(), c.Expected);
  }
}

}  // namespace
