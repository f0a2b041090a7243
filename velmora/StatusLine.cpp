/*
 * Stores the text before announcing the change, so listeners find it already set.
 */
#include "velmora/StatusLine.h"

#include "velmora/State.h"

namespace velmora {

void ShowStatus(const QString& text) {
    state().StatusText = text;
    stateChanges().changed(StateChange::StatusLine);
}

} // namespace velmora
