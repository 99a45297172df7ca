#pragma once
// Stack traces of errors raised by this module, captured where they are raised: the module wraps
// the run-time library's throw so that every throw in its own code records the return addresses
// of the raising thread first. The trace text has one line per address: module base and address
// as 16 hexadecimal digits each, the module's file name, each line ended by a lone carriage return.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr int32_t MaxTraceFrames = 128;

// The addresses recorded when Error was thrown on this thread, or the caller's when the error
// did not pass through this module's throw (or another throw came after it).
std::vector<void*> ThrowTraceOf(const void* Error);
std::u16string FormatTrace(const std::vector<void*>& Frames);
