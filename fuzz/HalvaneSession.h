#pragma once

// Halvane as its targets with windows run it: started once per run as the program starts, headless
// and on virtual MIDI devices, with the state it had after its start-up put back before every input.

#include "FuzzSupport.h"
#include "halvane/data/ProgramFolder.h"
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/data/DefaultRecords.h"
#include "halvane/main/StartUp.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace fuzz {

// The program state just after the start-up.
inline halvane::HalvaneState& startedHalvaneState() {
    static halvane::HalvaneState started = halvane::state();
    return started;
}

// The state after the start-up again, for the next input.
inline halvane::HalvaneState& freshHalvaneState() {
    halvane::state() = startedHalvaneState();
    return halvane::state();
}

inline void startHalvane() {
    startHeadlessApplication(halvane::X3HomeVariable);
    startVirtualMidi();
    answerDialogsAtOnce();
    halvane::X3StartUp({});
    settleEvents();
    startedHalvaneState();
}

// Halvane started with its SysEx output open on the recording default output, for the targets
// that check what their windows send (a first run's settings open no output); every input then
// begins from the state after this.
inline void startHalvaneSendingToDefaultOutput() {
    startHalvane();
    MidiioLib::MIDIOutput& output = halvane::x3Ports().MidiOutX;
    if (output.state() == 0) output.open(-1);
    startedHalvaneState() = halvane::state();
}

// What the program sent on its default output since the last settle.
inline QList<QByteArray> sentSoFar() {
    return virtualMidi()->defaultOutput()->received();
}

// Every message sent was a whole 10-byte parameter change with data bytes only between F0 and F7.
inline void checkSentParameterChanges() {
    for (const QByteArray& message : sentSoFar()) {
        check(message.size() == 10, "a parameter change is 10 bytes");
        check(quint8(message.front()) == 0xF0 && quint8(message.back()) == 0xF7, "message ends");
        check(sevenBit(message.mid(1, message.size() - 2)), "a data byte above 7F was sent");
    }
}

// Whatever an input did, every bank, kit and current record keeps its full length.
inline void checkHalvaneState(const halvane::HalvaneState& s) {
    using namespace halvane;
    for (int bank = 0; bank < s.programBanks.bankCount(); ++bank)
        check(s.programBanks.bankBytes(bank).size() ==
                      qsizetype(s.programBanks.bankSize(bank)) * X3ProgramRecord::Length &&
                  s.programBanks.bankSize(bank) == (bank == X3ProgramBanks::GM ? 136 : 100),
              "a program bank lost its size");
    for (int bank = 0; bank < s.combinationBanks.bankCount(); ++bank)
        check(s.combinationBanks.bankSize(bank) == 100, "a combination bank lost its size");
    check(s.drumEntries.bytes().size() == X3DrumEntries::kEntryCount * X3DrumEntry::Length, "drum kits");
    check(s.X3CurrentGlobal.bytes().size() == kX3GlobalRecordLength, "global record");
    check(s.X3CurrentProgram.size() == X3ProgramRecord::Length, "current program");
    check(s.X3CurrentCombination.size() == X3CombinationRecord::Length, "current combination");
    check(s.X3GlobalChannel >= 0 && s.X3GlobalChannel <= 15, "global channel");
    check(s.X3EditMode >= -1 && s.X3EditMode <= 3, "edit mode");
}

// A file dropped from the desktop on `target`, as the window system delivers it.
inline void dropFileOn(QObject* target, const QString& path) {
    QMimeData dropped;
    dropped.setUrls({QUrl::fromLocalFile(path)});
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace fuzz
