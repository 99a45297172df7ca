// Generates, from the factory preset list, the LV2 bundle's presets.ttl, the lines the bundle's
// manifest adds for them, and the command-line tool's preset table, with each name in English
// and in every language whose catalogue is given.
//
// Usage: stervane_make_presets --uri URI --lang-folder DIR --language de --language fr
//          --ttl presets.ttl --manifest-lines manifest-presets.ttl --table PresetTable.h

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/toolkit/TranslationCatalogue.h"
#include "presets/FactoryPresets.h"

namespace {

// The parameter order of the state block, as the bundle's port symbols.
constexpr const char* PortSymbols[] = {"pan", "volume", "separation", "phase", "position", "inversion"};

// One shipped language: Code is written after the @ of each Turtle label and as the Language field
// of the generated table. The catalogue sits behind a unique_ptr, so the vector can grow without
// copying it.
struct TLanguage {
  std::string Code;
  std::unique_ptr<TMessageCatalogue> Catalogue;
};

// A text inside double quotes, for Turtle and for C++ alike.
std::string Quoted(const std::string& Text) {
  // Only double quotes and backslashes get a backslash in front of them, so a"b comes out as
  // "a\"b". Every other character, newlines included, is copied as it is.
  std::string quoted = "\"";
  for (const char c : Text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The translated name, or the English one where the catalogue has none.
std::string NameIn(const TLanguage& Language, const TFactoryPreset& Preset) {
  // A null result from Find means the catalogue has no entry for this name, so the English text is
  // used instead.
  const char* found = Language.Catalogue->Find(Preset.Name);
  return found ? found : Preset.Name;
}

// Gives, for example, U#preset-near-mono for a plug-in URI U. It is built from the identifier and
// never from the name, so translating a preset leaves its URI unchanged.
std::string PresetUri(const std::string& PluginUri, const TFactoryPreset& Preset) {
  return PluginUri + "#preset-" + Preset.Id;
}

// Writes one pset:Preset per factory preset. Each has the English label without a language tag,
// then one tagged label per language, then six port nodes in PortSymbols order, one for each value
// of the state block.
std::string PresetsTurtle(const std::string& Uri, const std::vector<TLanguage>& Languages) {
  std::string text =
      "# Generated from presets/FactoryPresets.h by stervane_make_presets: edit the list, not this.\n"
      "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
      "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
      "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
  for (const TFactoryPreset& preset : FactoryPresets) {
    text += fmt::format("\n<{}>\n\ta pset:Preset ;\n\tlv2:appliesTo <{}> ;\n\trdfs:label {}",
                        PresetUri(Uri, preset), Uri, Quoted(preset.Name));
    for (const TLanguage& language : Languages)
      text += fmt::format(" ,\n\t\t{}@{}", Quoted(NameIn(language, preset)), language.Code);
    text += " ;\n\tlv2:port";
    // The first node gets no leading comma and every later one gets " ,". Values are written with
    // one decimal, so 256 becomes 256.0.
    for (size_t i = 0; i < std::size(PortSymbols); ++i)
      text += fmt::format("{} [\n\t\tlv2:symbol \"{}\" ;\n\t\tpset:value {:.1f}\n\t]", i ? " ," : "",
                          PortSymbols[i], static_cast<double>(preset.Values[i]));
    text += " .\n";
  }
  return text;
}

// Each preset gets only its type, the plug-in it applies to and a pointer to presets.ttl. Its
// labels and values are written only in presets.ttl.
std::string ManifestLines(const std::string& Uri) {
  std::string text =
      "\n# The factory presets (generated from presets/FactoryPresets.h).\n"
      "@prefix pset: <http://lv2plug.in/ns/ext/presets#> .\n"
      "@prefix lv2:  <http://lv2plug.in/ns/lv2core#> .\n"
      "@prefix rdfs: <http://www.w3.org/2000/01/rdf-schema#> .\n";
  for (const TFactoryPreset& preset : FactoryPresets)
    text += fmt::format("\n<{}>\n\ta pset:Preset ;\n\tlv2:appliesTo <{}> ;\n\trdfs:seeAlso <presets.ttl> .\n",
                        PresetUri(Uri, preset), Uri);
  return text;
}

// Braces are doubled because the text is a fmt format string, where {{ gives {. Names holds one
// slot more than the number of languages, so with two languages it is std::array<TPresetName, 3>,
// English first.
std::string CliTable(const std::vector<TLanguage>& Languages) {
  std::string text = fmt::format(
      "// Generated from presets/FactoryPresets.h by stervane_make_presets: edit the list, not this.\n"
      "#pragma once\n\n#include <array>\n#include <cstdint>\n\n"
      "struct TPresetName {{\n  const char* Language;\n  const char* Text;\n}};\n\n"
      "struct TPresetEntry {{\n  const char* Id;\n  std::array<TPresetName, {}> Names;  // English first\n"
      "  std::array<int32_t, 6> Values;\n}};\n\n"
      "inline constexpr TPresetEntry PresetTable[] = {{\n",
      Languages.size() + 1);
  for (const TFactoryPreset& preset : FactoryPresets) {
    // Together with the lines below, this yields an entry such as {"defaults", {{{"en",
    // "Defaults"}, {"de", …}}}, {0, 256, 0, 0, 1, 0}}. The inner double braces initialise the
    // std::array.
    text += fmt::format("    {{{}, {{{{{{\"en\", {}}}", Quoted(preset.Id), Quoted(preset.Name));
    for (const TLanguage& language : Languages)
      text += fmt::format(", {{{}, {}}}", Quoted(language.Code), Quoted(NameIn(language, preset)));
    text += fmt::format("}}}}, {{{}}}}},\n", fmt::join(preset.Values, ", "));
  }
  return text + "};\n";
}

// If the file cannot be opened, the stream is already in a failed state, so the flush check also
// turns that case into the error.
void WriteFile(const std::string& Path, const std::string& Text) {
  std::ofstream out(Path, std::ios::binary | std::ios::trunc);
  out << Text;
  if (!out.flush()) throw std::runtime_error("cannot write " + Path);
}

}  // namespace

// CLI11_PARSE returns from main itself on a parse error or a help request. --language may be
// repeated or left out.
int main(int argc, char** argv) {
  CLI::App app{"Generates the factory presets for the LV2 bundle and the command-line tool"};
  std::string uri, langFolder, ttl, manifestLines, table;
  std::vector<std::string> codes;
  app.add_option("--uri", uri, "The plug-in's URI")->required();
  app.add_option("--lang-folder", langFolder, "The folder of the compiled catalogues")->required();
  app.add_option("--language", codes, "A shipped language");
  app.add_option("--ttl", ttl, "presets.ttl to write")->required();
  app.add_option("--manifest-lines", manifestLines, "The manifest's lines for the presets, to write")->required();
  app.add_option("--table", table, "The command-line tool's table to write")->required();
  CLI11_PARSE(app, argc, argv);
  try {
    std::vector<TLanguage> languages;
    for (const std::string& code : codes) {
      auto catalogue = std::make_unique<TMessageCatalogue>(langFolder, code, "Default");
      // Every catalogue is found before the first file is written, so a language missing from the
      // folder leaves all three outputs untouched.
      if (catalogue->FilePath().empty()) throw std::runtime_error("no catalogue for " + code + " in " + langFolder);
      languages.push_back({code, std::move(catalogue)});
    }
    WriteFile(ttl, PresetsTurtle(uri, languages));
    WriteFile(manifestLines, ManifestLines(uri));
    WriteFile(table, CliTable(languages));
  } catch (const std::exception& error) {
    // Any failure is one line on stderr and exit status 1.
    std::fprintf(stderr, "stervane_make_presets: %s\n", error.what());
    return 1;
  }
  return 0;
}
