#include "graphics/ImageCodecs.h"

#include "platform/toolkit/Exceptions.h"

void LoadWebP(TDIB&, const std::string& FileName) { throw Exception("Could not open: " + FileName); }
