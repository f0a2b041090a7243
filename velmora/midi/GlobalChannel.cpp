#include "velmora/midi/GlobalChannel.h"

#include "platform/midi/MidiMessage.h"
#include "velmora/State.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/midi/SysexMessages.h"
#include "velmora/midi/WavestationLink.h"
#include "velmora/midi/WaveSequenceUploads.h"

namespace velmora {

void ChangeGlobalChannel(int channel) {
    if (channel < 0 || channel >= MidiioLib::kMidiChannels) return;
    VelmoraState& s = state();
    const int before = s.GlobalChannel;
    // An upload addresses the rest of its messages to the channel it began with.
    if (channel != before && RefusedWhileWaveSequenceUploads()) channel = before;
    s.GlobalChannel = channel;
    if (channel != before) {
        MidiAddressChanged();
        // The selects went out on the old channel, which the synthesizer may not hear.
        link().forgetSelects();
    }
    s.glb = QString::number(channel + HeaderChannelCaptionBase);
    stateChanges().changed(StateChange::MidiSetup);
}

} // namespace velmora
