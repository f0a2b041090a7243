#pragma once

// Velmora as its targets with windows run it: headless, on virtual MIDI devices only, its program
// folder in the scratch folder, and a new program state before every input.

#include "FuzzSupport.h"
#include "velmora/ProgramFolder.h"
#include "velmora/State.h"
#include "velmora/CallPoints.h"
#include "velmora/midi/ReceivePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace fuzz {

inline void startVelmora() {
    startHeadlessApplication(velmora::HomeVariable);
    startVirtualMidi();
    // What a reply continues, as the program connects it at its start.
    velmora::installCallPoints();
    answerDialogsAtOnce();
}

// A new state for the input, and no files left in the program folder by the inputs before it.
inline velmora::VelmoraState& freshVelmoraState() {
    QDir folder(scratchFolder());
    for (const QString& name : folder.entryList(QDir::Files))
        folder.remove(name);
    velmora::state() = velmora::VelmoraState{};
    return velmora::state();
}

// A name cache as the program keeps it: whole 18-byte records, and no more records than its 12
// bank lists hold.
inline void checkNameCache(const char* name, int recordsPerBank) {
    QFile file(QDir(scratchFolder()).filePath(QString::fromLatin1(name)));
    if (!file.exists()) return;
    check(file.size() % 18 == 0 && file.size() <= 12 * recordsPerBank * 18, "name cache of a wrong length");
}

} // namespace fuzz
