#pragma once
// Start and stop of the framework, once per process: the module runs them at load and unload;
// tests and tools call the same functions. Start: display metrics and settings, font presets,
// cursors, the animation interval, the surfaces' screen density; a changed screen runs the
// metrics and the cursors again. Stop undoes it in reverse.

void StartFramework();
void StopFramework();
