#pragma once

#include "support/common/MidiTestSupport.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QList>
#include <QWidget>

#include <memory>

namespace wspatch {

inline QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// The pointer moving onto `control`, as its hover text sees it.
inline void hover(QWidget* control) {
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(control, &enter);
}

// A Velmora whose output is open on a virtual synthesizer on `GlobalChannel` (0 unless a test sets
// it before SetUp runs); the main window is left to each test.
class PatchFixture : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        VelmoraFixture::SetUp();
        synth = addSynth();
        velmora::state().MidiOutSelection = 1; // entry 0 is the system's default output
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
    }

    // What reached the synthesizer since the last call.
    QList<QByteArray> sent() {
        testsupport::drainEvents();
        const QList<QByteArray> messages = synth->received();
        synth->clearReceived();
        return messages;
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

} // namespace wspatch
