// The factory presets as LV2 hosts read them through lilv: each one a preset of the plug-in,
// named in the language the user runs the host in, setting every parameter port to the values of
// the one list of presets.

#include <gtest/gtest.h>

#include <lv2/presets/presets.h>

#include <cstdlib>
#include <map>
#include <string>

#include "presets/FactoryPresets.h"
#include "presets/PresetTable.h"
#include "tests/lv2/Lv2TestHost.h"

namespace {

constexpr const char* Rdfs = "http://www.w3.org/2000/01/rdf-schema#";
constexpr const char* Lv2 = "http://lv2plug.in/ns/lv2core#";

class TNode {
 public:
  TNode(LilvWorld* World, const std::string& Uri) : Node(lilv_new_uri(World, Uri.c_str())) {}
  ~TNode() { lilv_node_free(Node); }
  TNode(const TNode&) = delete;
  TNode& operator=(const TNode&) = delete;
  operator const LilvNode*() const { return Node; }

 private:
  LilvNode* Node;
};

// The first object of Subject Predicate, as lilv picks it for the user's language.
std::string First(LilvWorld* World, const LilvNode* Subject, const LilvNode* Predicate) {
  LilvNodes* found = lilv_world_find_nodes(World, Subject, Predicate, nullptr);
  const std::string text = found && lilv_nodes_size(found) ? lilv_node_as_string(lilv_nodes_get_first(found)) : "";
  lilv_nodes_free(found);
  return text;
}

TEST(Lv2PresetsTest, EveryFactoryPresetIsListedInEveryLanguageWithItsValues) {
  TLv2World host;
  LilvWorld* world = host.World();
  const TNode presetClass(world, LV2_PRESETS__Preset), label(world, std::string(Rdfs) + "label"),
      port(world, std::string(Lv2) + "port"), symbol(world, std::string(Lv2) + "symbol"),
      value(world, LV2_PRESETS__value);
  LilvNodes* related = lilv_plugin_get_related(host.Plugin(), presetClass);
  ASSERT_NE(related, nullptr);
  EXPECT_EQ(lilv_nodes_size(related), std::size(FactoryPresets));
  // lilv reads the user's language from LANG at each look-up.
  const std::pair<const char*, size_t> languages[] = {{"C", 0}, {"de_DE.UTF-8", 1}, {"fr_FR.UTF-8", 2}};
  for (const TPresetEntry& entry : PresetTable) {
    SCOPED_TRACE(entry.Id);
    const TNode preset(world, std::string(StervaneUri) + "#preset-" + entry.Id);
    EXPECT_TRUE(lilv_nodes_contains(related, preset));
    lilv_world_load_resource(world, preset);
    for (const auto& [lang, index] : languages) {
      setenv("LANG", lang, 1);
      EXPECT_EQ(First(world, preset, label), entry.Names[index].Text) << lang;
    }
    unsetenv("LANG");
    std::map<std::string, float> values;
    LilvNodes* ports = lilv_world_find_nodes(world, preset, port, nullptr);
    LILV_FOREACH (nodes, i, ports) {
      const LilvNode* setting = lilv_nodes_get(ports, i);
      values[First(world, setting, symbol)] = std::stof(First(world, setting, value));
    }
    lilv_nodes_free(ports);
    for (const TFactoryPreset& listed : FactoryPresets) {
      if (std::string(listed.Id) != entry.Id) continue;
      const std::map<std::string, float> expected{
          {"pan", listed.Values[0]},   {"volume", listed.Values[1]},   {"separation", listed.Values[2]},
          {"phase", listed.Values[3]}, {"position", listed.Values[4]}, {"inversion", listed.Values[5]}};
      EXPECT_EQ(values, expected);
    }
  }
  lilv_nodes_free(related);
}

}  // namespace
