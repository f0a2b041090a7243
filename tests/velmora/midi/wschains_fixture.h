#pragma once

#include "support/common/HandTickedTimers.h"
#include "support/common/HeadlessWindow.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/CallPoints.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/librarian/BankSysexManager.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/midi/wsreceive_fixture.h"

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace wschains {

// A Velmora on a simulated Wavestation with the request chains, the item and bank files and the
// global settings window connected to the receive path, as the program connects them at start.
class ChainFixture : public wsreceive::ReceiveFixture {
protected:
    void SetUp() override {
        ReceiveFixture::SetUp();
        velmora::receiveCallPoints() = {};
        velmora::installCallPoints();
        // A request lapses after a silence; no test waits for that, and a slow reply on a loaded
        // machine must not let it lapse under a test.
        velmora::requestSilenceTimer().stop();
        m_requestSilence.hold(&velmora::requestSilenceTimer());
        m_safetyNet.setSingleShot(true);
        m_safetyNet.callOnTimeout(qApp, [] {
            ADD_FAILURE() << "a modal window was still up after 20 s and had to be closed";
            velmora::state().PreloadStep = 0;
            velmora::state().TransferState = velmora::PendingRequests{};
            velmora::forms().state.unload();
            velmora::forms().srmess.unload();
            velmora::forms().writec.unload();
            velmora::forms().gbx.unload();
        });
    }
    void TearDown() override {
        m_safetyNet.stop();
        velmora::requestSilenceTimer().stop();
        ReceiveFixture::TearDown();
    }

    static void setModel(velmora::WsModel model) { velmora::state().SynthModel = static_cast<int>(model); }

    // Should a modal window wait for a reply that never comes, it is closed after a while so that
    // the test ends instead of hanging, and the test fails: the end state the net leaves behind is
    // the one a working Cancel leaves too. The net is taken down with the test, so it never fires
    // into another one.
    void closeModalsLater() { m_safetyNet.start(SafetyNetMilliseconds); }

    // The user sends RAM 1's patch bank from a file with the bank SysEx manager: 29,828 bytes, some
    // 9.5 s on the cable, which what the user does meanwhile waits behind in the program's output.
    void sendAPatchBankFromAFile(velmora::f1& main) {
        writeHomeFile("bank.syx", wstest::patchBankDump(0, {"From File"}, synth->globalChannel));
        synth->device().setWirePaced(true);
        testsupport::runLater([this] {
            velmora::unpk& manager = *velmora::forms().unpk.get();
            files.queueChoice(homeFile("bank.syx"));
            manager.toolButton("openf")->trigger();
            QTest::mouseClick(manager.perbk[0], Qt::LeftButton);
            manager.toolButton("transmit")->trigger();
            EXPECT_EQ(manager.dup->text(), "1");
            QTest::mouseClick(manager.dumpButton, Qt::LeftButton);
            velmora::forms().unpk.unload();
        });
        for (QAction* action : main.findChildren<QAction*>())
            if (action->text() == "WS Bank Sysex Manager") action->trigger();
        testsupport::processPendingEvents();
    }

    // The System Exclusive messages the synthesizer received since the last call.
    QList<QByteArray> takeReceived() {
        const QList<QByteArray> received = synth->received();
        synth->device().clearReceived();
        return received;
    }

private:
    // Long enough for the slowest chain under the sanitizers, short of the test's own time limit.
    static constexpr int SafetyNetMilliseconds = 20000;
    QTimer m_safetyNet;
    testsupport::HandTickedTimers m_requestSilence;
};

// "F0 42 30 28 ..." as bytes.
inline QByteArray hexBytes(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace wschains
