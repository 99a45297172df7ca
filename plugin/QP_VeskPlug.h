#pragma once
// The framework base of every plug-in object of the module: joins the host's services to the
// instance, keeps the process-wide list of live instances and the instance's audio-rate values.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "dsp/SoundProcs.h"
#include "plugin/QP_PathManager.h"
#include "plugin/QP_PlugClass.h"

class TVeskPeltoPlug;

// One per process: the host's main window and the live instances in creation order.
class TPlugHelper {
 public:
  static TPlugHelper& Instance();
  intptr_t MainWindow = 0;
  std::vector<TVeskPeltoPlug*> Instances;
};

class TVeskPeltoPlug : public TPeltoPlug {
 public:
  TVeskPeltoPlug(int64_t Tag, THostServices* Host);

  void Reserved2() override {}
  intptr_t HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) override;
  int32_t HostValue(int32_t Kind, int32_t Value) override;
  void ReportBoundaryError(const std::exception& Error) noexcept override;

  // Told when another instance ends; IsFirst for the first remaining instance.
  virtual void InstanceRemoved(TVeskPeltoPlug* Instance, bool IsFirst);
  // Shows Prefix followed by Text in the host's hint bar.
  virtual void SendHint(const std::u16string& Text, const std::u16string& Prefix);

  int64_t HostCall(int32_t Op, int64_t Index, int64_t Value);
  void ParamEdited(int32_t Index, int32_t Value);
  void LockProcessing();
  void UnlockProcessing();

  THostServices* Host() const { return HostServices; }
  TAudioRenderer& AudioRate() { return *AudioRenderer; }
  const std::u16string& InstanceText() const { return InstanceTextValue; }
  int32_t LastHostValue() const { return LastHostValueValue; }

 protected:
  ~TVeskPeltoPlug() override;

 private:
  THostServices* HostServices;
  std::unique_ptr<TAudioRenderer> AudioRenderer;
  int32_t LastHostValueValue = 0;
  std::u16string InstanceTextValue;
  std::unique_ptr<TPathManagerWrapper> PathService;
  bool HintsEnabled = true;
};

// Holds the host's processing lock for a scope: no render call runs meanwhile.
class TProcessingLock {
 public:
  explicit TProcessingLock(TVeskPeltoPlug& Plug) : Plug(Plug) { Plug.LockProcessing(); }
  ~TProcessingLock() { Plug.UnlockProcessing(); }
  TProcessingLock(const TProcessingLock&) = delete;
  TProcessingLock& operator=(const TProcessingLock&) = delete;

 private:
  TVeskPeltoPlug& Plug;
};
