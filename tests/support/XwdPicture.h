// Window grabs as xwd writes them, in any visual: true colour through the masks in the header,
// indexed visuals through the colour table it carries.
#pragma once

#include <string>

#include "tests/support/RgbPng.h"

// An empty picture when the file cannot be read or its format is not one a screen has.
TRgbPicture ReadXwd(const std::string& Path);
// Runs xwd on a window of a display ("" keeps DISPLAY) and reads what it wrote.
TRgbPicture GrabWindow(const std::string& Display, unsigned long Window);
