#pragma once
// An object that lives in static storage and is never destroyed: code that runs while the
// process exits (other static objects' destructors) may still use it. Unlike a leaked heap object
// it owns no heap block of its own, so a module unloaded after emptying it leaves nothing behind.
#include <new>

template <typename T>
class TImmortal {
 public:
  TImmortal() { new (Storage) T(); }
  TImmortal(const TImmortal&) = delete;
  TImmortal& operator=(const TImmortal&) = delete;
  T& operator*() { return *std::launder(reinterpret_cast<T*>(Storage)); }

 private:
  alignas(T) unsigned char Storage[sizeof(T)];
};
