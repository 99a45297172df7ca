#pragma once
// Writes a 32-bit surface as an RGBA PNG with its alpha kept: premultiplied pixels are turned
// back into straight colour, as the format stores it. The surface's loader premultiplies again.

#include <string>

class TDIB;

// Raises Exception when the file cannot be written or the surface is not 32-bit.
void SaveRgbaPng(const TDIB& Surface, const std::string& FileName);
