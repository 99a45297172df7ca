#pragma once
// The factory presets: the one list the LV2 bundle's presets.ttl and the command-line tool's
// preset table are generated from at build time. Each is a state block: pan, volume,
// separation, phase, position, inversion. The identifier is part of the preset's URI in hosts'
// projects and never changes; the English name goes through the catalogues like any text the
// user reads.

#include <array>
#include <cstdint>

// Marks a name for the catalogues' extraction; the name itself is the English text.
constexpr const char* N_(const char* Text) { return Text; }

struct TFactoryPreset {
  const char* Id;
  const char* Name;
  std::array<int32_t, 6> Values;
};

inline constexpr TFactoryPreset FactoryPresets[] = {
    {"defaults", N_("Defaults"), {0, 256, 0, 0, 1, 0}},
    // Separation 96 is as merged as the effect goes: each side keeps 0.625 of itself and takes
    // 0.47 of the other, close enough to hear what a mono fold-down loses.
    {"near-mono", N_("Near mono"), {0, 256, 96, 0, 1, 0}},
    {"gently-wider", N_("Gently wider"), {0, 256, -24, 0, 1, 0}},
    {"much-wider", N_("Much wider"), {0, 256, -72, 0, 1, 0}},
    {"narrower", N_("Narrower"), {0, 256, 48, 0, 1, 0}},
    // Phase 239 is 12.1 ms on the right channel, after the mix.
    {"haas-right-12ms", N_("Haas widening, 12 ms right"), {0, 256, 0, 239, 1, 0}},
    {"left-polarity-fix", N_("Left polarity fix"), {0, 256, 0, 0, 1, 1}},
    // Pan -38 reads "30% left".
    // xgettext:no-c-format
    {"balance-30-left", N_("Balance 30% left"), {-38, 256, 0, 0, 1, 0}},
};
