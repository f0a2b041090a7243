#pragma once

#include <QString>

namespace MidiioLib {

// Why the programs find no MIDI devices at all, said once a run: on a machine whose ALSA sequencer
// is missing (no /dev/snd/seq, the snd-seq module not loaded) the first call gives the reason and
// how to load it, to be added to the first port message shown; every other call, and every call
// while the sequencer works or another backend is active, gives "".
QString missingMidiSystemNote();

} // namespace MidiioLib
