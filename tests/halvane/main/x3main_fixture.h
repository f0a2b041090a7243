#pragma once

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileLoading.h"
#include "halvane/main/MainWindow.h"
#include "halvane/main/StartUp.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Ports.h"
#include "halvane/midi/X3Senders.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"

#include <QByteArray>
#include <QList>
#include <QListWidget>

namespace x3main {

using testsupport::hex;

// The X3's mode change as the program sends it on channel 1: F0 42 30 35 4E mode 00 F7.
inline QByteArray modeChange(int mode) {
    return hex("F04230354E").append(char(mode)).append(hex("00F7"));
}

// A short message as the simulated X3 records it.
inline QByteArray shortMessage(int status, int data1, int data2 = 0) {
    return QByteArray().append(char(status)).append(char(data1)).append(char(data2));
}

// Halvane after its start-up, talking to a simulated X3 on channel 1 whose device inquiry has
// been answered; the main window is up with no mode chosen, and the banks hold the X3's own
// programs and combinations (named "PA 0" .. "GM 135", "CA 0" .. "CD 99"). What the start-up sent
// is forgotten.
class X3MainTest : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        // The main window fills the hooks nobody has filled: none left over from other tests.
        halvane::x3SenderHooks() = halvane::X3SenderHooks{};
        writeSettingsForX3();
        window = halvane::forms().AMAIN.get();
        selectionTimer.hold(halvane::x3TransferTimers().Timer2);
        window->showForm();
        halvane::X3StartUp({});
        // The inquiry reply crosses two virtual cables and the event loop; a machine loaded by a
        // parallel sanitizer run can take seconds for that, so the wait is long and ends when it arrives.
        ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::state().X3ModelName.isEmpty(); }, 15000));
        halvane::HalvaneState& s = halvane::state();
        for (int bank = 0; bank < x3test::SimulatedX3::kProgramBanks; ++bank)
            s.programBanks.setBankBytes(bank, x3->programs[std::size_t(bank)].join());
        for (int bank = 0; bank < x3test::SimulatedX3::kCombinationBanks; ++bank)
            s.combinationBanks.setBankBytes(bank, x3->combinations[std::size_t(bank)].join());
        x3->clearReceived();
    }

    void TearDown() override {
        x3test::HalvaneTest::TearDown();
        halvane::x3SenderHooks() = halvane::X3SenderHooks{};
    }

    QList<QByteArray> sent() const { return x3->received(); }
    QString stat0() const { return window->Stat[0]->text(); }

    // The X3 set to global channel `channel` (0 .. 15) answers the device inquiry again, so the
    // program talks to it on that channel from now on (the X3 ignores SysEx on any other).
    void moveX3ToGlobalChannel(int channel) {
        x3->globalChannel = channel;
        x3->send(x3->identityReply());
        ASSERT_TRUE(
            testsupport::waitUntil([channel] { return halvane::state().X3GlobalChannel == channel; }));
        x3->clearReceived();
    }

    // Runs the selection sequence's four ticks as its timer would: the test owns its time.
    // At the cable's pace: the X3's panel puts its drum kits dump on its cable (0.6 s), and while it
    // is still arriving the user clicks entry `row` of bank A in `list`; returns once the X3 got the
    // choice's request `request` (its answer then queues behind the kits).
    void chooseWhileTheX3SendsItsKits(QListWidget* list, int row, const QByteArray& request) {
        chooseWhileTheX3Sends({x3->drumKitsDump()}, list, row, request);
    }
    // The same behind `messages`, which the X3's panel puts on its cable back to back: the user
    // clicks while the first is still arriving.
    void chooseWhileTheX3Sends(const QList<QByteArray>& messages, QListWidget* list, int row, const QByteArray& request) {
        window->BankCom[0]->click();
        testsupport::drainEvents();
        x3->device()->setWirePaced(true);
        x3->clearReceived();
        x3->chunkSize = 256;
        for (const QByteArray& message : messages)
            x3->send(message);
        x3->chunkSize = 0;
        ASSERT_TRUE(testsupport::waitUntil([] { return halvane::X3SysexInput().messageArriving(); }));
        ASSERT_TRUE(testsupport::clickListRow(list, row));
        runSelectionSequence();
        ASSERT_TRUE(testsupport::waitUntil([&] { return x3->receivedSysex().contains(request); }));
    }

    void runSelectionSequence() {
        for (int tick = 0; tick < 4; ++tick)
            halvane::x3TransferTimers().Timer2_Timer();
    }

    halvane::AMAIN* window = nullptr;
    testsupport::HandTickedTimers selectionTimer;
};

} // namespace x3main
