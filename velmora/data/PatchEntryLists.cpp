/*
 * Builds three fixed lists of entry texts on first use and returns references to those same static
 * lists afterwards, so callers share one copy.
 */
#include "velmora/data/PatchEntryLists.h"

namespace velmora {

const QStringList& ModulationSourceNames() {
    static const QStringList names{"KBD",   "CTRKB", "VEL",   "EXVEL", "LFO 1", "LFO 2", "ENV 1", "AT",
                                   "AT+WH", "WHEEL", "MIDI1", "MIDI2", "PEDAL", " ",     " ",     " "};
    return names;
}

const QStringList& LfoShapeNames() {
    static const QStringList names{"TRIANGLE", "SQUARE", "SAWTOOTH", "RAMP", "RANDOM", " "};
    return names;
}

const QStringList& BendRangeNames() {
    static const QStringList names = [] {
        QStringList list{"OFF"};
        // Since "OFF" holds position 0, range n lands at position n and "GLB" at 13, the position
        // patchValueBytes tests for.
        for (int range = 1; range <= 12; ++range)
            list << QString::number(range);
        list << "GLB"
             << " "
             << " ";
        return list;
    }();
    return names;
}

} // namespace velmora
