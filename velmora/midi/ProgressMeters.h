#pragma once

namespace velmora {

// What the main window's progress bar and the controller window's activity meters show, kept in the
// state (MainProgress, ActivityMeterValues); each change is told once, and the windows draw it.

// The progress bar shows `value` of `maximum`.
void ShowMainProgress(int value, int maximum);
// One step more, while it is below its maximum; false when it had reached it.
bool StepMainProgress();
// The progress bar is hidden.
void HideMainProgress();

// Activity meter `meter` (a channel 0 .. 15) shows `value`, within 0 .. 127; another meter number
// changes nothing.
void SetActivityMeter(int meter, int value);
// Every meter back to 0.
void ClearActivityMeters();

} // namespace velmora
