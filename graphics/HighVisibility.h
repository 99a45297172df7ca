#pragma once
// The "High Visibility" accessibility setting that buttons and menus consult.

// Read once per process from the integer "High Visibility" under
// Software\Korrin\Shared\General (current user); false when absent or 0.
bool HighVisibility();
