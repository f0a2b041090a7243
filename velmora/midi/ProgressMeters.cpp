/*
 * Stores the progress bar and activity meter values in the shared state, then reports
 * StateChange::Meters, so whoever reacts finds the new values already in place.
 */
#include "velmora/midi/ProgressMeters.h"

#include "velmora/State.h"

#include <algorithm>

namespace velmora {

namespace {

constexpr int MeterMaximum = 127;

void setMainProgress(bool shown, int value, int maximum) {
    DisplayState::ProgressBarShown& bar = state().MainProgress;
    bar.shown = shown;
    bar.value = value;
    bar.maximum = maximum;
    stateChanges().changed(StateChange::Meters);
}

} // namespace

void ShowMainProgress(int value, int maximum) {
    setMainProgress(true, value, maximum);
}

bool StepMainProgress() {
    const DisplayState::ProgressBarShown bar = state().MainProgress;
    // At 9 of 10 a step stores 10 and returns true; the next returns false and reports no change.
    if (bar.value >= bar.maximum) return false;
    // The shown flag is carried over, so stepping a hidden bar counts on without revealing it.
    setMainProgress(bar.shown, bar.value + 1, bar.maximum);
    return true;
}

void HideMainProgress() {
    const DisplayState::ProgressBarShown bar = state().MainProgress;
    setMainProgress(false, bar.value, bar.maximum);
}

void SetActivityMeter(int meter, int value) {
    std::array<int, 16>& meters = state().ActivityMeterValues;
    // This must precede the cast below, which would turn -1 into a huge index.
    if (meter < 0 || meter >= int(meters.size())) return;
    meters[std::size_t(meter)] = std::clamp(value, 0, MeterMaximum);
    stateChanges().changed(StateChange::Meters);
}

void ClearActivityMeters() {
    state().ActivityMeterValues.fill(0);
    stateChanges().changed(StateChange::Meters);
}

} // namespace velmora
