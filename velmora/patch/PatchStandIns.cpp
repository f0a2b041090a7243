/*
 * Gives a bare window a caption and a starting size.
 */
#include "velmora/patch/PatchStandIns.h"

namespace velmora {

PatchStandIn::PatchStandIn(const QString& caption) {
    setWindowTitle(caption);
    resize(300, 200);
}

} // namespace velmora
