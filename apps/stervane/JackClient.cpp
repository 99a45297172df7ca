/*
 * Opens a JACK client without starting a server, registers two input and two output audio ports
 * with pretty-name metadata, and sets the shutdown notice before activation. Activate() installs
 * the process and sample-rate callbacks, static trampolines that recover the object from their
 * user pointer, and then activates. The process trampoline fetches the four port buffers and hands
 * them to the TLiveProcessor. The shutdown callback copies the reason first and then raises the
 * flag with release order, so a thread that sees ServerGone() through its acquire load also sees
 * the reason.
 */
#include "apps/stervane/JackClient.h"

#include <jack/metadata.h>
#include <jack/uuid.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/toolkit/Exceptions.h"

namespace {

struct TPortNames {
  const char* Short;
  const char* Pretty;
};
constexpr TPortNames InputNames[] = {{"in_1", "Stervane In L"}, {"in_2", "Stervane In R"}};
constexpr TPortNames OutputNames[] = {{"out_1", "Stervane Out L"}, {"out_2", "Stervane Out R"}};

// The full names of the physical ports with these flags, in the server's order.
std::vector<std::string> PhysicalPorts(jack_client_t* Client, unsigned long Flags) {
  // jack_get_ports answers a null-terminated array, or null when nothing matches; the unique_ptr
  // frees it with jack_free on every path.
  std::unique_ptr<const char*, void (*)(void*)> names(
      jack_get_ports(Client, nullptr, JACK_DEFAULT_AUDIO_TYPE, JackPortIsPhysical | Flags), jack_free);
  std::vector<std::string> found;
  for (const char** name = names.get(); name && *name; ++name) found.emplace_back(*name);
  return found;
}

}  // namespace

TJackClient::TJackClient(const std::string& Name) {
  // The client library's own messages (a lost server is several lines) are a developer's: the
  // user reads one line of ours. STERVANE_DEBUG shows them.
  if (!std::getenv("STERVANE_DEBUG")) {
    jack_set_error_function([](const char*) {});
    jack_set_info_function([](const char*) {});
  }
  jack_status_t status{};
  Client = jack_client_open(Name.c_str(), JackNoStartServer, &status);
  if (!Client) throw Exception("cannot reach a JACK server (is one running?)");
  auto registerPort = [&](const TPortNames& Names, unsigned long Flags) {
    jack_port_t* port = jack_port_register(Client, Names.Short, JACK_DEFAULT_AUDIO_TYPE, Flags, 0);
    if (!port) {
      // The constructor throws here, so its destructor will not run: the client is closed at this
      // point, and the ports already registered go with it.
      jack_client_close(Client);
      throw Exception(std::string("cannot register the JACK port ") + Names.Short);
    }
    const jack_uuid_t uuid = jack_port_uuid(port);
    jack_set_property(Client, uuid, JACK_METADATA_PRETTY_NAME, Names.Pretty, "text/plain");
    return port;
  };
  for (size_t i = 0; i < 2; ++i) Inputs[i] = registerPort(InputNames[i], JackPortIsInput);
  for (size_t i = 0; i < 2; ++i) Outputs[i] = registerPort(OutputNames[i], JackPortIsOutput);
  jack_on_info_shutdown(Client, ShutDown, this);
}

TJackClient::~TJackClient() {
  Deactivate();
  jack_client_close(Client);
}

void TJackClient::Deactivate() {
  // No jack_deactivate after the server has gone. Clearing Active makes a second call do nothing,
  // as when the destructor runs after the live command's guard.
  if (Active && !ServerGone()) jack_deactivate(Client);
  Active = false;
}

std::string TJackClient::Name() const { return jack_get_client_name(Client); }

uint32_t TJackClient::SampleRate() const { return jack_get_sample_rate(Client); }

void TJackClient::Activate(TLiveProcessor& Processing) {
  Processor = &Processing;
  jack_set_process_callback(Client, Process, this);
  jack_set_sample_rate_callback(Client, SampleRateChanged, this);
  if (jack_activate(Client) != 0) throw Exception("cannot activate the JACK client");
  Active = true;
}

void TJackClient::ConnectSystemPorts() {
  const std::string self = Name();
  const std::vector<std::string> capture = PhysicalPorts(Client, JackPortIsOutput);
  const std::vector<std::string> playback = PhysicalPorts(Client, JackPortIsInput);
  if (capture.empty() || playback.size() < 2)
    throw Exception("--connect: the JACK server has no capture port or fewer than two playback ports");
  auto connect = [&](const std::string& From, const std::string& To) {
    const int result = jack_connect(Client, From.c_str(), To.c_str());
    // EEXIST counts as success, so a connection that already exists is not an error.
    if (result != 0 && result != EEXIST) throw Exception("cannot connect " + From + " to " + To);
  };
  for (size_t i = 0; i < 2; ++i) {
    // With a single capture port, min clamps the index so that both inputs take capture[0]; for
    // example, one capture port and i = 1 give index 0.
    connect(capture[std::min(i, capture.size() - 1)], self + ":" + InputNames[i].Short);
    connect(self + ":" + OutputNames[i].Short, playback[i]);
  }
}

int TJackClient::Process(jack_nframes_t Frames, void* Self) {
  auto& self = *static_cast<TJackClient*>(Self);
  const auto buffer = [&](jack_port_t* Port) { return static_cast<float*>(jack_port_get_buffer(Port, Frames)); };
  self.Processor->Process(buffer(self.Inputs[0]), buffer(self.Inputs[1]), buffer(self.Outputs[0]),
                          buffer(self.Outputs[1]), Frames);
  return 0;
}

int TJackClient::SampleRateChanged(jack_nframes_t Rate, void* Self) {
  auto& self = *static_cast<TJackClient*>(Self);
  if (self.OnSampleRate) self.OnSampleRate(Rate);
  return 0;
}

void TJackClient::ShutDown(jack_status_t, const char* Reason, void* Self) {
  auto& self = *static_cast<TJackClient*>(Self);
  // At most 255 bytes are copied; the array's last byte stays zero from its initialization, so the
  // reason is always terminated.
  std::strncpy(self.GoneReason.data(), Reason ? Reason : "", self.GoneReason.size() - 1);
  self.Gone.store(true, std::memory_order_release);
}
