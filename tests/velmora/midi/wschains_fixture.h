#pragma once

#include "support/common/HeadlessWindow.h"
#include "support/velmora/WsDumpBuilder.h"
#include "velmora/midi/DumpHandlers.h"
#include "velmora/files/ItemFiles.h"
#include "velmora/CallPoints.h"
#include "velmora/midi/wsreceive_fixture.h"

#include <QTimer>

namespace wschains {

// A Velmora on a simulated Wavestation with the request chains, the item and bank files and the
// global settings window connected to the receive path, as the program connects them at start.
class ChainFixture : public wsreceive::ReceiveFixture {
protected:
    void SetUp() override {
        ReceiveFixture::SetUp();
        velmora::receiveCallPoints() = {};
        velmora::dumpHandlerCallPoints() = {};
        velmora::installCallPoints();
        // A request for an item to save lapses after a while; no test waits for that.
        velmora::itemSaveRequestTimer().stop();
    }
    void TearDown() override {
        velmora::itemSaveRequestTimer().stop();
        velmora::dumpHandlerCallPoints() = {};
        ReceiveFixture::TearDown();
    }

    static void setModel(velmora::WsModel model) { velmora::state().SynthModel = static_cast<int>(model); }

    // Should a modal window wait for a reply that never comes, it is closed after a while so that
    // the test ends (and fails on its expectations) instead of hanging.
    static void closeModalsLater() {
        QTimer::singleShot(5000, qApp, [] {
            velmora::state().PreloadStep = 0;
            velmora::state().TransferState = "xxxx";
            velmora::forms().state.unload();
            velmora::forms().srmess.unload();
            velmora::forms().writec.unload();
            velmora::forms().gbx.unload();
        });
    }

    // The System Exclusive messages the synthesizer received since the last call.
    QList<QByteArray> takeReceived() {
        const QList<QByteArray> received = synth->received();
        synth->device().clearReceived();
        return received;
    }
};

// "F0 42 30 28 ..." as bytes.
inline QByteArray hexBytes(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace wschains
