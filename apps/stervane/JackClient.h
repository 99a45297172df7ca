#pragma once
// The live host's JACK client: four audio ports (in_1, in_2, out_1, out_2, with pretty names),
// the process callback handed to a TLiveProcessor, and the server's rate changes and
// disappearance passed on.

#include <jack/jack.h>

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "apps/stervane/LiveProcessor.h"

class TJackClient {
 public:
  // Opens the client (not yet active); raises Exception when there is no server.
  explicit TJackClient(const std::string& Name);
  ~TJackClient();
  TJackClient(const TJackClient&) = delete;
  TJackClient& operator=(const TJackClient&) = delete;

  // The name the server gave the client (it adds a number when the name is taken).
  std::string Name() const;
  uint32_t SampleRate() const;

  // Called on a thread of the client library when the server's rate changes.
  std::function<void(uint32_t Rate)> OnSampleRate;
  // Starts the process callback through Processor, which must outlive the client.
  void Activate(TLiveProcessor& Processor);
  // Stops the process callback (nothing to do when the server has gone).
  void Deactivate();
  // Connects the first two capture ports to the inputs and the outputs to the first two
  // playback ports (a single capture port feeds both inputs).
  void ConnectSystemPorts();

  // True once the server has gone away; Reason() then says why, as the server told it.
  bool ServerGone() const { return Gone.load(std::memory_order_acquire); }
  std::string Reason() const { return GoneReason.data(); }

 private:
  static int Process(jack_nframes_t Frames, void* Self);
  static int SampleRateChanged(jack_nframes_t Rate, void* Self);
  static void ShutDown(jack_status_t Code, const char* Reason, void* Self);

  jack_client_t* Client = nullptr;
  std::array<jack_port_t*, 2> Inputs{};
  std::array<jack_port_t*, 2> Outputs{};
  TLiveProcessor* Processor = nullptr;
  bool Active = false;
  std::atomic<bool> Gone{false};
  std::array<char, 256> GoneReason{};
};
