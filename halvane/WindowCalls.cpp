/*
 * Hands out the one shared table of window calls.
 */
#include "halvane/WindowCalls.h"

namespace halvane {

X3WindowCalls& x3WindowCalls() {
    static X3WindowCalls calls;
    return calls;
}

} // namespace halvane
