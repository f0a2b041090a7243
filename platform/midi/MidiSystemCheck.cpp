/*
 * Asks the active MIDI backend whether its ALSA sequencer is unavailable and words that as a note
 * for the user.
 */
#include "platform/midi/MidiSystemCheck.h"

#include "platform/midi/AlsaBackend.h"

namespace MidiioLib {

QString missingMidiSystemNote() {
    static bool told = false;
    if (told) return {};
    auto* alsa = dynamic_cast<AlsaBackend*>(&midiBackend());
    if (!alsa || alsa->available()) return {};
    // Set only here, so calls that return "" earlier do not use up the one note.
    told = true;
    return QStringLiteral("\r\n\r\nNo ALSA sequencer: %1. Load it with \"sudo modprobe snd-seq\" "
                          "(then /dev/snd/seq exists) and start the program again.")
        .arg(alsa->unavailableReason());
}

} // namespace MidiioLib
