#include "velmora/play/wskeys_fixture.h"

#include "support/common/HeadlessWindow.h"
#include "velmora/play/JoystickPadWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QTest>

#include <functional>

namespace {

using namespace wskeys;

// Velmora playing the synthesizer from the external keyboard (which plays on its channel 1) and
// from the first joystick pad (LM controller 1), on play channel 3; the controller window and the
// main window are open.
class HeldWhileTheChannelChanges : public KeysFixture {
protected:
    void SetUp() override {
        testsupport::VelmoraFixture::SetUp();
        synth = addSynth();
        keyboard = midi->addDevice("Keyboard", MidiioLib::VirtualMidiDevice::Input);
        velmora::VelmoraState& s = velmora::state();
        s.NoteNames = velmora::makeNoteNames();
        s.PlayVelocity = 100;
        s.MidiOutSelection = 1; // entry 0 is the system's default output
        s.MidiInSelection = {1, 0};
        s.SavedPortEnables = {true, true, false}; // output and keyboard input
        velmora::forms().md.get();
        ASSERT_EQ(keyboard->openInputCount(), 1);
        controllers = velmora::forms().joys.get();
        controllers->showForm();
        main = velmora::forms().f1.get();
        main->showForm();
        s.PadLeftController[0] = 1;
        wire();
    }

    // Play channel 3, as the main window's slider and the controller window's list show it.
    void startOnChannel3() {
        const QSignalBlocker quietSlider(main->MidS);
        const QSignalBlocker quietList(controllers->chany);
        main->MidS->setValue(2);
        controllers->chany->setCurrentIndex(2);
        velmora::state().PlayChannel = 2;
    }

    void fromKeyboard(const char* message) {
        keyboard->sendToProgram(hex(message));
        testsupport::drainEvents();
    }

    void padMouse(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
        QWidget* picture = velmora::forms().jsk->Image1;
        const QPointF at(50, 50); // LM value 84
        QMouseEvent event(type, at, picture->mapToGlobal(at), button, held, Qt::NoModifier);
        QApplication::sendEvent(picture, &event);
    }

    std::shared_ptr<MidiioLib::VirtualMidiDevice> keyboard;
    velmora::joys* controllers = nullptr;
    velmora::f1* main = nullptr;
};

// Whatever moves the play channel while a key, the pedal or a pad is held, the release goes where
// its start went; the next start goes to the new channel.
TEST_F(HeldWhileTheChannelChanges, TheReleaseGoesToTheChannelOfItsStart) {
    struct ChannelChange {
        const char* name;
        std::function<void()> toChannel4;
    };
    const ChannelChange changes[] = {
        {"the controller window's channel list", [&] { testsupport::chooseComboRow(controllers->chany, 3); }},
        {"the numeric pad's *",
         [&] {
             QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : controllers;
             QTest::keyClick(target, Qt::Key_Asterisk, Qt::KeypadModifier);
         }},
        {"the main window's channel slider", [&] { QTest::keyClick(main->MidS, Qt::Key_Up); }},
    };
    struct Held {
        const char* name;
        std::function<void()> start, end;
        QList<QByteArray> onChannel3, onChannel4;
    };
    const Held helds[] = {
        {"a key of the external keyboard", [&] { fromKeyboard("903C64"); }, [&] { fromKeyboard("803C40"); },
         hexList({"923C64", "823C40"}), hexList({"933C64", "833C40"})},
        {"a key released by a note-on with velocity 0", [&] { fromKeyboard("903C64"); },
         [&] { fromKeyboard("903C00"); }, hexList({"923C64", "923C00"}), hexList({"933C64", "933C00"})},
        {"the sustain pedal", [&] { fromKeyboard("B0407F"); }, [&] { fromKeyboard("B04000"); },
         hexList({"B2407F", "B24000"}), hexList({"B3407F", "B34000"})},
        {"a drag on the joystick pad",
         [&] { padMouse(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton); },
         [&] { padMouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton); }, hexList({"B20154", "B20100"}),
         hexList({"B30154", "B30100"})},
        {"the pad's pitch bend",
         [&] {
             QSlider* bend = velmora::forms().jsk->vsph;
             QTest::mousePress(bend, Qt::LeftButton, {}, QPoint(bend->width() / 2, 3));
         },
         [&] {
             QSlider* bend = velmora::forms().jsk->vsph;
             QTest::mouseRelease(bend, Qt::LeftButton, {}, QPoint(bend->width() / 2, 3));
         },
         hexList({"E2004A", "E20040"}), hexList({"E3004A", "E30040"})},
    };
    velmora::forms().jsk->showForm();
    for (const ChannelChange& change : changes) {
        for (const Held& held : helds) {
            SCOPED_TRACE(testing::Message() << held.name << ", channel changed by " << change.name);
            startOnChannel3();
            held.start();
            controllers->activateWindow();
            change.toChannel4();
            ASSERT_EQ(velmora::state().PlayChannel, 3);
            held.end();
            EXPECT_EQ(wire(), held.onChannel3);
            held.start();
            held.end();
            EXPECT_EQ(wire(), held.onChannel4);
        }
    }
}

// The pass-through's "Midi Channel Thru" box ticked or cleared while a key and the pedal are down:
// they end where they started.
TEST_F(HeldWhileTheChannelChanges, TheThruBoxChangedWhileAKeyIsHeldLeavesNothingOn) {
    startOnChannel3();
    QCheckBox* thru = velmora::forms().md->Check1;
    fromKeyboard("943C64");
    fromKeyboard("B4407F");
    thru->click();
    ASSERT_EQ(velmora::state().ChannelThru, 1);
    fromKeyboard("843C40");
    fromKeyboard("B44000");
    fromKeyboard("943E64"); // now on the keyboard's own channel 5
    thru->click();
    fromKeyboard("943E00");
    EXPECT_EQ(wire(), hexList({"923C64", "B2407F", "823C40", "B24000", "943E64", "943E00"}));
}

} // namespace
