#include "velmora/State.h"

namespace velmora {

VelmoraState& state() {
    static VelmoraState instance;
    return instance;
}

} // namespace velmora
