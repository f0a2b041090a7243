/*
 * Holds the run's shared state and its change notifier, each built on first use.
 */
#include "halvane/State.h"

namespace halvane {

HalvaneState& state() {
    static HalvaneState theState;
    return theState;
}

forms::StateChanges& stateChanges() {
    static forms::StateChanges changes;
    return changes;
}

} // namespace halvane
