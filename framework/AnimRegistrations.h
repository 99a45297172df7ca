#pragma once
// The animation timer's registrations as this program made them: what reports of the running
// animations (the workbench) list.

#include <vector>

#include "framework/QuickTimers.h"

// The registrations made through RegisterAnim and not removed yet, oldest first.
const std::vector<TAnimMethod>& AnimRegistrations();
