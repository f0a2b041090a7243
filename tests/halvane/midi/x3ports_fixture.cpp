#include "halvane/midi/x3ports_fixture.h"
#include "halvane/data/ProgramFolder.h"

#include "halvane/Forms.h"
#include "halvane/State.h"
#include "halvane/midi/X3Ports.h"
#include "platform/forms/ProgramEnd.h"
#include "support/common/HeadlessWindow.h"

#include <QDir>
#include <QFile>

namespace x3ports {

QByteArray firstRunSettings() {
    return "[Korg editor]\r\n"
           "\r\n"
           "\r\n"
           " 0 \r\n" // 3 SysEx input entry
           " 0 \r\n" // 4 output entry
           " 0 \r\n" // 5 keyboard input entry
           " 0 \r\n" // 6 keyboard "Activate"
           " 0 \r\n" // 7 "Midi Channel Thru"
           " 1 \r\n" // 8 SysEx ports "Activate"
           " 1 \r\n" // 9 "Start Midi on Start-Up"
           " 0 \r\n" // 10 global channel
           " 0 \r\n" // 11 joystick X controller
           " 0 \r\n" // 12 joystick Y controller
           " 0 \r\n" // 13 keyboard layout
           " 0 \r\n" // 14 3D graphics off
           " 0 \r\n" // 15 editor preload off
           " 0 \r\n" // 16 buffer step
           "\r\n"    // 17
           "\r\n";   // 18
}

QByteArray settingsWith(const QList<std::pair<int, QByteArray>>& lines) {
    QList<QByteArray> all = firstRunSettings().split('\n');
    all.removeLast(); // after the last line end
    for (const auto& [line, text] : lines) {
        while (all.size() <= line)
            all.append("\r");
        all[line] = text + '\r';
    }
    return all.join('\n') + '\n';
}

void X3PortsTest::SetUp() {
    ASSERT_TRUE(home.isValid());
    qputenv(halvane::X3HomeVariable, home.path().toLocal8Bit());
    midi = &MidiioLib::installVirtualMidiBackend();
    halvane::state() = halvane::HalvaneState{};
    // Ports a late call of an earlier test in this process made anew, closed for good: this run sets
    // up its own.
    halvane::X3ReleasePorts();
}

void X3PortsTest::TearDown() {
    // A test that ended the program leaves no end under way for the next.
    forms::endEarlierRunNow();
    halvane::unloadAllForms();
    testsupport::processPendingEvents();
    halvane::state() = halvane::HalvaneState{};
    qunsetenv(halvane::X3HomeVariable);
}

QString X3PortsTest::settingsPath() const {
    return QDir(home.path()).filePath("Halvane.ini");
}

QByteArray X3PortsTest::readSettings() const {
    QFile file(settingsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void X3PortsTest::writeSettings(const QByteArray& content) const {
    QFile file(settingsPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

std::shared_ptr<MidiioLib::VirtualMidiDevice> X3PortsTest::addX3() {
    return midi->addDevice(QStringLiteral("X3"), MidiioLib::VirtualMidiDevice::OutputAndInput);
}

halvane::MIDI_IOI* X3PortsTest::loadMidiWindowQuietly() {
    halvane::MIDI_IOI* window = halvane::forms().MIDI_IOI.get();
    testsupport::processPendingEvents();
    midi->defaultOutput()->clearReceived();
    return window;
}

QList<QByteArray> X3PortsTest::sentToDefaultOutput() const {
    return midi->defaultOutput()->received();
}

} // namespace x3ports
