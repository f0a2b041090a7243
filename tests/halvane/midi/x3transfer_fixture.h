#pragma once

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/files/FileDialogs.h"
#include "halvane/main/BankPull.h"
#include "halvane/main/TransferWindow.h"
#include "halvane/midi/X3Gate.h"
#include "halvane/midi/X3Senders.h"
#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/common/HexBytes.h"
#include "support/common/MidiTestSupport.h"
#include "support/halvane/SimulatedX3.h"
#include "support/halvane/X3DumpBuilder.h"

#include <QByteArray>
#include <QFile>
#include <QLabel>
#include <QList>

// The program with its ports open on the simulated X3, the first device inquiry answered and
// everything the X3 received so far forgotten; the dialogs and the main window's hooks fresh.
namespace x3transfer {

using testsupport::hex;

using x3test::DeviceInquiry;

// Records one after the other, as a bank holds them.
inline QByteArray joined(const QList<QByteArray>& records) {
    QByteArray all;
    for (const QByteArray& record : records)
        all.append(record);
    return all;
}

class X3TransferTest : public x3test::HalvaneTest {
protected:
    void SetUp() override {
        x3test::HalvaneTest::SetUp();
        halvane::FileX() = halvane::X3FileDialogs();
        halvane::x3SenderHooks() = halvane::X3SenderHooks();
        writeSettingsForX3();
        halvane::forms().AMAIN.get();
        halvane::x3Ports();
        // The start-up's inquiry leaves 500 ms after the start and its reply crosses a cable: a
        // machine running many sanitized tests at once may take seconds for it.
        ASSERT_TRUE(testsupport::waitUntil([] { return !halvane::state().X3ModelName.isEmpty(); }, 15000));
        testsupport::drainEvents();
        x3->clearReceived();
    }

    void TearDown() override {
        x3test::HalvaneTest::TearDown();
        halvane::x3SenderHooks() = halvane::X3SenderHooks();
    }

    // The start handshake's watchdog and start timer, and the receive run's limit, ticked by the
    // test only.
    void tickByHand() {
        const halvane::X3TransferTimers& timers = halvane::x3TransferTimers();
        for (QTimer* timer : {timers.MidiStart, timers.MidiOKTm, timers.RecLimit})
            transferTimers.hold(timer);
    }
    testsupport::HandTickedTimers transferTimers;

    // Handles events until the simulated X3 has nothing more on its way.
    static void settle() { testsupport::drainEvents(); }

    static QString mainStatus(int field) { return halvane::forms().AMAIN->Stat[field]->text(); }

    // The file's content, or "(missing)".
    static QByteArray fileContent(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }
};

} // namespace x3transfer
