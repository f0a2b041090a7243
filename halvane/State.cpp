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

void X3ShowDataOnChanges(QObject* window, forms::DataDisplay& display, forms::StateChanges::Kinds kinds) {
    stateChanges().listen(window, kinds, [&display](forms::StateChanges::Kinds) { display.showData(); });
}

} // namespace halvane
