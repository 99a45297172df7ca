#pragma once
// The host pumps the UI thread's queue, not the toolkit's loop; this notices when the queue runs
// empty and then fires the application's OnIdle, as the toolkit's own loop would.

void StartHostIdle();
void StopHostIdle();
