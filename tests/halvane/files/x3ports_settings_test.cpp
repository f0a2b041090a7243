/*
 * Loads the MIDI ports window over simulated devices and checks what its start does with the
 * settings file. Loading reads the file, fills `state()` and the controls, opens the ports if the
 * settings ask for it, and writes the file when it is missing or holds a value that was refused.
 * Devices and file must therefore be in place before the window is first used. The window, the
 * ports and the state are shared, so a loop that loads the window repeatedly has to take them down
 * after each round.
 */
#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/x3ports_fixture.h"
#include "support/common/FullDisk.h"
#include "support/common/HeadlessWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <optional>

using namespace halvane;
using namespace x3ports;

namespace {

using X3PortsSettingsWindowTest = X3PortsTest;

TEST_F(X3PortsSettingsWindowTest, FirstRunWritesTheDefaultFileOpensTheFirstDevicesAndAsks) {
    auto x3 = addX3();
    // Makes sure that no settings are there yet; otherwise the next call would not be a first run.
    ASSERT_TRUE(readSettings().isEmpty());

    // The result is dropped: the call is made for the start that the first use sets off.
    x3Ports();

    EXPECT_EQ(readSettings(), firstRunSettings());
    EXPECT_TRUE(messages.requests.empty()) << messages.texts().join(" / ").toStdString();
    // Output entry 0 is the default output; input entry 0 the first input device.
    EXPECT_EQ(x3Ports().MidiOutX.deviceId(), -1);
    EXPECT_EQ(x3Ports().MidiOutX.state(), 2);
    EXPECT_EQ(x3->openInputCount(), 1);
    // Exactly one message may go out, the MIDI identity request to all devices.
    EXPECT_EQ(midi->defaultOutput()->received(),
              QList<QByteArray>{bytes({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7})});
}

TEST_F(X3PortsSettingsWindowTest, ARunAfterTheFirstReadsTheValuesBackAndLeavesTheFileAlone) {
    addX3();
    // Adds a second input, so that keyboard entry 1 has a device to point at.
    midi->addDevice("Keys", MidiioLib::VirtualMidiDevice::Input);
    const QByteArray saved = settingsWith({{3, " 0 "},
                                           {4, " 1 "},
                                           {5, " 1 "},
                                           {6, " 1 "},
                                           {7, " 1 "},
                                           {9, " 0 "},
                                           {10, " 15 "},
                                           {11, " 1 "},
                                           {12, " 2 "},
                                           {13, " 1 "},
                                           {14, " 1 "},
                                           {15, " 1 "},
                                           {16, "-1 "},
                                           {17, "C:\\cubase\\x3.scr"},
                                           {18, "D:\\x3.ins"}});
    writeSettings(saved);

    MIDI_IOI* window = halvane::forms().MIDI_IOI.get();

    const HalvaneState& s = state();
    EXPECT_EQ(s.X3MidiInSelection, 0);
    EXPECT_EQ(s.X3MidiOutSelection, 1);
    EXPECT_EQ(s.X3KeyboardInSelection, 1);
    EXPECT_EQ(window->cbo->currentIndex(), 1);
    EXPECT_EQ(window->cbk->currentIndex(), 1);
    EXPECT_TRUE(window->ChKbd->isChecked());
    EXPECT_TRUE(window->CheckThru->isChecked());
    EXPECT_EQ(s.KeyboardChannelThru, 1);
    EXPECT_FALSE(window->ChekStart->isChecked());
    EXPECT_EQ(s.X3GlobalChannel, 15);
    EXPECT_EQ(s.X3JoystickXController, 1);
    EXPECT_EQ(s.X3JoystickYController, 2);
    EXPECT_EQ(s.X3KeyboardLayout, 1);
    EXPECT_EQ(s.No3DGraphics, 1);
    EXPECT_EQ(s.NoEditorPreload, 1);
    EXPECT_EQ(s.MidiInBufferStep, -1);
    // Buffer step -1 has to arrive in three places: on the scroll bar as it is, and in the label
    // and the input port as 5000.
    EXPECT_EQ(window->vat->value(), -1);
    EXPECT_EQ(window->vap->text(), " Buffer Size: 5000");
    EXPECT_EQ(x3Ports().MidiInX.bufferSize(), 5000);
    EXPECT_EQ(s.settings.textLine(17), "C:\\cubase\\x3.scr");
    // "Start Midi on Start-Up" is off: nothing opened, nothing sent, nothing written.
    EXPECT_EQ(x3Ports().MidiOutX.state(), 0);
    EXPECT_TRUE(midi->defaultOutput()->received().isEmpty());
    // Each value was acceptable, so the file must still match byte for byte.
    EXPECT_EQ(readSettings(), saved);
}

TEST_F(X3PortsSettingsWindowTest, AHandAddedLine19SurvivesStart) {
    addX3();
    writeSettings(settingsWith({{10, " 3 "}, {19, "C:\\X3\\Combis"}}));
    MIDI_IOI* window = loadMidiWindowQuietly();
    EXPECT_EQ(state().settings.textLine(19), "C:\\X3\\Combis");

    state().X3GlobalChannel = 4; // as a device-inquiry reply sets it
    window->Enable_IO->click();

    EXPECT_EQ(readSettings(), settingsWith({{10, " 4 "}, {19, "C:\\X3\\Combis"}}));
    EXPECT_FALSE(window->Enable_IO->isEnabled());
    EXPECT_TRUE(window->Disable_IO->isEnabled());
}

TEST_F(X3PortsSettingsWindowTest, AValueThatCannotBeReadIsWrittenBackWithItsDefaultOnce) {
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray afterwards;
    };
    const Case cases[] = {
        {"buffer step past 18", settingsWith({{10, " 7 "}, {16, " 19 "}}), settingsWith({{10, " 7 "}})},
        {"check box value 3", settingsWith({{9, " 3 "}}), firstRunSettings()},
        {"a number past 16 bits", settingsWith({{10, " 99999 "}}), firstRunSettings()},
        // A line without a number counts as 0, which is a good value: nothing to write back.
        {"not a number", settingsWith({{10, "x"}}), settingsWith({{10, "x"}})},
        {"a file cut short", firstRunSettings().left(40), firstRunSettings()},
        {"global channel 16", settingsWith({{4, " 1 "}, {10, " 16 "}}), settingsWith({{4, " 1 "}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addX3();
        writeSettings(c.file);
        halvane::forms().MIDI_IOI.get();
        EXPECT_EQ(readSettings(), c.afterwards);
        // The window goes first, then the ports, then the events still queued, and only then the
        // simulated devices they worked with. The fresh state lets the next case begin like a new
        // run.
        halvane::forms().MIDI_IOI.unload();
        halvane::X3ReleasePorts();
        testsupport::processPendingEvents();
        midi->clear();
        state() = HalvaneState{};
    }
}

// The start writes the file when it is missing or holds a value it could not read; on a full disk
// that write keeps what was there and is said once, however often the run writes the file again.
TEST_F(X3PortsSettingsWindowTest, ASettingsFileThatCannotBeWrittenAtStartIsKeptAndSaidOnce) {
    // `nullopt` means no file at all. That case has to come first, because the other one writes a
    // settings file that would still be there.
    const struct {
        const char* what;
        std::optional<QByteArray> file;
    } cases[] = {
        {"a first run", std::nullopt},
        {"a value that could not be read", settingsWith({{10, " 99999 "}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        addX3();
        if (c.file) writeSettings(*c.file);
        // Messages of the previous round would otherwise be counted with this one.
        messages.requests.clear();
        {
            // The disk counts as full only while this object lives, so both writes, the one at
            // loading and the one by START, must happen inside the block.
            const testsupport::FullDisk full(0);
            MIDI_IOI* window = halvane::forms().MIDI_IOI.get();
            window->Enable_IO->click(); // START writes the file again
        }
        // Two writes fail but the list holds a single text, so the second failure was not reported
        // again.
        EXPECT_EQ(messages.texts(),
                  QStringList{halvane::X3SettingsFilePath() + "\r\nFile could not be written!"});
        // The failed write may neither cut the old file, which keeps its 99999, nor leave an empty
        // one where there was none.
        if (c.file)
            EXPECT_EQ(readSettings(), *c.file);
        else
            EXPECT_FALSE(QFile::exists(halvane::X3SettingsFilePath()));
        halvane::forms().MIDI_IOI.unload();
        halvane::X3ReleasePorts();
        testsupport::processPendingEvents();
        midi->clear();
        state() = HalvaneState{};
    }
}

} // namespace
