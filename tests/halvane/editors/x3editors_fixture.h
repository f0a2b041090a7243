#pragma once

#include "halvane/data/DefaultRecords.h"
#include "halvane/editors/ProgramEditorWindow.h"
#include "halvane/editors/ProgramModel.h"
#include "halvane/main/x3main_fixture.h"

namespace x3editors {

// INIT PROG with oscillator mode `mode` (0 SINGLE, 1 DOUBLE, 2 DRUMS).
inline QByteArray programInMode(int mode) {
    QByteArray record = halvane::MakeInitProgram(halvane::X3MakeDefaultEffectBlock());
    record[10] = char(mode);
    return record;
}

// The program editor over Halvane in program mode, talking to a simulated X3 on channel 1, with
// INIT PROG loaded and shown in the (hidden) editor.
class X3ProgramEditorTest : public x3main::X3MainTest {
protected:
    void SetUp() override {
        x3main::X3MainTest::SetUp();
        window->tbarPrograms->trigger();
        editor = halvane::forms().Prg.get();
        load(programInMode(0));
    }

    // The record becomes the current program as a received one does, and the editor shows it.
    void load(const QByteArray& record) {
        halvane::state().X3CurrentProgram = record;
        halvane::ApplyProgramRecord(record);
        editor->Prog_Activate();
        x3->clearReceived();
    }
    QList<QByteArray> sysexSent() const { return x3->receivedSysex(); }

    halvane::Prg* editor = nullptr;
};

} // namespace x3editors
