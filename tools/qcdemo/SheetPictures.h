#pragma once
// The control sheets: the editor's knobs in their states, one row of knobs per style
// enumeration and a row of randomised ones, labels in every style and option, every bevel
// style, the spotlight over flat grey and over a checker, the buttons in their states and the
// scrollers in their styles. The framework must be running.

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

// One picture per button frame style: a row of its states.
std::vector<std::unique_ptr<TDIB>> ButtonStyleRows(int32_t Scale);
// The button rows, then every border style.
std::unique_ptr<TDIB> ButtonSheet(int32_t Scale);
// Scrollers in every track style and their special cases.
std::unique_ptr<TDIB> ScrollerSheet(int32_t Scale);
