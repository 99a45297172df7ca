#pragma once
// The one FreeType library instance of the process. FreeType lets faces be used on different
// threads, but creating and destroying faces must not overlap: hold FreeTypeLock() around both.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <mutex>

FT_Library FreeTypeLibrary();
std::mutex& FreeTypeLock();
