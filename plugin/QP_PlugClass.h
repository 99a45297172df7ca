#pragma once
// The plug-in object a host holds: the contract's header (operation table, tag, descriptor,
// editor window) followed by the instance. Operations reach the instance through one-line
// trampolines; the twenty operations are the virtual operations below, in slot order.

#include <cstdint>
#include <exception>

#include "platform/host/PlugAbi.h"

class TPeltoPlug {
 public:
  explicit TPeltoPlug(int64_t Tag);
  TPeltoPlug(const TPeltoPlug&) = delete;
  TPeltoPlug& operator=(const TPeltoPlug&) = delete;

  // The pointer handed to the host.
  TPlugObject* PlugObject() { return &Object; }
  static TPeltoPlug* FromObject(TPlugObject* Object) { return Object->Self; }

  int64_t Tag() const { return Object.Tag; }
  const TPlugDescriptor* Info() const { return Object.Info; }
  intptr_t EditorHandle() const { return Object.EditorHandle; }

  // Slot 0: ends the instance; runs the destructor chain and frees the memory.
  virtual void ReleaseInstance();
  virtual intptr_t HandleRequest(int32_t Id, intptr_t Index, intptr_t Value) = 0;
  virtual void Reserved2() = 0;
  virtual void ExchangeState(IStream* Stream, int32_t Saving) = 0;
  virtual void GetText(int32_t Kind, int32_t Index, int32_t Value, char* Buffer) = 0;
  virtual int32_t HostValue(int32_t Kind, int32_t Value) = 0;
  virtual int32_t ParamOp(int32_t Index, int32_t Value, int32_t Flags) = 0;
  virtual void Render(const float* Source, float* Dest, int32_t Length) = 0;

  // An error that reached the boundary of a host call. A C++ exception must not unwind into the
  // host, so the trampolines hand it here; the framework reports it to the host.
  virtual void ReportBoundaryError(const std::exception& Error) noexcept;

 protected:
  virtual ~TPeltoPlug();
  void SetInfo(const TPlugDescriptor* Info) { Object.Info = Info; }
  void SetEditorHandle(intptr_t Handle) { Object.EditorHandle = Handle; }

 private:
  TPlugObject Object;
};

// The operation table every plug-in object of this module points to.
const TPlugOps& PeltoPlugOps();
