#pragma once
// Writes an 8-bit RGB PNG, top row first, through a temporary file: a failure leaves no file.

#include <cstdint>
#include <string>
#include <vector>

// Rgb holds Width × Height pixels of three bytes, top row first. Raises Exception on failure.
void WriteRgbPng(const std::string& Path, const std::vector<uint8_t>& Rgb, int32_t Width, int32_t Height);
