#pragma once
// Kernels are exported by their IPP names; everything else of the library stays hidden.
#define IPP_EXPORT extern "C" __attribute__((visibility("default")))
