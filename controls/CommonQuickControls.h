#pragma once
// The controls the editor is made of: the selector model, the knob behaviour and its drawing,
// the cell selectors, labels, bevels and the spotlight.

#include "controls/CommonQuickControls_Bevel.h"
#include "controls/CommonQuickControls_CellSelector.h"
#include "controls/CommonQuickControls_Gradient.h"
#include "controls/CommonQuickControls_Label.h"
#include "controls/CommonQuickControls_Selector.h"
#include "controls/CommonQuickControls_Wheel.h"
#include "controls/CommonQuickControls_WheelDraw.h"
#include "controls/CommonQuickControls_WheelRelocation.h"
