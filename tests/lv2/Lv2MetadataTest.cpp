// The points an LV2 lint checks, read through lilv from the built bundle: who maintains the
// plug-in and what it is, an even (released) minor version, the stereo pair as port groups,
// defaults inside their ranges, every extension it declares answered by the binary, real-time
// capability, binaries that export nothing but their descriptors, and the editor with the
// features it cannot do without.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <lv2/ui/ui.h>

#include "tests/lv2/Lv2TestHost.h"

namespace {

// Namespace prefixes; the predicate names are appended to them.
constexpr const char* Doap = "http://usefulinc.com/ns/doap#";
constexpr const char* Lv2 = "http://lv2plug.in/ns/lv2core#";
constexpr const char* PortGroups = "http://lv2plug.in/ns/ext/port-groups#";

// The names a binary of the bundle exports, each followed by a space.
std::string ExportedNames(const std::string& Binary) {
  // -D --defined-only lists the dynamic symbols the binary defines, one per line as address, kind
  // and name.
  const std::string command = "nm -D --defined-only " + BundleFolder + Binary;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "(nm failed)";
  std::array<char, 512> line{};
  std::string exported;
  while (std::fgets(line.data(), line.size(), pipe.get())) {
    std::istringstream fields(line.data());
    std::string address, kind, name;
    // Lines that do not parse into three fields are skipped, and so are absolute symbols (kind A).
    if (fields >> address >> kind >> name && kind != "A") exported += name + " ";
  }
  return exported;
}

// Plugin is set from World, which works because World is declared before it. Each test gets its
// own world.
class Lv2MetadataTest : public testing::Test {
 protected:
  TLv2World World;
  const LilvPlugin* Plugin = World.Plugin();

  // The first value of Predicate on the plug-in, or "" when there is none.
  std::string Value(const std::string& Predicate) {
    LilvNode* predicate = lilv_new_uri(World.World(), Predicate.c_str());
    LilvNodes* found = lilv_plugin_get_value(Plugin, predicate);
    lilv_node_free(predicate);
    // Only the first value counts, and a missing value gives "".
    const std::string text = found ? lilv_node_as_string(lilv_nodes_get_first(found)) : "";
    lilv_nodes_free(found);
    return text;
  }
};

TEST_F(Lv2MetadataTest, DescribesWhoAndWhat) {
  LilvNode* maintainer = lilv_plugin_get_author_name(Plugin);
  ASSERT_NE(maintainer, nullptr) << "doap:maintainer with a foaf:name";
  EXPECT_FALSE(std::string(lilv_node_as_string(maintainer)).empty());
  lilv_node_free(maintainer);
  EXPECT_FALSE(Value("http://www.w3.org/2000/01/rdf-schema#comment").empty());
  EXPECT_FALSE(Value(std::string(Doap) + "license").empty());
  const std::string minor = Value(std::string(Lv2) + "minorVersion");
  ASSERT_FALSE(minor.empty());
  // The minor version must be even.
  EXPECT_EQ(std::stoi(minor) % 2, 0) << "an odd minor version marks a development release";
  EXPECT_FALSE(Value(std::string(Lv2) + "microVersion").empty());
}

TEST_F(Lv2MetadataTest, StereoPairIsAPortGroupAndDefaultsAreInRange) {
  EXPECT_FALSE(Value(std::string(PortGroups) + "mainInput").empty());
  EXPECT_FALSE(Value(std::string(PortGroups) + "mainOutput").empty());
  LilvNode* groupUri = lilv_new_uri(World.World(), (std::string(PortGroups) + "group").c_str());
  LilvNode* audio = lilv_new_uri(World.World(), LILV_URI_AUDIO_PORT);
  LilvNode* control = lilv_new_uri(World.World(), LILV_URI_CONTROL_PORT);
  for (uint32_t i = 0; i < lilv_plugin_get_num_ports(Plugin); ++i) {
    const LilvPort* port = lilv_plugin_get_port_by_index(Plugin, i);
    SCOPED_TRACE(lilv_node_as_string(lilv_port_get_symbol(Plugin, port)));
    // Each audio port must name exactly one group.
    if (lilv_port_is_a(Plugin, port, audio)) {
      LilvNodes* groups = lilv_port_get_value(Plugin, port, groupUri);
      EXPECT_EQ(lilv_nodes_size(groups), 1u);
      lilv_nodes_free(groups);
    }
    if (lilv_port_is_a(Plugin, port, control)) {
      LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
      // lilv returns new nodes for the default, minimum and maximum, so each is freed after the
      // checks.
      lilv_port_get_range(Plugin, port, &def, &min, &max);
      ASSERT_TRUE(def && min && max);
      EXPECT_LE(lilv_node_as_float(min), lilv_node_as_float(def));
      EXPECT_LE(lilv_node_as_float(def), lilv_node_as_float(max));
      lilv_node_free(def);
      lilv_node_free(min);
      lilv_node_free(max);
    }
  }
  lilv_node_free(groupUri);
  lilv_node_free(audio);
  lilv_node_free(control);
}

TEST_F(Lv2MetadataTest, DeclaresWhatTheBinaryDoes) {
  LilvNodes* features = lilv_plugin_get_optional_features(Plugin);
  LilvNode* hardRt = lilv_new_uri(World.World(), LV2_CORE__hardRTCapable);
  EXPECT_TRUE(lilv_nodes_contains(features, hardRt));
  lilv_node_free(hardRt);
  lilv_nodes_free(features);

  // An instance is needed so the binary itself can answer for each extension.
  TLv2TestInstance effect(World, {TWorkerKind::None, 64});
  LilvNodes* extensions = lilv_plugin_get_extension_data(Plugin);
  EXPECT_GT(lilv_nodes_size(extensions), 0u);
  LILV_FOREACH(nodes, it, extensions) {
    const char* uri = lilv_node_as_uri(lilv_nodes_get(extensions, it));
    // Every URI declared as extension data must get a non-null pointer from the running instance.
    EXPECT_NE(effect.Extension(uri), nullptr) << uri;
  }
  lilv_nodes_free(extensions);

  // Only the descriptor is exported: nothing of the wrapper can clash with a host's symbols.
  EXPECT_EQ(ExportedNames("stervane_lv2.so"), "lv2_descriptor ");
}

TEST_F(Lv2MetadataTest, DeclaresTheEditorAndWhatItNeeds) {
  LilvUIs* uis = lilv_plugin_get_uis(Plugin);
  // Exactly one UI must be declared; that UI is the one examined below.
  ASSERT_EQ(lilv_uis_size(uis), 1u);
  const LilvUI* ui = lilv_uis_get(uis, lilv_uis_begin(uis));
  LilvNode* x11 = lilv_new_uri(World.World(), LV2_UI__X11UI);
  EXPECT_TRUE(lilv_ui_is_a(ui, x11));
  const std::string binary = lilv_node_as_uri(lilv_ui_get_binary_uri(ui));
  EXPECT_TRUE(binary.ends_with("/stervane_ui.so")) << binary;

  // Collects the URIs the world holds for the UI under Predicate; the set makes order and
  // duplicates irrelevant.
  auto objects = [&](const char* Predicate) {
    LilvNode* predicate = lilv_new_uri(World.World(), Predicate);
    LilvNodes* found = lilv_world_find_nodes(World.World(), lilv_ui_get_uri(ui), predicate, nullptr);
    std::set<std::string> uris;
    LILV_FOREACH(nodes, it, found) uris.insert(lilv_node_as_uri(lilv_nodes_get(found, it)));
    lilv_nodes_free(found);
    lilv_node_free(predicate);
    return uris;
  };
  // Required features must be exactly these two, while resize only has to be among the optional
  // ones.
  EXPECT_EQ(objects(LV2_CORE__requiredFeature), (std::set<std::string>{LV2_UI__parent, LV2_UI__idleInterface}));
  EXPECT_TRUE(objects(LV2_CORE__optionalFeature).contains(LV2_UI__resize));
  EXPECT_EQ(objects(LV2_CORE__extensionData), std::set<std::string>{LV2_UI__idleInterface});
  lilv_node_free(x11);
  lilv_uis_free(uis);
  // ExportedNames ends each name with a space, hence the trailing one.
  EXPECT_EQ(ExportedNames("stervane_ui.so"), "lv2ui_descriptor ");
}

}  // namespace
