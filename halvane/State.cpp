#include "halvane/State.h"

namespace halvane {

HalvaneState& state() {
    static HalvaneState theState;
    return theState;
}

} // namespace halvane
