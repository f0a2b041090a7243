/*
 * Tests the ALSA backend on both kinds of machine: without a sequencer, listing finds nothing and
 * every failed open gives the reason; with one, a SysEx and a note make a round trip through the
 * kernel. Each test skips itself on the other kind, so a single run exercises only one side.
 * MIDIOutput and MIDIInput reach the backend through the one set by installMidiBackend, so tests
 * that install an AlsaBackend put a virtual one back at their end for the tests that follow.
 */
#include "platform/midi/AlsaBackend.h"
#include "platform/midi/MidiPorts.h"
#include "platform/midi/MidiSystemCheck.h"
#include "platform/midi/VirtualMidi.h"
#include "support/common/MidiTestSupport.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace MidiioLib;

namespace {

// Only looks whether the device node exists and does not open it. A node that is there but cannot
// be opened still counts as present, so the failure tests are skipped there.
bool sequencerPresent() {
    return QFileInfo::exists("/dev/snd/seq");
}

// Tests compare just this beginning, since the text after the colon is not fixed here.
const QString kNoSequencer = QStringLiteral("The ALSA sequencer could not be opened: ");

TEST(MidiAlsa, WithoutASequencerThereAreNoDevicesAndOpeningFailsWithTheReason) {
    if (sequencerPresent()) GTEST_SKIP() << "this machine has a sequencer";
    AlsaBackend backend;
    EXPECT_FALSE(backend.available());
    EXPECT_TRUE(backend.unavailableReason().startsWith(kNoSequencer))
        << backend.unavailableReason().toStdString();
    EXPECT_TRUE(backend.outputDeviceNames().isEmpty());
    EXPECT_TRUE(backend.inputDeviceNames().isEmpty());
    EXPECT_EQ(backend.defaultOutputName(), QCoreApplication::applicationName() + " default output");
    QString error;
    EXPECT_EQ(backend.openOutput(-1, "out", &error), nullptr);
    EXPECT_EQ(error, backend.unavailableReason());
    error.clear();
    // The text was cleared first, so the reason found below must come from openInput and not be
    // left over from openOutput.
    EXPECT_EQ(backend.openInput(0, "in", {}, &error), nullptr);
    EXPECT_EQ(error, backend.unavailableReason());
}

TEST(MidiAlsa, WithoutASequencerTheFirstPortMessageIsToldWhyOnce) {
    if (sequencerPresent()) GTEST_SKIP() << "this machine has a sequencer";
    installMidiBackend(std::make_unique<AlsaBackend>());
    // The note is given once a run, so this must be the first call in the process that asks for
    // it.
    const QString note = missingMidiSystemNote();
    EXPECT_TRUE(note.startsWith("\r\n\r\nNo ALSA sequencer: " + kNoSequencer)) << note.toStdString();
    EXPECT_TRUE(note.endsWith(". Load it with \"sudo modprobe snd-seq\" (then /dev/snd/seq exists) and "
                              "start the program again."))
        << note.toStdString();
    EXPECT_EQ(missingMidiSystemNote(), QString()); // once a run
    installVirtualMidiBackend();
    EXPECT_EQ(missingMidiSystemNote(), QString());
}

TEST(MidiAlsa, PortControlsOverTheSequencerReportAFailedOpen) {
    if (sequencerPresent()) GTEST_SKIP() << "this machine has a sequencer";
    installMidiBackend(std::make_unique<AlsaBackend>());
    {
        // The inner block destroys both ports before the backend they were opened on is replaced.
        MIDIOutput out;
        MIDIInput in;
        EXPECT_EQ(out.deviceCount(), 0);
        EXPECT_EQ(in.deviceCount(), 0);
        EXPECT_FALSE(out.open(-1));
        EXPECT_TRUE(out.errorText().startsWith(kNoSequencer));
        EXPECT_EQ(out.state(), 0);
        EXPECT_FALSE(in.open(0));
        EXPECT_TRUE(in.errorText().startsWith(kNoSequencer));
        out.sendSysex(QByteArray::fromHex("F0 7E 7F 06 01 F7")); // closed: nothing happens
    }
    installMidiBackend(std::make_unique<VirtualMidiBackend>());
}

// Round trip through the kernel's "Midi Through" port, where a sequencer exists.
TEST(MidiAlsa, SysexAndNotesComeBackWholeThroughMidiThrough) {
    if (!sequencerPresent()) GTEST_SKIP() << "no /dev/snd/seq on this machine";
    installMidiBackend(std::make_unique<AlsaBackend>());
    MIDIOutput out;
    MIDIInput in;
    const int outDevice = int(midiBackend().outputDeviceNames().indexOf(QRegularExpression("^Midi Through")));
    const int inDevice = int(midiBackend().inputDeviceNames().indexOf(QRegularExpression("^Midi Through")));
    // indexOf gives -1 when no name matches, and -1 would open the default output, so both numbers
    // are checked before either port is opened.
    if (outDevice < 0 || inDevice < 0) {
        installMidiBackend(std::make_unique<VirtualMidiBackend>());
        GTEST_SKIP() << "no Midi Through port";
    }
    ASSERT_TRUE(out.open(outDevice)) << out.errorText().toStdString();
    ASSERT_TRUE(in.open(inDevice)) << in.errorText().toStdString();
    QByteArray dump(700, '\x15');
    dump.front() = char(0xF0);
    dump.back() = char(0xF7);
    out.sendSysex(dump);
    out.sendShort(0x90, 0x3C, 0x64);
    ASSERT_TRUE(testsupport::waitUntil([&] { return in.queuedCount() >= 2; }, 5000));
    // The whole dump must come back as one queued message: F0, 698 bytes of 0x15 and F7. Sent
    // first, it is also the first in the queue, and has to be dropped before the note can be read.
    EXPECT_EQ(in.currentSysex(), dump);
    in.dropCurrent();
    EXPECT_EQ(in.currentStatus(), 0x90);
    EXPECT_EQ(in.currentData1(), 0x3C);
    EXPECT_EQ(in.currentData2(), 0x64);
    out.close();
    in.close();
    installMidiBackend(std::make_unique<VirtualMidiBackend>());
}

} // namespace
