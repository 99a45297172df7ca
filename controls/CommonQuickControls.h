#pragma once
// The value controls of the editor: the selector model, the knob behaviour and the cell
// selectors.

#include "controls/CommonQuickControls_CellSelector.h"
#include "controls/CommonQuickControls_Selector.h"
#include "controls/CommonQuickControls_Wheel.h"
#include "controls/CommonQuickControls_WheelRelocation.h"
