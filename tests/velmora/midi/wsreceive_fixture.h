#pragma once

#include "support/common/MidiTestSupport.h"
#include "support/velmora/SimulatedWavestation.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/librarian/DumpWaitWindow.h"
#include "velmora/midi/ReceivePath.h"
#include "velmora/procedures/WriteCompletion.h"

#include <QStringList>

#include <memory>

namespace wsreceive {

// A Velmora whose ports are open on a simulated Wavestation, with every call point of the receive
// path recording its name in `calls`.
class ReceiveFixture : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        velmora::receiveCallPoints() = {};
        recordCallPoints();
        // The wait window a request shows counts its ticks towards giving up: only the test's.
        dumpWaitClock.holdTimersOfEvery<velmora::DumpWaitWindow>();
    }
    void TearDown() override {
        velmora::receiveCallPoints() = {};
        testsupport::VelmoraFixture::TearDown();
        synth.reset();
    }

    testsupport::HandTickedTimers dumpWaitClock;

    // Opens the output and the synthesizer input on a simulated Wavestation on `channel`.
    void connectSynth(int channel = 0) {
        synth = std::make_unique<wstest::SimulatedWavestation>(addSynth(), channel);
        velmora::VelmoraState& s = velmora::state();
        s.GlobalChannel = channel;
        s.MidiOutSelection = 1; // entry 0 is the system's default output
        s.MidiInSelection = {0, 0};
        s.SavedPortEnables = {true, false, true}; // output, keyboard, synthesizer
        velmora::forms().md.get();
    }
    // Loads the main window (EditorWindowOpen becomes 1), its name lists empty.
    velmora::f1& openEditor() {
        velmora::f1& main = *velmora::forms().f1.get();
        testsupport::emptyBankLists();
        return main;
    }

    // Hands `message` to the program as one System Exclusive message of the synthesizer input
    // (whatever its first byte), and handles it.
    void arrive(const QByteArray& message) {
        MidiioLib::MidiMessage sysex;
        sysex.status = 0xF0;
        sysex.sysex = message;
        synth->device().sendToProgram(sysex);
        testsupport::drainEvents();
    }
    // Loads a message into the dispatcher as the bank tools do.
    void dispatch(const QByteArray& message) {
        velmora::DispatchSysex(message);
    }

    // An asker's own code for its answer that notes `name` in `calls`.
    velmora::AnswerCall recorded(const char* name) {
        return [this, name](const QByteArray&) { calls.append(name); };
    }

    QStringList calls;
    std::unique_ptr<wstest::SimulatedWavestation> synth;

private:
    QObject m_copiesHeard; // hears the organiser's copies confirmed, as the organiser does
    void recordCallPoints() {
        velmora::ReceiveCallPoints& p = velmora::receiveCallPoints();
        const auto record = [this](const char* name) { return [this, name] { calls.append(name); }; };
        p.DecodeSystemSetupDump = record("DecodeSystemSetupDump");
        const auto recordParse = [this](const char* name) {
            return [this, name] {
                calls.append(name);
                return true;
            };
        };
        p.ParseMultisetEX = recordParse("ParseMultisetEX");
        p.ParseMultisetAD = recordParse("ParseMultisetAD");
        p.ParseMultisetSR = recordParse("ParseMultisetSR");
        p.ListMultisetNamesSR = record("ListMultisetNamesSR");
        p.MicroTuneDumpArrived = record("MicroTuneDumpArrived");
        velmora::stateChanges().listen(&m_copiesHeard, velmora::StateChange::CopyWritten,
                                       [this](forms::StateChanges::Kinds) {
                                           const bool patch = velmora::state().LastCopyWritten->patch;
                                           calls.append(patch ? "OrganiserPatchWritten" : "OrganiserPerformanceWritten");
                                       });
    }
};

} // namespace wsreceive
