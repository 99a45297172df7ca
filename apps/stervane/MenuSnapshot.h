#pragma once
// stervane snapshot --menu X,Y: the editor shown in a window of the headless screen, a right-click
// at a point of it, and the picture of the context menu that opens there, once its opening has
// finished. The menu closes again, choosing nothing.

#include <string>

class TPlugInstance;

// X and Y are the editor's pixels at 96 PPI; Scale is the GUI scale the module runs at. Raises
// Exception when no menu opens there.
void WriteMenuSnapshot(TPlugInstance& Plug, int32_t X, int32_t Y, double Scale, const std::string& Output);
