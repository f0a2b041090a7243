/*
 * Holds the run's two shared objects, each constructed on its first call.
 */
#include "velmora/State.h"

namespace velmora {

VelmoraState& state() {
    static VelmoraState instance;
    return instance;
}

forms::StateChanges& stateChanges() {
    static forms::StateChanges changes;
    return changes;
}

} // namespace velmora
