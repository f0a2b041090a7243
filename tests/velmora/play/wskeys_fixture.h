#pragma once

#include "support/common/HeadlessWindow.h"
#include "support/common/MidiTestSupport.h"
#include "support/velmora/VelmoraFixture.h"
#include "velmora/Forms.h"
#include "velmora/State.h"
#include "velmora/data/NoteNames.h"
#include "support/common/HexBytes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QList>
#include <QWidget>

#include <memory>

namespace wskeys {

using testsupport::hex;

using testsupport::hexList;

// A Velmora whose output is open on a synthesizer device, with the values the splash window
// prepares (note names, velocity 100).
class KeysFixture : public testsupport::VelmoraFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        synth = addSynth();
        velmora::VelmoraState& s = velmora::state();
        s.NoteNames = velmora::makeNoteNames();
        s.PlayVelocity = 100;
        s.MidiOutSelection = 1; // entry 0 is the system's default output
        s.MidiInSelection = {0, 0};
        s.SavedPortEnables = {true, false, false}; // output only
        velmora::forms().md.get();
        ASSERT_EQ(synth->openOutputCount(), 1);
    }
    void TearDown() override {
        testsupport::VelmoraFixture::TearDown();
        synth.reset();
    }

    // What reached the synthesizer since the last call.
    QList<QByteArray> wire() {
        testsupport::drainEvents();
        const QList<QByteArray> sent = synth->received();
        synth->clearReceived();
        return sent;
    }

    // A key pressed or released on `target`, as the window system delivers it.
    static void key(QWidget* target, QEvent::Type type, Qt::Key code, const QString& text,
                    bool autoRepeat = false) {
        QKeyEvent event(type, code, Qt::NoModifier, text, autoRepeat);
        QApplication::sendEvent(target, &event);
    }
    static void press(QWidget* target, Qt::Key code, const QString& text, bool autoRepeat = false) {
        key(target, QEvent::KeyPress, code, text, autoRepeat);
    }
    static void release(QWidget* target, Qt::Key code, const QString& text) {
        key(target, QEvent::KeyRelease, code, text);
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> synth;
};

} // namespace wskeys
