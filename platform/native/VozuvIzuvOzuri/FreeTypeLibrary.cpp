#include "FreeTypeLibrary.h"

#include <stdexcept>

namespace {

class TFreeTypeLibrary {
 public:
  TFreeTypeLibrary() {
    if (FT_Init_FreeType(&Library) != 0) throw std::runtime_error("FreeType could not start");
  }
  // Font objects still held by a caller at unload keep their faces; FreeType is then left
  // running rather than pulled from under them.
  ~TFreeTypeLibrary() = default;
  FT_Library Library = nullptr;
  std::mutex Lock;
};

TFreeTypeLibrary& Instance() {
  // Never destroyed, as the cache whose faces it serves.
  static TFreeTypeLibrary& Library = *new TFreeTypeLibrary;
  return Library;
}

}  // namespace

FT_Library FreeTypeLibrary() { return Instance().Library; }

std::mutex& FreeTypeLock() { return Instance().Lock; }
