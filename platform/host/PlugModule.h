#pragma once
// The module loaded by a host, and one plug-in instance driven through the binary contract only.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/host/PlugAbi.h"
#include "platform/host/StandInHost.h"

class TPlugModule {
 public:
  // Loads the module at Path; raises Exception when it cannot be loaded or lacks the entry point.
  explicit TPlugModule(const std::string& Path);
  ~TPlugModule();
  TPlugModule(const TPlugModule&) = delete;
  TPlugModule& operator=(const TPlugModule&) = delete;

  TCreatePlugInstance CreatePlugInstance() const { return Create; }
  // The module of the install tree next to this program: ../Plugins/PeltoPlug_x64.so, or
  // $STERVANE_MODULE when set.
  static std::string DefaultPath();

 private:
  void* Handle = nullptr;
  TCreatePlugInstance Create = nullptr;
};

class TPlugInstance {
 public:
  // Raises Exception with the module's own report when the module refuses to create it.
  TPlugInstance(const TPlugModule& Module, TStandInHost& Host, int64_t Tag);
  // Takes over an instance made for Host some other way (a test's in-process one).
  TPlugInstance(TPlugObject* Made, TStandInHost& Host, int64_t Tag);
  ~TPlugInstance();
  TPlugInstance(const TPlugInstance&) = delete;
  TPlugInstance& operator=(const TPlugInstance&) = delete;

  TPlugObject* Object() const { return Plug; }
  const TPlugDescriptor& Descriptor() const { return *Plug->Info; }
  int32_t ParamCount() const { return Plug->Info->ParamCount; }

  intptr_t Request(int32_t Id, intptr_t Index, intptr_t Value);
  int32_t ParamOp(int32_t Index, int32_t Value, int32_t Flags);
  int32_t Get(int32_t Index) { return ParamOp(Index, 0, PO_Get); }
  void Set(int32_t Index, int32_t Value) { ParamOp(Index, Value, PO_Set | PO_UpdateControl); }
  // The range of a parameter, asked through normalised positions 0 and 2^30 (nothing is set).
  std::pair<int32_t, int32_t> Range(int32_t Index);
  std::string Name(int32_t Index);
  std::string ValueText(int32_t Index, int32_t Value);

  // What a text a user typed gives a parameter, read by the module as a host passes it
  // (request 51): its normalised position 0 … 1, or why it gives none.
  struct TTypedValue {
    enum TStatus { Accepted, Refused, OutOfRange, NoSuchEntry } Status = Refused;
    double Position = 0;
  };
  TTypedValue ReadTyped(int32_t Index, const std::string& Text);
  // Sets a parameter to an accepted text's position, as a host's user edit; answers the value.
  int32_t SetTyped(int32_t Index, const TTypedValue& Typed);

  // Renders one block; never while the plug-in holds the host's processing lock.
  void Render(const float* Source, float* Dest, int32_t Frames);

  std::vector<uint8_t> SaveState();
  void LoadState(std::span<const uint8_t> Bytes);

 private:
  std::string Text(int32_t Kind, int32_t Index, int32_t Value);

  TStandInHost& Host;
  TPlugObject* Plug = nullptr;
  int64_t Tag;
};
