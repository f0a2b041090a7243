/*
 * Brings the offsets of the chosen user scale into step with the held dump. An arriving dump leads
 * from the receive path to a note-by-note comparison with MicroTuneOffsets.
 */
#include "velmora/librarian/MicroTuneScale.h"

#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/MicroTuneDump.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/SysexSender.h"

namespace velmora {

namespace {

constexpr quint8 MicroTuneScaleParameterChangeFunction = ParameterChangeMessage::Function;

} // namespace

void installMicroTuneCallPoints() {
    receiveCallPoints().MicroTuneDumpArrived = MicroTuneDumpArrived;
}

void TakeHeldMicroTuneScale() {
    VelmoraState& s = state();
    const auto offsets = microTuneScale(s.SystemDumpData, s.SelectedUserScale);
    if (!offsets) return;
    for (int k = 0; k < MicroTuneNoteCount; ++k) {
        // The stored offset is what was last set, so equal ones need no message: stored C 0, C# 5
        // against held C 0, C# 7 sends just parameter 245.
        if (s.MicroTuneOffsets[k] == (*offsets)[k]) continue;
        s.MicroTuneOffsets[k] = (*offsets)[k];
        SendParameterChange(MicroTuneScaleParameterChangeFunction, FirstOffsetParameter + k, plainValueText((*offsets)[k]));
    }
}

void MicroTuneDumpArrived() {
    if (forms().tune.isLoaded()) TakeHeldMicroTuneScale();
}

} // namespace velmora
