/*
 * Builds the names octave by octave, so a name's index is its note number, 12 * (octave + 2) +
 * pitch: C3 stands at 60.
 */
#include "velmora/data/NoteNames.h"

namespace velmora {

QStringList makeNoteNames() {
    static const char* const pitchNames[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                               "F#", "G",  "G#", "A",  "A#", "B"};
    QStringList names;
    names.reserve(144);
    for (int octave = -2; octave <= 9; ++octave)
        for (const char* pitch : pitchNames)
            names.append(QString::fromLatin1(pitch) + QString::number(octave));
    return names;
}

} // namespace velmora
