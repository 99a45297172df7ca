// A JACK client for the end-to-end test: it plays seeded, uncorrelated noise into both inputs of
// an effect running in another client, records both outputs, and prints the four mix
// coefficients and the lag of the right output behind the left:
//   c0=1.0000 c1=1.0000 c2=0.0000 c3=0.0000 lag=0 residual=0.0000
// Usage: stervane_jack_probe CLIENT [SECONDS] [SEED]; the effect's ports are CLIENT:in_left,
// CLIENT:in_right, CLIENT:out_left and CLIENT:out_right (an LV2 host's), or CLIENT:in_1, in_2,
// out_1 and out_2 (stervane live).

#include <jack/jack.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/lv2/e2e/MixAnalysis.h"

namespace {

// Far more than a JACK graph's latency plus the longest lag a test sets up.
constexpr int MaxLag = 2048;

struct TProbe {
  jack_port_t* Out[2] = {};
  jack_port_t* In[2] = {};
  std::vector<float> Sent[2], Received[2];
  std::atomic<bool> Started{false};
  std::atomic<size_t> Position{0};
};

// What the effect does is linear and fixed while nothing changes it: a fit that leaves more
// than this share of the outputs unexplained saw a cycle go missing on a busy machine.
constexpr double Unexplained = 0.01;

int Process(jack_nframes_t Frames, void* Argument) {
  auto& probe = *static_cast<TProbe*>(Argument);
  for (int channel = 0; channel < 2; ++channel) {
    auto* out = static_cast<float*>(jack_port_get_buffer(probe.Out[channel], Frames));
    const auto* in = static_cast<const float*>(jack_port_get_buffer(probe.In[channel], Frames));
    const size_t total = probe.Sent[channel].size();
    const size_t at = probe.Position.load(std::memory_order_relaxed);
    for (jack_nframes_t n = 0; n < Frames; ++n) {
      const size_t index = at + n;
      const bool recording = probe.Started.load(std::memory_order_relaxed) && index < total;
      out[n] = recording ? probe.Sent[channel][index] : 0.0f;
      if (recording) probe.Received[channel][index] = in[n];
    }
  }
  if (probe.Started.load(std::memory_order_relaxed)) probe.Position.fetch_add(Frames, std::memory_order_relaxed);
  return 0;
}

bool Connect(jack_client_t* Client, const std::string& From, const std::string& To) {
  const int result = jack_connect(Client, From.c_str(), To.c_str());
  if (result != 0) std::fprintf(stderr, "cannot connect %s to %s\n", From.c_str(), To.c_str());
  return result == 0;
}

}  // namespace

int main(int Count, char** Arguments) {
  if (Count < 2) {
    std::fprintf(stderr, "usage: %s CLIENT [SECONDS] [SEED]\n", Arguments[0]);
    return 2;
  }
  const std::string effect = Arguments[1];
  const double seconds = Count > 2 ? std::stod(Arguments[2]) : 0.5;
  const unsigned seed = Count > 3 ? unsigned(std::stoul(Arguments[3])) : 1;

  jack_status_t status{};
  jack_client_t* client = jack_client_open("stervane-probe", JackNoStartServer, &status);
  if (!client) {
    std::fprintf(stderr, "no JACK server (status 0x%x)\n", unsigned(status));
    return 1;
  }
  TProbe probe;
  const size_t frames = size_t(seconds * jack_get_sample_rate(client)) + MaxLag;
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
  for (int channel = 0; channel < 2; ++channel) {
    probe.Sent[channel].resize(frames);
    probe.Received[channel].assign(frames, 0.0f);
  }
  for (size_t n = 0; n < frames; ++n)
    for (auto& sent : probe.Sent) sent[n] = noise(random);
  const char* names[2][2] = {{"out_l", "out_r"}, {"in_l", "in_r"}};
  for (int channel = 0; channel < 2; ++channel) {
    probe.Out[channel] = jack_port_register(client, names[0][channel], JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0);
    probe.In[channel] = jack_port_register(client, names[1][channel], JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
  }
  jack_set_process_callback(client, Process, &probe);
  if (jack_activate(client) != 0) {
    std::fprintf(stderr, "cannot activate\n");
    return 1;
  }
  const std::string self = jack_get_client_name(client);
  const bool numbered = jack_port_by_name(client, (effect + ":in_1").c_str()) != nullptr;
  const char* const ports[] = {numbered ? "in_1" : "in_left", numbered ? "in_2" : "in_right",
                               numbered ? "out_1" : "out_left", numbered ? "out_2" : "out_right"};
  const bool connected = Connect(client, self + ":out_l", effect + ":" + ports[0]) &&
                         Connect(client, self + ":out_r", effect + ":" + ports[1]) &&
                         Connect(client, effect + ":" + ports[2], self + ":in_l") &&
                         Connect(client, effect + ":" + ports[3], self + ":in_r");
  if (!connected) {
    jack_client_close(client);
    return 1;
  }
  // A busy machine makes the server drop a cycle now and then: such a recording is made again.
  constexpr int Attempts = 5;
  TMixEstimate mix;
  bool recorded = false;
  for (int attempt = 0; attempt < Attempts && !recorded; ++attempt) {
    probe.Started = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    probe.Position = 0;
    probe.Started = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (probe.Position.load() < frames && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (probe.Position.load() < frames) break;
    probe.Started = false;
    mix = EstimateMix(probe.Sent[0], probe.Sent[1], probe.Received[0], probe.Received[1], MaxLag);
    recorded = mix.Residual[0] + mix.Residual[1] <= Unexplained;
    if (!recorded) std::fprintf(stderr, "probe: the recording does not line up, recording again\n");
  }
  jack_deactivate(client);
  jack_client_close(client);
  if (!recorded) {
    std::fprintf(stderr, "the JACK server did not give the probe one clean recording\n");
    return 1;
  }
  std::printf("c0=%.4f c1=%.4f c2=%.4f c3=%.4f lag=%d residual=%.4f\n", mix.C0, mix.C1, mix.C2, mix.C3,
              mix.RightLagsLeft(), mix.Residual[0] + mix.Residual[1]);
  return 0;
}
