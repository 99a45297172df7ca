#pragma once
// A COM stream over bytes in memory: what a host hands the plug-in to save or restore its state.
// The owner frees it; reference counting is a no-op for those who borrow it.

#include <cstdint>
#include <vector>

#include "platform/com/ComStream.h"

class TMemoryStream {
 public:
  TMemoryStream() : Object{{&VirtualTable()}, this} {}
  explicit TMemoryStream(std::vector<uint8_t> Bytes) : TMemoryStream() { this->Bytes = std::move(Bytes); }
  TMemoryStream(const TMemoryStream&) = delete;
  TMemoryStream& operator=(const TMemoryStream&) = delete;

  IStream* Stream() { return &Object.Interface; }
  const std::vector<uint8_t>& Data() const { return Bytes; }
  uint64_t Position() const { return Offset; }
  void Rewind() { Offset = 0; }

 private:
  // The interface first, so the interface pointer leads back to its owner.
  struct TObject {
    IStream Interface;
    TMemoryStream* Owner;
  };
  static TMemoryStream* Self(IStream* Stream) { return reinterpret_cast<TObject*>(Stream)->Owner; }
  static const IStreamVtbl& VirtualTable();
  static HRESULT Read(IStream* Stream, void* Data, uint32_t Count, uint32_t* CountRead);
  static HRESULT Write(IStream* Stream, const void* Data, uint32_t Count, uint32_t* CountWritten);
  static HRESULT Seek(IStream* Stream, int64_t Move, uint32_t Origin, uint64_t* NewPosition);
  static HRESULT SetSize(IStream* Stream, uint64_t NewSize);

  TObject Object;
  std::vector<uint8_t> Bytes;
  uint64_t Offset = 0;
};
