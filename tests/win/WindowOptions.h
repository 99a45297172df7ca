#pragma once
// The creation options for a window of a test class at a rectangle.
#include "platform/win/WinSys.h"

inline WsCREATEWINDOW WindowOptions(const char* className, WsWindowKind kind, WsRECT rect, WsHWND parent,
                                    uint32_t style, uint32_t exStyle = 0) {
  WsCREATEWINDOW options{};
  options.className = className;
  options.kind = kind;
  options.style = style;
  options.exStyle = exStyle;
  options.x = rect.left;
  options.y = rect.top;
  options.width = rect.right - rect.left;
  options.height = rect.bottom - rect.top;
  options.parent = parent;
  return options;
}
