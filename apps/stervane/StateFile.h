#pragma once
// The 24-byte state block kept in a file.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

inline constexpr size_t StateBlockSize = 24;

// Raises Exception when the file cannot be read or is not a state block.
std::vector<uint8_t> ReadStateFile(const std::string& Path);
// Writes the block through a temporary file, so an existing file is never left half-written.
void WriteStateFile(const std::string& Path, std::span<const uint8_t> Block);
