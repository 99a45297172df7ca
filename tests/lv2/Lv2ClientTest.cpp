// The bundle in the hands of real LV2 clients: lv2apply renders what the command-line tool
// renders, from a copy of the bundle installed alone with an empty settings store, and lv2info
// lists the ports as they are meant to be.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/SameSamples.h"

namespace {

namespace fs = std::filesystem;

// The copied bundle, the command-line tool and lv2info's search path all derive from this folder.
const std::string DistFolder = STERVANE_DIST_DIR;
const std::string BundleFolder = DistFolder + "/lv2/stervane.lv2";
// The URI by which lv2apply and lv2info select the plug-in; it is passed last, after the options.
constexpr const char* StervaneUri = "urn:stervane:pelto-stervane";

// Wraps text in single quotes for sh and turns each ' into '\'' (close, escaped quote, reopen).
// For example, it's becomes 'it'\''s'.
std::string Quote(const std::string& Text) {
  std::string quoted = "'";
  for (char c : Text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct TCommandResult {
  int Status;
  std::string Output;  // stdout and stderr
};

// Runs through the shell with stderr merged into the pipe. Status stays −1 if popen fails;
// otherwise it is pclose's wait status, which is 0 only for a normal exit with code 0.
TCommandResult RunCommand(const std::string& Command) {
  TCommandResult result{-1, {}};
  FILE* pipe = popen((Command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  while (size_t got = std::fread(buffer.data(), 1, buffer.size(), pipe)) result.Output.append(buffer.data(), got);
  result.Status = pclose(pipe);
  return result;
}

// A scratch folder for one test, removed afterwards.
class TScratch {
 public:
  // mkdtemp replaces XXXXXX in the buffer itself, which is why it gets the string's writable data.
  // On failure it throws, so no test runs without a folder.
  TScratch() {
    std::string pattern = (fs::temp_directory_path() / "stervane-lv2-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    Folder = pattern + "/";
  }
  // The error_code overload keeps the destructor from throwing if removal fails.
  ~TScratch() {
    std::error_code error;
    fs::remove_all(Folder, error);
  }
  std::string Folder;
};

void WriteStereoWav(const std::string& Path, int Rate, size_t Frames) {
  SF_INFO info{};
  info.samplerate = Rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  SNDFILE* file = sf_open(Path.c_str(), SFM_WRITE, &info);
  // A failed ASSERT here returns from this helper only, without writing the file.
  ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples(2 * Frames);
  uint32_t seed = 12345;
  for (size_t i = 0; i < Frames; ++i) {
    // A fixed seed gives the same input file on every run.
    seed = seed * 1664525u + 1013904223u;  // fixed noise under two tones
    // The top 24 bits divided by 2^24 fall in [0, 1), so the noise lies in [−0.5, 0.5). The left
    // peak of 0.5 + 0.1 stays below full scale, and the two channels get noise of opposite sign.
    const float noise = static_cast<float>(seed >> 8) / 16777216.0f - 0.5f;
    samples[2 * i] = 0.5f * static_cast<float>(std::sin(0.03 * static_cast<double>(i))) + 0.2f * noise;
    samples[2 * i + 1] = 0.4f * static_cast<float>(std::sin(0.011 * static_cast<double>(i))) - 0.2f * noise;
  }
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(Frames));
  sf_close(file);
}

std::vector<float> ReadSamples(const std::string& Path, int* Channels = nullptr) {
  SF_INFO info{};
  SNDFILE* file = sf_open(Path.c_str(), SFM_READ, &info);
  // On an open failure this returns an empty vector and leaves Channels untouched.
  if (!file) return {};
  // Samples are interleaved, frames × channels of them.
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_readf_float(file, samples.data(), info.frames);
  sf_close(file);
  if (Channels) *Channels = info.channels;
  return samples;
}

std::string ReadText(const std::string& Path) {
  std::ostringstream text;
  text << std::ifstream(Path).rdbuf();
  return text.str();
}

TEST(Lv2ClientTest, Lv2ApplyRendersWhatTheCommandLineToolRenders) {
  struct TCase {
    const char* Name;
    std::vector<std::pair<std::string, int>> Settings;
  };
  // Each setting is given by port symbol: as -c for lv2apply and as --set for the tool, with the
  // same integer.
  const TCase cases[] = {
      {"defaults", {}},
      {"pan, wider, 10 ms before the mix", {{"pan", 40}, {"separation", -48}, {"phase", 226}, {"position", 0}}},
      {"louder, merged, left delayed after the mix, right inverted",
       {{"volume", 300}, {"separation", 60}, {"phase", -100}, {"position", 1}, {"inversion", 2}}},
      {"full left, left inverted", {{"pan", -128}, {"inversion", 1}, {"volume", 128}}},
  };
  // Installed as a user would: a copy of the bundle alone, with a settings store that names
  // nothing, so the copy has to lead the module to its own libraries.
  TScratch scratch;
  const std::string lv2Path = scratch.Folder + "lv2/";
  fs::create_directories(lv2Path);
  // The scratch LV2 path holds this copy alone, so lv2apply can load the module only from there.
  fs::copy(BundleFolder, lv2Path + "stervane.lv2", fs::copy_options::recursive);
  // This settings file is never created; the test ends by checking it is still absent.
  const std::string registry = scratch.Folder + "registry.reg";
  const std::string input = scratch.Folder + "in.wav";
  WriteStereoWav(input, 44100, 9000);

  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both output paths are reused, and each case's runs overwrite them.
    const std::string viaLv2 = scratch.Folder + "lv2apply.wav";
    const std::string viaCli = scratch.Folder + "cli.wav";
    std::string lv2Command = "env LV2_PATH=" + Quote(lv2Path) + " STERVANE_REGISTRY=" + Quote(registry) +
                             " lv2apply -i " + Quote(input) + " -o " + Quote(viaLv2);
    // lv2apply runs the plug-in one frame at a time.
    std::string cliCommand = Quote(DistFolder + "/bin/stervane") + " render --no-progress --block 1 " +
                             Quote(input) + " " + Quote(viaCli);
    for (const auto& [name, value] : c.Settings) {
      lv2Command += " -c " + name + " " + std::to_string(value);
      cliCommand += " --set " + name + "=" + std::to_string(value);
    }
    lv2Command += std::string(" ") + StervaneUri;
    const TCommandResult lv2 = RunCommand(lv2Command);
    // ASSERT stops the test and prints the command with its merged output.
    ASSERT_EQ(lv2.Status, 0) << lv2Command << "\n" << lv2.Output;
    const TCommandResult cli = RunCommand(cliCommand);
    ASSERT_EQ(cli.Status, 0) << cliCommand << "\n" << cli.Output;
    int channels = 0;
    const std::vector<float> rendered = ReadSamples(viaLv2, &channels);
    EXPECT_EQ(channels, 2);
    // If either file cannot be read, ReadSamples gives an empty vector to the comparison.
    EXPECT_TRUE(SameSamples(ReadSamples(viaCli), rendered));
  }
  EXPECT_FALSE(fs::exists(registry)) << "loading the bundle records nothing";
}

// The module finds the libraries beside its own file: settings that cannot be written, or that
// name another copy whose libraries are not these, change nothing.
TEST(Lv2ClientTest, TheBundleUsesItsOwnLibrariesWhateverTheSettings) {
  TScratch scratch;
  const std::string lv2Path = scratch.Folder + "lv2/";
  fs::create_directories(lv2Path);
  fs::copy(BundleFolder, lv2Path + "stervane.lv2", fs::copy_options::recursive);
  // Another copy whose run-time libraries are not libraries at all.
  const std::string other = scratch.Folder + "other/";
  fs::create_directories(other + "Shared");
  for (const char* library : {"VozuvIzuvOzuri_x64.so", "dsp_ippv2_x64.so", "WinSys_x64.so"})
    std::ofstream(other + "Shared/" + library) << "not a library";
  const std::string otherSettings = scratch.Folder + "other.reg";
  // A REGEDIT4 text whose user value names the module path inside the other copy.
  const std::string otherText = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Korrin\\Shared\\Paths]\n"
                                "\"Velmora engine\"=\"" + other + "stervane_lv2.so\"\n";
  std::ofstream(otherSettings) << otherText;
  const std::string input = scratch.Folder + "in.wav";
  WriteStereoWav(input, 44100, 3000);
  const std::string viaCli = scratch.Folder + "cli.wav";
  const std::string cliCommand = Quote(DistFolder + "/bin/stervane") +
                                 " render --no-progress --block 1 --set phase=100 " + Quote(input) +
                                 " " + Quote(viaCli);
  // The reference is rendered once and compared with both lv2apply runs.
  ASSERT_EQ(RunCommand(cliCommand).Status, 0);
  // /proc/version exists but is not a registry export, and writing to it fails; the other file
  // leads to the fake libraries.
  for (const std::string& settings : {std::string("/proc/version"), otherSettings}) {
    SCOPED_TRACE(settings);
    const std::string viaLv2 = scratch.Folder + "lv2apply.wav";
    const std::string command = "env LV2_PATH=" + Quote(lv2Path) + " STERVANE_REGISTRY=" +
                                Quote(settings) + " lv2apply -i " + Quote(input) + " -o " +
                                Quote(viaLv2) + " -c phase 100 " + StervaneUri;
    const TCommandResult lv2 = RunCommand(command);
    ASSERT_EQ(lv2.Status, 0) << command << "\n" << lv2.Output;
    EXPECT_TRUE(SameSamples(ReadSamples(viaCli), ReadSamples(viaLv2)));
  }
  // The other copy's settings file must keep its exact text.
  EXPECT_EQ(ReadText(otherSettings), otherText) << "the other copy's setting stays";
}

// lv2info's description of one port: its fields by label, scale points by value.
struct TPortInfo {
  std::map<std::string, std::string> Fields;
  // Keys are integers as text, normalised by stoi, so "0.000000" and "0" both become "0".
  std::map<std::string, std::string> ScalePoints;  // "0" → "PRE"
};

// lv2info prints each port as "Port N:" followed by indented "Label: value" lines; the values
// of Type and Properties continue on lines of their own, and scale points as `V = "label"`.
std::map<std::string, TPortInfo> PortsBySymbol(const std::string& Listing) {
  std::vector<TPortInfo> ports;
  std::istringstream lines(Listing);
  std::string line, label;
  while (std::getline(lines, line)) {
    // Blank lines are skipped and indentation is dropped before any parsing.
    const size_t start = line.find_first_not_of("\t ");
    if (start == std::string::npos) continue;
    const std::string text = line.substr(start);
    // rfind at position 0 tests for the prefix, and a new port begins at each "Port " line.
    if (text.rfind("Port ", 0) == 0) {
      ports.emplace_back();
      continue;
    }
    // Lines before the first port, such as the plug-in's name and class, are ignored.
    if (ports.empty()) continue;
    // For `0 = "PRE"` (nine characters), equals is 1. The value is "0", and the name starts at 1 +
    // 4 = 5 with length 9 − 1 − 5 = 3, giving PRE without its quotes.
    if (const size_t equals = text.find(" = \""); equals != std::string::npos) {
      const std::string value = text.substr(0, equals);
      const std::string name = text.substr(equals + 4, text.size() - equals - 5);
      // stoi throws if the text before " = " does not start with a number.
      ports.back().ScalePoints[std::to_string(std::stoi(value))] = name;
      continue;
    }
    const size_t colon = text.find(':');
    const bool labelled = colon != std::string::npos && text.find("://") != colon;
    std::string value = text;
    if (labelled) {
      label = text.substr(0, colon);
      value = text.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
    }
    // label carries over from earlier lines, and continuation values join with one space. An empty
    // value adds nothing, and no space goes before the first value.
    std::string& field = ports.back().Fields[label];
    field += (field.empty() || value.empty() ? "" : " ") + value;
  }
  std::map<std::string, TPortInfo> bySymbol;
  // Ports are keyed by their Symbol field; a port without one lands under "", and a repeated
  // symbol keeps only the last port.
  for (TPortInfo& port : ports) bySymbol[port.Fields["Symbol"]] = port;
  return bySymbol;
}

TEST(Lv2ClientTest, Lv2InfoListsThePortsAsIntended) {
  // The search path lists the built lv2 folder before the system one.
  const std::string command = "env LV2_PATH=" + Quote(DistFolder + "/lv2") + ":/usr/lib/lv2 lv2info " + StervaneUri;
  const TCommandResult info = RunCommand(command);
  ASSERT_EQ(info.Status, 0) << command << "\n" << info.Output;
  // The exact run of spaces matches lv2info's column alignment.
  EXPECT_NE(info.Output.find("Name:              Pelto Stervane"), std::string::npos) << info.Output;
  EXPECT_NE(info.Output.find("Class:             Spatial Plugin"), std::string::npos) << info.Output;

  const std::string lv2 = "http://lv2plug.in/ns/lv2core#";
  struct TControl {
    const char* Symbol;
    const char* Minimum;
    const char* Maximum;
    const char* Default;
    std::map<std::string, std::string> ScalePoints;
  };
  // Minimum, Maximum and Default are compared as lv2info prints them, with six decimals.
  const TControl controls[] = {
      {"pan", "-128.000000", "128.000000", "0.000000", {}},
      {"volume", "0.000000", "320.000000", "256.000000", {}},
      {"separation", "-96.000000", "96.000000", "0.000000", {}},
      {"phase", "-512.000000", "512.000000", "0.000000", {}},
      {"position", "0.000000", "1.000000", "1.000000", {{"0", "PRE"}, {"1", "POST"}}},
      {"inversion", "0.000000", "2.000000", "0.000000", {{"0", "NONE"}, {"1", "LEFT"}, {"2", "RIGHT"}}},
  };
  const auto ports = PortsBySymbol(info.Output);
  // Four audio ports plus six controls make ten.
  EXPECT_EQ(ports.size(), 10u);
  for (const char* audio : {"in_left", "in_right", "out_left", "out_right"}) {
    SCOPED_TRACE(audio);
    ASSERT_TRUE(ports.count(audio));
    const std::string type = ports.at(audio).Fields.at("Type");
    EXPECT_NE(type.find(lv2 + "AudioPort"), std::string::npos) << type;
    // The first letter separates in_ from out_ ports.
    EXPECT_NE(type.find(lv2 + (audio[0] == 'i' ? "InputPort" : "OutputPort")), std::string::npos) << type;
  }
  for (const TControl& control : controls) {
    SCOPED_TRACE(control.Symbol);
    ASSERT_TRUE(ports.count(control.Symbol));
    const TPortInfo& port = ports.at(control.Symbol);
    EXPECT_NE(port.Fields.at("Type").find(lv2 + "ControlPort"), std::string::npos);
    EXPECT_NE(port.Fields.at("Type").find(lv2 + "InputPort"), std::string::npos);
    EXPECT_EQ(port.Fields.at("Minimum"), control.Minimum);
    EXPECT_EQ(port.Fields.at("Maximum"), control.Maximum);
    EXPECT_EQ(port.Fields.at("Default"), control.Default);
    const std::string properties = port.Fields.at("Properties");
    EXPECT_NE(properties.find(lv2 + "integer"), std::string::npos) << properties;
    // Enumeration must be listed exactly when scale points are expected.
    EXPECT_EQ(properties.find(lv2 + "enumeration") != std::string::npos, !control.ScalePoints.empty())
        << properties;
    EXPECT_EQ(port.ScalePoints, control.ScalePoints);
  }
}

}  // namespace
