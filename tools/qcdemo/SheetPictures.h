#pragma once
// The control sheets: the editor's knobs in their states, one row of knobs per style
// enumeration and a row of randomised ones, labels in every style and option, every bevel
// style, and the spotlight over flat grey and over a checker. The framework must be running.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/DIBmp.h"

struct TSheet {
  std::string Name;
  std::unique_ptr<TDIB> Picture;
};

// Every sheet at Scale (1 or 2) times the design size.
std::vector<TSheet> DrawSheets(int32_t Scale);
