#pragma once
// Start and stop of the framework, once per process: the module runs them at load and unload;
// tests and tools call the same functions. Start: display metrics and settings, font presets,
// cursors, the animation interval, the surfaces' screen density; a changed screen runs the
// metrics and the cursors again. Stop undoes it in reverse.

void StartFramework();
void StopFramework();

// Libraries above the framework add their classes for form text: Register runs at the start
// (at once when the framework already runs) and again at every later start.
void AddFrameworkClasses(void (*Register)());
// Action runs once when the framework next stops, before anything else stops (newest first):
// objects that live until the module ends go then.
void AtFrameworkStop(void (*Action)());

// The window system lost the display (WsWM_DISPLAYLOST with its number): an Exception naming it
// goes to the application's error report, once per loss however often it is told.
void ReportDisplayLost(unsigned Loss);
