// Stands in for an older shared DSP library whose block copy carries the "legacy90" prefix and
// which lacks the zero fill. It returns the length it was given, so a test can tell that this
// function, not the current library's, was bound.

#include <cstdint>

extern "C" __attribute__((visibility("default")))
int legacy90ippsCopy_64s(const int64_t*, int64_t*, int len) {
  return len;
}
